// The dialogue tree (navigation, editing, archive) and the script's line selection.

#include "runtime_test_support.h"

#include <platform/foundation/exceptions.h>
#include <library/runtime/QFNDiscourseScript.h>
#include <library/runtime/QFNDiscourseTree.h>

#include <gtest/gtest.h>

namespace {

// Each call makes a new line with a documentID of its own, so the tests can tell two lines with
// equal text apart. The null node and the empty arguments leave just the text to matter, and the
// progression behaviour of a line made this way is 0.
QFNDiscourseLineRef lineSaying(const QString& text) {
    return QFNDiscourseLine::lineWithSpeakingNode(nullptr, QString(), text, {}, QFNTrackingUntrackedName);
}

// Keeps the order of the texts, so lineAtIndex(i) says texts[i]. Appending also sets the parent
// link of the line, which the membership tests rely on.
QFNDiscourseSequenceRef sequenceOf(const QStringList& texts) {
    auto sequence = std::make_shared<QFNDiscourseSequence>();
    for (const QString& text : texts) sequence->appendLine(lineSaying(text));
    return sequence;
}

// Each inner list becomes one sequence, that is, one utterance. The behaviour decides what happens
// after the last sequence has been handed out: with 1 the script queues another stage, with 0 it
// goes back to the first sequence and stays in its stage.
QFNDiscourseStanzaRef stanzaOf(quint64 behavior, const QList<QStringList>& sequences) {
    auto stanza = QFNDiscourseStanza::stanzaWithProgressionBehavior(behavior);
    for (const QStringList& texts : sequences) stanza->appendSequence(sequenceOf(texts));
    return stanza;
}

// Records each stage change with the new stage first, so {1, 0} reads as a move from stage 0 to
// stage 1.
struct StageChanges : QFNDiscourseScriptDelegate {
    QList<QPair<quint64, quint64>> changes;
    void discourseScriptUpdatedToStage(quint64 to, quint64 from) override { changes.append({to, from}); }
};

// One utterance as the player asks for it: the first line, then each following one.
QStringList utterance(QFNDiscourseScript& script, const QString& trigger, const QString& bin = QStringLiteral("bin")) {
    // Drives the script's state as well as reading it: each call uses up one sequence of the
    // trigger's stanza, so the order of calls within a test matters. An empty result means that
    // the very first request found no line.
    QStringList texts;
    // Passing null asks for a new utterance, and this is also the moment when a queued stage takes
    // effect. Passing back the line just received asks for its follower, and null ends the loop.
    for (auto line = script.nextDiscourseLineForLine(nullptr, trigger, bin); line;
         line = script.nextDiscourseLineForLine(line, trigger, bin))
        texts.append(line->text());
    return texts;
}

} // namespace

TEST(RuntimeDiscourseTree, StagesAreCreatedAndNamedAsNeeded) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    // A new bin already holds one stage, so index 0 can be used without addStage.
    EXPECT_EQ(bin->count(), 1);
    EXPECT_EQ(bin->stageNames(), QStringList({"Topic 1"}));
    // Writing to index 3 of a one-stage bin creates the stages in between as well. Default names
    // count from 1, so index 3 is "Topic 4".
    bin->setComponent(lineSaying("hi"), QStringLiteral("T1"), 3);
    EXPECT_EQ(bin->stageNames(), QStringList({"Topic 1", "Topic 2", "Topic 3", "Topic 4"}));
    bin->setStageName(QStringLiteral("Greeting"), 0);
    bin->addStage();
    EXPECT_EQ(bin->nameForStageAtIndex(0), QStringLiteral("Greeting"));
    EXPECT_EQ(bin->count(), 5);
    // The stages that were filled in on the way hold no triggers, so the one ID set at index 3 is
    // the whole list.
    EXPECT_EQ(bin->allTriggerIDs(), QStringList({"T1"}));
}

