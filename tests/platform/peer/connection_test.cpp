// The TLS link between two peers over the loopback: hello, pairing, data and files,
// and frames that break the rules.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>

#include <gtest/gtest.h>

#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <platform/peer/connection.h>
#include <platform/peer/identity.h>
#include <platform/peer/server.h>
#include <tests/support/mainqueuewait.h>
#include <tests/support/rawpeer.h>

#include <memory>

namespace {

// Collects what one end of a link reports. The handlers capture a pointer to this object, so it
// must stay in place; the QObject member rules out copying it. That member is declared last and so
// destroyed first, which cuts the connections while the other fields still exist.
struct End {
    peer::Connection* link = nullptr;
    QList<QByteArray> data;
    QList<QPair<QString, QByteArray>> files;
    bool paired = false;
    QString closedReason;
    bool closed = false;
    // What is watched reports here only while this lives.
    QObject context;

    // Call it as soon as the link is there, before events run, or early signals are missed. The
    // link is only pointed to, not owned.
    void watch(peer::Connection* c) {
        link = c;
        QObject::connect(c, &peer::Connection::dataReceived, &context, [this](const QByteArray& d) { data << d; });
        QObject::connect(c, &peer::Connection::paired, &context, [this] { paired = true; });
        QObject::connect(c, &peer::Connection::resourceReceived, &context,
                         [this](const QString& name, const QString& path) {
                             // Read inside the handler, so the test holds the content whatever
                             // becomes of the path afterwards.
                             QFile f(path);
                             f.open(QIODevice::ReadOnly);
                             files << qMakePair(name, f.readAll());
                         });
        QObject::connect(c, &peer::Connection::closed, &context, [this](const QString& reason) {
            closed = true;
            closedReason = reason;
        });
    }
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // New identities for each test, so no certificate carries over from one to the next.
        editorIdentity = *peer::Identity::generate(QStringLiteral("Editor"));
        deviceIdentity = *peer::Identity::generate(QStringLiteral("Device"));
        // The identifier in the peer's ID is the fingerprint of its own certificate, which the
        // other end is later checked against.
        server = std::make_unique<peer::Server>(editorIdentity, peer::PeerID{editorIdentity.fingerprint(), "Editor"},
                                                peer::DiscoveryInfo{{"os", "macOS"}});
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
        QObject::connect(server.get(), &peer::Server::incoming, [this](peer::Connection* c) {
            // The first link is the device's; later ones are the tests' own.
            if (editor.link) return;
            editor.watch(c);
            QObject::connect(c, &peer::Connection::helloReceived, [this, c] {
                // Read when the hello arrives, so the answer must be set before the device
                // connects. Left empty, the editor gives no answer and the pairing stays open.
                if (editorAnswer) c->answerPairing(*editorAnswer);
            });
        });
    }

    void connectDevice(bool accept) {
        // The owner is the link's parent, so the link lives until the fixture goes, even when a
        // test drops its pointer.
        auto* c = peer::Connection::connectTo(QStringLiteral("127.0.0.1"), server->port(), deviceIdentity,
                                              peer::PeerID{deviceIdentity.fingerprint(), "Device"},
                                              {{"os", "iOS"}, {"device", "iPhone"}}, &owner);
        // No events have run since connectTo, so nothing the link reports is lost.
        device.watch(c);
        c->setAcceptsResources(true);
        QObject::connect(c, &peer::Connection::helloReceived, [c, accept] { c->answerPairing(accept); });
    }

    bool pairBoth() {
        // Set first, because the fixture's handler looks at it when the device's hello comes in.
        editorAnswer = true;
        connectDevice(true);
        return testsupport::runEventsUntil([&] { return editor.paired && device.paired; });
    }

