// Line addresses and the editor's operations on a conversation: insert, find, list,
// count, and the snapshots an undo restores.

#include <platform/foundation/archiver.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/dialogue/QVEDiscourseBinSnapshot.h>
#include <editor/dialogue/QVEDiscourseLineLocation.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <library/desktop/QFNDiscourseEditing.h>

#include <gtest/gtest.h>

namespace {

using Editing = QVEDiscourseModelEditing;
using Location = QVEDiscourseLineLocation;

// Each call makes a new object, and the tests compare lines as shared pointers, so two lines with
// equal text still count as different.
QFNDiscourseLineRef line(const QString& text) {
    auto l = std::make_shared<QFNDiscourseLine>(1);
    l->setText(text);
    return l;
}

// The first half sends two addresses through an archive and back. The second decodes a record
// whose trigger has the wrong type and whose other keys are absent, and expects defaults rather
// than a failure.
TEST(LineAddress, ArchivesRoundTripAndDamagedArchivesGiveTheDefaults) {
    const auto sent = Location::make(-1, QString(""), 2, -1, 40);
    const auto back =
        Location::locationsFromArchive(Location::archivedLocations({sent, Location::make(0, "T", 0, 0, 0)}));
    // The result can be empty for a bad archive, so the test stops here before the lines below
    // dereference it.
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2);
    const Location& first = *back->first();
    EXPECT_EQ(first.conversationIndex(), -1);
    EXPECT_EQ(first.triggerID(), QString(""));
    EXPECT_FALSE(first.triggerID().isNull());
    EXPECT_EQ(first.topicIndex(), 2);
    EXPECT_EQ(first.sequenceIndex(), -1);
    EXPECT_EQ(first.lineIndex(), 40);
    EXPECT_EQ(back->at(1)->triggerID(), QStringLiteral("T"));

    // An address written with a number for its trigger and no other keys.
    struct Damaged : foundation::Object {
        void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
            coder.encodeInteger(7, QStringLiteral("triggerID"));
        }
    };
    // The record is encoded straight into the archiver, not as a root object, so its one key lies
    // at the top level, where initWithCoder looks when it is called directly on the reader.
    Location decoded;
    auto damaged = std::make_shared<Damaged>();
    foundation::KeyedArchiver archiver;
    damaged->encodeWithCoder(archiver);
    foundation::KeyedUnarchiver reader(archiver.encodedData());
    // Decoding still reports success: a missing index becomes 0, so the result is an ordinary
    // address and the caller gets no sign that keys were absent.
    EXPECT_TRUE(decoded.initWithCoder(reader));
    EXPECT_EQ(decoded.triggerID(), QString(""));
    EXPECT_EQ(decoded.conversationIndex(), 0);
    EXPECT_EQ(decoded.lineIndex(), 0);
}

// The reader accepts a list whose items are addresses. The four refusals are a list holding
// another class, a lone address without a list, bytes that are no archive, and no bytes at all.
TEST(LineAddress, ADragPayloadIsOnlyAnArrayOfAddresses) {
    const auto element = QFNElementMetaData::metaDataWithID("id", "Pip");
    const QByteArray wrongClass =
        foundation::KeyedArchiver::archivedDataWithRootObject(QVariant(QVariantList{foundation::boxObject(element)}));
    EXPECT_FALSE(Location::locationsFromArchive(wrongClass));
    const QByteArray notAList =
        foundation::KeyedArchiver::archivedDataWithRootObject(foundation::boxObject(Location::make(0, "T", 0, 0, 0)));
    EXPECT_FALSE(Location::locationsFromArchive(notAList));
    // The bytes start with the marker of a binary property list, so a check of the opening alone
    // would let them through.
    EXPECT_FALSE(Location::locationsFromArchive(QByteArray("bplist00 not really")));
    EXPECT_FALSE(Location::locationsFromArchive(QByteArray()));
}

