// The link's identity: made once, kept private, and the pairing code both ends show.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <platform/peer/identity.h>

TEST(PeerIdentity, IsKeptAcrossLoadsWithTheKeyReadableByItsOwnerOnly) {
    QTemporaryDir dir;
    // The "id" folder does not exist yet, so this first call has to make it along with the key,
    // and the second call has to find what the first one left.
    const auto first = peer::Identity::loadOrCreate(dir.filePath("id"), "Host");
    const auto second = peer::Identity::loadOrCreate(dir.filePath("id"), "Host");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->fingerprint(), second->fingerprint());
    EXPECT_EQ(first->fingerprint().size(), 64);
    const QFileInfo key(dir.filePath("id/preview-key.pem"));
    // The mask leaves out the owner's own bits, so the owner may hold whatever rights loadOrCreate
    // gives, while one group or other bit for reading or writing makes the result non-empty and
    // fails.
    EXPECT_EQ(key.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Two installations never share a key.
    EXPECT_NE(peer::Identity::generate("Host")->fingerprint(), first->fingerprint());
}

TEST(PeerIdentity, ADamagedStoreIsReplacedByANewIdentity) {
    QTemporaryDir dir;
    const auto first = peer::Identity::loadOrCreate(dir.path(), "Host");
    // WriteOnly truncates the file, so the key becomes these nine bytes and nothing else. The
    // close matters, since it flushes them before the next load reads the file.
    QFile key(dir.filePath("preview-key.pem"));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("not a key");
    key.close();
    const auto second = peer::Identity::loadOrCreate(dir.path(), "Host");
    ASSERT_TRUE(second);
    EXPECT_NE(second->fingerprint(), first->fingerprint());
}

TEST(PeerIdentity, PairingCodeIsSixDigitsTheSameFromEitherEndAndBoundToEveryInput) {
    const QString a = QString(64, 'a'), b = QString(64, 'b'), c = QString(64, 'c');
    const QByteArray x = peer::pairingValue(), y = peer::pairingValue(), z = peer::pairingValue();
    ASSERT_EQ(x.size(), 32);
    EXPECT_NE(x, y);
    const QString code = peer::pairingCode(a, x, b, y);
    EXPECT_EQ(code.size(), 6);
    // Each end passes its own fingerprint and value first, so the two pairs trade places as units:
    // (a, x), (b, y) here must give the same code as (b, y), (a, x).
    EXPECT_EQ(peer::pairingCode(b, y, a, x), code);
    EXPECT_NE(peer::pairingCode(a, x, c, y), code);
    EXPECT_NE(peer::pairingCode(a, z, b, y), code);
    EXPECT_NE(peer::pairingCode(a, x, b, z), code);
    // Swapped values are another session, not the same one seen from the other end.
    EXPECT_NE(peer::pairingCode(a, y, b, x), code);
    // One identity on both ends still agrees.
    EXPECT_EQ(peer::pairingCode(a, x, a, y), peer::pairingCode(a, y, a, x));
}

TEST(PeerIdentity, ACommitmentBindsTheValueAndTheCommittingCertificate) {
    const QString a = QString(64, 'a'), b = QString(64, 'b');
    const QByteArray x = peer::pairingValue(), y = peer::pairingValue();
    // Equal inputs must repeat the commitment exactly, so that whoever learns x later can compute
    // it again and compare.
    EXPECT_EQ(peer::pairingCommitment(x, a), peer::pairingCommitment(x, a));
    EXPECT_NE(peer::pairingCommitment(x, a), peer::pairingCommitment(y, a));
    EXPECT_NE(peer::pairingCommitment(x, a), peer::pairingCommitment(x, b));
    EXPECT_EQ(peer::pairingCommitment(x, a).size(), 32);
}