    // The order matters when the fixture is destroyed: the two ends are last and go first, so
    // links that close along with the server or the owner no longer report into them.
    peer::Identity editorIdentity, deviceIdentity;
    QObject owner;
    std::unique_ptr<peer::Server> server;
    // Three states: yes, no, and not answering at all.
    std::optional<bool> editorAnswer;
    End editor, device;
};

TEST_F(ConnectionTest, PairedEndsShowOneCodeAndCarryDataAndFilesInOrder) {
    ASSERT_TRUE(pairBoth());
    EXPECT_TRUE(editor.link->isEncrypted());
    EXPECT_EQ(editor.link->pairingCode(), device.link->pairingCode());
    EXPECT_EQ(editor.link->pairingCode().size(), 6);
    // Each end knows the other by its certificate, whatever its hello says.
    EXPECT_EQ(editor.link->remote().identifier, deviceIdentity.fingerprint());
    EXPECT_EQ(device.link->remote().identifier, editorIdentity.fingerprint());
    EXPECT_EQ(editor.link->remoteInfo().value("device"), "iPhone");

    QTemporaryDir dir;
    const QString path = dir.filePath("big.bin");
    // 3,145,745 bytes, an odd number, so if the file is split into chunks of any even size the
    // last one is a short one.
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    // The pattern runs through all 256 byte values before it repeats, so neighbouring bytes differ
    // and a lost or shifted byte shows up in the comparison.
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 31);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
    // Closed before sending, so the whole content is on disk when the link reads it.
    f.close();
    // Tells the outcomes apart: still "pending" means that the handler was never called, and an
    // empty string means success.
    QString sendError = "pending";
    EXPECT_TRUE(editor.link->sendData("first"));
    EXPECT_TRUE(editor.link->sendResource(path, "asset-1", [&](const QString& e) { sendError = e; }));
    EXPECT_TRUE(editor.link->sendData("after the file"));
    // The file needs no wait of its own: order is kept, so once the second message is here the
    // file sent before it must be complete.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.data.size() == 2; }));
    EXPECT_EQ(device.data, (QList<QByteArray>{"first", "after the file"}));
    ASSERT_EQ(device.files.size(), 1);
    EXPECT_EQ(device.files[0].first, "asset-1");
    EXPECT_EQ(device.files[0].second, big);
    EXPECT_EQ(sendError, QString());
}

TEST_F(ConnectionTest, RefusedPairingCarriesNothingButThePairingExchange) {
    // The device says yes and the editor no; one refusal is enough to end the link.
    editorAnswer = false;
    connectDevice(true);
    // Each end closes on its own, so both have to be waited for.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.closed && editor.closed; }));
    EXPECT_FALSE(device.paired);
    EXPECT_TRUE(device.data.isEmpty());
    EXPECT_FALSE(editor.link->sendData("secret"));
    // The two ends give different reasons: the device learns that it was refused, while the editor
    // states that the refusal was its own.
    EXPECT_TRUE(device.closedReason.contains("refused")) << device.closedReason.toStdString();
    EXPECT_EQ(editor.closedReason, "Pairing was refused here.");
}

TEST_F(ConnectionTest, ResourcesAreSentOnlyUnderPlainNames) {
    ASSERT_TRUE(pairBoth());
    QTemporaryDir dir;
    QFile f(dir.filePath("a"));
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    // A step upwards, the two dot entries, an empty name and a name with a separator: none of them
    // names a single file directly inside a folder.
    for (const QString& name : {QString("../escape"), QString(".."), QString("."), QString(), QString("a/b")}) {
        QString error;
        EXPECT_FALSE(editor.link->sendResource(f.fileName(), name, [&](const QString& e) { error = e; }))
            << name.toStdString();
        // No events run in between, so the handler must have been called within sendResource
        // itself, along with the false it returns.
        EXPECT_FALSE(error.isEmpty());
    }
}

using RawClient = testsupport::RawPeer;