TEST(RuntimeDiscourseTree, SequenceAndStanzaSteps) {
    auto sequence = sequenceOf({"a", "b"});
    // These references are compared by identity below, so a step has to return the stored object
    // itself and not an equal copy.
    const auto a = sequence->lineAtIndex(0), b = sequence->lineAtIndex(1);
    const auto foreign = lineSaying("x");
    EXPECT_EQ(sequence->nextLineForLine(a), b);
    // Null marks the end of a sequence, while null as an argument means "from the start". A caller
    // that feeds the end result back in therefore begins again at the first line.
    EXPECT_EQ(sequence->nextLineForLine(b), nullptr);
    // A line from elsewhere counts as no line at all and gives the first line, not null. The
    // script's handling of a line outside its current sequence shows the same result.
    EXPECT_EQ(sequence->nextLineForLine(foreign), a);
    EXPECT_EQ(sequence->nextLineForLine(nullptr), a);
    EXPECT_EQ(sequence->previousLineForLine(a), nullptr);
    EXPECT_EQ(sequence->previousLineForLine(b), a);
    // An index past the end gives null and does not raise.
    EXPECT_EQ(sequence->lineAtIndex(2), nullptr);
    EXPECT_EQ(a->parentSequence(), sequence);
    EXPECT_TRUE(sequence->isLastComponent(b));
    EXPECT_FALSE(sequence->isLastComponent(a));

    auto stanza = stanzaOf(0, {{"1"}, {"2", "3"}});
    const auto first = stanza->sequenceAtIndex(0), last = stanza->sequenceAtIndex(1);
    EXPECT_EQ(stanza->nextSequenceForSequence(first), last);
    EXPECT_EQ(stanza->nextSequenceForSequence(last), nullptr);
    // Stanzas treat an unknown sequence as sequences treat an unknown line: they start over at the
    // first one.
    EXPECT_EQ(stanza->nextSequenceForSequence(sequence), first);
    EXPECT_EQ(stanza->previousSequenceForSequence(first), nullptr);
    EXPECT_EQ(stanza->nextLineForLine(nullptr, nullptr)->text(), QStringLiteral("1"));
    // The question can be asked at three levels: the stanza itself, its last sequence, and the
    // last line of that sequence. With {"1"}, {"2", "3"} the line "3" is last, but "2" is not,
    // although its sequence is.
    EXPECT_TRUE(stanza->isLastComponent(stanza));
    EXPECT_TRUE(stanza->isLastComponent(last));
    EXPECT_TRUE(stanza->isLastComponent(last->lineAtIndex(1)));
    EXPECT_FALSE(stanza->isLastComponent(last->lineAtIndex(0)));
    EXPECT_FALSE(stanza->isLastComponent(first));
    EXPECT_TRUE(stanza->containsLine(last->lineAtIndex(0)));
    EXPECT_FALSE(stanza->containsLine(a));

    // A line is its own only step.
    EXPECT_EQ(a->nextLineForLine(nullptr, nullptr), a);
    // Given itself, the line returns null, so walking over a single line stops after one step.
    EXPECT_EQ(a->nextLineForLine(a, nullptr), nullptr);
}

