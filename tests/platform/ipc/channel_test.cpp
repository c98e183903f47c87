#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <platform/ipc/client.h>
#include <platform/ipc/message.h>
#include <platform/ipc/server.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <tests/support/mainqueuewait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace {

struct Answer {
    std::optional<QVariantMap> reply;
    QString error;
    bool onMainThread = false;
};

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("helper.sock");
        clock = foundation::useManualClock(100);
    }
    void TearDown() override {
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(nullptr);
    }
    static bool runUntil(const std::function<bool()>& done) { return testsupport::runEventsUntil(done); }
    ipc::Client::Reply collect(std::vector<Answer>* answers) {
        return [answers](const std::optional<QVariantMap>& reply, const QString& error) {
            answers->push_back({reply, error, QThread::currentThread() == QCoreApplication::instance()->thread()});
        };
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<foundation::ManualClock> clock;
};

TEST_F(ChannelTest, EachRequestGetsItsReplyInOrderAndThePeerIsKnown) {
    std::vector<ipc::PeerCredentials> peers;
    ipc::Server server(
        [&](const ipc::PeerCredentials& p) {
            peers.push_back(p);
            return true;
        },
        [](const QVariantMap& request, const ipc::PeerCredentials&) {
            return QVariantMap{{"echo", request.value("n")}};
        });
    QString error;
    ASSERT_TRUE(server.listen(path, &error)) << error.toStdString();
    auto client = ipc::Client::connectTo(path);
    std::vector<Answer> answers;
    for (int n = 0; n < 3; ++n) client->send({{"n", n}}, collect(&answers), 5);
    client.reset(); // the requests keep it until they are answered
    ASSERT_TRUE(runUntil([&] { return answers.size() == 3; }));
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(answers[size_t(n)].reply) << answers[size_t(n)].error.toStdString();
        EXPECT_EQ(answers[size_t(n)].reply->value("echo").toInt(), n);
        EXPECT_TRUE(answers[size_t(n)].onMainThread);
    }
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(peers[0].pid, ::getpid());
    EXPECT_EQ(peers[0].uid, ::getuid());
    EXPECT_EQ(peers[0].executable, QFileInfo("/proc/self/exe").symLinkTarget());
    EXPECT_GT(peers[0].startTime, 0u);
}

TEST_F(ChannelTest, NoHelperARefusedPeerAndSilenceEachGiveOneAnswerWithTheReason) {
    std::vector<Answer> answers;
    ipc::Client::connectTo(path)->send({}, collect(&answers), 5);
    EXPECT_TRUE(answers.empty()) << "answers come on the main queue, never inside the call";
    ASSERT_TRUE(runUntil([&] { return answers.size() == 1; }));
    EXPECT_FALSE(answers[0].reply);
    EXPECT_TRUE(answers[0].error.contains("not running")) << answers[0].error.toStdString();

    {
        int handled = 0;
        ipc::Server refusing([](const ipc::PeerCredentials&) { return false; },
                             [&](const QVariantMap&, const ipc::PeerCredentials&) {
                                 ++handled;
                                 return QVariantMap();
                             });
        ASSERT_TRUE(refusing.listen(path, nullptr));
        ipc::Client::connectTo(path)->send({{"n", 1}}, collect(&answers), 5);
        ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
        EXPECT_FALSE(answers[1].reply);
        EXPECT_TRUE(answers[1].error.contains("closed")) << answers[1].error.toStdString();
        EXPECT_EQ(handled, 0);
    }

    // A listener that never answers: the time given runs out on the clock.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    QFile::remove(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ipc::Client::connectTo(path)->send({}, collect(&answers), 5);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    foundation::MainQueue::main().advance(4);
    EXPECT_EQ(answers.size(), 2u);
    foundation::MainQueue::main().advance(2);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[2].error.contains("in time")) << answers[2].error.toStdString();
    ::close(fd);
}

TEST_F(ChannelTest, AServerKeepsOtherFilesAndDropsAStreamItCannotRead) {
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    QString error;
    ipc::Server server([](const ipc::PeerCredentials&) { return true; },
                       [](const QVariantMap&, const ipc::PeerCredentials&) {
                           return QVariantMap{{"ok", true}};
                       });
    EXPECT_FALSE(server.listen(path, &error));
    EXPECT_TRUE(error.contains("not a socket")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile());

    ipc::MessageReader reader;
    reader.append(QByteArray("\x7f\xff\xff\xff", 4));
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.isBad()) << "a length over the bound";
    ipc::MessageReader garbage;
    garbage.append(QByteArray("\0\0\0\x03[1]", 7));
    EXPECT_FALSE(garbage.next());
    EXPECT_TRUE(garbage.isBad()) << "no object";
    ipc::MessageReader halves;
    const QByteArray whole = ipc::encodeMessage({{"src", "a"}});
    halves.append(whole.left(5));
    EXPECT_FALSE(halves.next());
    halves.append(whole.mid(5));
    EXPECT_EQ(halves.next(), (QVariantMap{{"src", "a"}}));
}

} // namespace
