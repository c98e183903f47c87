// Writes archives and plain property lists of every kind into the directory given on
// its command line, for the independent reader check (check_archives.py knows what each
// file holds).

#include "archiver_test_classes.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/registry.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

#include <cstdio>
#include <limits>

using namespace foundation;

namespace {

// Returns false so that a caller can report and leave in one statement.
bool fail(const QString& message) {
    std::fprintf(stderr, "archive_samples: %s\n", qPrintable(message));
    return false;
}

// Fills the directory with five keyed archives and one plain binary property list. It stops at the
// first failure, and files written before that stay where they are.
bool writeSamples(const QString& dir) {
    // The platform's own archive of an array that holds itself, as read here.
    QFile platformCycle(QStringLiteral(QUILLON_FIXTURES_DIR "/keyed-archives/reference/circularReference.plist"));
    if (!platformCycle.open(QIODevice::ReadOnly))
        return fail(platformCycle.fileName() + ": " + platformCycle.errorString());
    Error error;
    // No object classes need to be allowed, because this archive holds nothing but an array.
    const QVariant cycle = KeyedUnarchiver::unarchivedObjectOfClasses({}, platformCycle.readAll(), &error);
    if (error) return fail(error.toString());

    auto parent = std::make_shared<TreeNode>();
    auto child = std::make_shared<TreeNode>();
    // The child points back to its parent while the parent lists the child, so the sample contains
    // a loop between two objects.
    child->parent = parent;
    parent->children = {boxObject(child)};
    auto shared = std::make_shared<TestDummy>();
    shared->values = {{"foo", "bar"}};
    QStringList many;
    // 300 distinct strings take the object count past 255, so references no longer fit in one
    // byte.
    for (int i = 0; i < 300; ++i) many << QStringLiteral("s%1").arg(i);
    // Used under two keys below, to cover a list value that occurs twice.
    const QVariantList sharedList{"in", "both"};
    // Lies past January 2038, where seconds since 1970 no longer fit in a signed 32-bit number.
    const QDateTime date(QDate(2039, 5, 12), QTime(20, 5, 12), Qt::UTC);
    // A date before 1970 with half a second, so both a negative time and a fraction are covered.
    const QDateTime oldDate(QDate(1969, 7, 20), QTime(20, 17, 40, 500), Qt::UTC);
    // The widths sit on both sides of the limits of one, two and four bytes: 255 and 256, 65535
    // and 65536, 4294967295 and 4294967296. The text values cover non-ASCII letters, a character
    // outside the 16-bit range and a zero in the middle, which is why that one is built with an
    // explicit length.
    const QVariantMap scalars{
        {"widths", QVariantList{qint64(0), qint64(255), qint64(256), qint64(65535), qint64(65536), qint64(4294967295),
                                qint64(4294967296)}},
        {"negative", qint64(-5)},
        {"min", std::numeric_limits<qint64>::min()},
        {"max", std::numeric_limits<qint64>::max()},
        {"unicode", QStringLiteral("héllo ✓")},
        {"emoji", QStringLiteral("\U0001F600 x")},
        {"zero inside", QString::fromLatin1("a\0b", 3)},
        {"empty string", QString("")},
        {"reals", QVariantList{0.1, -2.5, 1e300, 0.0}},
        {"bool", false},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"empty data", QByteArray("")},
        {"empty list", QVariantList{}},
        {"empty map", QVariantMap{}},
        {"date", date},
        {"old date", oldDate},
        {"nested", QVariantMap{{"a", QVariantList{QVariantMap{{"b", QVariantList{true, false}}}}}}},
        {"many", many},
    };
    // Adds values such as URLs, geometry, sets and objects. They go into the keyed archive and not
    // into the plain list below.
    QVariantMap kinds = scalars;
    kinds.insert({
        {"url", QUrl("https://example.com/a%20b?q=1#f")},
        {"uuid", QUuid("e98a110a-1409-47ab-b9c9-66f2633f570f")},
        {"point", QPointF(1.5, -2)},
        {"size", QSizeF(3, 4.25)},
        {"rect", QRectF(0, 0.5, 1, 2)},
        {"range", QVariant::fromValue(Range{1, 2})},
        {"set", QVariant::fromValue(VariantSet{{"x", "y"}, false})},
        {"ordered set", QVariant::fromValue(VariantSet{{"b", "a"}, true})},
        {"set in map", QVariantMap{{"s", QVariant::fromValue(VariantSet{{"z"}, false})}}},
        {"shared list 1", sharedList},
        {"shared list 2", sharedList},
        {"shared object 1", boxObject(shared)},
        {"shared object 2", boxObject(shared)},
        {"nothing", QVariant()},
    });
    // Starts again from the scalars and adds values for the plain format: the largest unsigned
    // number, which does not fit in qint64, a UID, and 70000 bytes of data, whose length does not
    // fit in 16 bits.
    QVariantMap plain = scalars;
    plain.insert("unsigned", std::numeric_limits<quint64>::max());
    plain.insert("uid", QVariant::fromValue(PlistUid{7}));
    plain.insert("large data", QByteArray(70000, 'd'));
    plain.insert("far date", QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC));
    // Each key becomes the name of a file, so "cycle" is written as cycle.plist.
    const QVariantMap samples{
        {"kinds", kinds},
        {"collections", QVariantList{QVariantList{}, QVariant::fromValue(VariantSet{{"a"}, false}),
                                     QVariant::fromValue(VariantSet{{"b"}, true})}},
        {"objects", boxObject(parent)},
        {"cycle", cycle},
        {"null", QVariant()},
    };
    for (auto it = samples.begin(); it != samples.end(); ++it)
        if (!KeyedArchiver::archiveRootObject(it.value(), QDir(dir).filePath(it.key() + ".plist"), &error))
            return fail(error.toString());
    if (!PropertyList::writeFile(plain, QDir(dir).filePath("plain.bplist"), PropertyList::Format::Binary, &error))
        return fail(error.toString());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A wrong call exits with 2, while a failure to make the directory or write a sample exits
    // with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: archive_samples <directory>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the directory is already there, so the program can be run again
    // over its own output.
    if (!QDir().mkpath(dir)) {
        fail(dir + ": cannot make the directory");
        return 1;
    }
    registerClass<TestDummy>();
    registerClass<TreeNode>();
    return writeSamples(dir) ? 0 : 1;
}
