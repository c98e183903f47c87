// Dialogue playback on the stepped clock and the clocked null audio output: the
// queue, began and ended reports, stop, metering and the speaking nodes' hooks.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/problems.h>
#include <platform/media/audiooutput.h>
#include <library/model/QFNAssetSource.h>
#include <library/runtime/QFNDiscourseController.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

// Readable strings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Joined by plain concatenation, so the name must carry its extension. Nothing here checks that
// the file exists, which lets a test ask for missing.caf and get an ordinary path to nothing.
QString fixture(const QString& name) {
    return QStringLiteral(QUILLON_SOURCE_DIR "/tests/library/runtime/fixtures/") + name;
}

// Reads the file again on each call. A key the file lacks gives an empty object rather than a
// failure, and line() would then build a metered line where a timed one was meant. EXPECT_TRUE
// records a file that does not open but lets the function go on, with the same empty result.
QJsonObject timingEntry(const QString& key) {
    QFile file(fixture("sample-dialogue.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object().value(key).toObject();
}

// Hook calls go into one list so that their order can be compared whole. Powers are kept in a list
// of their own, since they come once per update and would swamp that order.
struct Speaker : foundation::Object, QFNDiscourseSpeaking {
    QStringList calls;
    QList<double> powers;
    void prepareDiscourseTriggeredSpritesForLine(const QFNDiscourseLineRef& line) override {
        calls.append("prepare " + line->text());
    }
    void animateDiscourseTriggeredSpritesForLine(const QFNDiscourseLineRef& line, double offset) override {
        // A double given to arg() is written in its shortest form, so an offset of 0.0 reads "at
        // 0" in the expected lists.
        calls.append(QStringLiteral("animate %1 at %2").arg(line->text()).arg(offset));
    }
    void stopDiscourseTriggeredSpritesAnimation() override { calls.append("stop"); }
    void updateMeteredSpritesWithPower(double power) override { powers.append(power); }
};

// Turns each report into one line of text, so a whole sequence can be compared at once. A null
// neighbour is written as "none", and the success flag as 1 or 0: "ended tap Hello before Where 0"
// is a line stopped while Where was still queued.
struct Reports : QFNDiscourseControllerDelegate {
    QStringList events;
    std::function<void(const QFNDiscourseLineRef&)> onEnded;
    static QString text(const QFNDiscourseLineRef& line) { return line ? line->text() : QStringLiteral("none"); }
    void discourseBeganFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                   const QFNDiscourseLineRef& previous, bool ok) override {
        events.append(QStringLiteral("began %1 %2 after %3 %4").arg(trigger, text(line), text(previous)).arg(ok));
    }
    void discourseEndedFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                   const QFNDiscourseLineRef& next, bool ok) override {
        events.append(QStringLiteral("ended %1 %2 before %3 %4").arg(trigger, text(line), text(next)).arg(ok));
        // Called after the event is recorded, while the controller is still inside its own report.
        // A test can start other dialogue from here, and the events it causes land after this one.
        if (onEnded) onEnded(line);
    }
};

// Gives each test a new controller, speaker and delegate on a clock that moves only when advance()
// is called, so the tests run without waiting for real playback.
class DiscourseController : public ::testing::Test {
protected:
    void SetUp() override {
        // The main queue is shared by the whole process. Callbacks left over from another test
        // would otherwise run during this test's first advance().
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(100.0);
        media::AudioOutput::useNullOutput();
        speaker = std::make_shared<Speaker>();
        reports = std::make_shared<Reports>();
        controller = QFNDiscourseController::controller();
        controller->setDelegate(reports);
    }
    void TearDown() override {
        controller.reset();
        media::AudioOutput::useNullOutput();
        // Comes last, so that whatever the two steps above may have queued is dropped as well.
        foundation::MainQueue::main().cancelAll();
    }
    void advance(double seconds) { foundation::MainQueue::main().advance(seconds); }
    // A line of the sample narration, timed by its entry (or metered with an empty one).
    QFNDiscourseLineRef line(const QString& name, const QString& text, bool timed = true) {
        return QFNDiscourseLine::lineWithSpeakingNode(
            speaker, fixture(name + ".caf"), text, {}, "",
            timed ? std::optional(timingEntry(QFNDiscourseTimings::timingKeyForLineName(name)))
                  : std::optional(QJsonObject{}));
    }
    // Each call makes a new line object. Tests that compare lines by identity keep the result in a
    // variable; two calls give equal text and audio but different lines.
    QFNDiscourseLineRef hello() { return line("hello-little-fox", "Hello"); }
    QFNDiscourseLineRef where() { return line("where-are-you-going", "Where"); }

