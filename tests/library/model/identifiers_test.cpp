/*
 * Checks the generated document identifiers and the element references that carry them. An
 * identifier is a run of decimal digits made of time, machine number, process number and counter,
 * in that order. The machine number lives in the user defaults and the rest in the generator's
 * static state, so the fixture installs empty defaults, resets the generator and fixes the clock
 * before each test. The reference tests cover display names, equality by identifier and what an
 * archive keeps.
 */
#include "archive_support.h"

#include <platform/foundation/userdefaults.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>

#include <gtest/gtest.h>

#include <QSet>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// Fresh in-memory defaults and a generator set up as a new process would be.
class IdentifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults = foundation::UserDefaults::inMemory();
        foundation::UserDefaults::setStandard(defaults);
        QFNUniqueIdentifierGenerator::resetForTesting();
        // The fraction is deliberate: rounding would print 1700000001, while the expected prefix
        // needs truncation to 1700000000.
        QFNUniqueIdentifierGenerator::setTimeSourceForTesting([] { return 1700000000.75; });
    }
    void TearDown() override {
        // The clock and generator state are static and would otherwise carry over into later
        // tests.
        QFNUniqueIdentifierGenerator::setTimeSourceForTesting(nullptr);
        QFNUniqueIdentifierGenerator::resetForTesting();
    }

    // The prefix every identifier of this process shares (time, machine, process).
    static QString fixedPrefix() {
        return QStringLiteral("1700000000%1%2")
            .arg(QFNUniqueIdentifierGenerator::machineIdentifier())
            .arg(uint32_t(QFNUniqueIdentifierGenerator::processIdentifier()));
    }

    std::shared_ptr<foundation::UserDefaults> defaults;
};

} // namespace

TEST_F(IdentifierTest, MachineNumberIsStoredOnceAndReusedByLaterProcesses) {
    // The key must be absent at first, so that the value found afterwards is known to come from
    // the first draw.
    ASSERT_EQ(defaults->objectForKey(QStringLiteral("QFN Unique Machine Address Key")).isValid(), false);
    QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    const qint64 stored = defaults->integerForKey(QStringLiteral("QFN Unique Machine Address Key"));
    EXPECT_NE(stored, 0);
    EXPECT_LT(stored, qint64(0x7fffffff));
    EXPECT_EQ(uint32_t(stored), QFNUniqueIdentifierGenerator::machineIdentifier());

    // Clears the generator's own state but leaves the defaults in place, so the number must be
    // read back and not drawn anew.
    QFNUniqueIdentifierGenerator::resetForTesting(); // the next process
    QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    EXPECT_EQ(QFNUniqueIdentifierGenerator::machineIdentifier(), uint32_t(stored));
    EXPECT_EQ(defaults->integerForKey(QStringLiteral("QFN Unique Machine Address Key")), stored);
}

TEST_F(IdentifierTest, MachineNumberIsCutToThirtyTwoBits) {
    // The stored value is wider than 32 bits. Dropping the upper part, 5 << 32, leaves 77.
    defaults->setInteger((qint64(5) << 32) | 77, QStringLiteral("QFN Unique Machine Address Key"));
    QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    EXPECT_EQ(QFNUniqueIdentifierGenerator::machineIdentifier(), 77u);
}

TEST_F(IdentifierTest, ConsecutiveIdentifiersDifferOnlyInTheCounterByOne) {
    const QString first = QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    const QString second = QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    const QString prefix = fixedPrefix();
    ASSERT_TRUE(first.startsWith(prefix));
    ASSERT_TRUE(second.startsWith(prefix));
    for (const QString& id : {first, second}) {
        EXPECT_GE(id.size(), 4);
        // Four unsigned 32-bit numbers have one to ten decimal digits each, which gives the bounds
        // of 4 and 40.
        EXPECT_LE(id.size(), 40);
        for (QChar c : id) EXPECT_TRUE(c.isDigit());
    }
    const uint32_t a = first.mid(prefix.size()).toUInt();
    const uint32_t b = second.mid(prefix.size()).toUInt();
    // Unsigned arithmetic keeps this true when the counter wraps: after 4294967295 comes 0.
    EXPECT_EQ(b, a + 1u);
}

// A direct cast of 1e12 to a signed 32-bit integer is undefined in C++, so the value must be
// limited first. The low end, -2147483648, has the unsigned form 2147483648.
TEST_F(IdentifierTest, TimeIsTruncatedAndSaturatedToSigned32Bits) {
    struct Case {
        double seconds;
        QString printed;
    };
    const std::vector<Case> cases{
        {1700000000.99, QStringLiteral("1700000000")},
        {-1.5, QStringLiteral("4294967295")},  // -1 printed unsigned
        {1e12, QStringLiteral("2147483647")},  // saturates high
        {-1e12, QStringLiteral("2147483648")}, // saturates low, printed unsigned
    };
    for (const Case& c : cases) {
        // The number is captured by value because the installed source outlives this pass of the
        // loop, and the test body too, until it is replaced.
        QFNUniqueIdentifierGenerator::setTimeSourceForTesting([s = c.seconds] { return s; });
        const QString id = QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
        const QString rest = QStringLiteral("%1%2")
                                 .arg(QFNUniqueIdentifierGenerator::machineIdentifier())
                                 .arg(uint32_t(QFNUniqueIdentifierGenerator::processIdentifier()));
        EXPECT_TRUE(id.startsWith(c.printed + rest)) << c.seconds << " " << id.toStdString();
    }
}