TEST(RuntimeDiscourseTree, EditingKeepsMembershipAndParentLinks) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    auto stanza = QFNDiscourseStanza::activeStanza();
    bin->setComponent(stanza, QStringLiteral("T1"), 0);
    // Putting the stanza into a stage of the bin is enough to set the link, with no separate call.
    EXPECT_EQ(stanza->parentDiscourseBin(), bin);

    // The same line appended twice keeps one one-line sequence, moved to the end.
    const auto line = lineSaying("again");
    // A stanza stores sequences, so a bare line is wrapped in a one-line sequence here.
    stanza->appendLine(line);
    // Gives the repeated append something to move past: [again], [other] becomes [other], [again],
    // with the count still 2.
    stanza->appendSequence(sequenceOf({"other"}));
    stanza->appendLine(line);
    ASSERT_EQ(stanza->count(), 2);
    EXPECT_EQ(stanza->sequenceAtIndex(1)->lines(), QList<QFNDiscourseLineRef>({line}));
    // The line was added after its stanza had entered the bin, and it still reports that bin.
    EXPECT_EQ(line->parentDiscourseBin(), bin);

    // A line inside a longer sequence gets a new sequence of its own.
    auto pair = sequenceOf({"p", "q"});
    stanza->appendSequence(pair);
    stanza->appendLine(pair->lineAtIndex(0));
    // The two earlier sequences, the pair, and the new one-line sequence for "p" make four.
    EXPECT_EQ(stanza->count(), 4);
    // The pair keeps "p" although "p" now has its own sequence too, so one line can be listed in
    // two sequences of a stanza.
    EXPECT_EQ(pair->count(), 2);

    pair->removeLine(pair->lineAtIndex(1));
    EXPECT_EQ(pair->count(), 1);
    stanza->removeSequence(pair);
    // Removal clears the link to the bin, even though the test still holds the sequence.
    EXPECT_EQ(pair->parentDiscourseBin(), nullptr);

    auto sequence = sequenceOf({"x"});
    sequence->insertLine(line, 0);
    // The second insert must neither duplicate nor move the line. From [again, x], taking the line
    // out and then inserting it at 1 would give [x, again], and the check of index 0 below would
    // fail.
    sequence->insertLine(line, 1);
    EXPECT_EQ(sequence->count(), 2);
    EXPECT_EQ(sequence->lineAtIndex(0), line);
    // The line was in a one-line sequence of the stanza before, so the parent link follows the
    // latest insertion.
    EXPECT_EQ(line->parentSequence(), sequence);
    sequence->removeLine(line);
    EXPECT_EQ(line->parentSequence(), nullptr);
    EXPECT_EQ(line->parentDiscourseBin(), nullptr);

    // Wrapped components keep their behaviour.
    auto activeLine = std::make_shared<QFNDiscourseLine>(1);
    // A stage holds stanzas, so a smaller component has to be wrapped first. The wrapper takes
    // over behaviour 1 from the line; with 0 instead, a line meant to move the conversation on
    // would repeat in its stage.
    const auto wrapped = bin->stanzaForComponent(activeLine);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->progressionBehavior(), 1u);
    EXPECT_TRUE(wrapped->containsLine(activeLine));
    // Null stays null and does not become an empty stanza.
    EXPECT_EQ(bin->stanzaForComponent(nullptr), nullptr);

    QFNDiscourseStage stage;
    stage.setStanza(stanza, QStringLiteral("old"));
    stage.renameTriggerID(QStringLiteral("old"), QStringLiteral("new"));
    EXPECT_EQ(stage.triggerIDs(), QStringList({"new"}));
    // Renaming an unknown ID is a no-op: it raises nothing and adds no entry for the new name.
    stage.renameTriggerID(QStringLiteral("missing"), QStringLiteral("other"));
    EXPECT_EQ(stage.triggerIDs(), QStringList({"new"}));
}

TEST(RuntimeDiscourseTree, BinLookupsFallBackToTheRepeatStage) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    auto numbered = stanzaOf(0, {{"n"}});
    auto repeated = stanzaOf(0, {{"r"}});
    // The range is a start and a length, so {0, 3} covers stages 0, 1 and 2 and grows the bin to
    // three stages, all sharing one stanza object.
    bin->setComponent(numbered, QStringLiteral("T1"), foundation::Range{0, 3});
    // The repeat stage is kept apart from the numbered ones, so this does not change the count.
    bin->setRepeatedComponent(repeated, QStringLiteral("T2"));
    EXPECT_EQ(bin->count(), 3);
    for (qint64 i = 0; i < 3; ++i) {
        EXPECT_EQ(bin->nextStanzaForTriggerID(QStringLiteral("T1"), i), numbered);
        // No numbered stage has T2, so each index falls through to the repeat stage. T3 is in
        // neither place and gives null.
        EXPECT_EQ(bin->nextStanzaForTriggerID(QStringLiteral("T2"), i), repeated);
    }
    EXPECT_EQ(bin->nextStanzaForTriggerID(QStringLiteral("T3"), 0), nullptr);
    // The search for a line does include the repeat stage, unlike the two lookups below.
    EXPECT_TRUE(bin->containsLine(repeated->sequenceAtIndex(0)->lineAtIndex(0), QStringLiteral("T2")));
    EXPECT_TRUE(bin->discourseComponentIsLastComponentOfStage(numbered->sequenceAtIndex(0), QStringLiteral("T1")));
    // The repeat stage is not asked for the last component.
    EXPECT_FALSE(bin->discourseComponentIsLastComponentOfStage(repeated->sequenceAtIndex(0), QStringLiteral("T2")));
    // T2 is absent because this list is built from the numbered stages alone. Code that needs the
    // repeat triggers has to ask the repeat stage for them.
    EXPECT_EQ(bin->allTriggerIDs(), QStringList({"T1"}));
}

