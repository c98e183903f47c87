#pragma once

// One request or reply on the helper's socket: a JSON object after its length (four
// bytes, big-endian). Bounded, so a peer cannot make the other side hold without limit.

#include <QByteArray>
#include <QVariantMap>

#include <optional>

namespace ipc {

constexpr qsizetype MaximumMessageBytes = 64 * 1024;

QByteArray encodeMessage(const QVariantMap& message);

// Collects bytes as they arrive and hands out whole messages.
class MessageReader {
public:
    void append(const QByteArray& bytes) { buffer_.append(bytes); }
    // The next whole message, or none yet. A length over the bound or a body that is no
    // JSON object makes the stream bad for good.
    std::optional<QVariantMap> next();
    bool isBad() const { return bad_; }

private:
    QByteArray buffer_;
    bool bad_ = false;
};

} // namespace ipc
