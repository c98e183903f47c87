// What the link makes of the devices discovery finds and loses, and how few links it
// lets wait to pair.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/userdefaults.h>
#include <editor/preview/QVENetworkManager.h>
#include <editor/preview/QVEPreviewLinker.h>
#include <editor/preview/QVEPreviewLog.h>

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>

#include <platform/peer/loopbackdiscovery.h>
#include <tests/support/mainqueuewait.h>
#include <tests/support/rawpeer.h>
#include <tests/support/scripteddialogservice.h>

#include <algorithm>

namespace {

// Each report is kept as a whole list, so lists.size() counts the reports and a test can wait for
// the first one. The other callbacks do nothing because no test here looks at them.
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
    // An absent list and an empty one differ: there is no list before finding begins or after it
    // stops. The ASSERT two lines down matters because later lines dereference the result.
    EXPECT_FALSE(linker.availablePeers());
    linker.beginFindingPreviewBuddy();
    ASSERT_TRUE(linker.availablePeers());
    EXPECT_NE(linker.port(), 0);

    const QString type = "_quil-preview._tcp";
    // Each device has a LoopbackDiscovery of its own, separate from the linker's, so stopping one
    // takes away that device's advertisement and leaves the others standing.
    peer::LoopbackDiscovery phone, phoneAgain, otherEditor, silent;
    // Neither of the first two entries may be listed: one says it runs macOS, the other gives no
    // info at all. Waiting for one report does not show which device caused it, so the identifier
    // "p" is checked further down.
    otherEditor.advertise({"Other Mac", type, {}, 1, {{"os", "macOS"}, {"id", "e"}}}, {});
    silent.advertise({"Silent", type, {}, 1, {}}, {});
    phone.advertise({"Phone", type, {}, 1, {{"os", "iOS"}, {"device", "iPhone"}, {"version", "4"}, {"id", "p"}}}, {});
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return recorder->lists.size() == 1; }));
    // The same device found again (on a second address, say): listed twice.
    phoneAgain.advertise(
        {"Phone (2)", type, {}, 1, {{"os", "iOS"}, {"device", "iPhone"}, {"version", "4"}, {"id", "p"}}}, {});
    // Entries are counted per find, not per identifier: both advertisements carry the id "p" and
    // still make two entries.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return linker.availablePeers()->size() == 2; }));
    const QVEPeer found = linker.availablePeers()->first();
    EXPECT_EQ(found.id.identifier, "p");
    EXPECT_EQ(found.device.device, QVEDeviceIdiom::iPhone);
    EXPECT_EQ(found.linkerVersion, 4);
    EXPECT_FALSE(linker.peerForID({"e", {}}));

    // One loss must take one entry. If entries were removed by identifier, both would go, the size
    // would fall from 2 to 0 and the wait for 1 would fail.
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
    // The linker is a temporary, gone at the end of the statement. The next one can agree on the
    // identifier only through what was kept outside the object, here with the same identity
    // folder.
    const QString first = QVEPreviewLinker(options).localPeerID().identifier;
    EXPECT_EQ(QVEPreviewLinker(options).localPeerID().identifier, first);
    EXPECT_EQ(first.size(), 64);
    // Another host name on record: the next identity is a new one.
    foundation::UserDefaults::standard().setString("Some Other Host", QVEPreviewLinker::displayNameKey);
    const QString renamed = QVEPreviewLinker(options).localPeerID().identifier;
    EXPECT_NE(renamed, first);
    // Constructing the linker also put the current host's name back on record, replacing the name
    // planted above.
    EXPECT_EQ(foundation::UserDefaults::standard().objectForKey(QVEPreviewLinker::displayNameKey).toString(),
              QVEPreviewLinker::hostDisplayName());
}

} // namespace

namespace {

// A device on the loopback that says yes to pairing once it has the code.
struct LinkDevice {
    peer::Identity identity = *peer::Identity::generate("Device");
    // Handed to connectTo along with the identity. The link itself is a raw pointer that this
    // struct never deletes.
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    peer::Connection* link = nullptr;
    bool paired = false;
    bool closed = false;

    void connect(quint16 port) {
        link = peer::Connection::connectTo("127.0.0.1", port, identity, {identity.fingerprint(), "Device"},
                                           {{"os", "iOS"}, {"device", "iPad"}}, owner.get());
        // The handlers capture this, so a LinkDevice must stay at its address once connected.
        // Saying yes at hello leaves the linker's answer as the one the tests vary.
        QObject::connect(link, &peer::Connection::helloReceived, [this] { link->answerPairing(true); });
        QObject::connect(link, &peer::Connection::paired, [this] { paired = true; });
        QObject::connect(link, &peer::Connection::closed, [this] { closed = true; });
    }
};

class PreviewLinkerLimits : public ::testing::Test {
protected:
    // The question is a QPointer, so it turns null when the linker destroys the object; that is
    // how the tests see a question withdrawn. The answer is kept apart from it and can still be
    // called afterwards.
    struct Asked {
        QString fingerprint;
        QString code;
        QPointer<QObject> question;
        std::function<void(bool)> answer;
    };

