// The Dialogue Manager: topic outlines (rows, heights, selection, addresses), lines
// dragged between them (where a drop lands, and payloads refused), conversation columns
// and the grid keeping their views in step with the scene.

#include <platform/foundation/archiver.h>
#include <platform/appkit/pasteboard.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/dialogue/QVEDiscourseBinSnapshot.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <editor/dialogue/views/QVEDiscourseGrid.h>
#include <editor/dialogue/views/QVEDiscourseGridConversationView.h>
#include <editor/dialogue/views/QVEDiscourseGridTopicView.h>
#include <editor/dialogue/views/QVEDiscourseTopicLineTableCellView.h>
#include <editor/dialogue/views/QVEDiscourseTopicTriggerTableRowView.h>
#include <editor/widgets/buttons/QVEAddButton.h>
#include <editor/widgets/lists/QVEListView.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QMimeData>

namespace {

using Editing = QVEDiscourseModelEditing;
using Location = QVEDiscourseLineLocation;

QFNModelRef layer(const QString& name) {
    auto model = std::make_shared<QFNSceneLayerModel>();
    model->setName(name);
    return model;
}

// Without a speaker the line carries no speaking reference, which the outline shows as Unknown.
QFNDiscourseLineRef line(const QString& text, const QFNModelRef& speaker = nullptr) {
    auto l = std::make_shared<QFNDiscourseLine>(1);
    l->setText(text);
    if (speaker) Editing::setSpeakingID(*l, speaker->documentID());
    return l;
}

// The editor as the dialogue views see it: the scene's conversations, models by
// identifier, and thumbnails that arrive when the test says.
struct Source : QVEEditorChildViewDataSource {
    QFNSceneModelRef scene = std::make_shared<QFNSceneModel>();
    QHash<QString, QFNModelRef> models;
    QList<std::pair<QString, ImageCompletion>> thumbnails;
    void add(const QFNModelRef& model) { models.insert(model->documentID(), model); }
    // Answers before it returns, and gives null for an identifier that is not in the table. That
    // is how a test makes a trigger look deleted.
    void requestItemWithID(const QString& id, quint64, const ItemCompletion& completion) override {
        completion(models.value(id));
    }
    // Nothing is answered here: the completion is stored with the model's identifier, so a test
    // can run it after the views have changed.
    void requestThumbnailForModel(const QFNModelRef& model, qint64, bool, const ImageCompletion& completion) override {
        thumbnails << std::pair{model->documentID(), completion};
    }
    std::optional<QList<foundation::ObjectRef>> discourseBins() override { return scene->discourseBins(); }
};

// Applies what the grid reports as the editor would, and reloads.
struct Editor : QVEDiscourseGridViewDelegate {
    Source* source = nullptr;
    QVEDiscourseGrid* grid = nullptr;
    QStringList calls;
    bool lastMoveApplied = false;
    // The grid is reloaded even when the move was refused. The result is kept in lastMoveApplied
    // because this callback returns nothing to the view.
    void moveLineFromLocation(const Location& from, const Location& to, bool newSequence) override {
        calls << QStringLiteral("move");
        lastMoveApplied = Editing::moveLine(*source->scene, from, to, newSequence);
        grid->reloadData();
    }
    void didSelectLine(const foundation::ObjectRef& l) override {
        calls << QStringLiteral("select %1").arg(l ? std::dynamic_pointer_cast<QFNDiscourseLine>(l)->text() : "none");
    }
    void didPressAddTopicInConversation(qint64 c) override { calls << QStringLiteral("add topic %1").arg(c); }
    // Records the address and deletes nothing, so later checks in the same test still see the full
    // scene. The numbers are conversation, topic, sequence and line, in that order.
    void didPressDeleteLine(const foundation::ObjectRef&, const Location& at) override {
        calls << QStringLiteral("delete line %1 %2 %3 %4")
                     .arg(at.conversationIndex())
                     .arg(at.topicIndex())
                     .arg(at.sequenceIndex())
                     .arg(at.lineIndex());
    }
    void didPressDeleteTopicAtIndex(qint64 t, qint64 c) override {
        calls << QStringLiteral("delete topic %1 of %2").arg(t).arg(c);
    }
};

class Grid : public ::testing::Test {
protected:
    // In topic 0 of the first conversation, Pip has the sequences (a, b, c) and (d) and fox has
    // (e); owl has (f) in topic 1. The second conversation has fox's (g). Seven lines in all.
    void SetUp() override {
        for (const auto& m : {pip, fox, owl}) source.add(m);
        first->addStage(); // two topics
        // Pip: a sequence of three lines, then one of one line; Fox: one line; Owl: none here.
        for (const auto& l : {a, b, c}) Editing::addLine(*first, l, Location(0, pip->documentID(), 0, 0, -1), false);
        Editing::addLine(*first, d, Location(0, pip->documentID(), 0, -1, 0), true);
        Editing::addLine(*first, e, Location(0, fox->documentID(), 0, -1, 0), true);
        Editing::addLine(*first, f, Location(0, owl->documentID(), 1, -1, 0), true);
        Editing::addLine(*second, g, Location(1, fox->documentID(), 0, -1, 0), true);
        source.scene->setDiscourseBins({first, second});
        editor.source = &source;
        editor.grid = &grid;
        // The data source and delegate must be in place before reloadData, which builds the
        // columns and rows from what the source returns.
        grid.setDataSource(&source);
        grid.setGridDelegate(&editor);
        grid.resize(600, 800);
        grid.reloadData();
    }
    QVEDiscourseGridTopicView* topic(int conversation, int index) const {
        return grid.conversationViews().at(conversation)->topicViews().at(index);
    }
    QList<QFNDiscourseLineRef> sequence(const QFNDiscourseBinRef& bin, const QFNModelRef& trigger, qint64 topicIndex,
                                        qint64 s) const {
        const auto stanza = bin->nextStanzaForTriggerID(trigger->documentID(), topicIndex);
        return stanza && stanza->sequenceAtIndex(s) ? stanza->sequenceAtIndex(s)->lines()
                                                    : QList<QFNDiscourseLineRef>{};
    }
    // Drags the row's item of one outline and drops it at a place of another.
    bool drag(QVEDiscourseGridTopicView* from, const foundation::ObjectRef& item, QVEDiscourseGridTopicView* to,
              const foundation::ObjectRef& onto, int childIndex) {
        // writeItems hands over a payload the caller must delete, or null when the item cannot be
        // dragged. Null makes the whole drag fail, and so does a refusal by validateDrop, before
        // acceptDrop is reached.
        std::unique_ptr<QMimeData> payload(from->writeItems({item}));
        return payload && to->validateDrop(onto, childIndex) && to->acceptDrop(payload.get(), onto, childIndex);
    }
    // A trigger's row item is a record held by the view, so it is looked up in the view that will
    // receive it, and again after each reload, rather than kept.
    foundation::ObjectRef trigger(QVEDiscourseGridTopicView* view, const QFNModelRef& model) const {
        for (const auto& record : view->triggersMetaData())
            if (record->documentID() == model->documentID()) return record;
        return nullptr;
    }