    std::shared_ptr<foundation::ManualClock> clock;
    std::shared_ptr<Speaker> speaker;
    std::shared_ptr<Reports> reports;
    QFNDiscourseControllerRef controller;
};

TEST_F(DiscourseController, QueuedLinesPlayInTurnNamingTheirNeighbours) {
    const auto first = hello(), second = where();
    controller->playDiscourseLines({first, second}, "tap");
    // The start is reported within the call itself, before the clock has moved.
    EXPECT_EQ(reports->events, QStringList{"began tap Hello after none 1"});
    EXPECT_EQ(controller->latestLine(), first);
    ASSERT_TRUE(controller->activeDiscoursePlayer());
    EXPECT_TRUE(controller->activeDiscoursePlayer()->isPlaying());
    EXPECT_FALSE(controller->activeDiscoursePlayer()->isMeteringEnabled()) << "a timed line needs no metering";

    // Long enough for Hello to finish, and too short for Where, which starts in the same step. The
    // next 2.0 seconds take it past its end.
    advance(1.7);
    EXPECT_EQ(reports->events, (QStringList{"began tap Hello after none 1", "ended tap Hello before Where 1",
                                            "began tap Where after Hello 1"}));
    advance(2.0);
    EXPECT_EQ(reports->events.size(), 4);
    EXPECT_EQ(reports->events.last(), "ended tap Where before none 1");
    EXPECT_TRUE(controller->discourseQueue().isEmpty());
    EXPECT_FALSE(controller->activeDiscoursePlayer());
    // Time beyond both lines must bring no late or repeated report.
    advance(5.0);
    EXPECT_EQ(reports->events.size(), 4);
    // "stop" comes at a natural end too, not only from stopDiscourse(), and it reaches the speaker
    // before the next line is prepared.
    EXPECT_EQ(speaker->calls, (QStringList{"prepare Hello", "animate Hello at 0", "stop", "prepare Where",
                                           "animate Where at 0", "stop"}));
}

TEST_F(DiscourseController, AStalePlayersFinishLeavesTheLineNowPlaying) {
    const auto first = hello(), second = where();
    controller->playDiscourseLines({first}, "first");
    const QFNFadingAudioPlayerRef stale = controller->activeDiscoursePlayer();
    ASSERT_TRUE(stale);
    controller->stopDiscourse();
    controller->playDiscourseLines({second}, "second");
    const QFNFadingAudioPlayerRef current = controller->activeDiscoursePlayer();
    ASSERT_TRUE(current && current != stale);
    const QStringList before = reports->events;
    // Delivers by hand the finish of a player that was already stopped. It must neither end the
    // current line nor add a report; the later advance() shows that the current line still reaches
    // its own end.
    controller->audioPlayerDidFinishPlaying(stale, true);
    EXPECT_EQ(controller->activeDiscoursePlayer(), current);
    EXPECT_EQ(reports->events, before);
    advance(2.5);
    EXPECT_EQ(reports->events.last(), "ended second Where before none 1");
}

TEST_F(DiscourseController, StopEndsThePlayingLineUnsuccessfullyAndStartsNothing) {
    const auto first = hello(), second = where();
    controller->playDiscourseLines({first, second}, "tap");
    advance(0.5);
    controller->stopDiscourse();
    // The queued line is still named as the next one although it will never start; the 0 tells the
    // delegate that playback did not complete.
    EXPECT_EQ(reports->events.last(), "ended tap Hello before Where 0");
    EXPECT_FALSE(controller->activeDiscoursePlayer());
    // Longer than both lines together, so a finish still pending or a queued line starting would
    // show up as a third event.
    advance(4.0);
    EXPECT_EQ(reports->events.size(), 2) << reports->events.join(" | ").toStdString();

    // Idle: nothing to report.
    controller->stopDiscourse();
    EXPECT_EQ(reports->events.size(), 2);
}

