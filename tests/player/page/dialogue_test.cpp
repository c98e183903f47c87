// The page's dialogue reports as events, lines from string files, and usage tracking.

#include "page_test_support.h"

#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/problems.h>
#include <platform/media/audiooutput.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/content/QFNContentConfiguration.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tests/support/mainbundle.h>
#include <tests/support/problemcapture.h>

namespace {

// One call to sendUsageEvent, kept with its arguments so that tests can look at them afterwards.
struct UsageEvent {
    quint64 type;
    QString name;
    QVariantMap properties;
};

// Overrides the last step of usage tracking, so the page's own decisions about what to log still
// run and only the sending is replaced by a list.
class TrackingPage : public QFNViewController {
public:
    QList<UsageEvent> events;
    void sendUsageEvent(quint64 type, const QString& name, const QVariantMap& properties) override {
        events << UsageEvent{type, name, properties};
    }
};

// A failed ASSERT leaves only this helper, not the test that called it, though the failure is
// still recorded. The file is closed when the QFile goes out of scope, so its bytes are written
// before anyone reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class DialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterPlayerClasses();
        // Drops work still waiting in the shared main queue, so that it cannot run during this
        // test.
        foundation::MainQueue::main().cancelAll();
        ASSERT_TRUE(bundle_.isValid());
        const QDir dir = bundle_.dir();
        // One string file name leads to two files: the timings under the lowercase hyphenated name
        // with uppercase entries, and the texts under the name as given. "MISSING" has timings
        // here but neither a text nor a sound.
        writeFile(dir.filePath("chapter-one.json"),
                  R"({"HELLO THERE": {"wordstart": "0.1,0.5"}, "MISSING": {"wordstart": "0.2"}})");
        writeFile(dir.filePath("Chapter One.strings"), "\"chapter-one-hello-there\" = \"Hello there\";\n");
        // The tests on these lines check only the path, so the content need not be playable.
        writeFile(dir.filePath("chapter-one-hello-there.caf"), "not really audio");
    }
    testsupport::TemporaryMainBundle bundle_;
};

} // namespace

TEST_F(DialogueTest, LinesFromStringFilesUseTheirKeyTimingFileAndEntry) {
    auto page = std::make_shared<QFNViewController>();
    auto speaker = QFNNode::node();
    // "Chapter One" and "Hello There" join into the key "chapter-one-hello-there", which finds
    // both the text and the sound file; the word times come from the entry "HELLO THERE" in
    // chapter-one.json.
    const QFNDiscourseLineRef line = page->discourseLineFromStringFile("Chapter One", "Hello There", speaker);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->trackedName(), QStringLiteral("chapter-one-hello-there"));
    EXPECT_EQ(line->text(), QStringLiteral("Hello there"));
    EXPECT_EQ(line->textTimings(), (QList<double>{0.1, 0.5}));
    // Only the file name is compared because the bundle's directory is a temporary one.
    EXPECT_EQ(QFileInfo(line->audioPath()).fileName(), QStringLiteral("chapter-one-hello-there.caf"));
    EXPECT_EQ(line->speakingNodes(), QList<foundation::ObjectRef>{speaker});
}

TEST_F(DialogueTest, AMissingTranslationDropsTextAndWordTimes) {
    auto page = std::make_shared<QFNViewController>();
    const QFNDiscourseLineRef line =
        page->discourseLineFromStringFile("Chapter One", "Missing", foundation::ObjectRef());
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->text().isEmpty());
    // The timings file does hold 0.2 for this line, but word times are of no use without the
    // words, so they are dropped as well.
    EXPECT_TRUE(line->textTimings().isEmpty());
    EXPECT_TRUE(line->audioPath().isEmpty());
    EXPECT_TRUE(line->speakingNodes().isEmpty());
}

