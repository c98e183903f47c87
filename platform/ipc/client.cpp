/*
 * Sends requests over a Unix stream socket and pairs replies with them purely by order. send
 * writes the message and queues a Pending; readAvailable, run by the socket notifier, feeds the
 * bytes to the MessageReader and answers from the queue's front. A timeout, a closed connection or
 * a damaged reply ends in failAll, which closes the socket and answers everything still waiting.
 * From then on connectError_ holds the reason, and each later send reports it.
 */
#include <platform/foundation/mainqueue.h>

#include <QFile>
#include <QSocketNotifier>

#include <platform/ipc/client.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ipc {

struct Client::Pending {
    Reply reply;
    foundation::TaskId timer = 0;
};

Client::Client(const QString& socketPath) : path_(socketPath) {}

// Never returns null: when connecting fails, the client carries connectError_ and its sends are
// answered with it.
std::shared_ptr<Client> Client::connectTo(const QString& socketPath) {
    std::shared_ptr<Client> client(new Client(socketPath));
    const QByteArray bytes = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal size is refused too, because the path needs a terminating zero, which the zeroed
    // address supplies.
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof(address.sun_path)) {
        client->connectError_ = QStringLiteral("the helper's socket path is too long");
        return client;
    }
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int rc = -1;
    if (fd >= 0) {
        do {
            rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        } while (rc != 0 && errno == EINTR);
    }
    if (rc != 0) {
        client->connectError_ =
            QStringLiteral("the install helper is not running (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0) ::close(fd);
        return client;
    }
    client->fd_ = fd;
    client->notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // A strong pointer here would make a cycle, as the client owns the notifier, and the client
    // would never be destroyed.
    QObject::connect(client->notifier_.get(), &QSocketNotifier::activated, [weak = std::weak_ptr<Client>(client)] {
        if (auto self = weak.lock()) self->readAvailable();
    });
    return client;
}

Client::~Client() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
    for (const auto& p : pending_)
        if (p->timer) foundation::MainQueue::main().cancel(p->timer);
}

void Client::send(const QVariantMap& request, Reply reply, double timeoutSeconds) {
    auto self = shared_from_this();
    if (fd_ < 0) {
        // Said on the main queue like any answer, never inside the call.
        foundation::dispatchAsyncMain([reply, why = connectError_] { reply(std::nullopt, why); });
        return;
    }
    const QByteArray bytes = encodeMessage(request);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t n = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += n;
    }
    auto pending = std::make_unique<Pending>();
    pending->reply = std::move(reply);
    Pending* raw = pending.get();
    // Queued even after a failed write, so that failAll answers this request along with the
    // others.
    pending_.push_back(std::move(pending));
    if (sent < bytes.size()) {
        // Said on the main queue, like every answer, never inside the call.
        foundation::dispatchAsyncMain(
            [self] { self->failAll(QStringLiteral("the install helper closed the connection")); });
        return;
    }
    // The timer holds the client, so it outlives its caller until every request is answered.
    raw->timer = foundation::MainQueue::main().after(timeoutSeconds, [self, raw] {
        // Cleared first so that answer does not cancel the timer that is now running. raw is still
        // valid, since answering a request cancels its timer.
        raw->timer = 0;
        self->failAll(QStringLiteral("the install helper did not answer in time"));
    });
}

void Client::readAvailable() {
    char buffer[8192];
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        failAll(QStringLiteral("the install helper closed the connection"));
        return;
    }
    reader_.append(QByteArray(buffer, qsizetype(n)));
    while (!pending_.empty()) {
        std::optional<QVariantMap> reply = reader_.next();
        if (!reply) break;
        answer(std::move(reply), {});
    }
    if (reader_.isBad()) failAll(QStringLiteral("the install helper's answer is damaged"));
}

void Client::answer(std::optional<QVariantMap> reply, const QString& error) {
    if (pending_.empty()) return;
    // Taken off the queue before its reply runs, because the reply may call send and change the
    // queue.
    std::unique_ptr<Pending> p = std::move(pending_.front());
    pending_.pop_front();
    if (p->timer) foundation::MainQueue::main().cancel(p->timer);
    p->reply(reply, error);
}

void Client::failAll(const QString& why) {
    // Once one answer is lost the order is lost: the rest cannot be matched either.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
    // Set before any reply runs: one that sends again is then refused through the main queue
    // instead of joining the queue being emptied.
    fd_ = -1;
    connectError_ = why;
    auto self = shared_from_this();
    while (!pending_.empty()) answer(std::nullopt, why);
}

} // namespace ipc
