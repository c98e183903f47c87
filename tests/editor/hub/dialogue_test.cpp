// The editor's dialogue edits on a real page: each applies once, is one undo step that
// gives the dialogue back exactly, and marks the project changed.

#include "hubfixture.h"

#include <editor/dialogue/QVEDiscourseBinSnapshot.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>

namespace {

using Location = QVEDiscourseLineLocation;

// Adds to the hub fixture a way to read the first conversation and to make lines that a model
// triggers.
class Dialogue : public hubtest::HubTest {
protected:
    // Looked up afresh on each call, so a check after an undo reads what the scene holds then and
    // not a pointer kept from before.
    QFNDiscourseBinRef bin() const { return QVEDiscourseModelEditing::binAt(*scene, 0); }
    QFNDiscourseLineRef newLine(const QString& text, const QFNModelRef& trigger) {
        auto line = std::make_shared<QFNDiscourseLine>(1);
        line->setText(text);
        // The line names its trigger by identifier and name and holds no pointer to the model.
        line->setTriggerMetaData(QFNElementMetaData::metaDataWithID(trigger->documentID(), trigger->name()));
        return line;
    }
};

TEST_F(Dialogue, ANewLineIsListedUndoneAndRedone) {
    makeHub();
    ASSERT_EQ(scene->discourseBins().size(), 1) << "the page gives a scene its conversation";
    const auto hello = newLine(QStringLiteral("Hello"), fox);
    // The second argument is the topic's index. Indexes count from 0 and names from 1, so index 0
    // gives the "Topic 1" in the line's name.
    ASSERT_TRUE(hub->addDiscourseLine(hello, 0));
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_EQ(hub->discourseLines().size(), 1);
    EXPECT_EQ(hello->name(), QStringLiteral("Topic 1 Fox1"));
    EXPECT_TRUE(log.calls.contains("details reloadDiscourseGrid"));
    undo->undo();
    // The model and the page's own list are checked apart, since an undo that changed only the bin
    // would leave the list out of date.
    EXPECT_EQ(QVEDiscourseModelEditing::numberOfLines(*bin()), 0);
    EXPECT_TRUE(hub->discourseLines().isEmpty());
    undo->redo();
    // Shared pointers compare by address, so the redo has to bring back this very line and not a
    // copy of it.
    EXPECT_EQ(hub->discourseLines(), QList<QFNDiscourseLineRef>{hello});
    EXPECT_FALSE(hub->addDiscourseLine(newLine(QStringLiteral("Far"), fox), 5)) << "no topic 6 to add to";
}

TEST_F(Dialogue, DeletingEachKindOfLineIsUndoneToTheSameDialogue) {
    makeHub();
    const auto alone = newLine(QStringLiteral("alone"), fox);
    const auto first = newLine(QStringLiteral("first"), fox), second = newLine(QStringLiteral("second"), fox);
    hub->addDiscourseLine(alone, 0);
    hub->addDiscourseLine(second, 0);
    hub->addDiscourseLine(first, 0);
    // first and second share a sequence; alone has its own; a repeated line stands apart.
    ASSERT_TRUE(hub->dialoguePreviewMoveLine(*QVEDiscourseModelEditing::locationForDiscourseLine(*scene, first),
                                             Location(0, fox->documentID(), 0, 1, 0), false));
    // The repeated part is put straight into the bin, past the page's edits, so it makes no undo
    // step and the page's list has to be reloaded by hand.
    auto repeated = std::make_shared<QFNDiscourseSequence>();
    const auto again = newLine(QStringLiteral("again"), tree);
    repeated->appendLine(again);
    bin()->setRepeatedComponent(repeated, tree->documentID());
    hub->reloadDiscourseList();

    for (const auto& line : {alone, first, second, again}) {
        // Taken anew for each line and compared by value, so the undo must restore the whole
        // conversation and not just the number of lines.
        const QVEDiscourseBinSnapshot before(*bin());
        const auto where = QVEDiscourseModelEditing::locationForDiscourseLine(*scene, line);
        // Stops the test before the empty result would be dereferenced in the next call.
        ASSERT_TRUE(where) << line->text().toStdString();
        ASSERT_TRUE(hub->dialoguePreviewDidPressDeleteLine(line, *where));
        EXPECT_FALSE(QVEDiscourseModelEditing::locationForDiscourseLine(*scene, line));
        EXPECT_EQ(undo->undoActionName(), QStringLiteral("Delete Line"));
        undo->undo();
        EXPECT_EQ(QVEDiscourseBinSnapshot(*bin()), before) << line->text().toStdString();
        // A second round shows that the redo leaves a step that can be undone again. It also puts
        // the line back, so the next pass starts from the full dialogue.
        undo->redo();
        undo->undo();
        EXPECT_EQ(QVEDiscourseBinSnapshot(*bin()), before);
    }
}

TEST_F(Dialogue, MovesAndTopicsAreUndoableAndBadPlacesRefused) {
    makeHub();
    const auto hello = newLine(QStringLiteral("hello"), fox);
    hub->addDiscourseLine(hello, 0);
    ASSERT_TRUE(hub->dialoguePreviewDidPressAddTopic(0));
    EXPECT_EQ(bin()->count(), 2);
    const QVEDiscourseBinSnapshot twoTopics(*bin());
    // Both places read conversation, trigger, topic, sequence, line. The line goes from topic 0 to
    // topic 1, and the final true gives it a sequence of its own there.
    ASSERT_TRUE(hub->dialoguePreviewMoveLine(Location(0, fox->documentID(), 0, 0, 0),
                                             Location(0, fox->documentID(), 1, 0, 0), true));
    EXPECT_EQ(QVEDiscourseModelEditing::locationForDiscourseLine(*scene, hello)->topicIndex(), 1);
    EXPECT_EQ(hello->triggerMetaData()->name(), QStringLiteral("Fox"));
    undo->undo();
    EXPECT_EQ(QVEDiscourseBinSnapshot(*bin()), twoTopics);
    // A negative conversation, then indexes beyond 32 bits. 1LL << 40 has only zeros in its low 32
    // bits, so cut down to an int it would pass for the valid index 0.
    for (const Location& bad : {Location(-1, fox->documentID(), 0, 0, 0), Location(1LL << 40, "x", 0, 0, 0),
                                Location(0, fox->documentID(), 0, 0, 1LL << 40)})
        EXPECT_FALSE(hub->dialoguePreviewMoveLine(bad, Location(0, fox->documentID(), 1, 0, 0), true));
    EXPECT_EQ(QVEDiscourseBinSnapshot(*bin()), twoTopics);

    QString asked;
    // Answers no and keeps the question's text, so the test can check both what was asked and that
    // a refusal deletes nothing.
    hub->setConfirmation([&](const QString&, const QString& informative) {
        asked = informative;
        return false;
    });
    EXPECT_FALSE(hub->dialoguePreviewDidPressDeleteTopic(1, 0));
    EXPECT_EQ(asked, QStringLiteral("Are you sure you want to delete Topic 2"));
    hub->setConfirmation([](const QString&, const QString&) { return true; });
    ASSERT_TRUE(hub->dialoguePreviewDidPressDeleteTopic(1, 0));
    EXPECT_EQ(bin()->count(), 1);
    undo->undo();
    EXPECT_EQ(QVEDiscourseBinSnapshot(*bin()), twoTopics);
    // The refused moves and the refused deletion left no steps of their own, so the next step back
    // is the topic.
    undo->undo(); // the topic added
    EXPECT_EQ(bin()->count(), 1);
    // The confirmation still answers yes here, so the refusal comes from the missing topic and not
    // from the question.
    EXPECT_FALSE(hub->dialoguePreviewDidPressDeleteTopic(7, 0));
}

TEST_F(Dialogue, TheNewLineWindowPicksItsVoiceInTheAssetLibrary) {
    makeHub();
    // Plays the asset library window: it keeps the type asked for and the completion, and the test
    // calls that completion itself to end the choice.
    struct Chooser : QVEAssetChooser {
        quint64 type = 0;
        QString chosen;
        std::function<void(bool)> done;
        void setAssetSelectionType(quint64 t) override { type = t; }
        void setSelectedAssetID(const QString&) override {}
        void setCompletion(const std::function<void(bool)>& c) override { done = c; }
        void updateSelection() override {}
        QString selectedAssetID() const override { return chosen; }
        quint64 selectedAssetType() const override { return 3; }
    } chooser;
    QVEEditorViewController::NewLineRequest request;
    // Keeps a copy of the request instead of opening a window, so its callbacks can be run after
    // addDiscourseLine() has returned.
    hub->setCreateDiscourseWindow([&](const QVEEditorViewController::NewLineRequest& r,
                                      QVEEditorViewController::NewLineCompletion) { request = r; });
    hub->addDiscourseLine();
    ASSERT_TRUE(request.pickDialogueAsset);
    QStringList answers;
    const auto pick = [&] {
        // An empty optional means that the voice was taken away, and is written down as "cleared"
        // to tell it from an identifier.
        request.pickDialogueAsset([&](const std::optional<QString>& id) { answers << id.value_or("cleared"); });
    };
    pick(); // no asset library yet: nothing happens
    EXPECT_FALSE(chooser.done);
    // Set after the request was made, and the next pick finds it. The library is thus looked up at
    // each pick and not when the request is built.
    hub->setAssetManagerWindow(&chooser);
    pick();
    EXPECT_EQ(chooser.type, 32u) << "the dialogue section only";
    // A cancelled choice must report nothing: the list at the end has no entry for it.
    chooser.done(false);
    chooser.chosen = QStringLiteral("voice-7");
    chooser.done(true);
    // Confirming with no asset chosen is an answer too, and it arrives as an empty optional, not
    // as an empty identifier.
    chooser.chosen.clear();
    pick();
    chooser.done(true);
    EXPECT_EQ(answers, (QStringList{"voice-7", "cleared"}));
}

} // namespace