// A raw client that has sent hello, value and yes to a server end that says yes too;
// that end, watched by raw, keeps the limits given.
std::unique_ptr<RawClient> pairedRaw(peer::Server& server, const peer::Identity& identity, End& raw,
                                     const peer::Connection::Limits& limits = {}) {
    // Bound to raw.context, so the handler goes with the round's End and does not pick up the link
    // of the next round. The limits are captured by value because the default argument is a
    // temporary that is gone by the time a link comes in.
    QObject::connect(&server, &peer::Server::incoming, &raw.context, [&raw, limits](peer::Connection* link) {
        raw.watch(link);
        // Set as the link arrives, ahead of the hello, so even the first frame is held to these
        // limits.
        link->setLimits(limits);
        link->setAcceptsResources(true);
        QObject::connect(link, &peer::Connection::helloReceived, link, [link] { link->answerPairing(true); });
    });
    auto client = std::make_unique<RawClient>(identity, server.port());
    // The frames have to travel inside TLS, so nothing is sent until it is up. Callers must check
    // for null.
    if (!testsupport::runEventsUntil([&] { return client->socket.isEncrypted(); })) return nullptr;
    // Does not wait for the server's answer. Frames the caller sends next arrive after the pairing
    // ones, since the stream keeps their order.
    client->pair();
    return client;
}

TEST_F(ConnectionTest, FramesThatBreakTheRulesCloseOnlyTheirLink) {
    // This link is the control that has to survive each case. It also takes the editor's place in
    // the fixture, which from then on leaves further links to the test.
    ASSERT_TRUE(pairBoth());
    // The first argument of frame is its kind, as used in these tests: 1 hello, 2 pairing answer,
    // 3 data, 4 file header, 5 file chunk, 6 end of file, 7 pairing value. A third argument states
    // a length of its own in place of the body's.
    struct Case {
        const char* what;
        std::function<void(RawClient&)> send;
    } cases[] = {
        {"oversized", [](RawClient& r) { r.frame(3, "", 0xFFFFFFF0); }},
        {"data before pairing",
         [](RawClient& r) {
             // Hello and value are in order here; only the pairing answer is lacking, so the data
             // frame is refused for when it comes and not for what it is.
             r.hello();
             r.reveal();
             r.frame(3, "data");
         }},
        // Refused at the header: none of the announced bytes is waited for.
        {"a data header before pairing",
         [](RawClient& r) {
             r.hello();
             r.reveal();
             r.frame(3, "", 60 * 1024 * 1024);
         }},
        {"a file header before pairing", [](RawClient& r) { r.frame(4, "", 1024); }},
        {"a hello one past its limit", [](RawClient& r) { r.frame(1, "", peer::Connection::Limits{}.maxHello + 1); }},
        {"unknown kind",
         [](RawClient& r) {
             // A proper hello goes first, so it is the kind of the second frame that closes the
             // link.
             r.hello();
             r.frame(99, "?");
         }},
        {"empty frame", [](RawClient& r) { r.frame(1, "", 0); }},
        {"hello not JSON", [](RawClient& r) { r.frame(1, "\xff\xfe garbage"); }},
        {"info not text", [](RawClient& r) { r.frame(1, R"({"info":{"os":7}})"); }},
        {"second hello",
         [](RawClient& r) {
             r.hello();
             r.hello();
         }},
    };
    for (const Case& c : cases) {
        // A new End for each case, so closed starts out false and cannot carry over from the case
        // before.
        End raw;
        peer::Connection* accepted = nullptr;
        auto conn = QObject::connect(server.get(), &peer::Server::incoming, [&](peer::Connection* link) {
            accepted = link;
            raw.watch(link);
        });
        RawClient client(deviceIdentity, server->port());
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return client.socket.isEncrypted(); })) << c.what;
        c.send(client);
        EXPECT_TRUE(testsupport::runEventsUntil([&] { return raw.closed; })) << c.what;
        // The handler refers to this round's variables and must not see the next round's link.
        QObject::disconnect(conn);
        (void)accepted;
        // The paired link goes on.
        const qsizetype before = device.data.size();
        // Sent and then received at the far end: this shows that the paired link still carries
        // data, not merely that it has not closed.
        EXPECT_TRUE(editor.link->sendData(c.what));
        EXPECT_TRUE(testsupport::runEventsUntil([&] { return device.data.size() == before + 1; })) << c.what;
    }
}