TEST_F(DialogueTest, StringFileNamesThatAreNoPlainNamesReadNothing) {
    const QDir dir = bundle_.dir();
    ASSERT_TRUE(dir.mkpath("inner"));
    // This file really exists and has a matching entry, so empty timings for "inner/x" show that
    // the name was refused, not that nothing was found.
    writeFile(dir.filePath("inner/x.json"), R"({"HELLO": {"wordstart": "0.3"}})");
    auto page = std::make_shared<QFNViewController>();
    for (const QString& file : {QStringLiteral("inner/x"), QStringLiteral("../x"), QStringLiteral("")}) {
        const QFNDiscourseLineRef line = page->discourseLineFromStringFile(file, "hello", foundation::ObjectRef());
        // Even a refused name gives a line, an empty one, so callers get an object and not null.
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->text().isEmpty()) << file.toStdString();
        EXPECT_TRUE(line->textTimings().isEmpty());
        EXPECT_TRUE(line->audioPath().isEmpty());
    }
}

TEST_F(DialogueTest, ControllerReportsBecomeEventsWithTheirFields) {
    auto page = std::make_shared<QFNViewController>();
    page->initWithParameters({});
    EventLog log;
    auto speaker = QFNNode::node();
    speaker->setHeritageID("4");
    const QFNDiscourseLineRef first = QFNDiscourseLine::lineWithSpeakingNode(speaker, {}, "one", {}, "one");
    const QFNDiscourseLineRef second = QFNDiscourseLine::lineWithSpeakingNode(speaker, {}, "two", {}, "two");
    // Each rule has a condition on one field of the event, so an id in the log proves that the
    // field was filled in and not just that the event was sent.
    auto began = log.ruleFor(&QFNDiscourseBeganEvent::staticMetaObject, "narrator", "began");
    began->addCondition(std::make_shared<QFNConditionObject>("previousDiscourseLineID", first->documentID()));
    auto ended = log.ruleFor(&QFNDiscourseEndedEvent::staticMetaObject, "narrator", "ended");
    ended->addCondition(std::make_shared<QFNConditionObject>("successfully", false));
    page->eventMapper()->generateEventMappingFromRules({began, ended});

    // The line that begins comes first and the one before it second; swapping them would put the
    // wrong id in previousDiscourseLineID and the rule would stay silent.
    page->discourseBeganFromTrigger("narrator", second, first, true);
    // A successful end does not meet the condition successfully = false, so three reports leave
    // only two ids in the log.
    page->discourseEndedFromTrigger("narrator", second, nullptr, true);
    page->discourseEndedFromTrigger("narrator", second, nullptr, false);
    EXPECT_EQ(log.ids, QStringList({"began", "ended"}));
}