TEST_F(DiscourseController, ANewListStopsAQueuedOneButIsIgnoredWhileTheLastLinePlays) {
    const auto first = hello(), second = where(), third = where();
    controller->playDiscourseLines({first, second}, "first");
    advance(0.2);
    controller->playDiscourseLines({third}, "second");
    // With Where still queued, the new list stops Hello and drops the queue. Its own first line
    // then begins "after none", as lines of the replaced list do not count as predecessors.
    EXPECT_EQ(reports->events, (QStringList{"began first Hello after none 1", "ended first Hello before Where 0",
                                            "began second Where after none 1"}));
    // Nothing queued and a line playing: the new list is dropped.
    controller->playDiscourseLines({hello()}, "third");
    EXPECT_EQ(reports->events.size(), 3);
    EXPECT_EQ(controller->latestTrigger(), "second");
}

TEST_F(DiscourseController, ALineWhoseAudioCannotPlayIsPassedOverAndALastOneEndsTheList) {
    const auto first = where(), next = hello();
    controller->playDiscourseLines({first}, "tap");
    advance(2.0);
    // Three ways for audio to be unplayable: no path, a path to no file, and a file that exists
    // but holds JSON.
    for (const QString& path : {QString(), fixture("missing.caf"), fixture("sample-dialogue.json")}) {
        reports->events.clear();
        auto silent = QFNDiscourseLine::lineWithSpeakingNode(speaker, path, "Mute", {}, "");
        controller->playDiscourseLines({silent, next}, "tap");
        // Mute is skipped without any report, and Hello does not name it as the line before.
        EXPECT_EQ(reports->events, QStringList{"began tap Hello after none 1"}) << path.toStdString();
        EXPECT_EQ(controller->latestLine(), next);
        advance(2.0);
        EXPECT_EQ(reports->events.last(), "ended tap Hello before none 1");

        // Alone, or last after a line that played: its end is told, so a waiting page goes on.
        reports->events.clear();
        controller->playDiscourseLines({silent}, "tap");
        // An end with no beginning: the flag is 0 because nothing was played.
        EXPECT_EQ(reports->events, QStringList{"ended tap Mute before none 0"}) << path.toStdString();
        reports->events.clear();
        controller->playDiscourseLines({next, silent}, "tap");
        advance(2.0);
        // Hello names Mute as its next line because Mute's audio has not yet failed at that point.
        // Mute's own end follows with 0.
        EXPECT_EQ(reports->events, (QStringList{"began tap Hello after none 1", "ended tap Hello before Mute 1",
                                                "ended tap Mute before none 0"}))
            << path.toStdString();
        EXPECT_FALSE(controller->latestLine());
        EXPECT_TRUE(controller->latestTrigger().isEmpty());
        EXPECT_TRUE(controller->discourseQueue().isEmpty());
    }
}

