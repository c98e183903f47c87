/*
 * Puts a length before each JSON message and takes such messages out of a buffer that may hold a
 * part of one or several.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <platform/ipc/message.h>

namespace ipc {

QByteArray encodeMessage(const QVariantMap& message) {
    const QByteArray body = QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact);
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    return out + body;
}

std::optional<QVariantMap> MessageReader::next() {
    if (bad_ || buffer_.size() < 4) return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(buffer_.constData());
    if (length > quint32(MaximumMessageBytes)) {
        bad_ = true;
        return std::nullopt;
    }
    // The buffer stays untouched until the whole body is there, so a later call reads the same
    // length again.
    if (buffer_.size() < 4 + qsizetype(length)) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(buffer_.mid(4, length), &error);
    // Removed before the error check; bytes of a following message stay for the next call.
    buffer_.remove(0, 4 + qsizetype(length));
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        bad_ = true;
        return std::nullopt;
    }
    return document.object().toVariantMap();
}

} // namespace ipc
