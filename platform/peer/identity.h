#pragma once

// This end's TLS identity: a P-256 key and a self-signed certificate, made on first
// use and kept in a folder of the user's (the key readable by the user only). No key
// ships with the program; each installation makes its own.

#include <platform/foundation/error.h>

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

namespace peer {

struct Identity {
    QSslKey key;
    QSslCertificate certificate;

    // The stored identity of that folder, or a new one stored there.
    static std::optional<Identity> loadOrCreate(const QString& folder, const QString& commonName,
                                                foundation::Error* error = nullptr);
    // A new identity held only in memory.
    static std::optional<Identity> generate(const QString& commonName, foundation::Error* error = nullptr);

    // Hex SHA-256 of the certificate: the peer identifier of this end.
    QString fingerprint() const { return fingerprintOf(certificate); }
    static QString fingerprintOf(const QSslCertificate& certificate);
};

// A fresh random value for one pairing session.
QByteArray pairingValue();
// What an end sends before it reveals its value: a hash of the value and of its own
// certificate, so the value cannot be chosen after seeing the other end's.
QByteArray pairingCommitment(const QByteArray& value, const QString& fingerprint);
// The six digits both ends show while pairing: bound to both certificates and both
// session values, so it differs in every session, and a go-between, which must commit
// before it learns either end's value, cannot make the two ends show the same code.
QString pairingCode(const QString& fingerprintA, const QByteArray& valueA, const QString& fingerprintB,
                    const QByteArray& valueB);

} // namespace peer
