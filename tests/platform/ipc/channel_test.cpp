/*
 * Runs an ipc::Server and its clients over a Unix socket in a temporary directory and checks
 * replies, refusals, time limits and what the server learns about a peer. Answers arrive through
 * the main thread's event loop, so a test has to turn that loop, with runUntil() or
 * processEvents(), before it can see them. Time stands on a manual clock moved by
 * MainQueue::advance(), which lets limits of many seconds pass at once. Raw sockets are used where
 * one side must stay silent or stop halfway, and a separate client program where the peer must be
 * another process.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <platform/ipc/client.h>
#include <platform/ipc/message.h>
#include <platform/ipc/server.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
        // Timeouts follow this clock from here on, so they run out when a test advances it, not
        // while it waits.
        clock = foundation::useManualClock(100);
    }
    void TearDown() override {
        // Pending work is cancelled first, while the manual clock is still in place.
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(nullptr);
    }
    static bool runUntil(const std::function<bool()>& done) { return testsupport::runEventsUntil(done); }
    // The callback keeps a bare pointer, so the vector has to outlive each request still waiting
    // for its answer.
    ipc::Client::Reply collect(std::vector<Answer>* answers) {
        return [answers](const std::optional<QVariantMap>& reply, const QString& error) {
            answers->push_back({reply, error, QThread::currentThread() == QCoreApplication::instance()->thread()});
        };
    }

    static void admitAll(const ipc::PeerCredentials&, const ipc::Server::Decide& decide) { decide(true); }
    static QVariantMap echo(const QVariantMap& request, const ipc::PeerCredentials&) { return request; }

    // A connection of this process's own, made without the client class.
    int rawConnection() const {
        // CLOEXEC keeps the descriptor out of programs started meanwhile, where a copy would hold
        // the connection open. The caller closes it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        return fd;
    }
    static bool closedByServer(int fd) {
        char byte;
        // recv gives 0 at the end of the stream. With the connection open and nothing to read it
        // gives -1 at once, as MSG_DONTWAIT keeps it from blocking.
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<foundation::ManualClock> clock;
};

TEST_F(ChannelTest, EachRequestGetsItsReplyInOrderAndThePeerIsKnown) {
    std::vector<ipc::PeerCredentials> peers;
    ipc::Server server(
        [&](const ipc::PeerCredentials& p, const ipc::Server::Decide& decide) {
            peers.push_back(p);
            decide(true);
        },
        [](const QVariantMap& request, const ipc::PeerCredentials&) {
            return QVariantMap{{"echo", request.value("n")}};
        });
    QString error;
    ASSERT_TRUE(server.listen(path, &error)) << error.toStdString();
    auto client = ipc::Client::connectTo(path);
    std::vector<Answer> answers;
    // Three requests go out before the test turns the loop, so they are pending together and the
    // order of the replies is put to the test.
    for (int n = 0; n < 3; ++n) client->send({{"n", n}}, collect(&answers), 5);
    client.reset(); // the requests keep it until they are answered
    ASSERT_TRUE(runUntil([&] { return answers.size() == 3; }));
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(answers[size_t(n)].reply) << answers[size_t(n)].error.toStdString();
        EXPECT_EQ(answers[size_t(n)].reply->value("echo").toInt(), n);
        EXPECT_TRUE(answers[size_t(n)].onMainThread);
    }
    // One connection means one admission for three requests. Both ends are this process, hence its
    // own pid and uid below.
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
        // Counts calls of the handler, which a refused peer must not reach. The enclosing block
        // ends this server before the path is bound again.
        int handled = 0;
        ipc::Server refusing([](const ipc::PeerCredentials&, const ipc::Server::Decide& decide) { decide(false); },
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
    // bind fails on a path that exists, so any file left there has to go first.
    QFile::remove(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The kernel completes connections into the backlog without an accept call, so the client can
    // connect and then hears nothing.
    ASSERT_EQ(::listen(fd, 1), 0);
    ipc::Client::connectTo(path)->send({}, collect(&answers), 5);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    // 4 seconds of the 5 allowed give no answer; 2 more make 6, and it arrives.
    foundation::MainQueue::main().advance(4);
    EXPECT_EQ(answers.size(), 2u);
    foundation::MainQueue::main().advance(2);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[2].error.contains("in time")) << answers[2].error.toStdString();
    ::close(fd);
}

TEST_F(ChannelTest, AServerKeepsOtherFilesAndDropsAStreamItCannotRead) {
    // The temporary QFile closes at the end of the statement and leaves an ordinary empty file at
    // the path.
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    QString error;
    ipc::Server server(admitAll, echo);
    EXPECT_FALSE(server.listen(path, &error));
    EXPECT_TRUE(error.contains("not a socket")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile());

    ipc::MessageReader reader;
    // Four bytes of length, highest first: 0x7fffffff is 2147483647. The reader must reject it
    // from the header, without waiting for a body.
    reader.append(QByteArray("\x7f\xff\xff\xff", 4));
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.isBad()) << "a length over the bound";
    ipc::MessageReader garbage;
    // A length of 3 and the body [1], which is valid JSON but an array where an object is needed.
    garbage.append(QByteArray("\0\0\0\x03[1]", 7));
    EXPECT_FALSE(garbage.next());
    EXPECT_TRUE(garbage.isBad()) << "no object";
    ipc::MessageReader halves;
    const QByteArray whole = ipc::encodeMessage({{"src", "a"}});
    // The cut falls after the 4 length bytes and the first byte of the body, so next() must keep
    // what it has and wait for the rest.
    halves.append(whole.left(5));
    EXPECT_FALSE(halves.next());
    halves.append(whole.mid(5));
    EXPECT_EQ(halves.next(), (QVariantMap{{"src", "a"}}));
}

// Each fact is read from the connecting process itself, and a process that is gone by
// the time it is read is not taken for the peer (its pid may be another's by then).
TEST_F(ChannelTest, APeerIsReadFromItsOwnProcessWhileItIsThere) {
    std::vector<ipc::PeerCredentials> peers;
    ipc::Server server(
        [&](const ipc::PeerCredentials& p, const ipc::Server::Decide& decide) {
            peers.push_back(p);
            decide(false);
        },
        echo);
    ASSERT_TRUE(server.listen(path, nullptr));
    const QString client = QStringLiteral(QUILLON_IPC_PEER_CLIENT);
    struct stat program {};
    ASSERT_EQ(::stat(QFile::encodeName(client).constData(), &program), 0);
    // The variable and value go into the client's environment; loaderVariables and tracer are what
    // the server is expected to report, with 0 for no tracer.
    struct Case {
        const char* what;
        QStringList arguments;
        QString variable, value;
        QStringList loaderVariables;
        pid_t tracer;
    };
    const Case cases[] = {
        {"a clean start", {}, {}, {}, {}, 0},
        {"an empty preload", {}, "LD_PRELOAD", "", {"LD_PRELOAD"}, 0},
        {"an audit module", {}, "LD_AUDIT", "/nonexistent/audit.so", {"LD_AUDIT"}, 0},
        {"a library path", {}, "LD_LIBRARY_PATH", "/nonexistent", {"LD_LIBRARY_PATH"}, 0},
        {"a plugin path", {}, "QT_PLUGIN_PATH", "/nonexistent", {"QT_PLUGIN_PATH"}, 0},
        {"a tracer", {"traced"}, {}, {}, {}, ::getpid()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peers.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Loader variables in the test's own environment would show up in the results, so they are
        // removed before the case adds its own.
        for (const QString& name : ipc::PeerCredentials::loaderVariableNames()) environment.remove(name);
        // The test is on the name, so an empty value is still inserted, and LD_PRELOAD must be
        // reported even then.
        if (!c.variable.isEmpty()) environment.insert(c.variable, c.value);
        QProcess peer;
        peer.setProcessEnvironment(environment);
        peer.start(client, QStringList{path} + c.arguments);
        // Stops also when the program ends early, so a failed start shows its error output below
        // instead of using up the wait.
        ASSERT_TRUE(runUntil([&] { return !peers.empty() || peer.state() == QProcess::NotRunning; }));
        ASSERT_EQ(peers.size(), 1u) << peer.readAllStandardError().toStdString();
        const ipc::PeerCredentials& p = peers[0];
        EXPECT_EQ(p.pid, peer.processId());
        EXPECT_EQ(p.executable, QFileInfo(client).canonicalFilePath());
        EXPECT_TRUE(p.program.known);
        EXPECT_EQ(p.program.inode, program.st_ino);
        EXPECT_EQ(p.program.owner, program.st_uid);
        EXPECT_TRUE(p.environmentKnown);
        EXPECT_EQ(p.loaderVariables, c.loaderVariables);
        EXPECT_EQ(p.tracer, c.tracer);
        // Asked before waitForFinished() and again after it: the same record must hold while the
        // process exists and fail once it has ended.
        EXPECT_TRUE(p.reread().isValid());
        ASSERT_TRUE(peer.waitForFinished()) << "a refused peer is closed";
        EXPECT_FALSE(p.reread().isValid()) << "its process has ended";
    }

    // Connected and gone before the server looks: not asked about, closed.
    peers.clear();
    QProcess gone;
    gone.start(client, {path, "leave"});
    // The test does not turn its event loop until the program has exited, so the server comes to
    // the connection too late.
    ASSERT_TRUE(gone.waitForFinished());
    EXPECT_EQ(gone.exitCode(), 0) << "it connected";
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(peers.empty());
}

// A peer waiting for its answer, and peers holding half a request, keep no one else out
// for long: each holds its place only until IdleSeconds pass without a whole request.
TEST_F(ChannelTest, WaitingAndIdlePeersHoldTheirPlacesOnlyForAWhile) {
    // Keeps the decide callbacks of held peers, so the test can answer later, even after the peer
    // has left.
    std::vector<ipc::Server::Decide> waiting;
    bool holdNext = true;
    ipc::Server server(
        [&](const ipc::PeerCredentials&, const ipc::Server::Decide& decide) {
            // exchange reads the flag and clears it, so one peer is held each time holdNext is
            // set.
            if (std::exchange(holdNext, false))
                waiting.push_back(decide);
            else
                decide(true);
        },
        echo);
    ASSERT_TRUE(server.listen(path, nullptr));

    // The first waits for its answer; a second is served meanwhile.
    auto first = ipc::Client::connectTo(path);
    std::vector<Answer> firstAnswers, answers;
    first->send({{"n", 1}}, collect(&firstAnswers), 30);
    // The first peer must be held before another connects, or the second could be held in its
    // place.
    ASSERT_TRUE(runUntil([&] { return waiting.size() == 1; }));
    ipc::Client::connectTo(path)->send({{"n", 2}}, collect(&answers), 30);
    ASSERT_TRUE(runUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0].reply, (QVariantMap{{"n", 2}}));
    EXPECT_TRUE(firstAnswers.empty());
    waiting[0](true);
    ASSERT_TRUE(runUntil([&] { return firstAnswers.size() == 1; }));
    EXPECT_EQ(firstAnswers[0].reply, (QVariantMap{{"n", 1}}));
    // Lets the earlier connections go, so that they take no places in the count that follows.
    first.reset();
    foundation::MainQueue::main().advance(ipc::Server::IdleSeconds + 1);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();

    // Sixteen holding half a request fill the server: the seventeenth is closed at once.
    std::vector<int> holders;
    for (size_t i = 0; i < ipc::Server::MaximumConnections + 1; ++i) {
        holders.push_back(rawConnection());
        // A length of 16 and one byte of body: 15 are missing, so this is not a whole request.
        ASSERT_EQ(::send(holders.back(), "\0\0\0\x10{", 5, MSG_NOSIGNAL), 5);
        // Turning the loop after each connection lets the server take them in order, which makes
        // the last one the surplus.
        for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    }
    ASSERT_TRUE(runUntil([&] { return closedByServer(holders.back()); })) << "the seventeenth";
    for (size_t i = 0; i < ipc::Server::MaximumConnections; ++i) EXPECT_FALSE(closedByServer(holders[i])) << i;
    // Half a second short of the limit they must still be open; 1 more second goes half a second
    // past it, and they close.
    foundation::MainQueue::main().advance(ipc::Server::IdleSeconds - 0.5);
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    for (size_t i = 0; i < ipc::Server::MaximumConnections; ++i) EXPECT_FALSE(closedByServer(holders[i])) << i;
    foundation::MainQueue::main().advance(1);
    for (size_t i = 0; i < ipc::Server::MaximumConnections; ++i)
        EXPECT_TRUE(runUntil([&] { return closedByServer(holders[i]); })) << i;
    for (int fd : holders) ::close(fd);
    ipc::Client::connectTo(path)->send({{"n", 3}}, collect(&answers), 30);
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].reply, (QVariantMap{{"n", 3}}));

    // An answer for a peer that has gone is dropped.
    holdNext = true;
    const int leaving = rawConnection();
    // The held peer has to reach the callback before its socket closes, or there would be no
    // second decide to call.
    ASSERT_TRUE(runUntil([&] { return waiting.size() == 2; }));
    ::close(leaving);
    foundation::MainQueue::main().advance(ipc::Server::IdleSeconds + 1);
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    // Nothing is compared afterwards: calling decide for a connection that has gone just has to
    // return.
    waiting[1](true);
}

} // namespace
