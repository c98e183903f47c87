// What the link makes of the devices discovery finds and loses.

#include <platform/foundation/userdefaults.h>
#include <editor/preview/QVEPreviewLinker.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <platform/peer/loopbackdiscovery.h>
#include <tests/support/mainqueuewait.h>

namespace {

struct Recorder : QVEPreviewLinkerDelegate {
    QList<QList<QVEPeer>> lists;
    void availablePeersDidChange(QVEPreviewLinker&, const QList<QVEPeer>& peers) override { lists << peers; }
    void peerDidChangeState(QVEPreviewLinker&, const QVEPeer&, QVESessionState) override {}
    void peerDidReceiveAssetList(QVEPreviewLinker&, const QVEPeer&,
                                 const std::optional<QList<QVEAssetAbstractRef>>&) override {}
    void peerDidReceiveModel(QVEPreviewLinker&, const QVEPeer&, const QFNModelRef&) override {}
    void peerDidReceiveProjectList(QVEPreviewLinker&, const QVEPeer&, const QList<QUrl>&) override {}
};

TEST(PreviewLinker, ListsFoundDevicesButNoEditorsAndLosesOneEntryPerLoss) {
    QTemporaryDir scratch;
    QVEPreviewLinker::Options options;
    options.discovery = std::make_shared<peer::LoopbackDiscovery>();
    options.identityFolder = scratch.filePath("identity");
    options.listenAddress = QHostAddress::LocalHost;
    QVEPreviewLinker linker(options);
    auto recorder = std::make_shared<Recorder>();
    linker.setDelegate(recorder);
    EXPECT_FALSE(linker.availablePeers());
    linker.beginFindingPreviewBuddy();
    ASSERT_TRUE(linker.availablePeers());
    EXPECT_NE(linker.port(), 0);

    const QString type = "_quil-preview._tcp";
    peer::LoopbackDiscovery phone, phoneAgain, otherEditor, silent;
    otherEditor.advertise({"Other Mac", type, {}, 1, {{"os", "macOS"}, {"id", "e"}}}, {});
    silent.advertise({"Silent", type, {}, 1, {}}, {});
    phone.advertise({"Phone", type, {}, 1, {{"os", "iOS"}, {"device", "iPhone"}, {"version", "4"}, {"id", "p"}}}, {});
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return recorder->lists.size() == 1; }));
    // The same device found again (on a second address, say): listed twice.
    phoneAgain.advertise(
        {"Phone (2)", type, {}, 1, {{"os", "iOS"}, {"device", "iPhone"}, {"version", "4"}, {"id", "p"}}}, {});
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return linker.availablePeers()->size() == 2; }));
    const QVEPeer found = linker.availablePeers()->first();
    EXPECT_EQ(found.id.identifier, "p");
    EXPECT_EQ(found.device.device, QVEDeviceIdiom::iPhone);
    EXPECT_EQ(found.linkerVersion, 4);
    EXPECT_FALSE(linker.peerForID({"e", {}}));

    phone.stopAdvertising();
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return linker.availablePeers()->size() == 1; }));
    // Lost, but still known.
    EXPECT_TRUE(linker.peerForID({"p", {}}));

    linker.stopFindingPreviewBuddy();
    EXPECT_FALSE(linker.availablePeers());
}

TEST(PreviewLinker, KeepsItsIdentityUntilTheHostIsRenamed) {
    QTemporaryDir scratch;
    QVEPreviewLinker::Options options;
    options.discovery = std::make_shared<peer::LoopbackDiscovery>();
    options.identityFolder = scratch.filePath("identity");
    const QString first = QVEPreviewLinker(options).localPeerID().identifier;
    EXPECT_EQ(QVEPreviewLinker(options).localPeerID().identifier, first);
    EXPECT_EQ(first.size(), 64);
    // Another host name on record: the next identity is a new one.
    foundation::UserDefaults::standard().setString("Some Other Host", QVEPreviewLinker::displayNameKey);
    const QString renamed = QVEPreviewLinker(options).localPeerID().identifier;
    EXPECT_NE(renamed, first);
    EXPECT_EQ(foundation::UserDefaults::standard().objectForKey(QVEPreviewLinker::displayNameKey).toString(),
              QVEPreviewLinker::hostDisplayName());
}

} // namespace