TEST_F(ConnectionTest, AFileLongerOrShorterThanItSaidClosesTheLink) {
    // Five bytes are sent against a claim of 2, which is too many, and of 10, which is still five
    // short when the end of the file arrives.
    for (const qint64 claimed : {2, 10}) {
        End raw;
        // pairBoth is not called in this test, so the fixture watches the first raw link as well;
        // with editorAnswer empty it stays silent, and the yes comes from pairedRaw alone.
        const auto client = pairedRaw(*server, deviceIdentity, raw);
        ASSERT_TRUE(client);
        client->frame(4, QStringLiteral(R"({"name":"f","size":%1})").arg(claimed).toUtf8());
        client->frame(5, "12345");
        client->frame(6, "");
        EXPECT_TRUE(testsupport::runEventsUntil([&] { return raw.closed; })) << claimed;
        // A file that does not match its stated size is not handed over, not even in part.
        EXPECT_TRUE(raw.files.isEmpty());
    }
}

TEST_F(ConnectionTest, AChunkPastTheAnnouncedSizeClosesTheLinkAtThatChunk) {
    End raw;
    const auto client = pairedRaw(*server, deviceIdentity, raw);
    ASSERT_TRUE(client);
    client->frame(4, R"({"name":"f","size":4})");
    // Fills the announced four bytes exactly, which is still allowed.
    client->frame(5, "1234");
    // The fifth byte is one too many.
    client->frame(5, "5");
    // No end of the file follows: the surplus chunk itself closes the link.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return raw.closed; }));
    EXPECT_EQ(raw.closedReason, "A file longer than it said.");
    EXPECT_TRUE(raw.files.isEmpty());
}

TEST_F(ConnectionTest, FramesAreTakenUpToTheirLimitAndRefusedOnePastIt) {
    peer::Connection::Limits limits;
    // Two different limits, so the cases can tell which one applies: data is held to maxFrame,
    // while a file header is held to the smaller maxHello.
    limits.maxFrame = 4096;
    limits.maxHello = 512;
    // A resource header padded to a length: JSON allows the trailing spaces.
    auto header = [](qint64 frameLength) {
        QByteArray h = R"({"name":"f","size":1})";
        // A frame's length includes one byte for its kind, hence the - 1. For 512, the 21 bytes of
        // JSON are followed by 490 spaces, which makes a body of 511.
        return h + QByteArray(frameLength - 1 - h.size(), ' ');
    };
    struct Case {
        const char* what;
        std::function<void(RawClient&)> send;
        // False where the frame is exactly at its limit and the link has to go on.
        bool closes;
    } cases[] = {
        {"a packet at the limit", [&](RawClient& r) { r.frame(3, QByteArray(limits.maxFrame - 1, 'd')); }, false},
        {"a packet one past it", [&](RawClient& r) { r.frame(3, "", limits.maxFrame + 1); }, true},
        {"a file header at the limit", [&](RawClient& r) { r.frame(4, header(limits.maxHello)); }, false},
        {"a file header one past it", [&](RawClient& r) { r.frame(4, "", limits.maxHello + 1); }, true},
    };
    for (const Case& c : cases) {
        End raw;
        const auto client = pairedRaw(*server, deviceIdentity, raw, limits);
        ASSERT_TRUE(client) << c.what;
        c.send(*client);
        if (c.closes) {
            // The frames that are too long send only a stated length and no such body, so the link
            // must close on the length alone.
            EXPECT_TRUE(testsupport::runEventsUntil([&] { return raw.closed; })) << c.what;
        } else {
            // A packet after it shows the link read it and went on.
            client->frame(3, "after");
            // A closed link ends the wait too, so a wrong refusal shows at once, along with its
            // reason.
            EXPECT_TRUE(testsupport::runEventsUntil([&] { return raw.data.contains("after") || raw.closed; }));
            EXPECT_FALSE(raw.closed) << c.what << ": " << raw.closedReason.toStdString();
        }
    }
}

