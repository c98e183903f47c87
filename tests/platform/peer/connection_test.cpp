// The TLS link between two peers over the loopback: hello, pairing, data and files,
// and frames that break the rules.

#include <gtest/gtest.h>

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <platform/peer/connection.h>
#include <platform/peer/identity.h>
#include <platform/peer/server.h>
#include <tests/support/mainqueuewait.h>

#include <memory>

namespace {

struct End {
    peer::Connection* link = nullptr;
    QList<QByteArray> data;
    QList<QPair<QString, QByteArray>> files;
    bool paired = false;
    QString closedReason;
    bool closed = false;

    void watch(peer::Connection* c) {
        link = c;
        QObject::connect(c, &peer::Connection::dataReceived, [this](const QByteArray& d) { data << d; });
        QObject::connect(c, &peer::Connection::paired, [this] { paired = true; });
        QObject::connect(c, &peer::Connection::resourceReceived, [this](const QString& name, const QString& path) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files << qMakePair(name, f.readAll());
        });
        QObject::connect(c, &peer::Connection::closed, [this](const QString& reason) {
            closed = true;
            closedReason = reason;
        });
    }
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        editorIdentity = *peer::Identity::generate(QStringLiteral("Editor"));
        deviceIdentity = *peer::Identity::generate(QStringLiteral("Device"));
        server = std::make_unique<peer::Server>(editorIdentity, peer::PeerID{editorIdentity.fingerprint(), "Editor"},
                                                peer::DiscoveryInfo{{"os", "macOS"}});
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
        QObject::connect(server.get(), &peer::Server::incoming, [this](peer::Connection* c) {
            // The first link is the device's; later ones are the tests' own.
            if (editor.link) return;
            editor.watch(c);
            QObject::connect(c, &peer::Connection::helloReceived, [this, c] {
                if (editorAnswer) c->answerPairing(*editorAnswer);
            });
        });
    }

    void connectDevice(bool accept) {
        auto* c = peer::Connection::connectTo(QStringLiteral("127.0.0.1"), server->port(), deviceIdentity,
                                              peer::PeerID{deviceIdentity.fingerprint(), "Device"},
                                              {{"os", "iOS"}, {"device", "iPhone"}}, &owner);
        device.watch(c);
        c->setAcceptsResources(true);
        QObject::connect(c, &peer::Connection::helloReceived, [c, accept] { c->answerPairing(accept); });
    }

    bool pairBoth() {
        editorAnswer = true;
        connectDevice(true);
        return testsupport::runEventsUntil([&] { return editor.paired && device.paired; });
    }

    peer::Identity editorIdentity, deviceIdentity;
    QObject owner;
    std::unique_ptr<peer::Server> server;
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
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 31);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
    f.close();
    QString sendError = "pending";
    EXPECT_TRUE(editor.link->sendData("first"));
    EXPECT_TRUE(editor.link->sendResource(path, "asset-1", [&](const QString& e) { sendError = e; }));
    EXPECT_TRUE(editor.link->sendData("after the file"));
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.data.size() == 2; }));
    EXPECT_EQ(device.data, (QList<QByteArray>{"first", "after the file"}));
    ASSERT_EQ(device.files.size(), 1);
    EXPECT_EQ(device.files[0].first, "asset-1");
    EXPECT_EQ(device.files[0].second, big);
    EXPECT_EQ(sendError, QString());
}

TEST_F(ConnectionTest, RefusedPairingCarriesNothingButThePairingExchange) {
    editorAnswer = false;
    connectDevice(true);
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.closed && editor.closed; }));
    EXPECT_FALSE(device.paired);
    EXPECT_TRUE(device.data.isEmpty());
    EXPECT_FALSE(editor.link->sendData("secret"));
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
    for (const QString& name : {QString("../escape"), QString(".."), QString("."), QString(), QString("a/b")}) {
        QString error;
        EXPECT_FALSE(editor.link->sendResource(f.fileName(), name, [&](const QString& e) { error = e; }))
            << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// A raw TLS client that speaks the frame format by hand, to send what a real end never would.
struct RawClient {
    QSslSocket socket;
    explicit RawClient(const peer::Identity& id, quint16 port) {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(id.certificate);
        c.setPrivateKey(id.key);
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(c);
        socket.connectToHostEncrypted("127.0.0.1", port);
    }
    void frame(quint8 kind, const QByteArray& payload, qint64 claimedLength = -1) {
        QByteArray header(5, '\0');
        qToBigEndian(quint32(claimedLength >= 0 ? claimedLength : payload.size() + 1), header.data());
        header[4] = char(kind);
        socket.write(header + payload);
    }
};

TEST_F(ConnectionTest, FramesThatBreakTheRulesCloseOnlyTheirLink) {
    ASSERT_TRUE(pairBoth());
    const QByteArray hello = R"({"name":"x","info":{"os":"iOS"}})";
    struct Case {
        const char* what;
        std::function<void(RawClient&)> send;
    } cases[] = {
        {"oversized", [](RawClient& r) { r.frame(3, "", 0xFFFFFFF0); }},
        {"data before pairing",
         [&](RawClient& r) {
             r.frame(1, hello);
             r.frame(3, "data");
         }},
        {"unknown kind",
         [&](RawClient& r) {
             r.frame(1, hello);
             r.frame(99, "?");
         }},
        {"empty frame", [](RawClient& r) { r.frame(1, "", 0); }},
        {"hello not JSON", [](RawClient& r) { r.frame(1, "\xff\xfe garbage"); }},
        {"info not text", [](RawClient& r) { r.frame(1, R"({"info":{"os":7}})"); }},
        {"second hello",
         [&](RawClient& r) {
             r.frame(1, hello);
             r.frame(1, hello);
         }},
    };
    for (const Case& c : cases) {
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
        QObject::disconnect(conn);
        (void)accepted;
        // The paired link goes on.
        const qsizetype before = device.data.size();
        EXPECT_TRUE(editor.link->sendData(c.what));
        EXPECT_TRUE(testsupport::runEventsUntil([&] { return device.data.size() == before + 1; })) << c.what;
    }
}

TEST_F(ConnectionTest, AFileLongerOrShorterThanItSaidClosesTheLink) {
    for (const qint64 claimed : {2, 10}) {
        End raw;
        auto conn = QObject::connect(server.get(), &peer::Server::incoming, [&](peer::Connection* link) {
            raw.watch(link);
            link->setAcceptsResources(true);
            QObject::connect(link, &peer::Connection::helloReceived, [link] { link->answerPairing(true); });
        });
        RawClient client(deviceIdentity, server->port());
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return client.socket.isEncrypted(); }));
        client.frame(1, R"({"name":"x","info":{"os":"iOS"}})");
        client.frame(2, QByteArray(1, '\1'));
        client.frame(4, QStringLiteral(R"({"name":"f","size":%1})").arg(claimed).toUtf8());
        client.frame(5, "12345");
        client.frame(6, "");
        EXPECT_TRUE(testsupport::runEventsUntil([&] { return raw.closed; })) << claimed;
        EXPECT_TRUE(raw.files.isEmpty());
        QObject::disconnect(conn);
    }
}

} // namespace
