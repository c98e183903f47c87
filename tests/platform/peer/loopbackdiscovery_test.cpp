/*
 * Checks that two discovery objects in one process see each other's services by type. Their
 * callbacks write into shared lists, and the test runs the event loop until each list fills, since
 * results may come after the call returns.
 */
#include <gtest/gtest.h>

#include <platform/peer/loopbackdiscovery.h>
#include <tests/support/mainqueuewait.h>

TEST(LoopbackDiscovery, BrowsersSeeOthersServicesComeAndGoButNotTheirOwn) {
    peer::LoopbackDiscovery editor, device;
    QStringList found, lost;
    editor.advertise({"Editor", "_quil-preview._tcp", {}, 4000, {{"os", "macOS"}}}, {});
    device.browse(
        "_quil-preview._tcp", [&](const peer::Service& s) { found << s.name + ":" + QString::number(s.port); },
        [&](const QString& n) { lost << n; }, {});
    // Same type as the device browses for, so "Device" turning up in found would fail.
    device.advertise({"Device", "_quil-preview._tcp", {}, 9, {}}, {});
    editor.browse("_other._tcp", [&](const peer::Service& s) { found << "wrong type " + s.name; }, {}, {});
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return !found.isEmpty(); }));
    editor.stopAdvertising();
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return !lost.isEmpty(); }));
    EXPECT_EQ(found, QStringList{"Editor:4000"});
    EXPECT_EQ(lost, QStringList{"Editor"});
}
