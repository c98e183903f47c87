#pragma once

// Result of file and document operations: a domain, a code and a message, or
// no error at all (the default).

#include <QString>
#include <QVariantMap>

namespace foundation {

class Error {
public:
    Error() = default;
    Error(QString domain, qint64 code, QString message, QVariantMap userInfo = {})
        : domain_(std::move(domain)), code_(code), message_(std::move(message)), userInfo_(std::move(userInfo)) {}

    // True when this holds no error.
    bool isNull() const { return domain_.isEmpty() && code_ == 0 && message_.isEmpty(); }
    // True when this holds an error: `if (auto err = save()) report(err);`
    explicit operator bool() const { return !isNull(); }

    const QString& domain() const { return domain_; }
    qint64 code() const { return code_; }
    const QString& message() const { return message_; }
    QString localizedDescription() const { return message_; }
    const QVariantMap& userInfo() const { return userInfo_; }

    bool operator==(const Error& o) const { return domain_ == o.domain_ && code_ == o.code_ && message_ == o.message_; }

    // "<domain> (<code>): <message>", or "no error".
    QString toString() const {
        if (isNull()) return QStringLiteral("no error");
        return QStringLiteral("%1 (%2): %3").arg(domain_).arg(code_).arg(message_);
    }

private:
    QString domain_;
    qint64 code_ = 0;
    QString message_;
    QVariantMap userInfo_;
};

// Error domains shared by the platform layers.
inline const QString FileErrorDomain = QStringLiteral("foundation.file");
enum FileErrorCode : qint64 {
    FileNotLocal = 1, // a URL that names no file on this computer
};
inline const QString ArchiveErrorDomain = QStringLiteral("foundation.archive");

} // namespace foundation