TEST(RuntimeDiscourseTree, AbstractStepsRaise) {
    // The base class can be instantiated, so a subclass that forgets an override still compiles
    // and fails only when the step is called.
    QFNDiscourseComponent component;
    // Written out in place of EXPECT_THROW because the reason text is checked too. FAIL covers the
    // case in which nothing is raised.
    try {
        component.containsLine(nullptr);
        FAIL() << "no exception";
    } catch (const foundation::InternalInconsistencyException& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("Error! You must override containsLine: in a subclass."));
    }
    EXPECT_THROW(component.nextSequenceForSequence(nullptr), foundation::InternalInconsistencyException);
}

TEST(RuntimeDiscourseTree, LineTextSplitsIntoWords) {
    // Covers leading and trailing blanks, a tab, and a double newline. Runs of white space count
    // as one break and yield no empty words, and the comma stays attached to "Hello,".
    const auto line = lineSaying(QStringLiteral("  Hello,\tlittle\n\nfox  "));
    EXPECT_EQ(line->textComponents(), QStringList({"Hello,", "little", "fox"}));
    // The focus point of a line for which none was set.
    EXPECT_EQ(line->focusPoint(), QPointF(-1, -1));
    EXPECT_EQ(line->trackedName(), QStringLiteral("QFNTrackingUntrackedName"));
    EXPECT_NE(line->documentID(), lineSaying("x")->documentID());
}

TEST(RuntimeDiscourseTree, ArchiveRoundTrip) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    auto stanza = stanzaOf(1, {{"one", "two"}, {"three"}});
    const auto line = stanza->sequenceAtIndex(0)->lineAtIndex(0);
    line->setLinkedName(QStringLiteral("VO_001"));
    line->setLinkedType(3);
    // Set on purpose although it does not reach the archive, so that the check after reading
    // proves it was dropped.
    line->setSpeakingNodeIDs({QStringLiteral("N1")});
    // Places the same stanza in stages 0 and 1, to see whether sharing survives the archive.
    bin->setComponent(stanza, QStringLiteral("T1"), foundation::Range{0, 2});
    bin->setRepeatedComponent(lineSaying("again"), QStringLiteral("T2"));
    bin->setStageName(QStringLiteral("Hello"), 1);

    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(bin));
    // The key lists pin the stored format. Renaming, adding or dropping a key changes what
    // existing archives mean to the reader, and these checks make such a change visible.
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNDiscourseBin")), QStringList({"repeatStage", "stages"}));
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNDiscourseStage")),
              QStringList({"name", "triggerIDsToComponents"}));
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNDiscourseStanza")),
              QStringList({"progressionBehavior", "sequences"}));
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNDiscourseSequence")),
              QStringList({"lines", "progressionBehavior"}));
    // The document ID, the speaking node IDs and the parent links are not among the keys, so they
    // are lost or set up anew on reading.
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNDiscourseLine")),
              QStringList({"linkedName", "linkedType", "progressionBehavior", "text"}));

    const auto read = std::dynamic_pointer_cast<QFNDiscourseBin>(unarchive(data));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->stageNames(), QStringList({"Topic 1", "Hello"}));
    const auto s0 = read->stages().at(0)->stanzaForTriggerID(QStringLiteral("T1"));
    ASSERT_TRUE(s0);
    // One stanza object stored in two stages stays one object.
    EXPECT_EQ(read->stages().at(1)->stanzaForTriggerID(QStringLiteral("T1")), s0);
    EXPECT_EQ(s0->progressionBehavior(), 1u);
    ASSERT_EQ(s0->count(), 2);
    const auto readLine = s0->sequenceAtIndex(0)->lineAtIndex(0);
    EXPECT_EQ(readLine->text(), QStringLiteral("one"));
    EXPECT_EQ(readLine->linkedName(), QStringLiteral("VO_001"));
    EXPECT_EQ(readLine->linkedType(), 3u);
    // Identities are made on reading, so a document ID cannot be used to find a line again across
    // a save.
    EXPECT_NE(readLine->documentID(), line->documentID());
    EXPECT_TRUE(readLine->speakingNodeIDs().isEmpty()); // not written
    EXPECT_EQ(readLine->parentDiscourseBin(), read);
    // Reading restores the link to the bin but not the one to the sequence. Code that runs on a
    // freshly read tree cannot count on parentSequence.
    EXPECT_EQ(readLine->parentSequence(), nullptr);
    EXPECT_EQ(s0->sequenceAtIndex(1)->lineAtIndex(0)->text(), QStringLiteral("three"));
    const auto repeated = read->repeatStage()->stanzaForTriggerID(QStringLiteral("T2"));
    ASSERT_TRUE(repeated);
    // The repeated component was stored as a bare line and comes back as a stanza, so it is
    // stepped through like any other.
    EXPECT_EQ(repeated->nextLineForLine(nullptr, nullptr)->text(), QStringLiteral("again"));

    // Two readings give two identities.
    const auto again = std::dynamic_pointer_cast<QFNDiscourseBin>(unarchive(data));
    EXPECT_NE(again->stages()
                  .at(0)
                  ->stanzaForTriggerID(QStringLiteral("T1"))
                  ->sequenceAtIndex(0)
                  ->lineAtIndex(0)
                  ->documentID(),
              readLine->documentID());
}