// Builds one topic step by step to fix how the sequence index, the line index and the final flag
// of addLine work together, then checks that finding a line and reading its address are inverse
// operations.
TEST(DialogueEditing, InsertingCreatesTopicsStanzasAndSequencesAsAsked) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    const auto hello = line("Hello");
    // A new bin has one topic, so asking for topic 2 makes topics 1 and 2 as well and the count
    // becomes 3. Sequence -1 with the flag set adds a new sequence at the end, here the stanza's
    // first.
    Editing::addLine(*bin, hello, Location(0, "bear", 2, -1, 0), true);
    EXPECT_EQ(bin->count(), 3);
    // This is the bin's own stanza, not a copy, so the insertions further down show through the
    // same pointer.
    const auto stanza = bin->nextStanzaForTriggerID("bear", 2);
    ASSERT_TRUE(stanza);
    EXPECT_EQ(stanza->progressionBehavior(), 1u);
    ASSERT_EQ(stanza->count(), 1);
    EXPECT_EQ(stanza->sequenceAtIndex(0)->progressionBehavior(), 1u);
    EXPECT_EQ(stanza->sequenceAtIndex(0)->lineAtIndex(0), hello);
    EXPECT_EQ(hello->triggerMetaData()->documentID(), QStringLiteral("bear"));

    const auto first = line("First");
    // With the flag set, index 0 means a new sequence in front of the present one, so hello's
    // sequence moves from index 0 to 1.
    Editing::addLine(*bin, first, Location(0, "bear", 2, 0, 0), true);
    EXPECT_EQ(stanza->sequenceAtIndex(0)->lineAtIndex(0), first) << "a new first sequence";
    const auto passive = line("Passive");
    // There is no sequence 9 and the flag is clear, so a sequence is appended at index 2 with no
    // gap left. Its progression behaviour is 0, where the one made with the flag set had 1.
    Editing::addLine(*bin, passive, Location(0, "bear", 2, 9, 0), false);
    ASSERT_EQ(stanza->count(), 3);
    EXPECT_EQ(stanza->sequenceAtIndex(2)->progressionBehavior(), 0u);
    const auto appended = line("Appended");
    // Line index -1 appends. The next insertion uses 2, which equals the number of lines by then
    // (hello, appended), and so lands at the end too.
    Editing::addLine(*bin, appended, Location(0, "bear", 2, 1, -1), false);
    const auto again = line("Again");
    Editing::addLine(*bin, again, Location(0, "bear", 2, 1, 2), false);
    EXPECT_EQ(stanza->sequenceAtIndex(1)->lines(), (QList<QFNDiscourseLineRef>{hello, appended, again}));

    // Looking up an address needs the scene, because the address includes the conversation's
    // index; reading a line back needs just the bin.
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setDiscourseBins({bin});
    for (const auto& l : {hello, first, passive, appended, again}) {
        const auto at = Editing::locationForDiscourseLine(*scene, l);
        ASSERT_TRUE(at);
        EXPECT_EQ(Editing::lineForLocation(*bin, *at), l);
    }
    // Found through the bin's other triggers when its reference names another.
    again->setTriggerMetaData(QFNElementMetaData::metaDataWithID("owl", "owl"));
    EXPECT_EQ(Editing::locationForDiscourseLine(*scene, again)->lineIndex(), 2);
    // Addresses that name no line give null: a line past the end, sequence -1, which means a new
    // sequence to addLine but nothing when reading, and topic -1. A line that is in no bin has no
    // address.
    EXPECT_FALSE(Editing::lineForLocation(*bin, Location(0, "bear", 2, 1, 99)));
    EXPECT_FALSE(Editing::lineForLocation(*bin, Location(0, "bear", 2, -1, 0)));
    EXPECT_FALSE(Editing::lineForLocation(*bin, Location(0, "bear", -1, 0, 0)));
    EXPECT_FALSE(Editing::locationForDiscourseLine(*scene, line("Nowhere")));
}