TEST_F(DialogueTest, TrackingNeedsANameAndStopsAtTheUntrackedName) {
    struct Case {
        const char* name;
        QString trackedName, prefix, event;
        bool logged;
    };
    const QString off = QStringLiteral("QFNTrackingUntrackedName");
    // The first case is the one that logs; the others each change a single value from it, so a
    // failure points to the check that broke.
    const Case cases[] = {
        {"tracked", "Page 1", "Book", "Open", true},        {"no tracked name", QString(), "Book", "Open", false},
        {"untracked prefix", "Page 1", off, "Open", false}, {"untracked page", off, "Book", "Open", false},
        {"untracked event", "Page 1", "Book", off, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = std::make_shared<TrackingPage>();
        page->setTrackedName(c.trackedName);
        page->setTrackedNamePrefix(c.prefix);
        page->logNavigationEvent(c.event, {});
        // Every case has its own page, so the list holds only this case's event, if there is one.
        EXPECT_EQ(page->events.size(), c.logged ? 1 : 0);
    }
}

TEST_F(DialogueTest, PageOpenCloseAndDialogueEndsAreLogged) {
    auto page = std::make_shared<TrackingPage>();
    page->initWithParameters({{"QFNConfigurationTrackedName", "Page 1"}});
    page->didShowPage();
    page->willRemovePage();
    // The line has no speaker and no audio path; its last argument is the tracked name under which
    // its end is logged.
    const QFNDiscourseLineRef line = QFNDiscourseLine::lineWithSpeakingNode(nullptr, {}, "x", {}, "line one");
    page->logDiscourseEnd(page->discourseController(), line, true);
    ASSERT_EQ(page->events.size(), 3);
    EXPECT_EQ(page->events[0].name, QStringLiteral("Open"));
    // Opening the page is logged as type 2, while the end of a line further down has type 1.
    EXPECT_EQ(page->events[0].type, 2u);
    EXPECT_EQ(page->events[1].name, QStringLiteral("Close"));
    EXPECT_EQ(page->events[2].name, QStringLiteral("line one"));
    EXPECT_EQ(page->events[2].type, 1u);
    // No player, so no duration: progress -1.
    EXPECT_EQ(page->events[2].properties.value("Progress").toDouble(), -1.0);
    EXPECT_EQ(page->events[2].properties.value("Duration").toDouble(), 0.0);
}

TEST_F(DialogueTest, ConfigurationsMakePagesByClassName) {
    // The class is found by its name, which works because SetUp registered the player's classes.
    auto configuration = QFNContentConfiguration::configurationWithClassName(
        "QFNViewController", {{"QFNConfigurationTrackedName", "Made"}, {"QFNInterfaceVisibility", 6}});
    auto page = configuration->initializeConfiguredObjectAs<QFNViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->trackedName(), QStringLiteral("Made"));
    EXPECT_EQ(page->visibility(), 6u);
    // The page keeps the very configuration it was made from, not an equal one.
    EXPECT_EQ(page->initializingConfiguration(), configuration);
}

TEST_F(DialogueTest, ADialogueRequestWithoutLinesStillRecordsItsTrigger) {
    auto page = std::make_shared<QFNViewController>();
    page->initWithParameters({});
    // No line exists for this trigger, so nothing can play, yet the id must still be stored.
    page->playDiscourseForTriggerID("nobody");
    EXPECT_EQ(page->currentDiscourseTriggerID(), QStringLiteral("nobody"));
}

TEST_F(DialogueTest, ATouchDuringALineInterruptsItBeforeTheNewLineStarts) {
    media::AudioOutput::useNullOutput();
    // With a clock set by hand, the line's progress depends on the 0.25 s advanced below and not
    // on how fast the test runs.
    auto clock = foundation::useManualClock(100.0);
    auto page = std::make_shared<TrackingPage>();
    page->initWithParameters({{"QFNConfigurationTrackedName", "Page 1"}});
    page->beginPreloadingWithCompletion([](bool) {});
    auto fox = QFNNode::node();
    const QString tone = QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/tone.wav");
    auto bin = std::make_shared<QFNDiscourseBin>();
    // The line is filed under the fox's absolute ID, the same key the rules below use as their
    // trigger, so playing for the fox finds it.
    bin->setComponent(QFNDiscourseLine::lineWithSpeakingNode(fox, tone, "Hello", {}, "hello"), fox->absoluteID(), 0);
    page->discourseScript()->addBin(bin, "Conversation 1");
    // The name must be the one the bin was added under, or the page would look for lines
    // elsewhere.
    page->setCurrentDiscourseBinName("Conversation 1");
    EventLog log;
    auto began = log.ruleFor(&QFNDiscourseBeganEvent::staticMetaObject, fox->absoluteID(), "began");
    auto interrupted = log.ruleFor(&QFNDiscourseEndedEvent::staticMetaObject, fox->absoluteID(), "interrupted");
    interrupted->addCondition(std::make_shared<QFNConditionObject>("successfully", false));
    page->eventMapper()->generateEventMappingFromRules({began, interrupted});

    page->playDiscourseForTrigger(fox);
    EXPECT_EQ(log.ids, QStringList{"began"});
    // Stops partway through the tone, so the second request finds the first line still playing.
    foundation::MainQueue::main().advance(0.25);
    page->playDiscourseForTrigger(fox);
    // The order is the point here: the first line's end has to be reported before the new line's
    // beginning.
    EXPECT_EQ(log.ids, QStringList({"began", "interrupted", "began"}));
    ASSERT_FALSE(page->events.isEmpty());
    // The interrupted line's end is the latest usage event, so starting the line again has logged
    // nothing after it.
    const UsageEvent& end = page->events.last();
    EXPECT_EQ(end.name, QStringLiteral("hello"));
    // Progress strictly between 0 and 1 shows that a real duration was known and that the line was
    // cut short; without a player it would be -1.
    EXPECT_GT(end.properties.value("Progress").toDouble(), 0.0);
    EXPECT_LT(end.properties.value("Progress").toDouble(), 1.0);
    page->unload();
    foundation::MainQueue::main().cancelAll();
    // The clock is shared by the whole process, so the system clock is put back after the page is
    // unloaded and the queue emptied.
    foundation::setClock(std::make_shared<foundation::SystemClock>());
}