    // The names are chosen for sorting: fox is shown as Zebra and owl as apple, so a sort that
    // ignored case would put apple first.
    QFNModelRef pip = layer("Pip"), fox = layer("Zebra"), owl = layer("apple");
    QFNDiscourseLineRef a = line("a", pip), b = line("b\nsecond\nthird"), c = line("c"), d = line("d"), e = line("e"),
                        f = line("f"), g = line("g");
    QFNDiscourseBinRef first = std::make_shared<QFNDiscourseBin>(), second = std::make_shared<QFNDiscourseBin>();
    // The grid keeps pointers to the source and the editor. Being declared last, it is destroyed
    // first, while both still exist.
    Source source;
    Editor editor;
    QVEDiscourseGrid grid;
};

TEST_F(Grid, TopicOutlineRowsHeightsAndCells) {
    QVEDiscourseGridTopicView* view = topic(0, 0);
    EXPECT_EQ(view->topicTitle()->text(), QStringLiteral("Topic 1"));
    QStringList names;
    for (const auto& record : view->triggersMetaData()) names << record->displayName();
    EXPECT_EQ(names, (QStringList{"Pip", "Zebra", "apple"})) << "upper case sorts first";

    // Pip, its sequence (a) with b and c below, its sequence (d); Zebra and (e); apple.
    const QVEDiscourseTopicOutlineView* outline = view->outlineView();
    // The rows are Pip, (a), b, c, (d), Zebra, (e), apple. A sequence's row stands for its first
    // line too, so a and d have no rows of their own.
    ASSERT_EQ(outline->numberOfRows(), 8);
    const auto sequences = first->nextStanzaForTriggerID(pip->documentID(), 0)->sequences();
    EXPECT_EQ(outline->itemAtRow(1), foundation::ObjectRef(sequences[0]));
    EXPECT_EQ(outline->itemAtRow(2), foundation::ObjectRef(b));
    EXPECT_EQ(outline->itemAtRow(4), foundation::ObjectRef(sequences[1]));
    QList<int> heights;
    for (int r = 0; r < outline->numberOfRows(); ++r) heights << view->heightOfRow(r);
    // A trigger row is 35 high, except for the first, which is 20 like the other rows. Six rows of
    // 20 and two of 35 make the 190 used below; the panel adds 30.
    EXPECT_EQ(heights, (QList<int>{20, 20, 20, 20, 20, 35, 20, 35}));
    EXPECT_EQ(view->panelHeight(), 190 + 30);

    auto* sequenceCell = qobject_cast<QVEDiscourseTopicLineTableCellView*>(outline->viewAtRow(1));
    auto* lineCell = qobject_cast<QVEDiscourseTopicLineTableCellView*>(outline->viewAtRow(2));
    ASSERT_TRUE(sequenceCell && lineCell);
    EXPECT_EQ(sequenceCell->text(), QStringLiteral("Pip: a"));
    // The bold part is the speaker with the colon and the space: "Pip: " has five characters.
    EXPECT_EQ(sequenceCell->boldLength(), 5);
    EXPECT_EQ(sequenceCell->leadingConstant(), 28);
    // Line b has no speaker, and its line breaks become slashes so that the text fits one row. Its
    // indent is 18 more than that of the sequence's row.
    EXPECT_EQ(lineCell->text(), QStringLiteral("Unknown: b / second / third"));
    EXPECT_EQ(lineCell->leadingConstant(), 46);
    auto* triggerRow = qobject_cast<QVEDiscourseTopicTriggerTableRowView*>(outline->viewAtRow(5));
    ASSERT_TRUE(triggerRow);
    triggerRow->resize(200, 35);
    // The row is 35 high and the band 20, which leaves 15 above it as a gap from the trigger
    // before.
    EXPECT_EQ(triggerRow->bandRect(), QRect(0, 15, 200, 20)) << "the band along the bottom";

    // The second topic: apple's line only; Pip and Zebra keep their rows without children.
    EXPECT_EQ(topic(0, 1)->outlineView()->numberOfRows(), 4);
    // A trigger gone from the scene.
    source.models.remove(owl->documentID());
    view->reloadData();
    // The trigger keeps its row although its model is gone. It now comes first because the
    // character < sorts before the letters.
    EXPECT_EQ(view->triggersMetaData().first()->displayName(), QStringLiteral("<Trigger Deleted>"));
}

TEST_F(Grid, RepeatStageShowsInEveryTopicAndAnEmptyTopicIsOneHundredHigh) {
    auto repeated = std::make_shared<QFNDiscourseSequence>();
    repeated->appendLine(line("again"));
    second->setRepeatedComponent(repeated, fox->documentID());
    second->addStage();
    grid.reloadData();
    // Both topics show two rows, but with different contents. Topic 0 has fox's own stanza with g,
    // which takes the place of the repeat stage; topic 1 has none, so the repeated sequence
    // appears under the trigger.
    for (int t = 0; t < 2; ++t) EXPECT_EQ(topic(1, t)->outlineView()->numberOfRows(), 2) << t;

    auto empty = std::make_shared<QFNDiscourseBin>();
    QVEDiscourseGridTopicView alone;
    // The title comes from the index alone, so it is right before a bin is set.
    alone.setTopicIndex(2);
    EXPECT_EQ(alone.topicTitle()->text(), QStringLiteral("Topic 3")) << "no bin";
    alone.setDiscourseBin(empty);
    alone.reloadData();
    EXPECT_EQ(alone.outlineView()->numberOfRows(), 0);
    // With no rows the height is a fixed 100 instead of the sum of the rows plus 30.
    EXPECT_EQ(alone.panelHeight(), 100);
}

TEST_F(Grid, SelectingDeletingAndAddressesOfRows) {
    QVEDiscourseGridTopicView* view = topic(0, 0);
    QVEDiscourseTopicOutlineView* outline = view->outlineView();
    outline->proposeSelection(0);
    EXPECT_EQ(outline->selectedRow(), -1) << "trigger rows are never selected";
    outline->proposeSelection(1);
    outline->proposeSelection(3);
    outline->proposeSelection(-1);
    // Proposing a trigger row reports an empty selection, as does -1. Row 1 is a sequence and
    // reports its first line, a; row 3 is c.
    EXPECT_EQ(editor.calls, (QStringList{"select none", "select a", "select c", "select none"}));

    EXPECT_TRUE(view->selectDiscourseLine(a)) << "a first line selects its sequence's row";
    EXPECT_EQ(outline->selectedRow(), 1);
    EXPECT_TRUE(grid.conversationViews()[1]->selectDiscourseLine(g));
    EXPECT_FALSE(view->selectDiscourseLine(g)) << "another conversation's line";

    const auto at = view->locationForItem(c);
    ASSERT_TRUE(at);
    EXPECT_EQ(QList<qint64>({at->conversationIndex(), at->topicIndex(), at->sequenceIndex(), at->lineIndex()}),
              (QList<qint64>{0, 0, 0, 2}));
    EXPECT_EQ(at->triggerID(), pip->documentID());
    EXPECT_FALSE(view->locationForItem(trigger(view, pip)));
    // Drops the selection reports made above, so that the list below holds deletions alone.
    editor.calls.clear();
    view->deletePressed(d);
    view->deletePressed(b);
    topic(1, 0)->topicDeletePressed();
    EXPECT_EQ(editor.calls, (QStringList{"delete line 0 0 1 0", "delete line 0 0 0 1", "delete topic 0 of 1"}));
}

TEST_F(Grid, DroppedLinesLandWhereTheyWereDropped) {
    QVEDiscourseGridTopicView* view = topic(0, 0);
    // Asked for again at each use, because moves add and remove sequences and a kept list would go
    // stale.
    const auto sequences = [&] { return first->nextStanzaForTriggerID(pip->documentID(), 0)->sequences(); };
    // Down within the sequence: a to the gap below b (child 1 of the sequence).
    ASSERT_TRUE(drag(view, sequences()[0], view, sequences()[0], 1));
    // Dragging a sequence's row moves just its first line. The first line has no child row, so
    // child 1, the gap between b and c, is line index 2. Taking a out shifts that to 1, which
    // gives b, a, c.
    EXPECT_EQ(sequence(first, pip, 0, 0), (QList<QFNDiscourseLineRef>{b, a, c}));
    // Up: c into the gap right below the sequence's row, after its first line.
    ASSERT_TRUE(drag(view, c, view, sequences()[0], 0));
    // Child 0 is line index 1, never 0: a drop below the sequence's row cannot replace its first
    // line. Moving c up there gives b, c, a.
    EXPECT_EQ(sequence(first, pip, 0, 0), (QList<QFNDiscourseLineRef>{b, c, a}));
    ASSERT_TRUE(drag(view, b->parentSequence(), view, trigger(view, pip), 0)) << "a new first sequence";
    // Child 0 of a trigger makes a new sequence at the front, so the rest (c, a) becomes sequence
    // 1.
    EXPECT_EQ(sequence(first, pip, 0, 0), QList<QFNDiscourseLineRef>{b});
    EXPECT_EQ(sequence(first, pip, 0, 1), (QList<QFNDiscourseLineRef>{c, a}));
    // Onto another trigger's sequence row: appended to it.
    const auto zebra = first->nextStanzaForTriggerID(fox->documentID(), 0)->sequenceAtIndex(0);
    ASSERT_TRUE(drag(view, d->parentSequence(), view, zebra, -1));
    // A child index of -1 means onto the row itself. On a sequence that appends, so d follows e.
    EXPECT_EQ(sequence(first, fox, 0, 0), (QList<QFNDiscourseLineRef>{e, d}));
    // Between the second and third trigger rows: a new sequence of the trigger above.
    ASSERT_TRUE(drag(view, c->parentSequence(), view, nullptr, 2));
    // At the top level, index 2 is the gap between Zebra, row item 1, and apple, row item 2. The
    // trigger above the gap takes the line, in a new last sequence.
    EXPECT_EQ(sequence(first, fox, 0, 1), QList<QFNDiscourseLineRef>{c});
    EXPECT_EQ(sequence(first, pip, 0, 1), QList<QFNDiscourseLineRef>{a});
    // To another topic, onto a trigger row, and to the other conversation.
    ASSERT_TRUE(drag(view, b->parentSequence(), topic(0, 1), trigger(topic(0, 1), pip), -1));
    EXPECT_EQ(sequence(first, pip, 1, 0), QList<QFNDiscourseLineRef>{b});
    ASSERT_TRUE(drag(topic(0, 1), b->parentSequence(), topic(1, 0), trigger(topic(1, 0), fox), -1));
    // Dropped onto the trigger row itself, b becomes a new sequence after the one with g, so it is
    // found at index 1.
    EXPECT_EQ(sequence(second, fox, 0, 1), QList<QFNDiscourseLineRef>{b});
    // Still seven lines after seven moves, so no move across topics or conversations lost or
    // doubled one.
    EXPECT_EQ(Editing::numberOfLines(*first) + Editing::numberOfLines(*second), 7);
    EXPECT_EQ(editor.calls.count("move"), 7);

    // Places that take nothing.
    EXPECT_FALSE(view->validateDrop(nullptr, 0)) << "above the first trigger";
    EXPECT_FALSE(view->validateDrop(nullptr, -1)) << "the outline as a whole";
    EXPECT_FALSE(view->validateDrop(a, -1)) << "onto a line row";
    EXPECT_FALSE(view->writeItems({trigger(view, pip)})) << "trigger rows are not dragged";
}

TEST_F(Grid, ForeignAndHostilePayloadsMoveNothing) {
    QVEDiscourseGridTopicView* view = topic(0, 0);
    const QString type = appkit::Pasteboard::mimeTypeFor(QVEDiscourseGridTopicView::dragType());
    const auto onto = trigger(view, fox);
    // Both conversations are recorded, since a bad address could name either as its target or
    // source.
    const QVEDiscourseBinSnapshot before(*first), beforeSecond(*second);
    // The local flag decides whether the payload carries the program's own drag mark, so the
    // address bytes and the mark can be tested apart.
    auto payload = [&](const QByteArray& bytes, bool local) {
        auto mime = std::make_unique<QMimeData>();
        mime->setData(type, bytes);
        if (local) QVEListView::markAsLocalDrag(mime.get());
        return mime;
    };
    const QByteArray good =
        QVEDiscourseLineLocation::archivedLocations({Location::make(0, pip->documentID(), 0, 1, 0)});
    // The address is valid and names d, so the missing mark is the one thing that can cause this
    // refusal.
    EXPECT_FALSE(view->acceptDrop(payload(good, false).get(), onto, -1)) << "not from this program";
    const QByteArray wrongClass = foundation::KeyedArchiver::archivedDataWithRootObject(
        QVariant(QVariantList{foundation::boxObject(QFNElementMetaData::metaDataWithID("x", "y"))}));
    EXPECT_FALSE(view->acceptDrop(payload(wrongClass, true).get(), onto, -1));
    EXPECT_FALSE(view->acceptDrop(payload("garbage", true).get(), onto, -1));
    EXPECT_FALSE(view->acceptDrop(payload(QVEDiscourseLineLocation::archivedLocations({}), true).get(), onto, -1));
    // Apart from -1, the test uses 2 to the power 40, which would turn into the valid index 0 if
    // it were cut to 32 bits.
    for (qint64 bad : {qint64(-1), qint64(1) << 40}) {
        const QByteArray far = QVEDiscourseLineLocation::archivedLocations(
            {Location::make(bad, pip->documentID(), 0, 0, 0), Location::make(0, pip->documentID(), bad, 0, 0),
             Location::make(0, pip->documentID(), 0, bad, bad)});
        // The return value is not checked, since the delegate may be called and still refuse the
        // move. What counts is that no move was applied.
        view->acceptDrop(payload(far, true).get(), onto, -1);
        EXPECT_FALSE(editor.lastMoveApplied) << bad;
        // Sent alone as well, so that the bad sequence and line are tested without the two bad
        // addresses ahead of them in the list.
        const QByteArray inner =
            QVEDiscourseLineLocation::archivedLocations({Location::make(0, pip->documentID(), 0, bad, bad)});
        view->acceptDrop(payload(inner, true).get(), onto, -1);
        EXPECT_FALSE(editor.lastMoveApplied) << bad;
    }
    // lastMoveApplied remembers just the latest move. Comparing both conversations with their
    // snapshots covers all the earlier payloads too.
    EXPECT_EQ(QVEDiscourseBinSnapshot(*first), before);
    EXPECT_EQ(QVEDiscourseBinSnapshot(*second), beforeSecond);
}

// The views are compared by pointer: reloading must keep the views that still have a topic or
// conversation, add new ones at the end and drop the surplus there.
TEST_F(Grid, ColumnsAndTopicsFollowTheSceneReusingTheirViews) {
    ASSERT_EQ(grid.conversationViews().size(), 2);
    QVEDiscourseGridConversationView* column = grid.conversationViews()[0];
    EXPECT_EQ(column->conversationIndex(), 0);
    EXPECT_EQ(grid.conversationViews()[1]->conversationIndex(), 1);
    const auto kept = column->topicViews();
    ASSERT_EQ(kept.size(), 2);
    grid.reloadData();
    EXPECT_EQ(grid.conversationViews()[0], column);
    EXPECT_EQ(column->topicViews(), kept) << "reloading makes no new views";

    first->addStage();
    grid.reloadData();
    ASSERT_EQ(column->topicViews().size(), 3);
    EXPECT_EQ(column->topicViews().mid(0, 2), kept);
    EXPECT_EQ(column->stackedViews().last(), column->addTopicButton()) << "the button under the new topic";
    EXPECT_EQ(column->topicViews()[2]->topicTitle()->text(), QStringLiteral("Topic 3"));
    // Removed from the end, so that the first removal does not shift the index of the second.
    first->removeStageAtIndex(2);
    first->removeStageAtIndex(1);
    grid.reloadData();
    // The view of topic 1 went with its topic, so from here on just the first pointer in kept may
    // be used.
    EXPECT_EQ(column->topicViews(), QList<QVEDiscourseGridTopicView*>{kept[0]});
    EXPECT_EQ(column->stackedViews(), (QList<QWidget*>{kept[0], column->addTopicButton()}));
    EXPECT_EQ(column->addTopicButton()->size(), QSize(194, 34));

    // Pressing the button reports the conversation's index and changes nothing itself; adding the
    // topic is left to the delegate.
    grid.conversationViews()[1]->addTopic();
    EXPECT_EQ(editor.calls.last(), QStringLiteral("add topic 1"));
    source.scene->setDiscourseBins({first});
    grid.reloadData();
    EXPECT_EQ(grid.conversationViews(), QList<QVEDiscourseGridConversationView*>{column});
}

// The grid remembers the selected line and reports it again whenever it is about to show the
// details. The first call reports none because nothing was selected yet.
TEST_F(Grid, ShowingTheGridAgainReportsTheRememberedLine) {
    grid.willShowDetailsChildView();
    topic(0, 0)->outlineView()->proposeSelection(3);
    grid.willShowDetailsChildView();
    EXPECT_EQ(editor.calls, (QStringList{"select none", "select c", "select c"}));
    EXPECT_EQ(grid.selectedLine(), c);
}

TEST_F(Grid, ALateThumbnailGoesOnlyToTheCellThatAskedForIt) {
    QVEDiscourseGridTopicView* view = topic(0, 0);
    auto* cell = qobject_cast<QVEDiscourseTopicLineTableCellView*>(view->outlineView()->viewAtRow(1));
    ASSERT_TRUE(cell);
    // Forgets the requests from the first load, so the completions run below belong to the
    // reloaded rows.
    source.thumbnails.clear();
    view->reloadData(); // the rows are made again
    ASSERT_FALSE(source.thumbnails.isEmpty());
    // Fetched again because the reload replaced the row's cell; the earlier pointer must not be
    // used from here on.
    auto* fresh = qobject_cast<QVEDiscourseTopicLineTableCellView*>(view->outlineView()->viewAtRow(1));
    // Stands for a cell that has come to show something else while its picture was on the way.
    fresh->setImageID(QStringLiteral("someone else"));
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Each completion was requested for a particular identifier. The cell's identifier no longer
    // matches, so the picture must be dropped and the cell's image stay null.
    for (const auto& [id, completion] : source.thumbnails) completion(picture);
    EXPECT_TRUE(fresh->image().isNull());
}

} // namespace
