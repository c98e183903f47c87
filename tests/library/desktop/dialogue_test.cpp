/*
 * Checks how QFNDiscourseEditing changes a bin of dialogue and how a single line survives
 * archiving. A bin holds numbered stages and a repeat stage; each stage files stanzas under
 * trigger IDs, and a stanza is a list of line sequences. The tests build small bins, apply one
 * edit after another and compare the resulting layout through shape(). Since later steps work on
 * what earlier ones left behind, the order of statements within a test matters.
 */
#include <platform/foundation/archiver.h>
#include <library/model/QFNModelClasses.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/desktop/QFNDiscourseEditing.h>

#include <gtest/gtest.h>

namespace {

QFNDiscourseLineRef line(const QString& name) {
    auto l = std::make_shared<QFNDiscourseLine>();
    l->setName(name);
    return l;
}

QFNDiscourseSequenceRef sequenceOf(const QList<QFNDiscourseLineRef>& lines) {
    auto s = std::make_shared<QFNDiscourseSequence>();
    for (const auto& l : lines) s->appendLine(l);
    return s;
}

// The names of the stanza's sequences, "L1+L2" for a sequence of two.
QStringList shape(const QFNDiscourseStanzaRef& stanza) {
    QStringList out;
    // A missing stanza and one without sequences both give an empty list, so the tests check
    // absence on the stanza itself.
    if (!stanza) return out;
    for (const auto& s : stanza->sequences()) {
        QStringList names;
        for (const auto& l : s->lines()) names << l->name();
        out << names.join('+');
    }
    return out;
}

} // namespace

TEST(DialogueEditing, RenamingATriggerKeepsSequencesWholeAndEveryLineOnce) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    auto l1 = line("L1"), l2 = line("L2"), r = line("R"), old = line("Old");
    bin->setComponent(sequenceOf({l1, l2}), "A", 0);
    bin->setComponent(sequenceOf({old}), "B", 0);
    // L1 now sits in stage 0 and in stage 2, so the rename meets the same line object twice and
    // must keep it in both places.
    bin->setComponent(sequenceOf({l1}), "A", 2);
    bin->setRepeatedComponent(sequenceOf({r}), "A");

    QFNDiscourseEditing::renameTriggerID(*bin, "A", "B");
    EXPECT_FALSE(bin->stageAtIndex(0)->stanzaForTriggerID("A"));
    // "L1+L2" in one string shows the two lines still share a sequence; "L1", "L2" would mean it
    // was split. Old, filed under B before, is gone.
    EXPECT_EQ(shape(bin->stageAtIndex(0)->stanzaForTriggerID("B")), (QStringList{"L1+L2"})) << "B is replaced";
    EXPECT_EQ(shape(bin->stageAtIndex(2)->stanzaForTriggerID("B")), (QStringList{"L1"}));
    EXPECT_EQ(shape(bin->repeatStage()->stanzaForTriggerID("B")), (QStringList{"R"}));
    // The lines' own trigger references have to follow the rename, not just the stanza's key.
    for (const auto& l : {l1, l2, r}) {
        ASSERT_TRUE(l->triggerMetaData());
        EXPECT_EQ(l->triggerMetaData()->documentID(), "B");
    }
    // The repeat line is listed once, in the repeat stage only.
    EXPECT_FALSE(bin->stageAtIndex(0)->stanzaForTriggerID("B")->containsLine(r));

    // Renaming an ID that no stanza uses changes nothing and creates no stanza for the new one.
    QFNDiscourseEditing::renameTriggerID(*bin, "nobody", "C");
    EXPECT_EQ(bin->stageAtIndex(0)->triggerIDs(), QStringList{"B"});
}