TEST_F(ConnectionTest, EverySessionShowsItsOwnCodeAndBothEndsShowTheSame) {
    QList<peer::Connection*> accepted;
    auto conn =
        QObject::connect(server.get(), &peer::Server::incoming, [&](peer::Connection* link) { accepted << link; });
    QSet<QString> codes;
    for (int session = 0; session < 4; ++session) {
        auto* link = peer::Connection::connectTo("127.0.0.1", server->port(), deviceIdentity,
                                                 {deviceIdentity.fingerprint(), "Device"}, {{"os", "iOS"}}, &owner);
        // Nobody answers the pairing in this test: the codes have to be there before any yes.
        // Counting the accepted links makes sure that last() belongs to this session.
        ASSERT_TRUE(testsupport::runEventsUntil([&] {
            return accepted.size() == session + 1 && !accepted.last()->pairingCode().isEmpty() &&
                   !link->pairingCode().isEmpty();
        }));
        EXPECT_EQ(accepted.last()->pairingCode(), link->pairingCode());
        EXPECT_EQ(link->pairingCode().size(), 6);
        codes.insert(link->pairingCode());
        link->close();
    }
    // The same two certificates are used throughout, so the difference must come from values made
    // anew for each session.
    EXPECT_EQ(codes.size(), 4);
    QObject::disconnect(conn);
}

TEST_F(ConnectionTest, AValueThatDoesNotMatchItsCommitmentOrComesOutOfTurnClosesTheLink) {
    const peer::Identity other = *peer::Identity::generate("Other");
    struct Case {
        const char* what;
        std::function<void(RawClient&)> send;
        QString reason;
        // Whether helloReceived is expected before the link closes; it is false unless a case says
        // otherwise.
        bool codeShown = false;
    } cases[] = {
        {"another value revealed",
         [](RawClient& r) {
             // The hello commits to the client's own value, and then a freshly made one is sent in
             // its place.
             r.hello();
             r.frame(7, peer::pairingValue());
         },
         "A pairing value that does not match its commitment."},
        {"committed under another certificate",
         [&](RawClient& r) {
             // The value is the right one, but the commitment was made with another identity's
             // fingerprint. A commitment therefore holds for one certificate only and cannot be
             // reused by a peer with a different one.
             r.frame(1, RawClient::helloWith(peer::pairingCommitment(r.value, other.fingerprint())));
             r.reveal();
         },
         "A pairing value that does not match its commitment."},
        {"revealed before the hello", [](RawClient& r) { r.reveal(); }, "A pairing value out of turn."},
        {"a short value",
         [](RawClient& r) {
             // Cut to 31 bytes. The reason given is the turn and not the commitment, so the length
             // is looked at before the value is compared.
             r.hello();
             r.frame(7, r.value.left(31));
         },
         "A pairing value out of turn."},
        {"revealed twice",
         [](RawClient& r) {
             // The first value is good and brings up the code, which is why this case alone
             // expects it to be shown; the second closes the link.
             r.hello();
             r.reveal();
             r.reveal();
         },
         "A pairing value out of turn.", true},
        {"a hello without a commitment", [](RawClient& r) { r.frame(1, R"({"name":"x","info":{}})"); },
         "A hello without a commitment."},
        {"yes before the value",
         [](RawClient& r) {
             // The single byte 1 is a yes. It must not count while the other end has yet to see
             // the value.
             r.hello();
             r.frame(2, QByteArray(1, '\1'));
         },
         "A pairing answer out of turn."},
    };
    for (const Case& c : cases) {
        End raw;
        bool codeShown = false;
        auto conn = QObject::connect(server.get(), &peer::Server::incoming, [&](peer::Connection* link) {
            raw.watch(link);
            // The signal stands for the code being shown. It does not come with the hello itself
            // but after a value that matches, so a failed commitment never gets that far.
            QObject::connect(link, &peer::Connection::helloReceived, &raw.context, [&] { codeShown = true; });
        });
        RawClient client(deviceIdentity, server->port());
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return client.socket.isEncrypted(); })) << c.what;
        c.send(client);
        EXPECT_TRUE(testsupport::runEventsUntil([&] { return raw.closed; })) << c.what;
        // The exact reason is compared, so a link that closes for some other fault does not pass.
        EXPECT_EQ(raw.closedReason, c.reason) << c.what;
        EXPECT_EQ(codeShown, c.codeShown) << c.what;
        QObject::disconnect(conn);
    }
}

