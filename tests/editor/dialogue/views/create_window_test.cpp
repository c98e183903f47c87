// The New Line window: what it needs before it makes a line, and the line it makes.

#include <library/model/QFNSceneLayerModel.h>
#include <editor/dialogue/views/QVECreateDiscourseWindow.h>
#include <editor/inspector/QVEComboBox.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/widgets/controls/QVETextView.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace {

QFNModelRef layer(const QString& name) {
    auto model = std::make_shared<QFNSceneLayerModel>();
    model->setName(name);
    return model;
}

// Opens the list before picking, as a user would. The tests call setText instead when they want a
// typed name that matches no item.
void choose(QVEComboBox* box, const QString& item) {
    box->openList();
    box->selectItem(item);
    box->closeList();
}

// Fox and Pip are offered both as triggers and as speakers, so a line that mixed up the two roles
// would show the wrong identifier.
struct WindowTest : ::testing::Test {
    WindowTest() {
        window.setPossibleTriggers({fox, pip});
        window.setPossibleSpeakers({fox, pip});
        window.setPossibleTopics({"Topic 1", "Topic 2"});
        // Just the one identifier has a name. The audio label can therefore read hello.wav only if
        // the uploaded identifier was looked up here.
        window.setNameForID(
            [](const QString& id) { return id == "voice-1" ? QStringLiteral("hello.wav") : QString(); });
    }
    QVECreateDiscourseWindow window;
    QFNModelRef fox = layer("Fox"), pip = layer("Pip");
    QFNDiscourseLineRef made;
    qint64 topic = -1;
};

TEST_F(WindowTest, MakesTheLineFromTheChoicesOnceATriggerAndTopicAreChosen) {
    window.showWindowWithCompletion([this](const QFNDiscourseLineRef& line, qint64 t) {
        made = line;
        topic = t;
    });
    EXPECT_FALSE(window.createButton()->isEnabled()) << "no trigger yet";
    // The first topic is chosen from the start, so the trigger is the one choice still missing.
    EXPECT_EQ(window.topicComboBox()->text(), QStringLiteral("Topic 1"));
    window.triggerComboBox()->setText(QStringLiteral("Badger"));
    EXPECT_FALSE(window.canCreateLine()) << "a name no layer has";
    // Clears the typed name, so that the choice below starts from an empty box.
    window.triggerComboBox()->setStandardizedValue(QVariant());
    choose(window.triggerComboBox(), "Fox");
    choose(window.speakerComboBox(), "Pip");
    choose(window.topicComboBox(), "Topic 2");
    window.subtitleTextView()->setPlainText(QStringLiteral("Hello, I am Pip"));
    // The uploader and the file chooser are replaced before uploadDialogue runs, so no dialog
    // opens and no file is read. The identifier returned here becomes the line's linked name.
    window.setUploadDialogueForURL([](const QUrl&) { return std::optional<QString>("voice-1"); });
    window.setFileChooser([](QWidget*) { return std::optional<QUrl>(QUrl::fromLocalFile("/tmp/hello.wav")); });
    QVariantMap usage;
    window.setUsageEventSink([&](const QString&, const QVariantMap& properties) { usage = properties; });
    window.uploadDialogue();
    EXPECT_EQ(window.audioFileLabel()->text(), QStringLiteral("hello.wav"));
    EXPECT_EQ(usage.value("Successful").toBool(), true);
    EXPECT_EQ(usage.value("Extension").toString(), QStringLiteral("wav"));
    ASSERT_TRUE(window.createButton()->isEnabled());
    window.createButton()->click();

    ASSERT_TRUE(made);
    // The callback gets a topic index counted from 0, so Topic 2 arrives as 1.
    EXPECT_EQ(topic, 1);
    EXPECT_EQ(made->progressionBehavior(), 1u);
    EXPECT_EQ(made->triggerMetaData()->documentID(), fox->documentID());
    EXPECT_EQ(made->speakingMetaData()->documentID(), pip->documentID());
    EXPECT_EQ(made->text(), QStringLiteral("Hello, I am Pip"));
    EXPECT_EQ(made->linkedName(), QStringLiteral("voice-1"));
    EXPECT_EQ(made->linkedType(), 3u);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTest, WithoutTopicsOrAudioNothingBreaks) {
    window.setPossibleTopics({});
    choose(window.triggerComboBox(), "Fox");
    EXPECT_FALSE(window.canCreateLine());
    // Offering topics again selects the first one, so the line can be made without another choice:
    // the trigger chosen earlier still holds.
    window.setPossibleTopics({"Topic 1"});
    EXPECT_TRUE(window.canCreateLine());
    window.showWindowWithCompletion([this](const QFNDiscourseLineRef& line, qint64 t) {
        made = line;
        topic = t;
    });
    // An unknown speaker does not block the line as an unknown trigger does; the line is made
    // without a speaker.
    window.speakerComboBox()->setText(QStringLiteral("Nobody"));
    // An empty optional from the uploader means the upload was refused.
    window.setUploadDialogueForURL([](const QUrl&) { return std::optional<QString>(); });
    window.setFileChooser([](QWidget*) { return std::optional<QUrl>(QUrl::fromLocalFile("/tmp/broken.wav")); });
    window.uploadDialogue();
    EXPECT_EQ(window.audioFileLabel()->text(), QStringLiteral("Select File")) << "a refused upload changes nothing";
    window.createLine();
    ASSERT_TRUE(made);
    EXPECT_EQ(topic, 0);
    EXPECT_FALSE(made->speakingMetaData());
    EXPECT_TRUE(made->linkedName().isEmpty());
    // The linked type is 3 with or without audio, so it cannot be used to tell whether a line has
    // a recording; the empty linked name does that.
    EXPECT_EQ(made->linkedType(), 3u);
}

TEST(NewLineWindow, OpensCentredOverTheProjectWindow) {
    QWidget project;
    project.setGeometry(200, 150, 1000, 700);
    project.show();
    auto* window = new QVECreateDiscourseWindow(&project);
    window->showWindowWithCompletion([](const QFNDiscourseLineRef&, qint64) {});
    // The distance is the horizontal plus the vertical offset between the centres. Two pixels are
    // allowed because halving an odd width or height rounds.
    EXPECT_LE((window->frameGeometry().center() - project.frameGeometry().center()).manhattanLength(), 2);
}

} // namespace