TEST_F(DialogueTest, DamagedWordTimesAreNamedAndTheLineIsReadWithoutThem) {
    struct Case {
        const char* line;
        const char* wordStart;
        bool damaged;
    };
    // Four ways for word times to be unusable: running backwards, not a number, infinite and below
    // zero. The last case is the control and must keep its times.
    const Case cases[] = {
        {"Reversed", "0.5,0.1", true}, {"Not A Number", "0.1,nan", true}, {"Endless", "0.1,inf", true},
        {"Negative", "-1,0.2", true},  {"Sound", "0.1,0.5", false},
    };
    const QDir dir(bundle_.path());
    QByteArray json = "{", strings;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.line);
        // The object starts as "{" with size 1, so the first entry gets no comma and each later
        // one does. Entry names are uppercase, as the lookup expects.
        json += QStringLiteral("%1\"%2\": {\"wordstart\": \"%3\"}")
                    .arg(json.size() > 1 ? "," : "", name.toUpper(), QString::fromUtf8(c.wordStart))
                    .toUtf8();
        // Follows the naming of real lines: "Not A Number" in the file "Damaged" becomes
        // "damaged-not-a-number".
        const QString key = QStringLiteral("damaged-%1").arg(name.toLower().replace(' ', '-'));
        strings += QStringLiteral("\"%1\" = \"Words of %2\";\n").arg(key, name).toUtf8();
        // Only the sound line gets an audio file, so each damaged line also has to report its
        // absent .caf, and neither report may hide the other.
        if (!c.damaged) writeFile(dir.filePath(key + ".caf"), "not really audio");
    }
    writeFile(dir.filePath("damaged.json"), json + "}");
    writeFile(dir.filePath("Damaged.strings"), strings);

    // Set up before the first line is read, so that it sees the problems of every case.
    testsupport::ProblemCapture problems;
    auto page = std::make_shared<QFNViewController>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QFNDiscourseLineRef line = page->discourseLineFromStringFile("Damaged", c.line, foundation::ObjectRef());
        ASSERT_TRUE(line);
        // Bad times cost the line only its times; the text is still read.
        EXPECT_EQ(line->text(), QStringLiteral("Words of %1").arg(c.line));
        EXPECT_EQ(line->textTimings().isEmpty(), c.damaged);
        EXPECT_EQ(problems.count(QStringLiteral("damaged word times for the line \"%1\"").arg(c.line)),
                  c.damaged ? 1 : 0)
            << problems.texts().join('\n').toStdString();
        EXPECT_EQ(problems.count(QStringLiteral("damaged-%1.caf is not in the story bundle")
                                     .arg(QString::fromUtf8(c.line).toLower().replace(' ', '-'))),
                  c.damaged ? 1 : 0);
    }
    // One report for each of the four damaged lines names the timings file, and the sound line
    // adds none.
    EXPECT_EQ(problems.count("damaged.json"), 4);
}