TEST_F(ConnectionTest, ARelayWithItsOwnCertificatesLeavesTheTwoEndsShowingDifferentCodes) {
    // The relay meets the device with one certificate and the editor with another, and
    // answers yes on both sides.
    const peer::Identity relayIn = *peer::Identity::generate("Relay"), relayOut = *peer::Identity::generate("Relay");
    // The relay poses as the editor towards the device, with the same name but its own
    // certificate.
    peer::Server relay(relayIn, {relayIn.fingerprint(), "Editor"}, {{"os", "macOS"}});
    ASSERT_TRUE(relay.listen(QHostAddress::LocalHost));
    peer::Connection* towardsDevice = nullptr;
    QObject::connect(&relay, &peer::Server::incoming, [&](peer::Connection* c) {
        towardsDevice = c;
        QObject::connect(c, &peer::Connection::helloReceived, [c] { c->answerPairing(true); });
    });
    // The editor says yes as well, so nothing but the codes can give the relay away.
    editorAnswer = true;
    // The first link to reach the editor's server, so the fixture takes it for the device's.
    auto* towardsEditor = peer::Connection::connectTo("127.0.0.1", server->port(), relayOut,
                                                      {relayOut.fingerprint(), "Device"}, {{"os", "iOS"}}, &owner);
    QObject::connect(towardsEditor, &peer::Connection::helloReceived,
                     [towardsEditor] { towardsEditor->answerPairing(true); });
    // Connects to the relay's port, not the editor's, as a misled device would.
    auto* atDevice = peer::Connection::connectTo("127.0.0.1", relay.port(), deviceIdentity,
                                                 {deviceIdentity.fingerprint(), "Device"}, {{"os", "iOS"}}, &owner);
    ASSERT_TRUE(testsupport::runEventsUntil([&] {
        return editor.link && towardsDevice && !editor.link->pairingCode().isEmpty() &&
               !towardsEditor->pairingCode().isEmpty() && !atDevice->pairingCode().isEmpty() &&
               !towardsDevice->pairingCode().isEmpty();
    }));
    // Each half is a proper link in itself and its two ends agree, so neither half shows anything
    // odd on its own.
    EXPECT_EQ(editor.link->pairingCode(), towardsEditor->pairingCode());
    EXPECT_EQ(atDevice->pairingCode(), towardsDevice->pairingCode());
    // What the author compares: the editor's code against the device's.
    EXPECT_NE(editor.link->pairingCode(), atDevice->pairingCode());
}