TEST(RuntimeDiscourseTree, ArchivesWithoutBehaviourOrStagesReadWithTheirDefaults) {
    QByteArray xml = xmlArchiveOf(lineSaying("hi"));
    // Without this check, a changed key name would make the replace below do nothing, and the test
    // would no longer exercise a missing key.
    ASSERT_TRUE(xml.contains("<key>progressionBehavior</key>"));
    xml.replace("<key>progressionBehavior</key>", "<key>retired</key>");
    const auto line = std::dynamic_pointer_cast<QFNDiscourseLine>(unarchive(xml));
    ASSERT_TRUE(line);
    // The default depends on the origin: a line read without the key gets 1, while one made in
    // code has 0.
    EXPECT_EQ(line->progressionBehavior(), 1u);
    EXPECT_EQ(lineSaying("made")->progressionBehavior(), 0u);

    QByteArray binXml = xmlArchiveOf(std::make_shared<QFNDiscourseBin>());
    // With its key renamed, the stage list cannot be found, and the bin ends up with no stages at
    // all, whereas a new bin has one.
    binXml.replace("<key>stages</key>", "<key>retired</key>");
    const auto bin = std::dynamic_pointer_cast<QFNDiscourseBin>(unarchive(binXml));
    ASSERT_TRUE(bin);
    EXPECT_EQ(bin->count(), 0);
    QFNDiscourseScript script;
    script.addBin(bin, QStringLiteral("bin"));
    bin->setRepeatedComponent(lineSaying("never"), QStringLiteral("T1"));
    // The repeat stage only backs up a current stage. With no stages there is none, so even a
    // trigger it knows gives no line.
    EXPECT_EQ(script.nextDiscourseLineForLine(nullptr, QStringLiteral("T1"), QStringLiteral("bin")), nullptr);
}

// ---------------------------------------------------------------------------

TEST(RuntimeDiscourseScript, ActiveStanzaRotatesAndQueuesTheNextStage) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    // The second sequence has two lines, which shows that queuing a stage does not cut an
    // utterance short.
    bin->setComponent(stanzaOf(1, {{"s1"}, {"s2", "s2b"}}), QStringLiteral("T1"), 0);
    bin->setComponent(stanzaOf(0, {{"stage 1"}}), QStringLiteral("T1"), 1);
    QFNDiscourseScript script;
    script.addBin(bin, QStringLiteral("bin"));
    auto delegate = std::make_shared<StageChanges>();
    script.setDelegate(delegate);

    EXPECT_EQ(utterance(script, "T1"), QStringList({"s1"}));
    EXPECT_EQ(script.queuedStageIndex(), 0u);
    // The last sequence queues the next stage but is spoken to its end in this one.
    EXPECT_EQ(utterance(script, "T1"), QStringList({"s2", "s2b"}));
    EXPECT_EQ(script.queuedStageIndex(), 1u);
    EXPECT_EQ(script.currentStageIndex(), 0u);
    // Queuing alone tells the delegate nothing; the report comes when the stage is really entered.
    EXPECT_TRUE(delegate->changes.isEmpty());
    EXPECT_EQ(utterance(script, "T1"), QStringList({"stage 1"}));
    EXPECT_EQ(delegate->changes, (QList<QPair<quint64, quint64>>{{1, 0}}));
    EXPECT_TRUE(script.isAtLastStage());
}

