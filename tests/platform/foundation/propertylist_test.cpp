/*
 * Checks PropertyList reading and writing in the binary and XML formats, and that KeyedUnarchiver
 * refuses the same bad input. The helpers at the top assemble binary files byte by byte, which
 * makes it possible to write broken references, cycles and heavy sharing that the writer would not
 * produce. A failing call returns an invalid QVariant or empty bytes and fills an Error, and the
 * tests check its code. Later tests cover inputs that grow enormously when expanded, dates out of
 * range and integers above the signed 64-bit range.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QPointF>
#include <QTemporaryDir>

#include <vector>

using foundation::Error;
using foundation::PlistUid;
using foundation::PropertyList;

namespace {

// Builds a binary property list from raw object encodings (1-byte refs and offsets
// where they fit), so damaged and hostile structures can be made by hand.
QByteArray binaryPlist(const std::vector<QByteArray>& objects, quint64 top = 0) {
    // Offsets count from the start of the file, so object 0 begins at 8, right behind this header.
    QByteArray out("bplist00");
    std::vector<quint32> offsets;
    for (const QByteArray& o : objects) {
        offsets.push_back(quint32(out.size()));
        out += o;
    }
    const quint32 tableAt = quint32(out.size());
    // One big-endian 4-byte offset per object, in index order; a reference is an index into this
    // table.
    for (quint32 off : offsets) {
        out += char(off >> 24);
        out += char(off >> 16);
        out += char(off >> 8);
        out += char(off);
    }
    // The trailer is the last 32 bytes: the two size bytes at 6 and 7, then three big-endian
    // 64-bit numbers for the object count, the top object's index and the table's position.
    QByteArray trailer(32, '\0');
    trailer[6] = 4; // offset size
    trailer[7] = 4; // ref size
    auto put64 = [&](int at, quint64 v) {
        for (int i = 0; i < 8; ++i) trailer[at + i] = char(v >> (56 - 8 * i));
    };
    put64(8, objects.size());
    // Not checked against the object count, so a caller can name a top object that doesn't exist.
    put64(16, top);
    put64(24, tableAt);
    return out + trailer;
}

QByteArray be64(quint64 v) {
    QByteArray out;
    for (int i = 7; i >= 0; --i) out += char(v >> (8 * i));
    return out;
}

QByteArray be32(quint32 v) {
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

// A marker with its count (a following 4-byte integer from 15 on).
QByteArray counted(int type, quint32 count) {
    // The type sits in the high four bits and a small count in the low four: an array of 14 is the
    // byte AE. An array of 20 becomes AF 12 00 00 00 14, where 12 marks a 4-byte integer.
    if (count < 15) return QByteArray(1, char(type << 4 | int(count)));
    return QByteArray(1, char(type << 4 | 0xF)) + char(0x12) + be32(count);
}

// An array object of 4-byte references.
QByteArray arrayOf(const std::vector<quint32>& refs) {
    // References are written as given, so an array can point at itself, ahead, or past the table.
    QByteArray o = counted(0xA, quint32(refs.size()));
    for (quint32 r : refs) o += be32(r);
    return o;
}

// The format puts all key references before all value references. The count comes from the keys
// alone, so both vectors must have the same length.
QByteArray dictOf(const std::vector<quint32>& keys, const std::vector<quint32>& values) {
    QByteArray o = counted(0xD, quint32(keys.size()));
    for (quint32 r : keys) o += be32(r);
    for (quint32 r : values) o += be32(r);
    return o;
}

QByteArray ascii(const QByteArray& s) { return counted(0x5, quint32(s.size())) + s; }
// The low half of the marker is the byte count less one: 83 announces four bytes.
QByteArray uidOf(quint32 v) { return char(0x83) + be32(v); }

// A keyed archive whose root array holds `copies` archive objects that are all one
// dictionary of the file: `repeats` entries of key -> value, and a "$class" of
// className.
QByteArray sharedObjectArchive(quint32 copies, const QByteArray& key, const QByteArray& value, quint32 repeats,
                               const QByteArray& className) {
    // Slot 0 is reserved because binaryPlist takes object 0 as the top by default, while the
    // dictionary's contents get their indexes later.
    std::vector<QByteArray> o(1); // [0]: the top dictionary, filled in last
    // Returns an index into the file's objects. That is a different numbering from the UIDs, which
    // index the archive's own "$objects" array.
    auto add = [&](const QByteArray& bytes) {
        o.push_back(bytes);
        return quint32(o.size() - 1);
    };
    const quint32 classKey = add(ascii("$class")), nameKey = add(ascii("$classname"));
    // UIDs follow the table built below: 0 is $null, 1 the root, 2 to copies + 1 the shared
    // objects, then the two classes. With 3 copies the shared ones are 2 to 4, the array class 5
    // and the other class 6.
    const quint32 arrayClass = add(uidOf(copies + 2)), sharedClass = add(uidOf(copies + 3));
    // The key and the value are stored once and referenced `repeats` times, which keeps the file
    // small however large the dictionary is.
    std::vector<quint32> keys(repeats, add(ascii(key))), values(repeats, add(value));
    keys.push_back(classKey);
    values.push_back(sharedClass);
    const quint32 shared = add(dictOf(keys, values));
    std::vector<quint32> members;
    for (quint32 i = 0; i < copies; ++i) members.push_back(add(uidOf(i + 2)));
    const quint32 root = add(dictOf({add(ascii("NS.objects")), classKey}, {add(arrayOf(members)), arrayClass}));
    std::vector<quint32> table{add(ascii("$null")), root};
    // These slots all refer to one dictionary in the file, yet each has its own UID, so the
    // archive seems to hold `copies` separate objects.
    table.insert(table.end(), copies, shared);
    table.push_back(add(dictOf({nameKey}, {add(ascii("NSArray"))})));
    table.push_back(add(dictOf({nameKey}, {add(ascii(className))})));
    // The right side is evaluated before o[0] is looked up (a rule since C++17), so the nested
    // add() calls may grow the vector. The version bytes 00 01 86 A0 are 100000.
    o[0] = dictOf({add(ascii("$archiver")), add(ascii("$version")), add(ascii("$top")), add(ascii("$objects"))},
                  {add(ascii("NSKeyedArchiver")), add(QByteArray("\x12\x00\x01\x86\xA0", 5)),
                   add(dictOf({add(ascii("root"))}, {add(uidOf(1))})), add(arrayOf(table))});
    return binaryPlist(o);
}

// Uses the types that reading gives back, such as qint64 and UTC dates, so the result can be
// compared as a whole. The dates are whole seconds, which lets XML keep them too, and lie on both
// sides of 2001, from which binary dates are counted.
QVariantMap sampleTree() {
    return QVariantMap{
        {"string", QStringLiteral("héllo ✓")},
        {"ascii", QStringLiteral("plain")},
        {"int", qint64(42)},
        {"negative", qint64(-7)},
        {"big", qint64(1) << 40},
        {"real", 3.25},
        {"yes", true},
        {"no", false},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"date", QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC)},
        {"far dates", QVariantList{QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC),
                                   QDateTime(QDate(1900, 1, 1), QTime(12, 0), Qt::UTC)}},
        {"list", QVariantList{qint64(1), QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {"nested", QVariantMap{{"inner", QVariantMap{{"deep", 0.5}}}}},
        {"uid", QVariant::fromValue(PlistUid{9})},
    };
}

} // namespace

// The parameter is the format, so each TEST_P below runs once for binary and once for XML.
class PropertyListFormats : public ::testing::TestWithParam<PropertyList::Format> {};

TEST_P(PropertyListFormats, RoundTripsEveryKind) {
    Error error;
    const QByteArray bytes = PropertyList::write(sampleTree(), GetParam(), &error);
    // Empty bytes are how write() reports failure; the reason is in the error.
    ASSERT_FALSE(bytes.isEmpty()) << error.toString().toStdString();
    const QVariant back = PropertyList::read(bytes, &error);
    ASSERT_TRUE(back.isValid()) << error.toString().toStdString();
    EXPECT_EQ(back.toMap(), sampleTree());
}

TEST_P(PropertyListFormats, WritesOtherQtTypesAsTheirPlistKinds) {
    // Types that the format has no separate kind for: they are written as the nearest kind and
    // come back as that, for example an int as qint64 and a QStringList as a QVariantList.
    const QVariantHash hash{{"n", 5},
                            {"u", 6u},
                            {"f", 1.5f},
                            {"tenth", 0.1},
                            {"huge", 1e300},
                            {"names", QStringList{"a", "b"}},
                            {"day", QDate(2020, 2, 29)}};
    const QVariantMap back = PropertyList::read(PropertyList::write(hash, GetParam())).toMap();
    EXPECT_EQ(back.value("n"), QVariant(qint64(5)));
    EXPECT_EQ(back.value("u"), QVariant(qint64(6)));
    EXPECT_EQ(back.value("f"), QVariant(1.5));
    // 0.1 has no exact binary form, so the XML text must carry enough digits to give the same
    // double again.
    EXPECT_EQ(back.value("tenth"), QVariant(0.1));
    EXPECT_EQ(back.value("huge"), QVariant(1e300));
    EXPECT_EQ(back.value("names"), QVariant(QVariantList{"a", "b"}));
    // A plain day is stored as midnight UTC, not local time, so the result doesn't depend on the
    // machine's time zone.
    EXPECT_EQ(back.value("day").toDateTime(), QDateTime(QDate(2020, 2, 29), QTime(0, 0), Qt::UTC));
}

INSTANTIATE_TEST_SUITE_P(Both, PropertyListFormats,
                         ::testing::Values(PropertyList::Format::Binary, PropertyList::Format::Xml));

TEST(PropertyList, ReadsPlatformWrittenBinaryFile) {
    Error error;
    // The directory is a string literal macro, joined with the path at compile time.
    const QVariantMap top =
        PropertyList::readFile(QStringLiteral(QUILLON_FIXTURES_DIR "/keyed-archives/reference/plainString.plist"),
                               &error)
            .toMap();
    ASSERT_FALSE(error) << error.toString().toStdString();
    EXPECT_EQ(top.value("$archiver"), QVariant("NSKeyedArchiver"));
    EXPECT_EQ(top.value("$version"), QVariant(qint64(100000)));
    EXPECT_EQ(top.value("$top").toMap().value("root").value<PlistUid>(), PlistUid{1});
    // The root UID above is 1, which is the index of the text in this array; index 0 holds the
    // "$null" placeholder.
    EXPECT_EQ(top.value("$objects"), QVariant(QVariantList{"$null", "Some string!"}));
}

TEST(PropertyList, ReadsXmlText) {
    // Has no DOCTYPE line, which must not keep it from being read.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>com.example.app</string>"
                           "<key>Count</key><integer>-3</integer><key>On</key><true/></dict></plist>";
    const QVariantMap map = PropertyList::read(xml).toMap();
    EXPECT_EQ(map.value("CFBundleIdentifier"), QVariant("com.example.app"));
    EXPECT_EQ(map.value("Count"), QVariant(qint64(-3)));
    EXPECT_EQ(map.value("On"), QVariant(true));
}

TEST(PropertyList, FilesRoundTripAndMissingFileFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.plist");
    Error error;
    QVariantMap tree = sampleTree();
    tree["date"] = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC); // binary keeps milliseconds
    // Half a second off a whole one and before 2001, so the stored number of seconds is negative
    // with a fraction: -992490140.5.
    tree["before 2001"] = QDateTime::fromMSecsSinceEpoch(-14182940500, Qt::UTC);
    // The explicit length keeps the zero character, where a C string would end after "a". It is
    // allowed in a value, while a key holding one is refused in the next test.
    tree["zero inside"] = QString::fromLatin1("a\0b", 3);
    tree["tenth"] = 0.1;
    ASSERT_TRUE(PropertyList::writeFile(tree, path, PropertyList::Format::Binary, &error));
    EXPECT_EQ(PropertyList::readFile(path, &error).toMap(), tree);

    // The same Error is used for both failures, so the second check also shows that a new failure
    // replaces the old code.
    EXPECT_FALSE(PropertyList::readFile(dir.filePath("absent.plist"), &error).isValid());
    EXPECT_EQ(error.code(), PropertyList::ReadFailed);
    EXPECT_FALSE(
        PropertyList::writeFile(sampleTree(), dir.filePath("no/such/dir/x.plist"), PropertyList::Format::Xml, &error));
    EXPECT_EQ(error.code(), PropertyList::WriteFailed);
}

TEST(PropertyList, RefusesValuesWithoutPlistForm) {
    Error error;
    // One value without a plist form makes the whole write fail; the entry is not left out
    // silently.
    EXPECT_TRUE(PropertyList::write(QVariantMap{{"p", QPointF(1, 2)}}, PropertyList::Format::Binary, &error).isEmpty());
    EXPECT_EQ(error.code(), PropertyList::Unsupported);
    EXPECT_TRUE(PropertyList::write(QVariant(), PropertyList::Format::Xml, &error).isEmpty());
    EXPECT_EQ(error.code(), PropertyList::Unsupported);
    EXPECT_TRUE(
        PropertyList::write(QVariantMap{{QString::fromLatin1("a\0b", 3), 1}}, PropertyList::Format::Binary, &error)
            .isEmpty());
    EXPECT_EQ(error.code(), PropertyList::Unsupported);
}

TEST(PropertyList, DamagedInputFailsWithError) {
    // Fourteen references to object 1, for the sound file at the end of this test: sharing as such
    // must stay allowed.
    std::vector<quint32> many(14, 1);
    std::vector<QByteArray> deep;
    // Object i holds just object i + 1, which nests 2000 arrays; the empty array added after the
    // loop ends the chain.
    for (quint32 i = 0; i < 2000; ++i) deep.push_back(arrayOf({i + 1}));
    deep.push_back(arrayOf({}));
    // Each level holds the next twice: 2^40 nodes once expanded.
    std::vector<QByteArray> doubling;
    // Just 41 small objects in the file, so neither its size nor its object count gives the
    // expansion away.
    for (quint32 i = 0; i < 40; ++i) doubling.push_back(arrayOf({i + 1, i + 1}));
    doubling.push_back(arrayOf({}));
    // The literal is split because "a" is a hexadecimal digit and would otherwise be read as part
    // of the escape. 51 marks an ASCII string of one character.
    QByteArray truncated = binaryPlist({arrayOf({1}), QByteArray("\x51"
                                                                 "a",
                                                                 2)});
    // Takes off the 32-byte trailer and the two 4-byte offsets, which leaves the header and the
    // objects.
    truncated.chop(40);
    // The length is the largest signed 64-bit number. A bounds check that adds it to a position
    // would overflow, so it has to be compared with the bytes that are left.
    QByteArray longString = binaryPlist({QByteArray("\x5F\x13\x7f\xff\xff\xff\xff\xff\xff\xff", 10)});
    // The trailer's byte `fromEnd` bytes before the end set to v.
    auto trailer = [](QByteArray bytes, int fromEnd, char v) {
        // In the table below, 26 from the end is trailer byte 6, the offset size, and 17 is byte
        // 15, the lowest byte of the object count: 3 instead of 2.
        bytes[bytes.size() - fromEnd] = v;
        return bytes;
    };
    const QByteArray sound = binaryPlist({arrayOf({1}), QByteArray("\x51"
                                                                   "a",
                                                                   2)});
    // The offset table said to start 4 bytes into the trailer.
    QByteArray tableInTrailer = sound;
    const quint64 inTrailer = quint64(sound.size()) - 32 + 4;
    // Overwrites the last 8 bytes of the file, which hold the position of the offset table.
    for (int i = 0; i < 8; ++i) tableInTrailer[tableInTrailer.size() - 8 + i] = char(inTrailer >> (56 - 8 * i));
    // A chain that fits on its own, reached again through a longer path: its depth
    // there is past the limit though every object was already checked.
    const quint32 chain = PropertyList::MaxDepth - 5, detour = 10;
    // The top array reaches the chain directly first, at a total depth of MaxDepth - 4. The second
    // way leads through ten more arrays, which makes MaxDepth + 6, so a reader that remembers an
    // object as checked must also know how deep it goes.
    std::vector<QByteArray> sharedChain{arrayOf({1, chain + 1})};
    for (quint32 i = 1; i < chain; ++i) sharedChain.push_back(arrayOf({i + 1}));
    sharedChain.push_back(arrayOf({}));
    for (quint32 i = 1; i < detour; ++i) sharedChain.push_back(arrayOf({chain + i + 1}));
    sharedChain.push_back(arrayOf({1}));
    const QByteArray deepXml = "<?xml version=\"1.0\"?><plist version=\"1.0\">" +
                               QByteArray("<array>").repeated(300000) + QByteArray("</array>").repeated(300000) +
                               "</plist>";

    // A null message means that the code alone is checked. Two entries worked out: AF 14 gives an
    // array's count as a 16-byte integer, and 62 announces two UTF-16 units, four bytes, where
    // just two follow before the offset table.
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
        const char* message = nullptr;
    } cases[] = {
        {"empty", QByteArray(), PropertyList::Malformed},
        {"text", QByteArray("not a plist at all"), PropertyList::Malformed},
        {"unclosed xml", QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>"), PropertyList::Malformed},
        {"truncated", truncated, PropertyList::Malformed},
        {"reference past the table", binaryPlist({arrayOf({5})}), PropertyList::Malformed},
        {"top past the table", binaryPlist({arrayOf({})}, 3), PropertyList::Malformed},
        {"contains itself", binaryPlist({arrayOf({0})}), PropertyList::Malformed},
        {"contains itself further down", binaryPlist({arrayOf({1}), arrayOf({0})}), PropertyList::Malformed},
        {"length past the end", longString, PropertyList::Malformed},
        {"unknown marker", binaryPlist({QByteArray(1, char(0x70))}), PropertyList::Malformed},
        {"key holding a zero",
         binaryPlist({dictOf({1}, {2}),
                      QByteArray("\x53"
                                 "a\0b",
                                 4),
                      QByteArray("\x09", 1)}),
         PropertyList::Malformed},
        {"key that is a number", binaryPlist({dictOf({1}, {1}), QByteArray("\x10\x05", 2)}), PropertyList::Malformed},
        {"nested too deeply", binaryPlist(deep), PropertyList::TooLarge},
        {"exponential sharing", binaryPlist(doubling), PropertyList::TooLarge},
        {"offset size of 0", trailer(sound, 26, 0), PropertyList::Malformed},
        {"more objects than offsets", trailer(sound, 17, 3), PropertyList::Malformed},
        {"offset table inside the trailer", tableInTrailer, PropertyList::Malformed, "bad offset table"},
        {"chain too deep through a shared subtree", binaryPlist(sharedChain), PropertyList::TooLarge,
         "nested too deeply"},
        {"count as a 16-byte integer", binaryPlist({QByteArray("\xAF\x14", 2) + QByteArray(15, 0) + char(1) + be32(0)}),
         PropertyList::Malformed},
        {"UTF-16 string cut short", binaryPlist({QByteArray("\x62\x00\x41", 3)}), PropertyList::Malformed},
        {"null object", binaryPlist({arrayOf({1}), QByteArray(1, '\0')}), PropertyList::Malformed},
        // libplist frees its trees recursively: this would overflow the stack.
        {"XML nested too deeply", deepXml, PropertyList::TooLarge},
    };
    // The case name is printed with each failure, since all the cases share these lines.
    for (const auto& c : cases) {
        Error error;
        EXPECT_FALSE(PropertyList::read(c.bytes, &error).isValid()) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name << ": " << error.toString().toStdString();
        EXPECT_EQ(error.domain(), foundation::PropertyListErrorDomain) << c.name;
        if (c.message) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.message)))
                << c.name << ": " << error.toString().toStdString();
        }
        // The keyed unarchiver reads binary files in place, with its own checks.
        EXPECT_FALSE(foundation::KeyedUnarchiver::unarchivedObjectOfClasses({}, c.bytes, &error).isValid()) << c.name;
        // The unarchiver answers with one code for all of these, whether the plist reader called
        // them malformed or too large.
        EXPECT_EQ(error.code(), foundation::KeyedUnarchiver::NotAnArchive) << c.name;
    }
    // Moderate sharing of one object stays readable.
    EXPECT_EQ(PropertyList::read(binaryPlist({arrayOf(many), QByteArray("\x51"
                                                                        "a",
                                                                        2)}))
                  .toList()
                  .size(),
              14);
}

// Small files that expand: every use of a shared string is a copy in libplist's tree,
// and the keyed unarchiver searches an object's dictionary each time the object is
// read. Both readers refuse them quickly instead of taking gigabytes or minutes.
TEST(PropertyList, SharingThatMultipliesFailsInBothReaders) {
    // One string of 100000 characters used 100000 times is 10^10 characters once copied, from a
    // file of about half a megabyte.
    const quint32 n = 100000;
    const QByteArray longAscii = ascii(QByteArray(int(n), 'a'));
    // The count of a UTF-16 string is in 2-byte units, so n units take 2n bytes.
    QByteArray longUtf16 = counted(0x6, n);
    for (quint32 i = 0; i < n; ++i) longUtf16 += QByteArray("\x00\xe9", 2);
    // The first two files are no keyed archives, so the unarchiver turns them away as such. The
    // other two are well formed and must be stopped by its limit on work: 50000 objects with 50000
    // entries each would mean 2.5 billion steps.
    const struct {
        const char* name;
        QByteArray bytes;
        int plistCode;
        int archiveCode;
    } cases[] = {
        {"one long UTF-16 key for every entry",
         binaryPlist(
             {dictOf(std::vector<quint32>(n, 1), std::vector<quint32>(n, 2)), longUtf16, QByteArray("\x09", 1)}),
         PropertyList::TooLarge, foundation::KeyedUnarchiver::NotAnArchive},
        {"one long string many times", binaryPlist({arrayOf(std::vector<quint32>(n, 1)), longAscii}),
         PropertyList::TooLarge, foundation::KeyedUnarchiver::NotAnArchive},
        {"archive objects that are one large dictionary",
         sharedObjectArchive(n / 2, "k", QByteArray("\x10\x00", 2), n / 2, "NSArray"), PropertyList::TooLarge,
         foundation::KeyedUnarchiver::TooComplex},
        {"archive objects that are one long string", sharedObjectArchive(n, "NS.string", longAscii, 1, "NSString"),
         PropertyList::TooLarge, foundation::KeyedUnarchiver::TooComplex},
    };
    for (const auto& c : cases) {
        Error error;
        EXPECT_FALSE(PropertyList::read(c.bytes, &error).isValid()) << c.name;
        EXPECT_EQ(error.code(), c.plistCode) << c.name << ": " << error.toString().toStdString();
        EXPECT_FALSE(foundation::KeyedUnarchiver::unarchivedObjectOfClasses({}, c.bytes, &error).isValid()) << c.name;
        // The error object was already filled by the plist reader; this code is the unarchiver's
        // own.
        EXPECT_EQ(error.code(), c.archiveCode) << c.name << ": " << error.toString().toStdString();
    }
    // The same shapes at an honest size read.
    EXPECT_EQ(foundation::KeyedUnarchiver::unarchivedObjectOfClasses(
                  {}, sharedObjectArchive(3, "NS.string", ascii("text"), 1, "NSString"))
                  .toList(),
              (QVariantList{"text", "text", "text"}));
}

// Values at the edges of their ranges, as other decoders' test files hold them.
TEST(PropertyList, ADateBeyondWhatADateHoldsFailsToRead) {
    // Marker 33 is a date: a big-endian double with the seconds since the start of 2001, UTC.
    auto date = [](double seconds) {
        quint64 bits;
        // Copying the bytes gives the double's bit pattern, where a cast would convert its value.
        std::memcpy(&bits, &seconds, sizeof bits);
        return QByteArray(1, char(0x33)) + be64(bits);
    };
    // The last one is finite, but 1e17 seconds are 1e20 milliseconds, more than a signed 64-bit
    // count can hold.
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e300, -1e17};
    for (const double seconds : cases) {
        // Tried as the top object and inside an array: a bad date deep in the tree must fail the
        // whole read, not leave an invalid entry in the list.
        for (const QByteArray& bytes : {binaryPlist({date(seconds)}), binaryPlist({arrayOf({1}), date(seconds)})}) {
            Error error;
            EXPECT_FALSE(PropertyList::read(bytes, &error).isValid()) << seconds;
            EXPECT_EQ(error.code(), PropertyList::Malformed) << seconds;
            EXPECT_TRUE(error.message().contains("no date")) << error.toString().toStdString();
        }
    }
    // A day and half a second before 2001-01-01 00:00 is 23:59:59.500 on December 30, so the
    // fraction must be taken towards the earlier time.
    EXPECT_EQ(PropertyList::read(binaryPlist({date(-86400.5)})).toDateTime(),
              QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59, 500), Qt::UTC));
}

TEST(PropertyList, IntegersAboveTheSignedRangeReadAsTheUnsignedValueTheyAre) {
    const quint64 top = std::numeric_limits<quint64>::max(), above = quint64(1) << 63;
    const qint64 signedTop = std::numeric_limits<qint64>::max();
    // Integers of 8 bytes are signed in the binary format, so larger values take 16 bytes: a zero
    // upper half, then the value.
    auto sixteen = [](quint64 v) { return QByteArray(1, char(0x14)) + be64(0) + be64(v); };
    auto xml = [](const char* number) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><integer>") + number +
               "</integer></plist>";
    };
    // The expected type is part of each case: quint64 from 2^63 on, qint64 up to 2^63 - 1 and for
    // negative numbers.
    const struct {
        const char* name;
        QByteArray bytes;
        QVariant expected;
    } cases[] = {
        {"binary 2^64 - 1", binaryPlist({sixteen(top)}), QVariant::fromValue(top)},
        {"binary 2^63", binaryPlist({sixteen(above)}), QVariant::fromValue(above)},
        {"binary -1 in 8 bytes", binaryPlist({QByteArray(1, char(0x13)) + be64(quint64(-1))}), QVariant(qint64(-1))},
        {"binary 2^63 - 1", binaryPlist({QByteArray(1, char(0x13)) + be64(quint64(signedTop))}), QVariant(signedTop)},
        {"xml 2^64 - 1", xml("18446744073709551615"), QVariant::fromValue(top)},
        {"xml 2^63", xml("9223372036854775808"), QVariant::fromValue(above)},
        {"xml -1", xml("-1"), QVariant(qint64(-1))},
        {"xml 2^63 - 1", xml("9223372036854775807"), QVariant(signedTop)},
    };
    for (const auto& c : cases) {
        Error error;
        const QVariant read = PropertyList::read(c.bytes, &error);
        // Compared separately because QVariant's == can find numbers of different types equal,
        // which would hide a wrong signedness.
        EXPECT_EQ(read.metaType(), c.expected.metaType()) << c.name << ": " << error.toString().toStdString();
        EXPECT_EQ(read, c.expected) << c.name;
        // And they are written back as the same number.
        for (auto format : {PropertyList::Format::Binary, PropertyList::Format::Xml})
            EXPECT_EQ(PropertyList::read(PropertyList::write(read, format)), c.expected) << c.name;
    }
}
