#pragma once

// Media suites run on a manual clock and the clocked null output, so time is
// stepped by hand and nothing needs sound hardware.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/media/audiooutput.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

inline QString mediaFixture(const QString& name) {
    return QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/") + name;
}

inline QString mediaCorpusDir() { return QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/corpus"); }

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(100.0);
        media::AudioOutput::useNullOutput();
    }
    void TearDown() override {
        media::AudioOutput::useNullOutput();
        foundation::MainQueue::main().cancelAll();
    }
    // Steps the clock, running timers and posted work at their times.
    void advance(double seconds) { foundation::MainQueue::main().advance(seconds); }

    std::shared_ptr<foundation::ManualClock> clock;
};