TEST(RuntimeDiscourseScript, PassiveStanzaAlternatesInItsStage) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    bin->setComponent(stanzaOf(0, {{"s1", "s1b"}, {"s2"}}), QStringLiteral("T1"), 0);
    bin->setComponent(stanzaOf(0, {{"stage 1"}}), QStringLiteral("T1"), 1);
    QFNDiscourseScript script;
    script.addBin(bin, QStringLiteral("bin"));
    // Added after the bin was handed to the script, and still found below: the script works on the
    // live bin.
    bin->setComponent(stanzaOf(0, {{"u1"}, {"u2"}, {"u3"}}), QStringLiteral("T2"), 0);
    // Each trigger keeps its own place in its stanza.
    EXPECT_EQ(utterance(script, "T1"), QStringList({"s1", "s1b"}));
    EXPECT_EQ(utterance(script, "T2"), QStringList({"u1"}));
    EXPECT_EQ(utterance(script, "T1"), QStringList({"s2"}));
    EXPECT_EQ(utterance(script, "T2"), QStringList({"u2"}));
    // After s2 the stanza wraps to its first sequence, and the stage 1 entry is not reached.
    EXPECT_EQ(utterance(script, "T1"), QStringList({"s1", "s1b"}));
    EXPECT_EQ(utterance(script, "T2"), QStringList({"u3"}));
    EXPECT_EQ(utterance(script, "T2"), QStringList({"u1"}));
    EXPECT_EQ(script.currentStageIndex(), 0u);
    // Still T1's first sequence, although T2 has spoken twice since T1 last did.
    EXPECT_EQ(script.latestSequenceForTriggerID(QStringLiteral("T1")),
              bin->stages().at(0)->stanzaForTriggerID(QStringLiteral("T1"))->sequenceAtIndex(0));
}

TEST(RuntimeDiscourseScript, StageAdvanceWrapsAndSkipsSharedStanzas) {
    // Exhausted in the last stage: the conversation starts over at stage 0.
    {
        auto bin = std::make_shared<QFNDiscourseBin>();
        // With one sequence per stanza, each utterance is also the last one: "a" queues stage 1,
        // and "b", in the last stage, queues stage 0.
        bin->setComponent(stanzaOf(1, {{"a"}}), QStringLiteral("T1"), 0);
        bin->setComponent(stanzaOf(1, {{"b"}}), QStringLiteral("T1"), 1);
        QFNDiscourseScript script;
        script.addBin(bin, QStringLiteral("bin"));
        auto delegate = std::make_shared<StageChanges>();
        script.setDelegate(delegate);
        EXPECT_EQ(utterance(script, "T1"), QStringList({"a"}));
        EXPECT_EQ(utterance(script, "T1"), QStringList({"b"}));
        EXPECT_EQ(script.queuedStageIndex(), 0u);
        EXPECT_EQ(utterance(script, "T1"), QStringList({"a"}));
        EXPECT_EQ(delegate->changes, (QList<QPair<quint64, quint64>>{{1, 0}, {0, 1}}));
    }
    // One stanza in stages 0 to 2: exhausting it in stage 0 moves to stage 3.
    {
        auto bin = std::make_shared<QFNDiscourseBin>();
        bin->setComponent(stanzaOf(1, {{"shared"}}), QStringLiteral("T1"), foundation::Range{0, 3});
        bin->setComponent(stanzaOf(0, {{"stage 3"}}), QStringLiteral("T1"), 3);
        QFNDiscourseScript script;
        script.addBin(bin, QStringLiteral("bin"));
        // Stages 1 and 2 hold the very stanza that was just used up, so stepping to them would
        // only repeat "shared".
        EXPECT_EQ(utterance(script, "T1"), QStringList({"shared"}));
        EXPECT_EQ(script.queuedStageIndex(), 3u);
        // Another trigger's new utterance applies the queued stage too.
        EXPECT_TRUE(utterance(script, "T9").isEmpty());
        EXPECT_EQ(script.currentStageIndex(), 3u);
        EXPECT_EQ(utterance(script, "T1"), QStringList({"stage 3"}));
    }
}

