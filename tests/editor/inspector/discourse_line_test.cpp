// A dialogue line selected on a real editor page: its name, trigger, speaker and
// subtitle in the inspector, each edit reaching the line with undo.

#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/inspector/QVEControlsView.h>
#include <editor/inspector/QVEDiscourseLineStackView.h>
#include <editor/inspector/QVEDiscourseLinkingControl.h>
#include <editor/inspector/QVEDiscourseNameControl.h>
#include <editor/inspector/QVEDiscourseTextControl.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVETextView.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>

#include <tests/editor/inspector/editorpage.h>

namespace {

// The tests select one dialogue line on a real editor page and change it through the inspector's
// controls, then check the line itself and what undo brings back. The order of the setup matters:
// the layers go into the scene first, then the page opens over the saved project, and the line is
// added and selected through the hub, which puts its stack on screen. Pip is a talking character
// with a layer inside, so triggers and speakers are offered different layers.
class DiscourseLineTest : public EditorPageFixture {
protected:
    void SetUp() override {
        EditorPageFixture::SetUp();
        fox = layer(QStringLiteral("Fox"), scene);
        pip = layer(QStringLiteral("Pip"), scene);
        pip->setCharacterActive(true);
        mouth = layer(QStringLiteral("Pip Mouth"), pip);
        openPage(400, 800);
        // A failed ASSERT in openPage leaves just that function, so it is checked here before the
        // page's pointers are used.
        ASSERT_FALSE(HasFatalFailure());
        controls->show();
        line = std::make_shared<QFNDiscourseLine>(1);
        line->setTriggerMetaData(QFNElementMetaData::metaDataWithID(fox->documentID(), fox->name()));
        ASSERT_TRUE(hub->addDiscourseLine(line, 0));
        hub->editorChildViewDidSelect(canvas, {line}, false);
    }
    // Attaches the layer to its parent right away, which is how the mouth comes to lie inside Pip.
    static QFNSceneLayerModelRef layer(const QString& name, const QFNModelRef& parent) {
        auto model = std::make_shared<QFNSceneLayerModel>();
        model->setName(name);
        QFNModelEditing::addModel(parent, model);
        return model;
    }
    QVEDiscourseLineStackView* stack() const { return qobject_cast<QVEDiscourseLineStackView*>(controls->stack()); }
    // Walks through a whole pick, because the box commits when it closes. An item that is not
    // offered would leave the highlight as it was.
    static void choose(QVEComboBox* box, const QString& item) {
        box->openList();
        box->selectItem(item);
        box->closeList();
    }

    QFNSceneLayerModelRef fox, pip, mouth;
    QFNDiscourseLineRef line;
};

} // namespace

TEST_F(DiscourseLineTest, ShowsTheLineAndOffersTheScenesLayers) {
    // Stops the test if another stack is shown, as the cast then gives null.
    ASSERT_TRUE(stack());
    EXPECT_EQ(stack()->nameControl()->nameLabel()->text(), QStringLiteral("Topic 1 Fox1"));
    QVEDiscourseLinkingControl* links = stack()->linkingControl();
    EXPECT_EQ(links->triggerPopUpButton()->text(), QStringLiteral("Fox"));
    EXPECT_EQ(links->triggerPopUpButton()->filteredItemList(), (QStringList{"Fox", "Pip"}))
        << "a layer inside a talking character triggers nothing";
    // Any of the three layers may speak, even the mouth that cannot trigger.
    EXPECT_EQ(links->speakerPopUpButton()->filteredItemList(), (QStringList{"Fox", "Pip", "Pip Mouth"}));
    EXPECT_TRUE(links->speakerPopUpButton()->text().isEmpty());
    // Asks for 200, less than the content needs, so the control answers with a larger width.
    const QSizeF size = stack()->textControl()->resizeInSize({200, 0});
    EXPECT_GE(size.width(), 295) << "as wide as the text area's right edge";
}

TEST_F(DiscourseLineTest, SpeakerTriggerAndSubtitleEditsAreUndoable) {
    QVEDiscourseLinkingControl* links = stack()->linkingControl();
    choose(links->speakerPopUpButton(), QStringLiteral("Pip"));
    EXPECT_EQ(QVEDiscourseModelEditing::speakingID(*line), pip->documentID());
    // A new line has no speaker, so undo must remove the identifier altogether and redo must bring
    // back the same one.
    undo->undo();
    EXPECT_FALSE(QVEDiscourseModelEditing::speakingID(*line));
    undo->redo();
    EXPECT_EQ(QVEDiscourseModelEditing::speakingID(*line), pip->documentID());

    choose(links->triggerPopUpButton(), QStringLiteral("Pip"));
    EXPECT_EQ(QVEDiscourseModelEditing::triggerID(*line), pip->documentID());
    const auto bin = QVEDiscourseModelEditing::binAt(*scene, 0);
    EXPECT_TRUE(bin->nextStanzaForTriggerID(pip->documentID(), 0)) << "the line moved under its new trigger";
    // One undo takes back the whole trigger change and returns the line to Fox.
    undo->undo();
    EXPECT_EQ(QVEDiscourseModelEditing::triggerID(*line), fox->documentID());

    QVETextView* text = stack()->textControl()->lineTextView();
    text->setPlainText(QStringLiteral("H"));
    EXPECT_EQ(line->text(), QStringLiteral("H")) << "each typed character reaches the line";
    // Replaces the "H" and forms an undo step of its own: the undo below returns to "H", not to an
    // empty line.
    text->setPlainText(QStringLiteral("Hello, I am Pip"));
    EXPECT_EQ(line->text(), QStringLiteral("Hello, I am Pip"));
    undo->undo();
    EXPECT_EQ(line->text(), QStringLiteral("H"));
}