// Covers the names that listing gives to lines. A sequence's number follows the trigger name, and
// a letter is added when the sequence has more than one line: b and b2 share bear's second
// sequence and become Bear2a and Bear2b, while a stays Bear1.
TEST(DialogueEditing, ListingNamesEveryLineOnceAndCountsTheRepeatStageOnce) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    bin->addStage();
    bin->addStage(); // three topics
    Editing::addLine(*bin, line("a"), Location(0, "bear", 0, -1, 0), true);
    Editing::addLine(*bin, line("b"), Location(0, "bear", 0, -1, 0), true);
    Editing::addLine(*bin, line("b2"), Location(0, "bear", 0, 1, -1), false);
    Editing::addLine(*bin, line("o"), Location(0, "owl", 1, -1, 0), true);
    // The repeat stage's owl line is reached from topics 1 and 3, which have no owl stanza.
    auto repeated = std::make_shared<QFNDiscourseSequence>();
    const auto echo = line("echo");
    repeated->appendLine(echo);
    bin->setRepeatedComponent(repeated, QStringLiteral("owl"));

    // The callback turns a trigger's identifier into the name shown. The echo line is reached from
    // two topics but takes its name from the first, so Topic 1 Owl1 appears and no Topic 3 name
    // does.
    const auto lines = Editing::allLinesWithFullName(*bin, true, [](const QString& id) {
        return id == QStringLiteral("bear") ? QStringLiteral("Bear") : QStringLiteral("Owl");
    });
    QStringList names;
    for (const auto& l : lines) names << l->name();
    // Sorting leaves the order of the returned list out of the check; what matters is that the
    // five names are there, without repeats.
    names.sort();
    EXPECT_EQ(names,
              (QStringList{"Topic 1 Bear1", "Topic 1 Bear2a", "Topic 1 Bear2b", "Topic 1 Owl1", "Topic 2 Owl1"}));
    // The five are a, b, b2, o and echo, the last counted once although two topics lead to it.
    EXPECT_EQ(Editing::numberOfLines(*bin), 5);
    // A scene's bins add up; anything else among them makes the count 0.
    EXPECT_EQ(Editing::numberOfLines(QFNSceneModel::BinList{bin, bin}), 10);
    EXPECT_EQ(Editing::numberOfLines(QFNSceneModel::BinList{bin, std::make_shared<QFNDiscourseSequence>()}), 0);
    EXPECT_EQ(Editing::numberOfLines(QFNSceneModel::BinList{}), 0);
    // The test gave echo no trigger itself; it was put into the repeat stage under owl, and by now
    // it refers to owl.
    EXPECT_EQ(echo->triggerMetaData()->documentID(), QStringLiteral("owl"));
    // The returned list is dropped on purpose: listing writes the names into the lines themselves,
    // so echo's name changes from Topic 1 Owl1 to the short 1. The callback can be left out.
    Editing::allLinesWithFullName(*bin, false);
    EXPECT_EQ(echo->name(), QStringLiteral("1"));

    // Letters count from 0 without a zero digit: 0 to 25 give a to z, 26 to 51 give aa to az, so
    // 52 is ba. Plain base 26 would go wrong at 26, where a second letter first appears.
    const std::pair<qint64, const char*> letters[] = {{0, "a"}, {25, "z"}, {26, "aa"}, {27, "ab"}, {52, "ba"}};
    for (auto [k, text] : letters) EXPECT_EQ(Editing::lineLetters(k), QString::fromLatin1(text)) << k;
}

