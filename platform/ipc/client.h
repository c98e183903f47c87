#pragma once

// The asking end of the helper's socket. Each request gets exactly one answer on the main
// queue: the reply, or why there is none (no helper listening, the helper went away, or
// no reply within the time given, read on the foundation clock).

#include <QString>
#include <QVariantMap>

#include <platform/ipc/message.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace ipc {

class Client : public std::enable_shared_from_this<Client> {
public:
    // reply is empty when there was none; error then says why.
    using Reply = std::function<void(const std::optional<QVariantMap>& reply, const QString& error)>;

    static std::shared_ptr<Client> connectTo(const QString& socketPath);
    ~Client();

    // Requests are answered in the order sent.
    void send(const QVariantMap& request, Reply reply, double timeoutSeconds);
    bool isConnected() const { return fd_ >= 0; }

private:
    struct Pending;
    explicit Client(const QString& socketPath);
    void readAvailable();
    void failAll(const QString& why);
    void answer(std::optional<QVariantMap> reply, const QString& error);

    QString path_;
    int fd_ = -1;
    QString connectError_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::deque<std::unique_ptr<Pending>> pending_;
    MessageReader reader_;
};

} // namespace ipc