TEST(DialogueEditing, RemovingAndMovingLines) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    auto shared = line("S"), other = line("O"), stray = line("X");
    // S is filed in stages 0 and 2 under the same trigger, which lets one removal touch two
    // stages.
    bin->setComponent(sequenceOf({shared, other}), "A", 0);
    bin->setComponent(sequenceOf({shared}), "A", 2);
    EXPECT_EQ(QFNDiscourseEditing::removeLine(*bin, shared, "A"), 2) << "removed from every stage, the last answered";
    EXPECT_EQ(shape(bin->stageAtIndex(0)->stanzaForTriggerID("A")), (QStringList{"O"}));
    EXPECT_FALSE(bin->stageAtIndex(2)->stanzaForTriggerID("A")) << "an emptied stanza leaves its stage";
    // X was never filed in this bin, and -1 tells that apart from stage 0, which is a valid
    // answer.
    EXPECT_EQ(QFNDiscourseEditing::removeLine(*bin, stray), -1);

    // A stale trigger reference still finds the line under its real trigger.
    other->setTriggerMetaData(QFNElementMetaData::metaDataWithID("Z", "Z"));
    // O is still filed under A in stage 0 while its reference says Z, so a search under Z alone
    // would miss it and answer -1.
    EXPECT_EQ(QFNDiscourseEditing::removeLine(*bin, other), 0);

    // Moving: a line from nowhere goes to stage 0; one from stage 1 stays in stage 1,
    // appended as a sequence of its own.
    QFNDiscourseEditing::moveLine(bin, stray, "T");
    EXPECT_EQ(shape(bin->stageAtIndex(0)->stanzaForTriggerID("T")), (QStringList{"X"}));
    auto a = line("a"), b = line("b");
    bin->setComponent(sequenceOf({a}), "P", 1);
    bin->setComponent(sequenceOf({b}), "Q", 1);
    QFNDiscourseEditing::moveLine(bin, a, "Q");
    // Two entries, not "b+a": the moved line does not join the sequence already there.
    EXPECT_EQ(shape(bin->stageAtIndex(1)->stanzaForTriggerID("Q")), (QStringList{"b", "a"}));
    // P held only a, so moving it away leaves no stanza behind.
    EXPECT_FALSE(bin->stageAtIndex(1)->stanzaForTriggerID("P"));
    // Still belonging to the bin is what lets the next step re-file the line.
    EXPECT_EQ(a->parentDiscourseBin(), bin);

    // Setting the reference re-files a line of a bin; a loose line only stores it.
    QFNDiscourseEditing::setTriggerMetaData(a, QFNElementMetaData::metaDataWithID("P", "P"));
    // Changing the reference moved a from Q back to P and kept it in stage 1.
    EXPECT_EQ(shape(bin->stageAtIndex(1)->stanzaForTriggerID("P")), (QStringList{"a"}));
    EXPECT_EQ(a->triggerMetaData()->documentID(), "P");
    // This line belongs to no bin, so there is nowhere to file it, and P in stage 1 must come out
    // unchanged.
    auto loose = line("loose");
    QFNDiscourseEditing::setTriggerMetaData(loose, QFNElementMetaData::metaDataWithID("P", "P"));
    EXPECT_EQ(loose->triggerMetaData()->documentID(), "P");
    EXPECT_EQ(shape(bin->stageAtIndex(1)->stanzaForTriggerID("P")), (QStringList{"a"}));

    const qsizetype stages = bin->count();
    QFNDiscourseEditing::removeStageAtIndex(*bin, 0);
    EXPECT_EQ(bin->count(), stages - 1);
    // The line a, filed in stage 1 until now, answers at index 0 once the first stage is gone.
    EXPECT_EQ(shape(bin->stageAtIndex(0)->stanzaForTriggerID("P")), (QStringList{"a"})) << "later stages move down";
}

TEST(DialogueEditing, TheEditorsLineArchiveKeepsItsSpeaker) {
    QFNRegisterModelClasses();
    QFNRegisterRuntimeClasses();
    auto spoken = std::make_shared<QFNDiscourseLine>();
    // The uneven white space tests two things: text() must come back exactly as set, while
    // textComponents() must give just the words "Hello" and "world".
    spoken->setText("  Hello \t   world\n");
    spoken->setSpeakingMetaData(QFNElementMetaData::metaDataWithID("55", "Fox"));
    auto silent = std::make_shared<QFNDiscourseLine>();
    silent->setText("one");
    for (const auto& original : {spoken, silent}) {
        foundation::Error error;
        const QByteArray data =
            foundation::KeyedArchiver::archivedDataWithRootObject(foundation::boxObject(original), &error);
        const auto read = foundation::unboxObjectAs<QFNDiscourseLine>(
            foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &error));
        ASSERT_TRUE(read) << error.toString().toStdString();
        EXPECT_EQ(read->text(), original->text());
        // Neither line sets this value, so -20.0 is what an untouched line has after a round trip.
        EXPECT_EQ(read->minimumPower(), -20.0);
        if (original == spoken) {
            ASSERT_TRUE(read->speakingMetaData());
            EXPECT_EQ(read->speakingMetaData()->documentID(), "55");
            // Only the speaker's ID survives the archive. The name "Fox" is not brought back, so
            // code that needs it after reading must look it up by the ID.
            EXPECT_TRUE(read->speakingMetaData()->name().isNull());
            EXPECT_EQ(read->textComponents(), (QStringList{"Hello", "world"}));
        } else {
            // A line without a speaker must read back with none, not with an empty reference.
            EXPECT_FALSE(read->speakingMetaData());
        }
    }
}