    void SetUp() override {
        // The manual clock goes in before the linker is made, so that pairing timeouts move only
        // when a test advances the queue.
        clock = foundation::useManualClock(100);
        QVESetPreviewLogSink([this](const QString& m) { log << m; });
        QVEPreviewLinker::Options options;
        options.discovery = std::make_shared<peer::LoopbackDiscovery>();
        options.identityFolder = scratch.filePath("identity");
        options.listenAddress = QHostAddress::LocalHost;
        linker = std::make_unique<QVEPreviewLinker>(options);
        // With no device remembered as paired, each one that connects has to be asked about.
        linker->forgetPairedDevices();
        linker->setPairingHandler(
            [this](const QVEPeer& p, const QString& code, QObject* question, std::function<void(bool)> answer) {
                // Recorded before it is answered, so the entry is in the list whatever the answer
                // sets off.
                asked << Asked{p.id.identifier, code, question, answer};
                if (acceptAll) answer(true);
            });
        linker->startAdvertising();
        ASSERT_NE(linker->port(), 0);
    }
    void TearDown() override {
        // The linker goes first, while the log sink and the manual clock it was made with are
        // still in place. The sink captures this fixture and so must be removed before the fixture
        // is destroyed.
        linker.reset();
        QVESetPreviewLogSink({});
        foundation::setClock(nullptr);
    }
    bool logged(const QString& line) const { return log.contains(line); }
    // Says hello and reveals its value, then waits for an answer that never comes.
    testsupport::RawPeer* waitFrom(const QString& address) {
        // The vector holds pointers, so the RawPeer returned stays valid when later calls make the
        // vector grow.
        raws.push_back(
            std::make_unique<testsupport::RawPeer>(*peer::Identity::generate("Waiting"), linker->port(), address));
        testsupport::RawPeer* raw = raws.back().get();
        // A refused link may close before it is encrypted, so either event ends the wait. If
        // neither comes in time, the peer is returned without having said hello.
        if (!testsupport::runEventsUntil([&] { return raw->socket.isEncrypted() || raw->isClosed(); })) return raw;
        raw->hello();
        raw->reveal();
        return raw;
    }

    QTemporaryDir scratch;
    std::shared_ptr<foundation::ManualClock> clock;
    std::unique_ptr<QVEPreviewLinker> linker;
    QList<Asked> asked;
    QStringList log;
    bool acceptAll = false;
    std::vector<std::unique_ptr<testsupport::RawPeer>> raws;
};

TEST_F(PreviewLinkerLimits, FewLinksWaitToPairFromOneAddressAndInAllAndARealDeviceStillGetsIn) {
    const QString refusal = "Preview Linker: Refused a link: Too many links waiting to pair.";
    for (int i = 0; i < QVEPreviewLinker::maxWaitingLinksPerAddress; ++i) waitFrom("127.0.0.2");
    ASSERT_TRUE(
        testsupport::runEventsUntil([&] { return asked.size() == QVEPreviewLinker::maxWaitingLinksPerAddress; }));
    // The limit is inclusive: as many links as it allows are asked about, and the next one is
    // refused.
    EXPECT_FALSE(logged(refusal));
    testsupport::RawPeer* overAddress = waitFrom("127.0.0.2");
    EXPECT_TRUE(testsupport::runEventsUntil([&] { return overAddress->isClosed(); }));
    EXPECT_TRUE(logged(refusal));

    // A device elsewhere is asked about and pairs.
    LinkDevice device;
    device.connect(linker->port());
    // The refused link was never asked about, so the device's question follows those of the first
    // loop. The 3 therefore holds for a per-address limit of 2 and has to change with it.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return asked.size() == 3; }));
    asked.last().answer(true);
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.paired; }));

    // Waiting links from further addresses, up to the limit in all.
    log.clear();
    // One entry in asked belongs to the device that has paired and waits no more, hence the minus
    // one. Each address adds its full share, so the total limit must be a multiple of the
    // per-address limit for the loop to end exactly on it.
    for (int a = 3; asked.size() - 1 < QVEPreviewLinker::maxWaitingLinks; ++a)
        for (int i = 0; i < QVEPreviewLinker::maxWaitingLinksPerAddress; ++i) {
            waitFrom(QStringLiteral("127.0.0.%1").arg(a));
            // Read after waitFrom returns, so the count is right only while the new question has
            // not been asked by then.
            const qsizetype expected = asked.size() + 1;
            ASSERT_TRUE(testsupport::runEventsUntil([&] { return asked.size() == expected; }));
        }
    EXPECT_FALSE(logged(refusal));
    // No link has come from this address yet, so the limit in all is the one that refuses it.
    testsupport::RawPeer* overAll = waitFrom("127.0.0.100");
    EXPECT_TRUE(testsupport::runEventsUntil([&] { return overAll->isClosed(); }));
    EXPECT_TRUE(logged(refusal));

    // Unanswered, they wait their time and no longer; the paired device stays.
    foundation::MainQueue::main().advance(QVEPreviewLinker::pairingAnswerTimeoutSeconds - 0.5);
    // Half a second before the timeout the oldest question still stands; the next advance lands
    // exactly on it. The clock stood still while the links were made, so they all fall due
    // together.
    EXPECT_TRUE(asked.first().question);
    foundation::MainQueue::main().advance(0.5);
    for (const Asked& a : asked) EXPECT_FALSE(a.question);
    EXPECT_TRUE(testsupport::runEventsUntil(
        [&] { return std::all_of(raws.begin(), raws.end(), [](const auto& r) { return r->isClosed(); }); }));
    EXPECT_TRUE(device.link->isOpen());
    EXPECT_TRUE(logged(QStringLiteral("Preview Linker: link to x closed: No pairing answer in time.")));
}

