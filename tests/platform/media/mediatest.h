#pragma once

// Media suites run on a manual clock and the clocked null output, so time is
// stepped by hand and nothing needs sound hardware.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/media/audiooutput.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <tests/support/clockedtest.h>

inline QString mediaFixture(const QString& name) {
    return QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/") + name;
}

inline QString mediaCorpusDir() { return QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/corpus"); }

class MediaTest : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        media::AudioOutput::useNullOutput();
    }
    void TearDown() override {
        media::AudioOutput::useNullOutput();
        ManualClockTest::TearDown();
    }
};
