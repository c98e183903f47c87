// The link's identity: made once, kept private, and the pairing code both ends show.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <platform/peer/identity.h>

TEST(PeerIdentity, IsKeptAcrossLoadsWithTheKeyReadableByItsOwnerOnly) {
    QTemporaryDir dir;
    const auto first = peer::Identity::loadOrCreate(dir.filePath("id"), "Host");
    const auto second = peer::Identity::loadOrCreate(dir.filePath("id"), "Host");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->fingerprint(), second->fingerprint());
    EXPECT_EQ(first->fingerprint().size(), 64);
    const QFileInfo key(dir.filePath("id/preview-key.pem"));
    EXPECT_EQ(key.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Two installations never share a key.
    EXPECT_NE(peer::Identity::generate("Host")->fingerprint(), first->fingerprint());
}

TEST(PeerIdentity, ADamagedStoreIsReplacedByANewIdentity) {
    QTemporaryDir dir;
    const auto first = peer::Identity::loadOrCreate(dir.path(), "Host");
    QFile key(dir.filePath("preview-key.pem"));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("not a key");
    key.close();
    const auto second = peer::Identity::loadOrCreate(dir.path(), "Host");
    ASSERT_TRUE(second);
    EXPECT_NE(second->fingerprint(), first->fingerprint());
}

TEST(PeerIdentity, PairingCodeIsSixDigitsAndTheSameFromEitherEnd) {
    const QString a = QString(64, 'a'), b = QString(64, 'b'), c = QString(64, 'c');
    EXPECT_EQ(peer::pairingCode(a, b), peer::pairingCode(b, a));
    EXPECT_NE(peer::pairingCode(a, b), peer::pairingCode(a, c));
    EXPECT_EQ(peer::pairingCode(a, b).size(), 6);
}