TEST_F(DiscourseController, ALineWhoseAudioIsCutShortEndsWhereItStopsAndTheNextLinePlays) {
    QTemporaryDir dir;
    QFile whole(fixture("hello-little-fox.caf"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir.filePath("cut.caf"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Keeps the first half of the bytes, so the file still opens as audio but runs out before its
    // end.
    cut.write(bytes.left(bytes.size() / 2));
    // Closing writes out what QFile has buffered; without it the player could find less than half
    // the file.
    cut.close();
    foundation::Problems::forgetAll();
    const auto problems = std::make_shared<foundation::ProblemList>();
    foundation::Problems::addSink(problems);
    const auto first = QFNDiscourseLine::lineWithSpeakingNode(speaker, cut.fileName(), "Cut", {}, "");
    const auto second = where();
    controller->playDiscourseLines({first, second}, "tap");
    ASSERT_EQ(reports->events, QStringList{"began tap Cut after none 1"});
    advance(1.0);
    // Running out of data counts as a successful end, hence the 1, and the queue goes on. The
    // shortfall is told through the problem list instead.
    EXPECT_EQ(reports->events, (QStringList{"began tap Cut after none 1", "ended tap Cut before Where 1",
                                            "began tap Where after Cut 1"}));
    advance(2.0);
    EXPECT_EQ(reports->events.last(), "ended tap Where before none 1");
    // Sinks are registered for the whole process, so this one is taken out before the test's list
    // goes away.
    foundation::Problems::removeSink(problems.get());
    ASSERT_EQ(problems->problems().size(), 1);
    EXPECT_TRUE(problems->problems().first().text.contains("cut.caf ends early"))
        << problems->problems().first().text.toStdString();
}

TEST_F(DiscourseController, AMeteredLineFeedsItsAudioPowerToItsSpeakers) {
    const auto metered = line("hello-little-fox", "Hello", false);
    controller->playDiscourseLine(metered, "tap");
    ASSERT_TRUE(controller->activeDiscoursePlayer());
    EXPECT_TRUE(controller->activeDiscoursePlayer()->isMeteringEnabled());
    for (int frame = 0; frame < 30; ++frame) {
        advance(1.0 / 60);
        // Lets the output catch up with the clock before the controller reads the meter. Thirty
        // rounds of 1/60 second make half a second of audio and one power each.
        media::AudioOutput::shared().sync();
        controller->updateWithInterval(1.0 / 60);
    }
    // Must stop the test on a mismatch: max_element on an empty list returns end(), which may not
    // be dereferenced.
    ASSERT_EQ(speaker->powers.size(), 30);
    // Speech is loud somewhere in the first half second, and never above full scale.
    EXPECT_GT(*std::max_element(speaker->powers.begin(), speaker->powers.end()), -30);
    EXPECT_LE(*std::max_element(speaker->powers.begin(), speaker->powers.end()), 0.5);

    // Another file's player gives no power.
    auto other = QFNFadingAudioPlayer::playerWithContentsOfFile(fixture("where-are-you-going.caf"));
    ASSERT_TRUE(other);
    // The speakers are still told, with 0.0, rather than the call being ignored.
    controller->fadingAudioPlayerDidUpdateMeter(other);
    EXPECT_EQ(speaker->powers.last(), 0.0);

    // A timed line is not metered: no power reaches the speakers.
    advance(2.0);
    speaker->powers.clear();
    const auto timed = where();
    controller->playDiscourseLine(timed, "tap");
    controller->updateWithInterval(1.0 / 60);
    EXPECT_TRUE(speaker->powers.isEmpty());
}

TEST_F(DiscourseController, ReplayingALineReusesItsPlayerAndFreeingTheControllerFreesThePlayers) {
    const auto first = hello();
    controller->playDiscourseLine(first, "tap");
    // Held weakly so that the test itself does not keep the player alive and hide a leak.
    const std::weak_ptr<QFNFadingAudioPlayer> player = controller->activeDiscoursePlayer();
    advance(2.0);
    controller->playDiscourseLine(first, "again");
    EXPECT_EQ(controller->activeDiscoursePlayer(), player.lock());
    EXPECT_EQ(controller->cachedPlayerForPath(first->audioPath()), player.lock());

    const std::weak_ptr<QFNDiscourseController> weakController = controller;
    // Done while the replayed line is still running, so the release has to work in the middle of
    // playback.
    controller.reset();
    EXPECT_TRUE(weakController.expired()) << "the players keep their controller alive";
    EXPECT_TRUE(player.expired()) << "the page's players outlive it";
    advance(2.0); // a finish arriving for nobody
}

TEST_F(DiscourseController, TheCacheKeepsARecentFewPlayers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<QFNDiscourseLineRef> lines;
    // Four more than the cache holds, so exactly four players have to be dropped. Players are
    // looked up by audio path, which is why each line gets its own copy of the file.
    const int count = QFNDiscourseController::MaximumCachedPlayers + 4;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("line-%1.caf").arg(i));
        ASSERT_TRUE(QFile::copy(fixture("hello-little-fox.caf"), path));
        lines.append(QFNDiscourseLine::lineWithSpeakingNode(speaker, path, "Hello", {}, ""));
    }
    for (const auto& line : lines) {
        controller->playDiscourseLine(line, "tap");
        // Without the stop, the following line would be ignored as long as this one plays.
        // Stopping leaves the player in the cache.
        controller->stopDiscourse();
    }
    int cached = 0;
    for (const auto& line : lines) cached += controller->cachedPlayerForPath(line->audioPath()) ? 1 : 0;
    EXPECT_EQ(cached, QFNDiscourseController::MaximumCachedPlayers);
    EXPECT_TRUE(controller->cachedPlayerForPath(lines.last()->audioPath())) << "the latest stays";
    EXPECT_FALSE(controller->cachedPlayerForPath(lines.first()->audioPath())) << "the oldest goes first";
}

TEST_F(DiscourseController, ADelegateStartingOtherDialogueFromAnEndKeepsTheQueueWaiting) {
    // Other shares Where's audio but has its own text, so the events show which of the two began.
    const auto first = hello(), second = where(), other = line("where-are-you-going", "Other");
    reports->onEnded = [&](const QFNDiscourseLineRef& ended) {
        if (ended == first) controller->playDiscourseLines({other}, "reply");
    };
    controller->playDiscourseLines({first, second}, "tap");
    advance(1.7);
    // The reply starts inside Hello's end report. When that report returns, the controller must
    // see that a line is playing and not start Where over it.
    EXPECT_EQ(reports->events, (QStringList{"began tap Hello after none 1", "ended tap Hello before Where 1",
                                            "began reply Other after none 1"}));
    EXPECT_EQ(controller->latestLine(), other);
}

// Audio files found by asset identifier as the sample narration's.
struct NarrationSource : QFNAssetSource {
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString&, quint64, double) const override {
        return nullptr;
    }
    QUrl imageURLForID(const QString&, quint64, double) const override { return {}; }
    QUrl videoURLForID(const QString&) const override { return {}; }
    QFNModelRef modelForID(const QString&) const override { return nullptr; }
    QUrl modelURLForID(const QString&) const override { return {}; }
    QUrl audioURLForID(const QString& id) const override {
        return id == "hello-little-fox" ? QUrl::fromLocalFile(fixture(id + ".caf")) : QUrl();
    }
};