TEST(RuntimeDiscourseScript, RepeatStageAnswersAndABinChangeResets) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    bin->setComponent(stanzaOf(1, {{"a1"}, {"a2"}}), QStringLiteral("T1"), 0);
    bin->setComponent(stanzaOf(0, {{"b"}}), QStringLiteral("T1"), 1);
    bin->setRepeatedComponent(stanzaOf(0, {{"r"}}), QStringLiteral("T2"));
    auto other = std::make_shared<QFNDiscourseBin>();
    other->setComponent(stanzaOf(0, {{"o"}}), QStringLiteral("T1"), 0);
    QFNDiscourseScript script;
    script.addBin(bin, QStringLiteral("bin"));
    // A boxed bin is registered as addBin would do it, while the string stored as "junk" gives no
    // bin under that name.
    script.setObject(foundation::boxObject(other), QStringLiteral("other"));
    script.setObject(QStringLiteral("not a bin"), QStringLiteral("junk"));
    EXPECT_EQ(script.binForName(QStringLiteral("junk")), nullptr);

    EXPECT_EQ(utterance(script, "T2"), QStringList({"r"}));
    EXPECT_TRUE(utterance(script, "T3").isEmpty());
    EXPECT_EQ(utterance(script, "T1"), QStringList({"a1"}));
    EXPECT_EQ(utterance(script, "T1"), QStringList({"a2"}));
    // Stage 1 is queued but not yet entered, which leaves a pending change for the bin switch
    // below to discard.
    EXPECT_EQ(script.queuedStageIndex(), 1u);

    EXPECT_EQ(utterance(script, "T1", QStringLiteral("other")), QStringList({"o"}));
    EXPECT_EQ(script.latestBin(), other);
    // Back to the first bin: stages and rotations start afresh.
    EXPECT_EQ(utterance(script, "T1"), QStringList({"a1"}));
    EXPECT_EQ(script.currentStageIndex(), 0u);
    EXPECT_EQ(script.queuedStageIndex(), 0u);
    // An unknown bin name gives no line and also clears the latest bin.
    EXPECT_TRUE(utterance(script, "T1", QStringLiteral("missing")).isEmpty());
    EXPECT_EQ(script.latestBin(), nullptr);
}

TEST(RuntimeDiscourseScript, AGivenLineAfterABinChangeWalksTheFirstSequence) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    auto stanza = stanzaOf(0, {{"a", "b"}, {"c"}});
    bin->setComponent(stanza, QStringLiteral("T1"), 0);
    QFNDiscourseScript script;
    script.addBin(bin, QStringLiteral("bin"));
    const auto a = stanza->sequenceAtIndex(0)->lineAtIndex(0);
    const auto b = stanza->sequenceAtIndex(0)->lineAtIndex(1);
    // No utterance was started with null here, so the script settles on the first sequence of the
    // stanza and looks up the given line in it.
    EXPECT_EQ(script.nextDiscourseLineForLine(a, QStringLiteral("T1"), QStringLiteral("bin")), b);
    EXPECT_EQ(script.nextDiscourseLineForLine(b, QStringLiteral("T1"), QStringLiteral("bin")), nullptr);
    const auto c = stanza->sequenceAtIndex(1)->lineAtIndex(0);
    // The line "c" is in the stanza but not in the current sequence {"a", "b"}, so it counts as
    // unknown, and the walk restarts at "a".
    EXPECT_EQ(script.nextDiscourseLineForLine(c, QStringLiteral("T1"), QStringLiteral("bin")), a);
    EXPECT_EQ(script.latestLine(), a);
}
