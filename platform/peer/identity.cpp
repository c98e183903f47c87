/*
 * Builds and stores the key and certificate behind a peer's fingerprint, and derives the values
 * two ends compare while pairing. Loading falls back to generating, which goes through OpenSSL
 * structures and PEM text into Qt's key and certificate types. The fingerprint of that certificate
 * then feeds both the commitment and the code. Errors come back as an empty result, with the
 * reason in the error argument where there is one.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <platform/peer/identity.h>

#include <memory>
#include <utility>

namespace peer {

namespace {

const char* const kKeyFile = "preview-key.pem";
const char* const kCertificateFile = "preview-certificate.pem";

foundation::Error identityError(const QString& message) {
    return foundation::Error(QStringLiteral("PeerErrorDomain"), 1, message);
}

// The pointer belongs to the BIO, so the bytes are copied out before the BIO is freed.
QByteArray bioBytes(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(length));
}

// QSaveFile writes to a temporary file and commit renames it into place, so an earlier file stays
// whole until then. A failed write makes commit return false, which is why the result of write is
// not looked at.
bool writePrivate(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Set before the first byte is written, so the key never lies on disk with wider rights.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    return file.commit();
}

} // namespace

std::optional<Identity> Identity::generate(const QString& commonName, foundation::Error* error) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) {
        if (error) *error = identityError(QStringLiteral("Could not make a key for the preview link."));
        return std::nullopt;
    }
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial a positive 16-byte integer; with it set, DER would add
    // a leading zero byte.
    serial[0] &= 0x7f;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(serial, sizeof serial, nullptr), BN_free);
    // The field counts from zero: 2 means X.509 version 3.
    X509_set_version(cert.get(), 2);
    BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get()));
    // Starting a day in the past lets a peer whose clock runs behind still accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 20L * 365 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    // X.509 allows 64 characters in a common name. The cut counts UTF-16 units before encoding, so
    // the UTF-8 form may be longer than 60 bytes.
    const QByteArray cn = commonName.left(60).toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()),
                               static_cast<int>(cn.size()), -1, 0);
    // Issuer equal to subject is what makes it self-signed. The name is copied here, so its
    // entries must be complete first.
    X509_set_issuer_name(cert.get(), name);
    // The signature covers every field set above; changing one afterwards would invalidate it.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) {
        if (error) *error = identityError(QStringLiteral("Could not sign the preview link's certificate."));
        return std::nullopt;
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(BIO_new(BIO_s_mem()), BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_X509(certBio.get(), cert.get());
    Identity identity{QSslKey(bioBytes(keyBio.get()), QSsl::Ec, QSsl::Pem),
                      QSslCertificate(bioBytes(certBio.get()), QSsl::Pem)};
    // Qt parses the PEM with its own TLS backend and yields a null object, not an error, when it
    // cannot use it.
    if (identity.key.isNull() || identity.certificate.isNull()) {
        if (error) *error = identityError(QStringLiteral("The TLS library refused the preview link's identity."));
        return std::nullopt;
    }
    return identity;
}

// A missing, unreadable or unparsable file, whichever of the two it is, leads to a new pair that
// replaces both. The fingerprint changes with it, so other peers then see a different identifier.
std::optional<Identity> Identity::loadOrCreate(const QString& folder, const QString& commonName,
                                               foundation::Error* error) {
    const QDir dir(folder);
    QFile keyFile(dir.filePath(QString::fromLatin1(kKeyFile)));
    QFile certFile(dir.filePath(QString::fromLatin1(kCertificateFile)));
    if (keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly)) {
        Identity stored{QSslKey(keyFile.read(64 * 1024), QSsl::Ec, QSsl::Pem),
                        QSslCertificate(certFile.read(64 * 1024), QSsl::Pem)};
        if (!stored.key.isNull() && !stored.certificate.isNull()) return stored;
    }
    // Closed before they are replaced, since some platforms refuse to rename over an open file.
    keyFile.close();
    certFile.close();
    auto made = generate(commonName, error);
    if (!made) return std::nullopt;
    if (!QDir().mkpath(folder) || !writePrivate(keyFile.fileName(), made->key.toPem()) ||
        !writePrivate(certFile.fileName(), made->certificate.toPem())) {
        if (error)
            *error = identityError(QStringLiteral("Could not store the preview link's identity in %1.").arg(folder));
        return std::nullopt;
    }
    return made;
}

// Gives 64 lowercase hex digits, or an empty string for a null certificate, which as a PeerID
// identifier counts as null.
QString Identity::fingerprintOf(const QSslCertificate& certificate) {
    if (certificate.isNull()) return QString();
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

// Returns 32 bytes, or an empty array when the random generator fails; callers must check for
// empty before using it.
QByteArray pairingValue() {
    QByteArray value(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(value.data()), static_cast<int>(value.size())) != 1)
        return QByteArray();
    return value;
}

// Hashes "commit:", the fingerprint, ":" and the raw value. Both ends must feed exactly these
// bytes in this order. The fingerprint is that of the end making the commitment, so the same value
// under another certificate gives a different hash.
QByteArray pairingCommitment(const QByteArray& value, const QString& fingerprint) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("commit:"));
    hash.addData(fingerprint.toLatin1());
    hash.addData(QByteArrayView(":"));
    hash.addData(value);
    return hash.result();
}

QString pairingCode(const QString& fingerprintA, const QByteArray& valueA, const QString& fingerprintB,
                    const QByteArray& valueB) {
    // Both ends order the two sides alike, whichever of them computes.
    const bool aFirst = fingerprintA != fingerprintB ? fingerprintA < fingerprintB : valueA < valueB;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("code:"));
    // Feeds the lower side first. With fingerprints starting "0a" and "f3", the "0a" side leads on
    // both ends, even though each passes its own as A.
    for (const auto& [fingerprint, value] :
         {aFirst ? std::pair(fingerprintA, valueA) : std::pair(fingerprintB, valueB),
          aFirst ? std::pair(fingerprintB, valueB) : std::pair(fingerprintA, valueA)}) {
        hash.addData(fingerprint.toLatin1());
        hash.addData(QByteArrayView(":"));
        hash.addData(value.toHex());
        hash.addData(QByteArrayView(";"));
    }
    const QByteArray digest = hash.result();
    quint64 n = 0;
    // Reads the first eight digest bytes as a big-endian number. The cast matters: a plain char
    // may be signed, and a byte of 0x80 or more would then set all the higher bits.
    for (int i = 0; i < 8; ++i) n = (n << 8) | quint8(digest[i]);
    // Keeps the last six decimal digits, padded with zeros. Digest bytes 00 00 00 00 00 0F 42 6A
    // give n = 1000042, remainder 42 and the code "000042".
    return QStringLiteral("%1").arg(n % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace peer
