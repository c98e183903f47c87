/*
 * Serves framed requests on a listening Unix domain socket, driven by socket notifiers and timers
 * on one event loop. acceptPending() takes in waiting peers and asks accept_ about those it keeps;
 * the answer reaches admit(), which starts the reading or drops the connection, and readFrom()
 * then answers complete requests in turn through handle_. connections_, keyed by descriptor, is
 * the shared state. Callbacks that may come late hold an entry's lifetime token weakly and check
 * it before they touch the server. While the server lives, entries leave the map through drop().
 */
#include <platform/foundation/mainqueue.h>

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <platform/ipc/message.h>
#include <platform/ipc/server.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ipc {

namespace {

// The path must leave room for the terminating zero, which the memset supplies: where sun_path has
// 108 bytes, 107 fit. An empty path is refused too.
bool socketAddress(const QString& path, sockaddr_un* address) {
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof(address->sun_path)) return false;
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE. The accepted
// descriptors do not block, so a full send buffer also returns false, and readFrom() then drops
// the connection.
bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

} // namespace

// While it waits for its answer a connection has its notifier disabled and idle at 0; admit()
// enables the one and starts the other.
struct Server::Connection {
    PeerCredentials peer;
    MessageReader reader;
    std::unique_ptr<QSocketNotifier> notifier;
    foundation::TaskId idle = 0;
    // Ends with the connection: an answer that comes after it is dropped.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

Server::Server(Accept accept, Handle handle, QObject* parent)
    : QObject(parent), accept_(std::move(accept)), handle_(std::move(handle)) {}

Server::~Server() {
    for (auto& [fd, connection] : connections_) {
        // The notifier goes before its descriptor is closed, so it does not watch a dead or reused
        // number.
        connection->notifier.reset();
        if (connection->idle) foundation::MainQueue::main().cancel(connection->idle);
        ::close(fd);
    }
    delete notifier_;
    if (listenFd_ >= 0) ::close(listenFd_);
    // ownPath_ is set by listen() alone, so the path of an adopted socket is left in place.
    if (!ownPath_.isEmpty()) QFile::remove(ownPath_);
}

bool Server::listen(const QString& path, QString* error) {
    auto fail = [&](const QString& what) {
        if (error) *error = what;
        return false;
    };
    // Bound under a name of its own and moved into place once listening, so a client
    // that finds the socket can connect at once.
    const QString staging = path + QStringLiteral(".%1.new").arg(::getpid());
    sockaddr_un address;
    // The staging name is the longer of the two, so if it fits, the final name does as well.
    if (!socketAddress(staging, &address)) return fail(QStringLiteral("the socket path %1 is too long").arg(path));
    const QByteArray final = QFile::encodeName(path);
    struct stat st {};
    // lstat() does not follow links: a symbolic link here is refused, even one that leads to a
    // socket.
    if (::lstat(final.constData(), &st) == 0 && !S_ISSOCK(st.st_mode))
        return fail(QStringLiteral("%1 exists and is not a socket").arg(path));
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0 ||
        ::rename(address.sun_path, final.constData()) != 0) {
        // Read before close() and unlink(), which may overwrite errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        ::unlink(address.sun_path);
        return fail(QStringLiteral("cannot listen on %1 (%2)").arg(path, why));
    }
    ownPath_ = path;
    return adopt(fd);
}

bool Server::adopt(int fd) {
    // One listening socket per server. It is made non-blocking because acceptPending() loops until
    // accept4() finds nothing, which would otherwise hang the event loop.
    if (fd < 0 || listenFd_ >= 0) return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    listenFd_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    return true;
}

int Server::activatedSocket() {
    const QByteArray pid = qgetenv("LISTEN_PID"), fds = qgetenv("LISTEN_FDS");
    // Child processes inherit these variables, so they count only when LISTEN_PID names this very
    // process.
    if (pid.isEmpty() || pid.toLongLong() != ::getpid() || fds.toInt() < 1) return -1;
    struct stat st {};
    constexpr int kFirst = 3; // the service manager's first passed descriptor
    if (::fstat(kFirst, &st) != 0 || !S_ISSOCK(st.st_mode)) return -1;
    return kFirst;
}

void Server::acceptPending() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        auto connection = std::make_unique<Connection>();
        connection->peer = PeerCredentials::ofSocket(fd);
        if (connections_.size() >= MaximumConnections || !connection->peer.isValid()) {
            ::close(fd);
            continue;
        }
        // Not read until the peer is let in.
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connection->notifier->setEnabled(false);
        connect(connection->notifier.get(), &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        const std::weak_ptr<int> alive = connection->lifetime;
        // A copy: accept_ may refuse at once, which destroys the connection while accept_ still
        // uses its argument.
        const PeerCredentials peer = connection->peer;
        // Stored before accept_ runs, because admit() looks it up here, possibly before accept_
        // returns.
        connections_[fd] = std::move(connection);
        // Descriptor numbers are reused: if 9 closes while its answer is pending, the next peer
        // may get 9. The token belongs to the old connection, so the late answer does not admit
        // the newcomer.
        accept_(peer, [this, fd, alive](bool allowed) {
            if (alive.lock()) admit(fd, allowed);
        });
    }
}

void Server::admit(int fd, bool allowed) {
    const auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    if (!allowed) {
        drop(fd);
        return;
    }
    it->second->notifier->setEnabled(true);
    restartIdleTimer(fd);
}

void Server::restartIdleTimer(int fd) {
    Connection& c = *connections_.at(fd);
    if (c.idle) foundation::MainQueue::main().cancel(c.idle);
    const std::weak_ptr<int> alive = c.lifetime;
    c.idle = foundation::MainQueue::main().after(IdleSeconds, [this, fd, alive] {
        if (!alive.lock()) return;
        // This task is already running; with its id cleared, drop() does not try to cancel it.
        connections_.at(fd)->idle = 0;
        drop(fd);
    });
}

void Server::readFrom(int fd) {
    const auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    Connection& c = *it->second;
    // One activation takes at most 8192 bytes. The notifier fires again while more is waiting, so
    // other connections get their turn in between.
    char buffer[8192];
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
        // The peer went away: what it asked and did not wait for gets no answer.
        drop(fd);
        return;
    }
    c.reader.append(QByteArray(buffer, qsizetype(n)));
    while (const std::optional<QVariantMap> request = c.reader.next()) {
        if (!sendAll(fd, encodeMessage(handle_(*request, c.peer.reread())))) {
            // drop() destroys c and its reader, so the loop must not go round again.
            drop(fd);
            return;
        }
        restartIdleTimer(fd);
    }
    // Checked after the loop, so requests completed before the bad data have had their answers.
    if (c.reader.isBad()) drop(fd);
}

void Server::drop(int fd) {
    const auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    it->second->notifier->setEnabled(false);
    // drop() may run inside this notifier's own signal, by way of readFrom(), so the deletion is
    // left to the event loop.
    it->second->notifier.release()->deleteLater();
    if (it->second->idle) foundation::MainQueue::main().cancel(it->second->idle);
    connections_.erase(it);
    ::close(fd);
}

} // namespace ipc