// Plain TCP sockets that never speak TLS, from chosen loopback addresses.
struct HeldSockets {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    QTcpSocket* open(const QString& from, quint16 port) {
        auto s = std::make_unique<QTcpSocket>();
        // Comes before connecting, as it sets the address that the server sees and counts the
        // socket under.
        s->bind(QHostAddress(from));
        s->connectToHost("127.0.0.1", port);
        sockets.push_back(std::move(s));
        // Stays valid as the vector grows, because the vector moves only the owning pointers and
        // not the sockets.
        return sockets.back().get();
    }
    // Also true when no socket has been opened.
    bool allClosed() const {
        return std::all_of(sockets.begin(), sockets.end(),
                           [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
    }
};

struct ManualClockScope {
    std::shared_ptr<foundation::ManualClock> clock = foundation::useManualClock(100);
    // Runs even when a failed ASSERT leaves the test early, so the manual clock does not reach the
    // next test.
    ~ManualClockScope() { foundation::setClock(nullptr); }
};

TEST_F(ConnectionTest, HandshakesAreBoundedInAllAndPerAddressAndTimeOut) {
    // Set before the first socket, so all the timeouts are measured on the manual clock, and
    // destroyed after the sockets.
    ManualClockScope time;
    const peer::Server::Limits limits;
    // None of these sockets finishes a handshake, so the server does not announce them as links
    // and pairBoth below still finds the editor's place free.
    HeldSockets held;
    // Failed handshakes give their place back: garbage, and a socket that goes.
    held.open("127.0.0.2", server->port())->write("GET / HTTP/1.0\r\n\r\n");
    QTcpSocket* leaving = held.open("127.0.0.2", server->port());
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return server->pendingHandshakes() == 1; }));
    leaving->abort();
    // Both conditions are needed: the server has given the places back, and the client sockets
    // have noticed that they are closed.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return server->pendingHandshakes() == 0 && held.allClosed(); }));

    // Exactly as many as one address may hold; the next one from there is turned away.
    for (int i = 0; i < limits.maxHandshakesPerAddress; ++i) held.open("127.0.0.2", server->port());
    ASSERT_TRUE(
        testsupport::runEventsUntil([&] { return server->pendingHandshakes() == limits.maxHandshakesPerAddress; }));
    QTcpSocket* overAddress = held.open("127.0.0.2", server->port());
    EXPECT_TRUE(testsupport::runEventsUntil([&] { return overAddress->state() == QAbstractSocket::UnconnectedState; }));
    // A device elsewhere still gets in.
    ASSERT_TRUE(pairBoth());

    for (int a = 3; server->pendingHandshakes() < limits.maxHandshakes; ++a) {
        for (int i = 0; i < limits.maxHandshakesPerAddress; ++i)
            held.open(QStringLiteral("127.0.0.%1").arg(a), server->port());
        ASSERT_TRUE(testsupport::runEventsUntil([&] {
            // Addresses 2 to a are full by now, which makes a - 1 of them: with 4 places each, a =
            // 3 gives 8. The last round may open more sockets than there is room for, hence the
            // min.
            return server->pendingHandshakes() ==
                   std::min(limits.maxHandshakes, (a - 1) * limits.maxHandshakesPerAddress);
        }));
    }
    // An address with no other sockets, so only the limit on the total can turn this one away.
    QTcpSocket* overAll = held.open("127.0.0.200", server->port());
    EXPECT_TRUE(testsupport::runEventsUntil([&] { return overAll->state() == QAbstractSocket::UnconnectedState; }));
    // The refused socket took no place and pushed none of the others out.
    EXPECT_EQ(server->pendingHandshakes(), limits.maxHandshakes);

    // Just short of the timeout they still wait; at it every one is let go.
    foundation::MainQueue::main().advance(limits.handshakeTimeoutSeconds - 0.5);
    EXPECT_EQ(server->pendingHandshakes(), limits.maxHandshakes);
    foundation::MainQueue::main().advance(0.5);
    EXPECT_EQ(server->pendingHandshakes(), 0);
    // The server's count drops at once, but the client sockets learn of it only as events run.
    EXPECT_TRUE(testsupport::runEventsUntil([&] { return held.allClosed(); }));
}

} // namespace