// Speaker and trigger are both set by identifier, but they differ in effect: the speaker is just a
// reference on the line, while a new trigger also moves the line within its bin.
TEST(DialogueEditing, ReferencesByIdentifier) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    const auto first = line("first"), second = line("second");
    Editing::addLine(*bin, first, Location(0, "bear", 0, -1, 0), true);
    Editing::addLine(*bin, second, Location(0, "bear", 0, 0, -1), false);
    Editing::setSpeakingID(*first, QStringLiteral("pip"));
    EXPECT_EQ(Editing::speakingID(*first), QStringLiteral("pip"));
    // An empty optional clears the speaker, and reading it back gives an empty optional again.
    Editing::setSpeakingID(*first, std::nullopt);
    EXPECT_FALSE(Editing::speakingID(*first));
    EXPECT_EQ(Editing::triggerID(*first), QStringLiteral("bear"));

    // No bin is passed, yet first leaves bear's sequence and turns up in a new owl stanza of the
    // same topic. The second line stays behind, so the move concerns one line and not its whole
    // sequence.
    Editing::setTriggerID(first, QStringLiteral("owl"));
    EXPECT_EQ(bin->nextStanzaForTriggerID("bear", 0)->sequenceAtIndex(0)->lines(), QList<QFNDiscourseLineRef>{second});
    EXPECT_EQ(bin->nextStanzaForTriggerID("owl", 0)->sequenceAtIndex(0)->lines(), QList<QFNDiscourseLineRef>{first});
}

// A snapshot must bring back the very same line objects, not equal copies, along with their
// topics, order, stage names and parent links.
TEST(DialogueSnapshot, RestoresTheSameObjectsInTheirPlaces) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    // The lines stand for different cases: alone empties its sequence when removed, pair1 leaves a
    // neighbour behind, and repeat sits in the repeat stage instead of a topic.
    const auto alone = line("alone"), pair1 = line("pair 1"), pair2 = line("pair 2"), repeat = line("again");
    Editing::addLine(*bin, alone, Location(0, "bear", 0, -1, 0), true);
    Editing::addLine(*bin, pair1, Location(0, "bear", 1, -1, 0), true);
    Editing::addLine(*bin, pair2, Location(0, "bear", 1, 0, -1), false);
    auto sequence = std::make_shared<QFNDiscourseSequence>();
    sequence->appendLine(repeat);
    bin->setRepeatedComponent(sequence, QStringLiteral("owl"));
    bin->setStageName(QStringLiteral("Greetings"), 0);
    // Taken after the setup is complete. Restoring does not use it up, so this one snapshot serves
    // the whole loop and the topic changes after it.
    const QVEDiscourseBinSnapshot before(*bin);

    // Each kind of line, taken out, then the bin put back.
    for (const auto& gone : {alone, pair1, repeat}) {
        QFNDiscourseEditing::removeLine(*bin, gone);
        // The repeat line's stanza is taken out as well, so restoring has to rebuild the stanza
        // and not merely refill it.
        if (gone == repeat) bin->repeatStage()->removeStanzaForTriggerID(QStringLiteral("owl"));
        // Without this check the equality after restoring would prove nothing, since a comparison
        // blind to the removal would pass too.
        EXPECT_NE(QVEDiscourseBinSnapshot(*bin), before);
        before.restore(*bin);
        EXPECT_EQ(QVEDiscourseBinSnapshot(*bin), before) << gone->text().toStdString();
    }
    // One topic is added and the first removed, so the count is 2 again but the contents have
    // shifted: the pair is now in topic 0 and the name Greetings has gone with its topic.
    // Restoring by count alone would miss this.
    bin->addStage();
    bin->removeStageAtIndex(0);
    before.restore(*bin);
    EXPECT_EQ(QVEDiscourseBinSnapshot(*bin), before);
    EXPECT_EQ(bin->nameForStageAtIndex(0), QStringLiteral("Greetings"));
    EXPECT_EQ(bin->nextStanzaForTriggerID("bear", 0)->sequenceAtIndex(0)->lines(), QList<QFNDiscourseLineRef>{alone});
    // The line's link to its parent must lead to the sequence now in the bin; code that starts
    // from a line and walks up depends on it.
    EXPECT_EQ(alone->parentSequence(), bin->nextStanzaForTriggerID("bear", 0)->sequenceAtIndex(0));
}

} // namespace