// The clock is fixed, so time, machine and process are the same for all 16000 draws and only the
// counter can keep them apart.
TEST_F(IdentifierTest, ConcurrentDrawsNeverRepeat) {
    constexpr int threads = 8, perThread = 2000;
    std::mutex lock;
    QSet<QString> seen;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // Each thread gathers its own identifiers and takes the lock once at the end. Locking
            // around each draw would put the draws in sequence and hide a race in the generator.
            std::vector<QString> mine;
            for (int i = 0; i < perThread; ++i)
                mine.push_back(QFNUniqueIdentifierGenerator::generateUniqueIdentifier());
            std::lock_guard guard(lock);
            for (const QString& id : mine) seen.insert(id);
        });
    }
    // The set may be read without the lock only after all threads have been joined.
    for (auto& w : workers) w.join();
    EXPECT_EQ(seen.size(), threads * perThread);
}

// A number of 0 and an empty parent list add nothing to the name. Spaces and tabs are trimmed at
// both ends but a newline stays. Without a name the identifier stands alone, and the number 3 and
// parent Head are left out.
TEST(ElementMetaData, DisplayNames) {
    struct Case {
        QString name;
        qint64 uniqueNumber;
        QStringList parents;
        QString expected;
    };
    const std::vector<Case> cases{
        {QStringLiteral("Eye"),
         2,
         {QStringLiteral("Head"), QStringLiteral("Body")},
         QStringLiteral("Eye #2 (Head, Body)")},
        {QStringLiteral("  \tTree \t"), 0, {}, QStringLiteral("Tree")},
        {QStringLiteral(" Line\n"), 0, {}, QStringLiteral("Line\n")},
        {QString(), 3, {QStringLiteral("Head")}, QStringLiteral("42")},
    };
    for (const Case& c : cases) {
        QFNElementMetaData reference(QStringLiteral("42"), c.name);
        reference.setUniqueNumber(c.uniqueNumber);
        reference.setParentNames(c.parents);
        EXPECT_EQ(reference.displayName(), c.expected);
    }
    // A reference built with no arguments uses Unknown for its identifier and its display name.
    QFNElementMetaData unknown;
    EXPECT_EQ(unknown.documentID(), QStringLiteral("Unknown"));
    EXPECT_EQ(unknown.displayName(), QStringLiteral("Unknown"));
    EXPECT_EQ(unknown.description(), QStringLiteral("Name:Unknown ID:Unknown"));
}

// The name plays no part: the same identifier under another name is equal, and the same name under
// another identifier is not.
TEST(ElementMetaData, EqualityFollowsTheIdentifierItself) {
    QFNElementMetaData a(QStringLiteral("123"), QStringLiteral("A"));
    QFNElementMetaData b(QStringLiteral("123"), QStringLiteral("B"));
    QFNElementMetaData c(QStringLiteral("124"), QStringLiteral("A"));
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(nullptr));
}

TEST_F(IdentifierTest, ElementReferenceArchivesIdentifierAndNameOnly) {
    QFNRegisterModelClasses();
    auto reference = QFNElementMetaData::metaDataWithID(QStringLiteral("77"), QStringLiteral("Eye"));
    reference->setUniqueNumber(3);
    reference->setParentNames({QStringLiteral("Head")});
    auto back = roundTrip(reference);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->documentID(), QStringLiteral("77"));
    EXPECT_EQ(back->name(), QStringLiteral("Eye"));
    // The number and parents are not stored, so they return as 0 and empty, and the display name
    // shrinks from "Eye #3 (Head)" to "Eye".
    EXPECT_EQ(back->uniqueNumber(), 0);
    EXPECT_TRUE(back->parentNames().isEmpty());
    EXPECT_EQ(back->displayName(), QStringLiteral("Eye"));

    // The key is called displayName, yet it holds the plain name without number or parents.
    QVariant name;
    probeArchive([&](foundation::KeyedArchiver& a) { reference->encodeWithCoder(a); },
                 [&](foundation::KeyedUnarchiver& u) { name = u.decodeObjectForKey(QStringLiteral("displayName")); });
    EXPECT_EQ(name.toString(), QStringLiteral("Eye"));

    // An archive without any keys still gives an object, but its strings are null and not the
    // Unknown of the default constructor.
    auto empty = readArchive<QFNElementMetaData>(archiveAs(QStringLiteral("QFNElementMetaData"), [](auto&) {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->documentID().isNull());
    EXPECT_TRUE(empty->name().isNull());
}