TEST_F(PreviewLinkerLimits, ADeviceHasOneQuestionAtATimeAndItGoesWithItsLink) {
    LinkDevice first;
    first.connect(linker->port());
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return asked.size() == 1; }));
    // Both ends must arrive at the same code, since people compare the two before saying yes.
    EXPECT_EQ(asked[0].code, first.link->pairingCode());
    EXPECT_TRUE(asked[0].question);

    // The same device on a new link: the old question goes, one new one stands.
    LinkDevice again;
    // The identity has to be replaced before connect, which takes the certificate and the
    // fingerprint from it.
    again.identity = first.identity;
    again.connect(linker->port());
    // Both conditions are in one wait, so it does not matter whether the new question comes before
    // the old one is withdrawn.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return asked.size() == 2 && !asked[0].question; }));
    EXPECT_TRUE(asked[1].question);
    EXPECT_NE(asked[1].code, asked[0].code);
    // An answer to a withdrawn question admits nobody.
    asked[0].answer(true);
    EXPECT_FALSE(linker->pairedDevices().contains(first.identity.fingerprint()));

    again.link->close();
    EXPECT_TRUE(testsupport::runEventsUntil([&] { return !asked[1].question; }));
    EXPECT_FALSE(linker->pairedDevices().contains(first.identity.fingerprint()));
}

TEST_F(PreviewLinkerLimits, TheLinkPastTheLimitIsClosed) {
    acceptAll = true;
    // Held by pointer because the signal handlers keep each device's address.
    std::vector<std::unique_ptr<LinkDevice>> devices;
    for (int i = 0; i < QVEPreviewLinker::maxConnections; ++i) {
        devices.push_back(std::make_unique<LinkDevice>());
        devices.back()->connect(linker->port());
        // Each device pairs before the next connects, so at most one waits at a time. The limits
        // on waiting links stay out of play, and paired links alone use up maxConnections.
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return devices.back()->paired; })) << i;
    }
    EXPECT_FALSE(logged("Preview Linker: Refused a link: Too many links."));
    LinkDevice past;
    past.connect(linker->port());
    EXPECT_TRUE(testsupport::runEventsUntil([&] { return past.closed; }));
    EXPECT_FALSE(past.paired);
    EXPECT_TRUE(logged("Preview Linker: Refused a link: Too many links."));
}

TEST(PreviewPairingAlert, IsWithdrawnWhenTheDeviceLeaves) {
    auto dialogs = std::make_shared<testsupport::ScriptedDialogService>();
    // A held sheet stays open without an answer, which leaves time for the device to go while the
    // question is up.
    dialogs->setHoldsSheets(true);
    foundation::DialogService::setShared(dialogs);
    QTemporaryDir scratch;
    {
        // The inner scope destroys the manager before the shared dialog service is taken away.
        QVENetworkManager manager;
        manager.setOpenProjects([] { return QList<QVEProjectDocumentRef>{}; });
        manager.setLinkerFactory([&] {
            QVEPreviewLinker::Options options;
            options.discovery = std::make_shared<peer::LoopbackDiscovery>();
            options.identityFolder = scratch.filePath("identity");
            options.listenAddress = QHostAddress::LocalHost;
            return std::make_unique<QVEPreviewLinker>(options);
        });
        manager.begin();
        manager.linker().forgetPairedDevices();
        LinkDevice device;
        device.connect(manager.linker().port());
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return dialogs->heldSheetCount() == 1; }));
        EXPECT_TRUE(dialogs->alerts().last().informativeText.contains(device.link->pairingCode()));
        device.link->close();
        EXPECT_TRUE(testsupport::runEventsUntil([&] { return dialogs->withdrawnCount() == 1; }));
        // Withdrawing takes the sheet off hold, so the answer given below finds none to act on.
        EXPECT_EQ(dialogs->heldSheetCount(), 0);
        // A "Pair" the author would have given too late reaches nobody.
        dialogs->answerAlert(foundation::AlertSecondButtonReturn);
        dialogs->answerHeldSheets();
        EXPECT_FALSE(manager.linker().pairedDevices().contains(device.identity.fingerprint()));
    }
    foundation::DialogService::setShared(nullptr);
}

} // namespace