namespace {

struct MoveTest : ::testing::Test {
    MoveTest() {
        scene->setDiscourseBins({bin, other});
        bin->addStage();
        for (int i = 0; i < 3; ++i) {
            lines << line(QStringLiteral("line %1").arg(i));
            // On the first pass there is no sequence 0 yet, so it is made; the later passes find
            // it and append, since line index -1 means the end.
            Editing::addLine(*bin, lines[i], Location(0, "bear", 0, 0, -1), false);
        }
        Editing::addLine(*bin, lone, Location(0, "bear", 0, -1, 0), true);
    }
    // Gives an empty list when the stanza or the sequence does not exist, so a test can check that
    // an emptied sequence has gone. A null bin means the first conversation.
    QList<QFNDiscourseLineRef> sequence(qint64 s, qint64 topic = 0, const QFNDiscourseBinRef& in = nullptr) {
        const auto stanza = (in ? in : bin)->nextStanzaForTriggerID("bear", topic);
        return stanza && stanza->sequenceAtIndex(s) ? stanza->sequenceAtIndex(s)->lines()
                                                    : QList<QFNDiscourseLineRef>{};
    }
    QFNSceneModelRef scene = std::make_shared<QFNSceneModel>();
    QFNDiscourseBinRef bin = std::make_shared<QFNDiscourseBin>();
    QFNDiscourseBinRef other = std::make_shared<QFNDiscourseBin>();
    QList<QFNDiscourseLineRef> lines;
    QFNDiscourseLineRef lone = line("lone");
};

TEST_F(MoveTest, LinesLandWhereTheyWereDropped) {
    // Down within the sequence: before the third line, as the author saw it.
    ASSERT_TRUE(Editing::moveLine(*scene, Location(0, "bear", 0, 0, 0), Location(0, "bear", 0, 0, 2), false));
    EXPECT_EQ(sequence(0), (QList<QFNDiscourseLineRef>{lines[1], lines[0], lines[2]}));
    // Up again to the front.
    ASSERT_TRUE(Editing::moveLine(*scene, Location(0, "bear", 0, 0, 1), Location(0, "bear", 0, 0, 0), false));
    // Moving up needs no correction, because taking out a later line does not shift the places
    // before it.
    EXPECT_EQ(sequence(0), (QList<QFNDiscourseLineRef>{lines[0], lines[1], lines[2]}));
    // The lone line into the first sequence, its own emptied sequence going.
    ASSERT_TRUE(Editing::moveLine(*scene, Location(0, "bear", 0, 1, 0), Location(0, "bear", 0, 0, 1), false));
    EXPECT_EQ(sequence(0), (QList<QFNDiscourseLineRef>{lines[0], lone, lines[1], lines[2]}));
    EXPECT_TRUE(sequence(1).isEmpty());
    // To another topic, as a new sequence.
    ASSERT_TRUE(Editing::moveLine(*scene, Location(0, "bear", 0, 0, 1), Location(0, "bear", 1, 0, 0), true));
    EXPECT_EQ(sequence(0, 1), QList<QFNDiscourseLineRef>{lone});
    // To the other conversation.
    ASSERT_TRUE(Editing::moveLine(*scene, Location(0, "bear", 1, 0, 0), Location(1, "bear", 0, 0, 0), true));
    EXPECT_EQ(sequence(0, 0, other), QList<QFNDiscourseLineRef>{lone});
    // Back to three lines: the lone line left the first conversation and no copy stayed behind.
    EXPECT_EQ(Editing::numberOfLines(*bin), 3);
}

TEST_F(MoveTest, AddressesNamingNoPlaceAreRefused) {
    const Location good(0, "bear", 0, 0, 0);
    // The large index is 2 to the power 40, whose low 32 bits are all zero. Narrowed to a 32-bit
    // integer it would become 0 and name a real place, so it must be refused at full width.
    const Location bad[] = {
        Location(-1, "bear", 0, 0, 0),        Location(1LL << 40, "bear", 0, 0, 0),
        Location(0, "bear", 1LL << 40, 0, 0), Location(0, "bear", -1, 0, 0),
        Location(0, "bear", 0, -2, 0),        Location(0, "bear", 0, 0, 1LL << 40),
        Location(0, "bear", 0, 1LL << 40, 0),
    };
    const QVEDiscourseBinSnapshot before(*bin);
    // Every bad address is tried as the source and as the target. The target case asks for a new
    // sequence, so even then an impossible line index is refused.
    for (const Location& place : bad) {
        EXPECT_FALSE(Editing::moveLine(*scene, place, good, false));
        EXPECT_FALSE(Editing::moveLine(*scene, good, place, true));
    }
    EXPECT_FALSE(Editing::moveLine(*scene, Location(0, "owl", 0, 0, 0), good, false)) << "no line there";
    EXPECT_EQ(QVEDiscourseBinSnapshot(*bin), before);

    // At the edges: a topic one past the last, a sequence two past it (one past is a new one).
    const qint64 topics = bin->count(), sequences = bin->nextStanzaForTriggerID("bear", 0)->count();
    EXPECT_FALSE(Editing::moveLine(*scene, good, Location(0, "bear", topics, 0, 0), true));
    EXPECT_FALSE(Editing::moveLine(*scene, good, Location(0, "bear", 0, sequences + 1, 0), true));
    EXPECT_EQ(QVEDiscourseBinSnapshot(*bin), before);
    EXPECT_TRUE(Editing::moveLine(*scene, good, Location(0, "bear", 0, sequences, 0), true));
    // The source sequence still has two lines, so it stays and the new sequence keeps index 2.
    EXPECT_EQ(sequence(sequences), QList<QFNDiscourseLineRef>{lines[0]});
}

// The target index is the line's own, so taking it out and putting it back must leave the order
// alone, for the first, middle and last line alike. The move still reports success.
TEST_F(MoveTest, ALineDroppedOnItsOwnPlaceStaysThere) {
    for (qint64 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Editing::moveLine(*scene, Location(0, "bear", 0, 0, i), Location(0, "bear", 0, 0, i), false));
        EXPECT_EQ(sequence(0), lines);
    }
}

