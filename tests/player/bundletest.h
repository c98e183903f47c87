#pragma once

// Player suites on the stepped clock and the null audio output, with a tablet and
// a temporary main bundle the test fills.

#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <player/app/QFNPlayerClasses.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tests/support/mainbundle.h>

#include "../platform/media/mediatest.h"

// A narrated line's voice among the runtime fixtures.
inline QString voiceFixture(const QString& name) {
    return QStringLiteral(QUILLON_SOURCE_DIR "/tests/library/runtime/fixtures/") + name + ".caf";
}

class PlayerBundleTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        QFNRegisterPlayerClasses();
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        ASSERT_TRUE(bundle_.isValid());
    }
    QDir bundleDir() const { return bundle_.dir(); }
    testsupport::TemporaryMainBundle bundle_;
};