TEST_F(DiscourseController, AnArchivedLineFindsItsAudioInTheAssetSourceAndPlaysWithoutMetering) {
    auto archived = std::make_shared<QFNDiscourseLine>();
    archived->setLinkedName("hello-little-fox");
    EXPECT_TRUE(archived->audioPath().isEmpty());
    // No timings at all is a different case from an empty object: a line with an empty object is
    // metered, while this one plays without metering.
    EXPECT_FALSE(archived->discourseTimings());
    archived->updateAudioPathFromAssetSource(NarrationSource());
    EXPECT_EQ(archived->audioPath(), fixture("hello-little-fox.caf"));
    controller->playDiscourseLine(archived, "tap");
    ASSERT_TRUE(controller->activeDiscoursePlayer());
    EXPECT_FALSE(controller->activeDiscoursePlayer()->isMeteringEnabled());

    // An identifier the source does not know clears the path found before, so the line cannot go
    // on playing its former audio.
    archived->setLinkedName("unknown");
    archived->updateAudioPathFromAssetSource(NarrationSource());
    EXPECT_TRUE(archived->audioPath().isEmpty());
}

TEST_F(DiscourseController, SpeakingNodesAreHeldWeakly) {
    const auto first = hello();
    std::weak_ptr<Speaker> weakSpeaker = speaker;
    // Drops the only strong reference; the line must not hold another.
    speaker.reset();
    EXPECT_TRUE(weakSpeaker.expired());
    EXPECT_TRUE(first->speakingNodes().isEmpty());
    controller->playDiscourseLine(first, "tap");
    // A line left without speakers still plays and reports its beginning.
    EXPECT_EQ(reports->events.size(), 1);
}

} // namespace