// Checks the clean-up after a removal in the repeat stage: an emptied sequence goes, then an
// emptied stanza, while the other trigger's stanza is left alone.
TEST(DialogueEditing, RemovingTheLastLineOfARepeatSequenceTakesTheSequenceAndItsStanza) {
    auto bin = std::make_shared<QFNDiscourseBin>();
    bin->addStage();
    auto kept = line(QStringLiteral("kept")), first = line(QStringLiteral("first")),
         last = line(QStringLiteral("last"));
    for (const auto& [trigger, l] : {std::pair{"owl", first}, std::pair{"bear", kept}}) {
        auto sequence = std::make_shared<QFNDiscourseSequence>();
        sequence->appendLine(l);
        bin->setRepeatedComponent(sequence, QString::fromLatin1(trigger));
    }
    auto second = std::make_shared<QFNDiscourseSequence>();
    second->appendLine(last);
    // Owl now has two sequences of one line each, so the two removals below reach the two steps of
    // the clean-up separately.
    bin->repeatStage()->stanzaForTriggerID(QStringLiteral("owl"))->appendSequence(second);

    ASSERT_TRUE(Editing::removeLine(*bin, last));
    auto owl = bin->repeatStage()->stanzaForTriggerID(QStringLiteral("owl"));
    ASSERT_TRUE(owl);
    EXPECT_EQ(owl->count(), 1) << "the emptied sequence goes, the stanza stays with its other one";
    ASSERT_TRUE(Editing::removeLine(*bin, first));
    EXPECT_FALSE(bin->repeatStage()->stanzaForTriggerID(QStringLiteral("owl"))) << "the emptied stanza goes";
    EXPECT_TRUE(bin->repeatStage()->stanzaForTriggerID(QStringLiteral("bear")));
    EXPECT_FALSE(Editing::removeLine(*bin, first)) << "gone already";
}

} // namespace
