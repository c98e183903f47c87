/*
 * Checks the keyed archiver and unarchiver against reference fixtures, hand-assembled object
 * tables and graphs sent through both directions. Most tests build a value, encode it, decode it
 * with a fixed list of allowed classes and compare the graphs. Tests of damaged input write the
 * object table themselves, where a list position is the object number. CoderProbe runs code
 * supplied by a test inside the coder calls, so keys and typed decoders can be examined while an
 * archive is being read. Its hooks are static and the class registry is shared, so the fixture
 * registers the classes once and clears the hooks after each test.
 */
#include "archiver_test_classes.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/registry.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <thread>

using namespace foundation;

namespace {

// Text for failure messages. Lists and maps have no string conversion in QVariant, so for them
// only the type name appears.
std::string describe(const QVariant& v) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(v.typeName()), v.toString()).toStdString();
}

} // namespace

// Adds nothing but its own meta-object, so a test can see whether the exact class is kept or just
// its base.
class TestDummyExtended : public TestDummy {
    Q_OBJECT
};

// A class with a fixed set of typed fields, in contrast to TestDummy, which the tests fill through
// a map of values.
class Note : public Object {
    Q_OBJECT
public:
    QString title, author;
    qint64 date = 0;
    bool published = false;
    QVariantList array;

    // The key texts are the contract with initWithCoder and with the stored fixtures, so renaming
    // one here alone would lose that field on reading.
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeObject(title, "title");
        coder.encodeObject(author, "author");
        coder.encodeInteger(date, "date");
        coder.encodeBool(published, "published");
        coder.encodeObject(array, "array");
    }
    // Accepts whatever was stored: a key that is missing gives its decoder's empty value and does
    // not refuse the object.
    bool initWithCoder(KeyedUnarchiver& coder) override {
        title = coder.decodeStringForKey("title");
        author = coder.decodeStringForKey("author");
        date = coder.decodeIntegerForKey("date");
        published = coder.decodeBoolForKey("published");
        array = coder.decodeArrayForKey("array");
        return true;
    }
    // The cast gives null for a null pointer or another class, so both compare as unequal. The
    // array goes through sameGraph because it can hold nested collections and objects.
    bool isEqual(const Object* other) const override {
        auto o = dynamic_cast<const Note*>(other);
        return o && o->title == title && o->author == author && o->date == date && o->published == published &&
               sameGraph(o->array, array);
    }
};

// Refuses to decode, as an initialiser that returns nothing does.
class Refusing : public Object {
    Q_OBJECT
public:
    bool initWithCoder(KeyedUnarchiver&) override { return false; }
};

// Runs the test's own coder code.
class CoderProbe : public Object {
    Q_OBJECT
public:
    // Shared by all instances, so a probe nested in another runs the same hook again. Tests that
    // nest probes keep a depth counter to tell the two apart.
    static inline std::function<void(KeyedArchiver&)> encodeHook;
    static inline std::function<bool(KeyedUnarchiver&)> decodeHook;
    void encodeWithCoder(KeyedArchiver& coder) const override {
        if (encodeHook) encodeHook(coder);
    }
    // Without a hook the probe decodes successfully and reads nothing.
    bool initWithCoder(KeyedUnarchiver& coder) override { return decodeHook ? decodeHook(coder) : true; }
};

namespace {

const QString kFixtureDir = QStringLiteral(QUILLON_FIXTURES_DIR "/keyed-archives");

// A missing file is recorded as a failure but does not stop the caller, which then gets empty
// data. A fatal assertion is not possible in a function that returns a value.
QByteArray fixture(const QString& relative) {
    QFile f(kFixtureDir + u'/' + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// The classes that decode allows. TestDummyExtended is left out on purpose of the list, because
// allowing a base class admits its subclasses.
const QList<const QMetaObject*> kTestClasses = {&TestDummy::staticMetaObject, &Note::staticMetaObject,
                                                &TreeNode::staticMetaObject, &Refusing::staticMetaObject,
                                                &CoderProbe::staticMetaObject};

// Makes a boxed object of the given class with the given values, for use as an expected result or
// as input.
template <class T> QVariant dummy(QVariantMap values = {}) {
    auto d = std::make_shared<T>();
    d->values = std::move(values);
    return boxObject(d);
}

// An archive assembled by hand: objects[0] is "$null" unless given otherwise.
QByteArray rawArchive(const QVariantList& objects,
                      const QVariantMap& top = {{"root", QVariant::fromValue(PlistUid{1})}}) {
    // The position in the list is the object number: with "$null" at 0, the default root reference
    // of 1 points at the second entry.
    return PropertyList::write(
        QVariantMap{{"$archiver", "NSKeyedArchiver"}, {"$version", 100000}, {"$top", top}, {"$objects", objects}});
}

// A reference to an entry of the object table, so uid(0) stands for "$null".
QVariant uid(quint64 v) { return QVariant::fromValue(PlistUid{v}); }
// Leaves "$classes" out when no chain is given, so the tests cover class entries with and without
// the list of superclasses.
QVariantMap classEntry(const QString& name, const QStringList& chain = {}) {
    QVariantMap m{{"$classname", name}};
    if (!chain.isEmpty()) m.insert("$classes", chain);
    return m;
}

QVariant decode(const QByteArray& data, Error* error = nullptr) {
    return KeyedUnarchiver::unarchivedObjectOfClasses(kTestClasses, data, error);
}

// A failure to write is reported here, while the caller's error receives the outcome of the
// reading half.
QVariant roundTrip(const QVariant& value, Error* error = nullptr) {
    Error writeError;
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(value, &writeError);
    EXPECT_FALSE(writeError) << writeError.toString().toStdString();
    return decode(data, error);
}

} // namespace

class Archiver : public ::testing::Test {
protected:
    // Archives name their classes by text, so the classes have to be in the registry before
    // anything is decoded. Once for the suite is enough.
    static void SetUpTestSuite() {
        registerClass<TestDummy>();
        registerClass<TestDummyExtended>();
        registerClass<Note>();
        registerClass<TreeNode>();
        registerClass<Refusing>();
        registerClass<CoderProbe>();
    }
    // The hooks hold lambdas that capture a test's locals by reference. Left in place, they would
    // refer to dead variables as soon as another test coded a CoderProbe.
    void TearDown() override {
        CoderProbe::encodeHook = nullptr;
        CoderProbe::decodeHook = nullptr;
    }
};

// Compares each fixture with a value built here, then writes it out and reads it again. The second
// comparison is against the first result, so it catches a loss in writing separately from a
// misreading of the fixture.
TEST_F(Archiver, ReadsEveryReferenceArchiveAndWritesItBack) {
    auto note = std::make_shared<Note>();
    note->title = "Some cool title";
    note->author = "Michael Wright";
    note->date = 2025;
    note->published = true;
    note->array = {"Hello, World!", qint64(42), true};
    const QUrl url("https://example.com/foo/bar?a=b#hash");
    const QVariantList zero{"zero"};

    // CollectionCycle{0} in the circular case stands for the list it is found in, since a
    // QVariantList cannot contain itself. The nested case uses the same URL at two places, and
    // "reference" uses it under two keys.
    const struct {
        const char* file;
        QVariant root;
    } cases[] = {
        {"plainString", "Some string!"},
        {"nsData", QByteArray("Some data!")},
        {"simpleArray", QVariantList{"value1", "value2", QVariantList{"innerValue3", "innerValue4"}}},
        {"simpleDict", QVariantMap{{"First key", "First value"},
                                   {"Second key", "Second value"},
                                   {"Array key", QVariantList{qint64(1), qint64(2), qint64(3)}}}},
        {"circularReference", QVariantList{QVariant::fromValue(CollectionCycle{0})}},
        {"note", boxObject(note)},
        {"null", QVariant()},
        {"emptyObject", dummy<TestDummy>()},
        {"emptyObjectExtended", dummy<TestDummyExtended>()},
        {"objectWithSingleProp", dummy<TestDummy>({{"foo", "bar"}})},
        {"scalarTypes", dummy<TestDummy>({{"typeBool", true},
                                          {"typeInt", qint64(42)},
                                          {"typeFloat", 3.14},
                                          {"typeString", "foo bar"},
                                          {"data", QByteArray("foobar")}})},
        {"collections",
         dummy<TestDummy>({{"arrayOfStrings", QVariantList{"foo", "bar", "baz"}},
                           {"arrayOfInts", QVariantList{qint64(1), qint64(2), qint64(3)}},
                           {"dictionary", QVariantMap{{"foo", "bar"}, {"baz", "aaa"}}},
                           {"set", QVariant::fromValue(VariantSet{{"set", "is", "not", "ordered"}, false})}})},
        {"miscTypes", dummy<TestDummy>({{"url", url}, {"regex", QRegularExpression("(.*)")}})},
        {"nested",
         QVariantMap{{"level", qint64(0)},
                     {"levelPath", zero},
                     {"levelZeroData",
                      QVariantMap{{"level", qint64(1)},
                                  {"levelPath", QVariantList{"zero", "one"}},
                                  {"levelOneData", QVariantMap{{"level", qint64(2)},
                                                               {"levelPath", QVariantList{"zero", "one", "two"}},
                                                               {"sampleUrl", url}}}}}}},
        {"reference", QVariantMap{{"copyOne", url}, {"copyTwo", url}}},
        {"date", QDateTime(QDate(2039, 5, 12), QTime(20, 5, 12), Qt::UTC)},
        {"UUIDv4", QUuid("e98a110a-1409-47ab-b9c9-66f2633f570f")},
        {"orderedSet", QVariant::fromValue(VariantSet{{"valgeir", "nico", "puzzle"}, true})},
        {"mutableOrderedSetNumbers",
         QVariant::fromValue(VariantSet{{qint64(1), qint64(2), qint64(3), qint64(4), qint64(5)}, true})},
        {"range", QVariant::fromValue(Range{97345, 98345})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Error error;
        const QVariant root = decode(fixture(QStringLiteral("reference/%1.plist").arg(c.file)), &error);
        // Fatal, because comparing graphs after a failed read would only add noise. It ends the
        // test at the first archive that cannot be read.
        ASSERT_FALSE(error) << error.toString().toStdString();
        EXPECT_TRUE(sameGraph(root, c.root)) << describe(root);
        const QVariant again = roundTrip(root, &error);
        ASSERT_FALSE(error) << error.toString().toStdString();
        EXPECT_TRUE(sameGraph(again, root)) << describe(again);
    }
}

// Each file has one known kind of damage, and the code must name that kind. An invalid result
// alone would not show that the right check caught it.
TEST_F(Archiver, DamagedArchivesFailWithTheirProblem) {
    const struct {
        const char* file;
        int code;
    } cases[] = {
        {"invalidContainer", KeyedUnarchiver::NotAnArchive},
        {"invalidObjectDeclarationContainer", KeyedUnarchiver::BadClass},
        {"invalidReference", KeyedUnarchiver::BadReference},
        {"missingRoot", KeyedUnarchiver::MissingRoot},
        {"objectWithNoClassName", KeyedUnarchiver::BadClass},
        {"objectWithNonArrayClassChain", KeyedUnarchiver::BadClass},
        {"objectWithNonStringClassName", KeyedUnarchiver::BadClass},
    };
    for (const auto& c : cases) {
        Error error;
        EXPECT_FALSE(decode(fixture(QStringLiteral("broken/%1.plist").arg(c.file)), &error).isValid()) << c.file;
        EXPECT_EQ(error.code(), c.code) << c.file << ": " << error.toString().toStdString();
        // Codes are plain integers, so the domain is needed to know which set of codes one belongs
        // to.
        EXPECT_EQ(error.domain(), ArchiveErrorDomain) << c.file;
    }
}

// Damage that no fixture holds, from a broken header to tables that are small but expensive to
// read. The expensive ones must end with an error instead of running on or exhausting the stack.
TEST_F(Archiver, HandBuiltDamageFailsWithoutCrashOrHang) {
    // Each level refers to a collection that holds the root, so none of them can
    // be reused, and the work would double with each level.
    QVariantList doubling{"$null"};
    // Each level names the next one twice, so reading without a limit would visit 2^40 lists,
    // about a million million. Entries 1 to 40 are the levels, 41 is the last list and 42 is the
    // class entry, which is why the class is uid(levels + 2).
    const int levels = 40;
    for (int i = 1; i <= levels; ++i)
        doubling.append(
            QVariantMap{{"$class", uid(levels + 2)}, {"NS.objects", QVariantList{uid(i + 1), uid(i + 1), uid(1)}}});
    // The last list refers back to the root, which is what makes all the lists above it hold their
    // own holder.
    doubling.append(QVariantMap{{"$class", uid(levels + 2)}, {"NS.objects", QVariantList{uid(1)}}});
    doubling.append(classEntry("NSArray"));

    QVariantList deep{"$null"};
    // Entry i refers to entry i + 1, which gives a chain about 1000 lists deep. The class entry
    // comes after them, at 1001.
    for (int i = 1; i <= 1000; ++i)
        deep.append(QVariantMap{{"$class", uid(1001)}, {"NS.objects", QVariantList{uid(i + 1)}}});
    deep.append(classEntry("NSArray"));

    // An array holding one array many times, which holds the outer one (so it cannot
    // be reused) and many strings: each reading of the inner one walks all of them.
    const int wide = 20000;
    // The outer list names the inner one 20000 times and the inner list has 20001 members, so a
    // full reading would take about 400 million steps from a table of five entries.
    QVariantList outerRefs, innerRefs{uid(1)};
    for (int i = 0; i < wide; ++i) {
        outerRefs.append(uid(2));
        innerRefs.append(uid(3));
    }
    const QVariantList quadratic{"$null", QVariantMap{{"$class", uid(4)}, {"NS.objects", outerRefs}},
                                 QVariantMap{{"$class", uid(4)}, {"NS.objects", innerRefs}}, "s",
                                 classEntry("NSArray")};

    // One class entry with a chain and one without, so the cases below reach the intended error
    // through both forms.
    const QVariant arrayClass = classEntry("NSArray", {"NSArray", "NSObject"});
    const QVariant dictClass = classEntry("NSDictionary");
    // The cases go from the outside inwards: the header, the table's entries, references, and then
    // the contents of single classes. In the ordered set with a gap, members 0 and 2 are stored
    // but 1 is not. A reader that stopped at the first missing number would lose a member without
    // a word, so the count of entries has to be taken into account.
    const struct {
        const char* name;
        QByteArray data;
        int code;
    } cases[] = {
        {"not a property list", QByteArray("garbage"), KeyedUnarchiver::NotAnArchive},
        {"no archiver",
         PropertyList::write(QVariantMap{
             {"$version", 100000}, {"$top", QVariantMap{{"root", uid(1)}}}, {"$objects", QVariantList{"$null", "x"}}}),
         KeyedUnarchiver::NotAnArchive},
        {"no version",
         PropertyList::write(QVariantMap{{"$archiver", "NSKeyedArchiver"},
                                         {"$top", QVariantMap{{"root", uid(1)}}},
                                         {"$objects", QVariantList{"$null", "x"}}}),
         KeyedUnarchiver::NotAnArchive},
        {"other version",
         PropertyList::write(QVariantMap{{"$archiver", "NSKeyedArchiver"},
                                         {"$version", 200000},
                                         {"$top", QVariantMap{{"root", uid(1)}}},
                                         {"$objects", QVariantList{"$null", "x"}}}),
         KeyedUnarchiver::NotAnArchive},
        {"version that is text",
         PropertyList::write(QVariantMap{{"$archiver", "NSKeyedArchiver"},
                                         {"$version", "100000"},
                                         {"$top", QVariantMap{{"root", uid(1)}}},
                                         {"$objects", QVariantList{"$null", "x"}}}),
         KeyedUnarchiver::NotAnArchive},
        {"other archiver",
         PropertyList::write(
             QVariantMap{{"$archiver", "Other"}, {"$top", QVariantMap{}}, {"$objects", QVariantList{"$null"}}}),
         KeyedUnarchiver::NotAnArchive},
        {"no object table", PropertyList::write(QVariantMap{{"$top", QVariantMap{{"root", uid(1)}}}}),
         KeyedUnarchiver::NotAnArchive},
        {"object is an array", rawArchive({"$null", QVariantList{}}), KeyedUnarchiver::BadObject},
        {"object without class", rawArchive({"$null", QVariantMap{{"x", 1}}}), KeyedUnarchiver::BadObject},
        {"class is the object itself", rawArchive({"$null", QVariantMap{{"$class", uid(1)}}}),
         KeyedUnarchiver::BadClass},
        {"class past the table", rawArchive({"$null", QVariantMap{{"$class", uid(9)}}}), KeyedUnarchiver::BadReference},
        {"member past the table",
         rawArchive({"$null", QVariantMap{{"$class", uid(2)}, {"NS.objects", QVariantList{uid(7)}}}, arrayClass}),
         KeyedUnarchiver::BadReference},
        {"member not a reference",
         rawArchive({"$null", QVariantMap{{"$class", uid(2)}, {"NS.objects", QVariantList{"inline"}}}, arrayClass}),
         KeyedUnarchiver::BadObject},
        {"members not an array",
         rawArchive({"$null", QVariantMap{{"$class", uid(2)}, {"NS.objects", "x"}}, arrayClass}),
         KeyedUnarchiver::BadObject},
        {"keys and values differ",
         rawArchive({"$null",
                     QVariantMap{{"$class", uid(3)}, {"NS.keys", QVariantList{uid(2)}}, {"NS.objects", QVariantList{}}},
                     "k", dictClass}),
         KeyedUnarchiver::BadObject},
        {"key that is data",
         rawArchive(
             {"$null",
              QVariantMap{{"$class", uid(3)}, {"NS.keys", QVariantList{uid(2)}}, {"NS.objects", QVariantList{uid(2)}}},
              QByteArray("k"), dictClass}),
         KeyedUnarchiver::BadObject},
        {"date that is not a number",
         rawArchive({"$null", QVariantMap{{"$class", uid(2)}, {"NS.time", qQNaN()}}, classEntry("NSDate")}),
         KeyedUnarchiver::BadObject},
        {"date at infinity",
         rawArchive({"$null", QVariantMap{{"$class", uid(2)}, {"NS.time", qInf()}}, classEntry("NSDate")}),
         KeyedUnarchiver::BadObject},
        {"date past what dates hold",
         rawArchive({"$null", QVariantMap{{"$class", uid(2)}, {"NS.time", 1e300}}, classEntry("NSDate")}),
         KeyedUnarchiver::BadObject},
        {"date without time", rawArchive({"$null", QVariantMap{{"$class", uid(2)}}, classEntry("NSDate")}),
         KeyedUnarchiver::BadObject},
        {"ordered set with a gap",
         rawArchive({"$null", QVariantMap{{"$class", uid(3)}, {"NS.object.0", uid(2)}, {"NS.object.2", uid(2)}}, "m",
                     classEntry("NSOrderedSet")}),
         KeyedUnarchiver::BadObject},
        {"ordered set member past its entries",
         rawArchive(
             {"$null", QVariantMap{{"$class", uid(3)}, {"NS.object.7", uid(2)}}, "m", classEntry("NSOrderedSet")}),
         KeyedUnarchiver::BadObject},
        {"ordered set member in place",
         rawArchive({"$null", QVariantMap{{"$class", uid(2)}, {"NS.object.0", "inline"}}, classEntry("NSOrderedSet")}),
         KeyedUnarchiver::BadObject},
        {"counted set without count",
         rawArchive(
             {"$null", QVariantMap{{"$class", uid(3)}, {"NS.object0", uid(2)}}, "m", classEntry("NSCountedSet")}),
         KeyedUnarchiver::BadObject},
        {"counted set missing a member",
         rawArchive({"$null",
                     QVariantMap{{"$class", uid(3)}, {"NS.count", 2}, {"NS.object0", uid(2)}, {"NS.count0", 1}}, "m",
                     classEntry("NSCountedSet")}),
         KeyedUnarchiver::BadObject},
        {"unknown class",
         rawArchive({"$null", QVariantMap{{"$class", uid(2)}}, classEntry("Mystery", {"Mystery", "NSObject"})}),
         KeyedUnarchiver::UnknownClass},
        {"work doubling per level", rawArchive(doubling), KeyedUnarchiver::TooComplex},
        {"nested too deeply", rawArchive(deep), KeyedUnarchiver::TooComplex},
        {"work growing with the square of its size", rawArchive(quadratic), KeyedUnarchiver::TooComplex},
    };
    for (const auto& c : cases) {
        Error error;
        EXPECT_FALSE(decode(c.data, &error).isValid()) << c.name;
        // The message is printed beside the code, because a wrong code is most easily explained by
        // what the reader thought it had found.
        EXPECT_EQ(error.code(), c.code) << c.name << ": " << error.toString().toStdString();
    }
}

// Sets in every form they are stored in: ordered sets one key per member (in any
// key order) and in our earlier "NS.objects" form, counted sets, value fields in
// place or as references.
TEST_F(Archiver, SetsAndValueFieldsReadInEveryStoredForm) {
    // The expected form of the object stored in "ordered set of objects", whose one value is
    // written in place in the hand-built table.
    auto probe = std::make_shared<TestDummy>();
    probe->values = {{"foo", "member"}};
    // An ordered set stores each member under its own numbered key. In the first case key 0 refers
    // to "a", key 1 to "b" and key 2 to "c", so the number decides the order and not the order of
    // the keys.
    const QVariant setClass = classEntry("NSMutableOrderedSet", {"NSMutableOrderedSet", "NSOrderedSet", "NSObject"});
    // Used by both range cases. The location 2^60 + 1 needs 61 bits and a double keeps 53, so a
    // reader that went through a double would give 2^60 instead.
    const QVariant valueClass = classEntry("NSValue", {"NSValue", "NSObject"});
    const QVariant dataClass = classEntry("NSData", {"NSData", "NSObject"});
    const struct {
        const char* name;
        // Entry 1 is the root in each case, and the uid numbers count from "$null" at 0.
        QVariantList objects;
        // An ordered set of objects, and likewise an empty one, reads as an ObjectSet. One of
        // plain values reads as a VariantSet whose flag says that it is ordered. The counted set
        // keeps its members "x" and "y" but not their counts of 3 and 1.
        QVariant expected;
    } cases[] = {
        {"ordered set, keys out of order",
         {"$null",
          QVariantMap{{"$class", uid(5)}, {"NS.object.2", uid(4)}, {"NS.object.0", uid(2)}, {"NS.object.1", uid(3)}},
          "a", "b", "c", setClass},
         QVariant::fromValue(VariantSet{{"a", "b", "c"}, true})},
        {"ordered set, earlier form",
         {"$null", QVariantMap{{"$class", uid(4)}, {"NS.objects", QVariantList{uid(3), uid(2)}}}, "a", "b", setClass},
         QVariant::fromValue(VariantSet{{"b", "a"}, true})},
        {"empty ordered set", {"$null", QVariantMap{{"$class", uid(2)}}, setClass}, QVariant::fromValue(ObjectSet{})},
        {"ordered set of objects",
         {"$null", QVariantMap{{"$class", uid(4)}, {"NS.object.0", uid(2)}},
          QVariantMap{{"$class", uid(3)}, {"foo", "member"}}, classEntry("TestDummy", {"TestDummy", "NSObject"}),
          setClass},
         QVariant::fromValue(ObjectSet{std::static_pointer_cast<Object>(probe)})},
        {"counted set",
         {"$null",
          QVariantMap{{"$class", uid(4)},
                      {"NS.count", 2},
                      {"NS.object0", uid(2)},
                      {"NS.count0", 3},
                      {"NS.object1", uid(3)},
                      {"NS.count1", 1}},
          "x", "y", classEntry("NSCountedSet", {"NSCountedSet", "NSMutableSet", "NSSet", "NSObject"})},
         QVariant::fromValue(VariantSet{{"x", "y"}, false})},
        {"range in place",
         {"$null",
          QVariantMap{{"$class", uid(2)}, {"NS.special", 4}, {"NS.rangeval.location", 3}, {"NS.rangeval.length", 9}},
          valueClass},
         QVariant::fromValue(Range{3, 9})},
        {"range by reference, past a double's precision",
         {"$null",
          QVariantMap{{"$class", uid(4)},
                      {"NS.special", uid(5)},
                      {"NS.rangeval.location", uid(2)},
                      {"NS.rangeval.length", uid(3)}},
          (qint64(1) << 60) + 1, qint64(2), valueClass, qint64(4)},
         QVariant::fromValue(Range{(qint64(1) << 60) + 1, 2})},
        {"data by reference",
         {"$null", QVariantMap{{"$class", uid(3)}, {"NS.data", uid(2)}}, QByteArray("bytes"), dataClass},
         QByteArray("bytes")},
        {"data in place",
         {"$null", QVariantMap{{"$class", uid(2)}, {"NS.data", QByteArray("b")}}, dataClass},
         QByteArray("b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        const QVariant root = decode(rawArchive(c.objects), &error);
        ASSERT_FALSE(error) << error.toString().toStdString();
        EXPECT_TRUE(sameGraph(root, c.expected)) << describe(root);
    }
}

// The platform's own archives of these graphs, object for object: numbering, class
// entries, inline and referenced values, shared objects.
TEST_F(Archiver, ReencodedReferenceArchivesMatchThePlatformsLayout) {
    const struct {
        const char* file;
        // Whether the original names its collections by their mutable classes. Decoding does not
        // keep that difference, so the archiver has to be told before it encodes.
        bool mutableCollections;
    } cases[] = {
        {"plainString", false},
        {"simpleArray", false},
        {"simpleDict", false},
        {"circularReference", true},
        {"note", false},
        {"null", false},
        {"date", false},
        {"UUIDv4", false},
        {"reference", false},
        {"orderedSet", false},
        {"mutableOrderedSetNumbers", true},
        {"range", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray original = fixture(QStringLiteral("reference/%1.plist").arg(c.file));
        Error error;
        const QVariant root = decode(original, &error);
        ASSERT_FALSE(error) << error.toString().toStdString();
        KeyedArchiver archiver;
        // Has to come before the root is encoded, as the class names are settled while the objects
        // are written.
        archiver.setMutableCollections(c.mutableCollections);
        archiver.encodeRootObject(root);
        // Both archives are compared as parsed property lists. The bytes may differ, but the
        // object numbers are part of the content and have to agree.
        const QVariantMap ours = PropertyList::read(archiver.encodedData()).toMap();
        const QVariantMap theirs = PropertyList::read(original).toMap();
        for (const char* key : {"$archiver", "$version", "$top"}) EXPECT_EQ(ours.value(key), theirs.value(key)) << key;
        const QVariantList a = ours.value("$objects").toList(), b = theirs.value("$objects").toList();
        // Not fatal, so the loop below can still show the first object where the two tables part.
        // It stops at the shorter table to stay in range.
        EXPECT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            EXPECT_EQ(a[i], b[i]) << "object " << i << ": ours " << describe(a[i]) << ", the platform's "
                                  << describe(b[i]);
    }
}

TEST_F(Archiver, WritesThePlatformStructure) {
    auto shared = std::make_shared<TestDummy>();
    shared->values = {{"foo", "bar"}};
    // A QVariantMap iterates in key order, so the members are "a", "b" and "n". The checks by
    // position below rely on this.
    const QVariantMap root{{"a", boxObject(shared)}, {"b", boxObject(shared)}, {"n", qint64(-5)}};
    const QVariantMap top = PropertyList::read(KeyedArchiver::archivedDataWithRootObject(root)).toMap();
    EXPECT_EQ(top.value("$archiver"), QVariant("NSKeyedArchiver"));
    EXPECT_EQ(top.value("$version"), QVariant(qint64(100000)));
    EXPECT_EQ(top.value("$top").toMap().value("root").value<PlistUid>(), PlistUid{1});
    const QVariantList objects = top.value("$objects").toList();
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(objects[0], QVariant("$null"));

    // Follows a reference into the table. A reference past the end gives an empty map, so a wrong
    // number fails the comparison and does not crash the test.
    auto object = [&](const QVariant& ref) { return objects.value(qsizetype(ref.value<PlistUid>().value)).toMap(); };
    const QVariantMap dict = object(uid(1));
    EXPECT_EQ(object(dict.value("$class")),
              (QVariantMap{{"$classname", "NSMutableDictionary"},
                           {"$classes", QVariantList{"NSMutableDictionary", "NSDictionary", "NSObject"}}}));
    const QVariantList values = dict.value("NS.objects").toList();
    ASSERT_EQ(values.size(), 3);
    // Equal references mean that the shared object was written once and is named twice.
    EXPECT_EQ(values[0], values[1]) << "one object referenced twice";
    EXPECT_EQ(object(object(values[0]).value("$class")),
              (QVariantMap{{"$classname", "TestDummy"}, {"$classes", QVariantList{"TestDummy", "NSObject"}}}));
    // The number is stored as a bare table entry and not as a map, so it is looked up without the
    // helper.
    EXPECT_EQ(objects.value(qsizetype(values[2].value<PlistUid>().value)), QVariant(qint64(-5)));

    // Immutable classes on request; the class chains as the platform writes them.
    KeyedArchiver archiver;
    // Without this call the collections get their mutable class names, as the dictionary above
    // did.
    archiver.setMutableCollections(false);
    archiver.encodeRootObject(QVariantList{QVariant::fromValue(VariantSet{{"x"}, true})});
    const QVariantList plain = PropertyList::read(archiver.encodedData()).toMap().value("$objects").toList();
    // Gathers the class entries in table order. The set's class comes before the array's, because
    // a container's members are written before its own class entry.
    QStringList names;
    for (const QVariant& o : plain)
        if (o.toMap().contains("$classname")) names << o.toMap().value("$classes").toStringList().join('>');
    EXPECT_EQ(names, (QStringList{"NSOrderedSet>NSObject", "NSArray>NSObject"}));
}

// One value of each supported kind under its own key, so a failure names the kind that was lost.
// Object "a" is stored twice, alone and in the ordered set, to check that its identity survives.
TEST_F(Archiver, RoundTripsEveryValueKind) {
    auto a = std::make_shared<TestDummy>();
    a->values = {{"foo", "a"}};
    auto b = std::make_shared<TestDummy>();
    const QVariantMap all{
        {"string", QStringLiteral("héllo ✓")},
        {"empty string", QString("")},
        {"int", qint64(-123456789012)},
        {"double", 0.1},
        {"bool", false},
        {"data", QByteArray("\x00\x01", 2)},
        {"list", QVariantList{qint64(1), "x", QVariantList{}, QVariantMap{}}},
        {"strings", QStringList{"p", "q"}},
        {"map", QVariantMap{{"$dollar", "kept"}, {"k", 1.5}}},
        {"set", QVariant::fromValue(VariantSet{{qint64(1), "two"}, false})},
        {"ordered values", QVariant::fromValue(VariantSet{{"b", "a"}, true})},
        {"ordered objects", QVariant::fromValue(ObjectSet{a, b})},
        {"date", QDateTime::fromMSecsSinceEpoch(1234567890123, Qt::UTC)},
        {"url", QUrl("file:///tmp/a%20b.png")},
        {"uuid", QUuid::createUuid()},
        {"point", QPointF(1.5, -2)},
        {"size", QSizeF(3, 4.25)},
        {"rect", QRectF(1, 2, 3, 4)},
        {"range", QVariant::fromValue(Range{5, 7})},
        {"regex",
         QRegularExpression("a.b", QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption)},
        {"object", boxObject(a)},
        {"none", QVariant()},
    };
    Error error;
    const QVariant back = roundTrip(all, &error);
    ASSERT_FALSE(error) << error.toString().toStdString();
    const QVariantMap map = back.toMap();
    // The string list is left to its own check below, because it comes back as a list of variants
    // and not as the type that went in.
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.key() != "strings") {
            EXPECT_TRUE(sameGraph(map.value(it.key()), it.value()))
                << it.key().toStdString() << ": " << describe(map.value(it.key()));
        }
    EXPECT_EQ(map.value("strings"), QVariant(QVariantList{"p", "q"})) << "a string list reads as an array";
    // Qt's integer geometry is written as the floating forms.
    EXPECT_EQ(roundTrip(QVariantList{QPoint(1, 2), QSize(3, 4), QRect(1, 2, 3, 4)}),
              QVariant(QVariantList{QPointF(1, 2), QSizeF(3, 4), QRectF(1, 2, 3, 4)}));
    // The shared object in the ordered set is the very object under "object".
    EXPECT_EQ(unboxObject(map.value("object")), map.value("ordered objects").value<ObjectSet>().first());

    // A typed object reference is archived as the object it holds.
    const QVariantList typed = roundTrip(QVariantList{QVariant::fromValue(std::make_shared<Note>())}).toList();
    ASSERT_EQ(typed.size(), 1);
    // Reading it back as a Note shows that the object was written as itself and that its class is
    // known again.
    EXPECT_TRUE(unboxObjectAs<Note>(typed[0]));

    QVariant deep = QVariantList{};
    // Wraps an empty list 600 times, one list per turn, which is more nesting than the writer
    // accepts.
    for (int i = 0; i < 600; ++i) deep = QVariantList{deep};
    const struct {
        const char* name;
        QVariant value;
    } unsupportedCases[] = {
        {"no archive form", QVariantList{QVariant::fromValue(Vector3{})}},
        {"nested too deeply", deep},
    };
    for (const auto& c : unsupportedCases) {
        Error unsupported;
        // A failed write gives back no bytes at all, so a caller cannot mistake part of an archive
        // for a whole one.
        EXPECT_TRUE(KeyedArchiver::archivedDataWithRootObject(c.value, &unsupported).isEmpty()) << c.name;
        EXPECT_EQ(unsupported.code(), KeyedArchiver::UnsupportedValue) << c.name;
    }
}

// Covers three kinds of loops: between objects that allow one, between objects that do not, and
// between collections, where a marker takes the place of the loop.
TEST_F(Archiver, SharedObjectsAndCyclesSurvive) {
    auto parent = std::make_shared<TreeNode>();
    parent->name = "parent";
    auto child = std::make_shared<TreeNode>();
    child->name = "child";
    child->parent = parent;
    // The child is listed twice, so the test can tell one object read twice from two equal copies.
    parent->children = {boxObject(child), boxObject(child)};

    Error error;
    auto back = unboxObjectAs<TreeNode>(roundTrip(boxObject(parent), &error));
    ASSERT_TRUE(back) << error.toString().toStdString();
    ASSERT_EQ(back->children.size(), 2);
    auto c0 = unboxObjectAs<TreeNode>(back->children[0]);
    ASSERT_TRUE(c0);
    // Compares the pointers and not the contents.
    EXPECT_EQ(c0, unboxObjectAs<TreeNode>(back->children[1]));
    EXPECT_EQ(c0->name, "child");
    // The link back to the parent must lead to the root object itself, not to a second parent made
    // from the same entry.
    EXPECT_EQ(c0->parent.lock(), back);

    // An object that does not take a reference to its holder fails the read instead,
    // whether it names itself or, deeper down, an object that holds it.
    for (const int length : {1, 2}) {
        // With length 1 the object holds a list that contains the object itself. With length 2,
        // first holds last under "other", and last holds a list with first in it.
        auto first = std::make_shared<TestDummy>();
        auto last = length == 1 ? first : std::make_shared<TestDummy>();
        if (last != first) first->values.insert("other", boxObject(last));
        last->values.insert("set", QVariantList{boxObject(first)});
        // Writing such a loop succeeds, since the second visit becomes a reference. It is the
        // reading side that refuses it.
        const QByteArray looped = KeyedArchiver::archivedDataWithRootObject(boxObject(first), &error);
        last->values.clear(); // frees the loop in memory
        ASSERT_FALSE(error) << error.toString().toStdString();
        EXPECT_FALSE(decode(looped, &error).isValid()) << length;
        EXPECT_EQ(error.code(), KeyedUnarchiver::ObjectCycle) << length;
    }

    // A collection inside a collection that holds it: the cycle marker counts outwards.
    // (A QVariant element: clang reads a list of one list as a copy of that list.)
    const QVariantList outer{
        QVariant(QVariantList{QVariant::fromValue(CollectionCycle{1}), QVariant::fromValue(CollectionCycle{0})})};
    // Inside the inner list, marker 0 means the inner list and marker 1 the outer one around it.
    // Both must come back with the same numbers.
    const QVariant again = roundTrip(outer, &error);
    ASSERT_FALSE(error) << error.toString().toStdString();
    EXPECT_TRUE(sameGraph(again, outer));

    // The self-containing array keeps its one object: NS.objects refers back to it.
    const QVariantMap top = PropertyList::read(KeyedArchiver::archivedDataWithRootObject(
                                                   decode(fixture("reference/circularReference.plist"))))
                                .toMap();
    // The array is object 1, so its member list must hold exactly a reference to 1, with no copy
    // of the array in between.
    const QVariantList objects = top.value("$objects").toList();
    EXPECT_EQ(objects.value(1).toMap().value("NS.objects"), QVariant(QVariantList{uid(1)}));
}

TEST_F(Archiver, TypedDecodersGiveNothingForOtherTypes) {
    // Object 2 of the table below. After it come the string (3), the number 12 (4), a list of
    // three numbers (5), a list with a string in the middle (6) and the array class (7).
    const QVariant cls = classEntry("CoderProbe", {"CoderProbe", "NSObject"});
    // One object with keys of every stored form: inline scalars and references.
    const QByteArray data = rawArchive(
        {"$null",
         QVariantMap{{"$class", uid(2)},
                     {"text", uid(3)},
                     {"number", uid(4)},
                     {"real", 2.75},
                     {"int", qint64(7)},
                     {"big", qint64(1) << 40},
                     {"big5", (qint64(1) << 40) + 5},
                     {"flag", true},
                     {"point", "{3, -4.5}"},
                     {"point2", "{1e3,+2}"},
                     {"point3", "{ .5 , -.25}"},
                     {"point4", "{x}"},
                     {"bytes", QByteArray("raw")},
                     {"nothing", uid(0)},
                     {"$$escaped", qint64(1)},
                     {"vec3", uid(5)},
                     {"vec3bad", uid(6)},
                     {"vec4", QByteArray("\x00\x00\x80\x3f\x00\x00\x00\x40\x00\x00\x40\x40\x00\x00\x80\x40", 16)},
                     {"vec4empty", QByteArray()}},
         cls, "hello", qint64(12),
         QVariantMap{{"$class", uid(7)}, {"NS.objects", QVariantList{uid(4), uid(4), uid(4)}}},
         QVariantMap{{"$class", uid(7)}, {"NS.objects", QVariantList{uid(4), uid(3), uid(4)}}}, classEntry("NSArray")});
    // The expectations live in the hook. If it were never called they would all pass unnoticed, so
    // the test checks this flag at the end.
    bool ran = false;
    CoderProbe::decodeHook = [&](KeyedUnarchiver& c) {
        ran = true;
        EXPECT_EQ(c.decodeStringForKey("text"), "hello");
        // A value of another type reads as nothing and is not converted: the number 12 gives a
        // null string, not "12".
        EXPECT_TRUE(c.decodeStringForKey("number").isNull());
        EXPECT_TRUE(c.decodeArrayForKey("text").isEmpty());
        EXPECT_EQ(c.decodeObjectOfClass<Note>("text"), nullptr);
        EXPECT_EQ(c.decodeIntegerForKey("number"), 12);
        // In the other direction the text "hello" gives 0, and the archive as a whole stays
        // readable.
        EXPECT_EQ(c.decodeIntegerForKey("text"), 0);
        EXPECT_EQ(c.decodeIntegerForKey("real"), 2) << "a real read as an integer truncates";
        EXPECT_EQ(c.decodeDoubleForKey("int"), 7.0) << "an integer where a real is expected";
        // The lower 32 bits of 2^40 are zero, so cutting the number off would also give 0. The
        // next line uses 2^40 + 5 to tell the two apart.
        EXPECT_EQ(c.decodeInt32ForKey("big"), 0);
        EXPECT_EQ(c.decodeInt32ForKey("big5"), 0) << "refused, not truncated to 5";
        EXPECT_EQ(c.decodeInt64ForKey("big"), qint64(1) << 40);
        EXPECT_FLOAT_EQ(c.decodeFloatForKey("real"), 2.75f);
        EXPECT_TRUE(c.decodeBoolForKey("flag"));
        EXPECT_FALSE(c.decodeBoolForKey("absent"));
        // The point is stored as text, and the parser has to take signs, an exponent, blanks and
        // numbers that start with the decimal point.
        EXPECT_EQ(c.decodeCGPointForKey("point"), QPointF(3, -4.5));
        EXPECT_EQ(c.decodeCGPointForKey("point2"), QPointF(1000, 2));
        EXPECT_EQ(c.decodeCGPointForKey("point3"), QPointF(0.5, -0.25));
        // Text that is no point gives the origin.
        EXPECT_EQ(c.decodeCGPointForKey("point4"), QPointF(0, 0));
        EXPECT_EQ(c.decodeBytesForKey("bytes"), QByteArray("raw"));
        // The archive holds "$$escaped". Callers use the name with one dollar sign, and the coder
        // adds the other.
        EXPECT_TRUE(c.containsValueForKey("$escaped"));
        EXPECT_EQ(c.decodeIntegerForKey("$escaped"), 1);
        // Defaulting forms: present keys win, even when they hold no object.
        EXPECT_TRUE(c.containsValueForKey("nothing"));
        // The key exists and refers to "$null". That is a stored answer, so the default is not
        // used.
        EXPECT_FALSE(c.decodeObjectForKey("nothing", "default").isValid());
        EXPECT_EQ(c.decodeObjectForKey("absent", "default"), QVariant("default"));
        EXPECT_EQ(c.decodeIntegerForKey("absent", 9), 9);
        EXPECT_EQ(c.decodeIntegerForKey("int", 9), 7);
        EXPECT_EQ(c.decodeDoubleForKey("absent", 1.5), 1.5);
        EXPECT_TRUE(c.decodeBoolForKey("absent", true));
        EXPECT_EQ(c.decodeCGPointForKey("absent", QPointF(1, 1)), QPointF(1, 1));
        // The list names object 4 three times, so each component is 12.
        EXPECT_EQ(c.decodeVector3ForKey("vec3"), (Vector3{12, 12, 12}));
        // The list has three members but the second is text. The key is present, so the result is
        // the zero vector and not the default.
        EXPECT_EQ(c.decodeVector3ForKey("vec3bad", Vector3{1, 1, 1}), Vector3{}) << "present but wrong shape";
        EXPECT_EQ(c.decodeVector3ForKey("absent", Vector3{1, 1, 1}), (Vector3{1, 1, 1}));
        EXPECT_EQ(c.decodeVector4ForKey("vec4"), (Vector4{1, 2, 3, 4}));
        // A four-part vector is read from 16 raw bytes. Data of another length, empty here and
        // three bytes in the next line, gives the default, unlike the malformed list above.
        EXPECT_EQ(c.decodeVector4ForKey("vec4empty", Vector4{9, 9, 9, 9}), (Vector4{9, 9, 9, 9}));
        EXPECT_EQ(c.decodeVector4ForKey("bytes", Vector4{9, 9, 9, 9}), (Vector4{9, 9, 9, 9}));
        return true;
    };
    Error error;
    // The probe comes back as an object, so the mismatched reads in the hook did not fail the
    // archive.
    EXPECT_TRUE(isBoxedObject(decode(data, &error))) << error.toString().toStdString();
    EXPECT_TRUE(ran);
}

// Keys prepared once (and vectors and small arrays read without their list) read what
// the text keys read, whatever the stored shape.
TEST_F(Archiver, PreparedKeysReadAsTextKeys) {
    const QVariant cls = classEntry("CoderProbe", {"CoderProbe", "NSObject"});
    // The numbers of the two class entries in the table below. Adding an entry before them means
    // changing these and the other uid numbers.
    const QVariant array = uid(9), value = uid(10);
    const QByteArray data = rawArchive(
        {"$null",
         QVariantMap{{"$class", uid(2)},
                     {"text", uid(3)},
                     {"number", uid(4)},
                     {"real", 2.75},
                     {"flag", true},
                     {"point", "{3, -4.5}"},
                     {"nothing", uid(0)},
                     {"$$escaped", qint64(1)},
                     {QString::fromUtf8("na\xc3\xafve"), qint64(5)}, // stored as UTF-16
                     {"vec", uid(5)},
                     {"vecAgain", uid(5)},
                     {"mixed", uid(6)},
                     {"short", uid(7)},
                     {"stringy", uid(8)},
                     {"pair", uid(11)},
                     {"self", uid(13)},
                     {"nullMember", uid(14)}},
         cls, "hello", qint64(12), QVariantMap{{"$class", array}, {"NS.objects", QVariantList{uid(4), uid(4), uid(4)}}},
         QVariantMap{{"$class", array}, {"NS.objects", QVariantList{uid(4), uid(12), uid(15)}}},
         QVariantMap{{"$class", array}, {"NS.objects", QVariantList{uid(4), uid(4)}}},
         QVariantMap{{"$class", array}, {"NS.objects", QVariantList{uid(4), uid(3), uid(4)}}}, classEntry("NSArray"),
         classEntry("NSValue", {"NSValue", "NSObject"}),
         QVariantMap{{"$class", array}, {"NS.objects", QVariantList{uid(16), uid(12)}}}, -0.5,
         QVariantMap{{"$class", array}, {"NS.objects", QVariantList{uid(13), uid(4), uid(4)}}},
         QVariantMap{{"$class", array}, {"NS.objects", QVariantList{uid(4), uid(0), uid(4)}}}, true,
         QVariantMap{{"$class", value}, {"NS.special", 1}, {"NS.pointval", uid(17)}}, "{1, 2}"});
    // Covers present, absent, null, escaped and non-ASCII names, and lists that are too short,
    // hold text, hold themselves or hold a null. The loop below puts each of them through each
    // typed decoder.
    const QStringList keys{"text",
                           "number",
                           "real",
                           "flag",
                           "point",
                           "nothing",
                           "$escaped",
                           "absent",
                           "vec",
                           "vecAgain",
                           "mixed",
                           "short",
                           "stringy",
                           "pair",
                           "self",
                           "nullMember",
                           QString::fromUtf8("na\xc3\xafve")};
    bool ran = false;
    CoderProbe::decodeHook = [&](KeyedUnarchiver& c) {
        ran = true;
        // The order matters here: reading this list first makes the array class known to the
        // unarchiver before the calls that read members directly.
        EXPECT_EQ(c.decodeObjectForKey("short").toList().size(), 2) << "the array class, known from here on";
        QVariant members[3];
        // Writes the members into the caller's buffer and returns true when the key holds a list
        // of exactly that many. "pair" has two, a boxed point and -0.5.
        EXPECT_TRUE(c.decodeArrayMembersForKey(ArchiveKey("pair"), members, 2));
        EXPECT_EQ(members[0], QVariant(QPointF(1, 2)));
        EXPECT_EQ(members[1], QVariant(-0.5));
        EXPECT_TRUE(c.decodeArrayMembersForKey(ArchiveKey("pair"), members, 2)) << "read again in place";
        EXPECT_EQ(members[0], QVariant(QPointF(1, 2)));
        // Reading the same key as a whole list must still give the same members after it was read
        // in place.
        EXPECT_EQ(c.decodeObjectForKey("pair"), QVariant(QVariantList{QPointF(1, 2), -0.5}));
        // Asking for three members is refused for a list of two, a string, a missing key and a
        // number.
        for (const char* other : {"short", "text", "absent", "number"})
            EXPECT_FALSE(c.decodeArrayMembersForKey(ArchiveKey(other), members, 3)) << other;
        EXPECT_TRUE(c.decodeArrayMembersForKey(ArchiveKey("self"), members, 3));
        EXPECT_EQ(members[0], QVariant::fromValue(CollectionCycle{0})) << "an array holding itself, as in its list";
        // Each prepared key is made anew, so keys of other texts take its place in memory.
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& key : keys) {
                SCOPED_TRACE(key.toStdString());
                // The text form is the measure in this loop, so a wrong value in both forms would
                // pass here. The fixed values after the loop guard against that.
                EXPECT_EQ(c.containsValueForKey(ArchiveKey(key)), c.containsValueForKey(key));
                EXPECT_EQ(c.decodeVector3ForKey(ArchiveKey(key)), c.decodeVector3ForKey(key));
                // The default is not the zero vector, so a key that is absent and one that is
                // malformed give different results.
                EXPECT_EQ(c.decodeVector3ForKey(ArchiveKey(key), {1, 1, 1}), c.decodeVector3ForKey(key, {1, 1, 1}));
                EXPECT_EQ(c.decodeDoubleForKey(ArchiveKey(key), 1.5), c.decodeDoubleForKey(key, 1.5));
                EXPECT_EQ(c.decodeIntegerForKey(ArchiveKey(key), 9), c.decodeIntegerForKey(key, 9));
                EXPECT_EQ(c.decodeBoolForKey(ArchiveKey(key), true), c.decodeBoolForKey(key, true));
                EXPECT_EQ(c.decodeCGPointForKey(ArchiveKey(key), {1, 1}), c.decodeCGPointForKey(key, {1, 1}));
                EXPECT_EQ(c.decodeObjectForKey(ArchiveKey(key), "default").toString(),
                          c.decodeObjectForKey(key, "default").toString());
            }
        // The members are 12, -0.5 and true, and the truth value counts as 1.
        EXPECT_EQ(c.decodeVector3ForKey(ArchiveKey("mixed")), (Vector3{12, -0.5f, 1}));
        // Checks a fixed value for the name that cannot be stored as ASCII, so a key missed by
        // both forms is noticed.
        EXPECT_EQ(c.decodeIntegerForKey(ArchiveKey(QString::fromUtf8("na\xc3\xafve")), 0), 5);
        return true;
    };
    Error error;
    EXPECT_TRUE(isBoxedObject(decode(data, &error))) << error.toString().toStdString();
    EXPECT_TRUE(ran);
}

TEST_F(Archiver, CoderFormsReadBackAsWritten) {
    // Writes one value through each encoding call. The names and values have to match the checks
    // on the stored form and in the decode hook below.
    CoderProbe::encodeHook = [](KeyedArchiver& c) {
        c.encodeBool(true, "b");
        c.encodeInt32(-3, "i32");
        c.encodeInt64(qint64(1) << 50, "i64");
        c.encodeFloat(0.3f, "f");
        c.encodeDouble(0.1, "d");
        // The length is passed on its own, because raw bytes may contain zeros.
        c.encodeBytes("\x01\x02", 2, "bytes");
        c.encodeCGPoint(QPointF(0.25, 8), "p");
        c.encodeCGPoint(QPointF(-qInf(), qInf()), "pinf");
        // The same kind of infinite point, but stored as an object instead of as inline text, so
        // the other path has to keep infinity too.
        c.encodeObject(QVariant(QPointF(-qInf(), 2)), "boxedinf");
        c.encodeVector4({1, 2, 3, 4}, "v4");
        c.encodeVector3({5, 6, 7}, "v3");
        c.encodeObject(QString("dollar"), "$weird");
    };
    // The same probe is written in both formats, because text and binary store numbers, data and
    // infinities in different ways.
    for (const auto format : {PropertyList::Format::Binary, PropertyList::Format::Xml}) {
        SCOPED_TRACE(format == PropertyList::Format::Xml ? "XML" : "binary");
        KeyedArchiver archiver;
        archiver.setOutputFormat(format);
        archiver.encodeRootObject(boxObject(std::make_shared<CoderProbe>()));
        const QByteArray data = archiver.encodedData();
        // Object 1 is the probe itself. Looking at its stored fields catches an error that writing
        // and reading would both make and so cancel out.
        const QVariantMap stored = PropertyList::read(data).toMap().value("$objects").toList().value(1).toMap();
        EXPECT_EQ(stored.value("p"), QVariant("{0.25, 8}")) << "the point form is an inline string";
        EXPECT_TRUE(stored.contains("$$weird")) << "keys starting with $ get one more";
        EXPECT_EQ(stored.value("b"), QVariant(true));
        // 0.3f widened to a double is not the double 0.3, so the expected value has to go through
        // float as well.
        EXPECT_EQ(stored.value("f"), QVariant(double(0.3f))) << "a float is stored in single precision";

        // Reset for each format, so the XML pass cannot succeed on the strength of the binary one.
        bool checked = false;
        CoderProbe::decodeHook = [&](KeyedUnarchiver& c) {
            EXPECT_TRUE(c.decodeBoolForKey("b"));
            EXPECT_EQ(c.decodeInt32ForKey("i32"), -3);
            EXPECT_EQ(c.decodeInt64ForKey("i64"), qint64(1) << 50);
            // Compared exactly: a float stored in single precision comes back without any change.
            EXPECT_EQ(c.decodeFloatForKey("f"), 0.3f);
            EXPECT_EQ(c.decodeDoubleForKey("d"), 0.1);
            EXPECT_EQ(c.decodeBytesForKey("bytes"), QByteArray("\x01\x02"));
            EXPECT_EQ(c.decodeCGPointForKey("p"), QPointF(0.25, 8));
            // Switched-off depths are stored as infinite points; QPointF's == is fuzzy, so compare parts.
            EXPECT_EQ(c.decodeCGPointForKey("pinf").x(), -qInf());
            EXPECT_EQ(c.decodeCGPointForKey("pinf").y(), qInf());
            EXPECT_EQ(c.decodeObjectForKey("boxedinf").toPointF().x(), -qInf());
            EXPECT_EQ(c.decodeVector4ForKey("v4"), (Vector4{1, 2, 3, 4}));
            EXPECT_EQ(c.decodeVector3ForKey("v3"), (Vector3{5, 6, 7}));
            EXPECT_EQ(c.decodeStringForKey("$weird"), "dollar");
            checked = true;
            return true;
        };
        Error error;
        EXPECT_TRUE(unboxObjectAs<CoderProbe>(decode(data, &error))) << error.toString().toStdString();
        EXPECT_TRUE(checked);
    }
}

// Follows the list of allowed classes from the top-level call down to the one decoder that can
// extend it for a single read.
TEST_F(Archiver, OnlyAllowedClassesAreMade) {
    auto note = std::make_shared<Note>();
    note->title = "t";
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(QVariantList{boxObject(note)});

    Error error;
    // The note sits inside an array, and refusing it fails the whole archive. The array is not
    // returned with a hole in it.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses({&TestDummy::staticMetaObject}, data, &error).isValid());
    EXPECT_EQ(error.code(), KeyedUnarchiver::ClassNotAllowed);
    EXPECT_TRUE(error.message().contains("Note"));
    // An empty list allows no object classes at all. It does not mean that there is no
    // restriction.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses({}, data, &error).isValid());
    EXPECT_EQ(error.code(), KeyedUnarchiver::ClassNotAllowed);
    // A base class allows its subclasses; value classes need no listing.
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObjectOfClasses({&Object::staticMetaObject}, data, &error).isValid());
    EXPECT_FALSE(error);
    // The root is an array, so asking for one object of a class gives null even though the archive
    // itself is sound.
    EXPECT_EQ(KeyedUnarchiver::unarchivedObjectOfClass<TestDummy>(data), nullptr) << "root is not a TestDummy";

    // decodeObjectOfClasses widens the list for one call only.
    ObjectRef got;
    // Stores the note inside a probe, so its class is one the caller of the archive did not list.
    CoderProbe::encodeHook = [&](KeyedArchiver& c) { c.encodeObject(note, "value"); };
    CoderProbe::decodeHook = [&](KeyedUnarchiver& c) {
        got = c.decodeObjectOfClasses({&Note::staticMetaObject}, "value");
        // Counted after the wider call has returned: the list is back to the one class given at
        // the top, CoderProbe.
        EXPECT_EQ(c.allowedClasses().size(), 1);
        return true;
    };
    const QByteArray wrapped = KeyedArchiver::archivedDataWithRootObject(ObjectRef(std::make_shared<CoderProbe>()));
    ASSERT_TRUE(KeyedUnarchiver::unarchivedObjectOfClass<CoderProbe>(wrapped, &error))
        << error.toString().toStdString();
    EXPECT_TRUE(std::dynamic_pointer_cast<Note>(got));

    // ... and after that call, another object of that class is refused again.
    CoderProbe::encodeHook = [&](KeyedArchiver& c) {
        c.encodeObject(note, "value");
        // A second Note and not the first one again, so this read cannot be answered with an
        // object that was already made.
        c.encodeObject(std::make_shared<Note>(), "later");
    };
    CoderProbe::decodeHook = [&](KeyedUnarchiver& c) {
        c.decodeObjectOfClasses({&Note::staticMetaObject}, "value");
        // The result is ignored and the hook still returns true, so the failure checked below has
        // to come from the unarchiver and not from the probe.
        c.decodeObjectForKey("later");
        return true;
    };
    const QByteArray twice = KeyedArchiver::archivedDataWithRootObject(ObjectRef(std::make_shared<CoderProbe>()));
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClass<CoderProbe>(twice, &error));
    EXPECT_EQ(error.code(), KeyedUnarchiver::ClassNotAllowed);
}

// Tries the three ways an archived class name leads to a current class: a name set on one
// unarchiver, a name set for all of them, and the chain of superclasses in the archive.
TEST_F(Archiver, OldClassNamesReadAsCurrentClasses) {
    // The root is a note written under a former name. Its title is object 2 and its class entry
    // object 3.
    const QByteArray data = rawArchive({"$null", QVariantMap{{"$class", uid(3)}, {"title", uid(2)}}, "old",
                                        classEntry("QuillonOldNote", {"QuillonOldNote", "NSObject"})});
    Error error;
    EXPECT_FALSE(decode(data, &error).isValid());
    EXPECT_EQ(error.code(), KeyedUnarchiver::UnknownClass);

    KeyedUnarchiver local(data);
    // Set on this one unarchiver, before the root is decoded.
    local.setClass(&Note::staticMetaObject, "QuillonOldNote");
    local.setAllowedClasses(kTestClasses);
    auto note = unboxObjectAs<Note>(local.decodeTopLevelObjectForKey());
    ASSERT_TRUE(note) << local.error().toString().toStdString();
    EXPECT_EQ(note->title, "old");
    // This has to run before the name is set for all unarchivers below, since after that the same
    // data can be read.
    EXPECT_FALSE(decode(data).isValid()) << "a per-unarchiver name stays with that unarchiver";

    // A static call, so it affects unarchivers made later, also in other tests. The name must not
    // be reused where an unknown class is expected.
    KeyedUnarchiver::setClassForClassName(&Note::staticMetaObject, "QuillonOldNote");
    EXPECT_TRUE(unboxObjectAs<Note>(decode(data, &error))) << error.toString().toStdString();

    // A class missing from the table is found through its superclass chain.
    const QByteArray sub = rawArchive(
        {"$null", QVariantMap{{"$class", uid(2)}}, classEntry("LaterNote", {"LaterNote", "Note", "NSObject"})});
    EXPECT_TRUE(unboxObjectAs<Note>(decode(sub, &error))) << error.toString().toStdString();
}

// A refusal is not an error: the object reads as an invalid variant in its place, and "after"
// stays at index 1.
TEST_F(Archiver, RefusingObjectReadsAsNoObject) {
    const QByteArray data =
        KeyedArchiver::archivedDataWithRootObject(QVariantList{boxObject(std::make_shared<Refusing>()), "after"});
    Error error;
    const QVariantList list = decode(data, &error).toList();
    ASSERT_EQ(list.size(), 2) << error.toString().toStdString();
    EXPECT_FALSE(list[0].isValid());
    EXPECT_EQ(list[1], QVariant("after"));
}

TEST_F(Archiver, XmlArchivesReadLikeBinaryOnes) {
    KeyedArchiver archiver;
    archiver.setOutputFormat(PropertyList::Format::Xml);
    const QVariantMap root{{"list", QVariantList{"a", qint64(2)}}, {"obj", dummy<TestDummy>({{"foo", "bar"}})}};
    archiver.encodeRootObject(root);
    const QByteArray xml = archiver.encodedData();
    // Confirms that the output really is XML, so the read below does not test the binary form once
    // more.
    ASSERT_TRUE(xml.startsWith("<?xml"));
    Error error;
    EXPECT_TRUE(sameGraph(decode(xml, &error), root)) << error.toString().toStdString();
}

TEST_F(Archiver, DecodesOnSeveralThreadsAtOnce) {
    const QByteArray data = fixture("reference/collections.plist");
    // Read once on the main thread as the measure for the others, which only compare against it.
    const QVariant expected = decode(data);
    std::vector<std::thread> threads;
    // The threads count matches and leave the expectation to the main thread. The counter is
    // atomic because all four of them add to it.
    std::atomic<int> same{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                if (sameGraph(decode(data), expected)) ++same;
        });
    // The threads use locals of this function by reference, so they have to end before it returns,
    // and before the count is read.
    for (auto& t : threads) t.join();
    // Four threads with 50 reads each make 200. A lower number means that some read failed or gave
    // another graph.
    EXPECT_EQ(same.load(), 200);
}

TEST_F(Archiver, FilesRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.aro");
    Error error;
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(QVariantList{"x"}, path, &error)) << error.toString().toStdString();
    // Strings and arrays need no entry among the allowed classes, so the empty list is enough.
    EXPECT_EQ(KeyedUnarchiver::unarchivedObjectOfClassesFromFile({}, path, &error), QVariant(QVariantList{"x"}));
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClassesFromFile({}, dir.filePath("missing"), &error).isValid());
    EXPECT_EQ(error.code(), KeyedUnarchiver::ReadFailed);
    // The folder in the path does not exist and is not made, so the write has to fail with its own
    // code.
    EXPECT_FALSE(KeyedArchiver::archiveRootObject(QVariantList{"x"}, dir.filePath("no/dir/doc.aro"), &error));
    EXPECT_EQ(error.code(), KeyedArchiver::WriteFailed);
}

#include "archiver_test.moc"

TEST_F(Archiver, KeysAreFoundInAnyOrderAndAtAnyDepth) {
    // Keys read in another order than written, absent, escaped and non-ASCII keys, and a
    // nested object read between two keys of its parent.
    QStringList keys;
    // "key1" is the start of "key10" to "key19", and "a" is the start of "aa". A search that
    // compared only the beginning of a name would find the wrong one.
    for (int i = 0; i < 20; ++i) keys << QStringLiteral("key%1").arg(i);
    keys << "$dollar" << QStringLiteral("gr\u00f6\u00dfe") << "a"
         << "aa";
    // Both hooks use the same depth counter. It goes up on entry and down on leaving, so it is
    // back at 0 when reading starts.
    int depth = 0, decoded = 0;
    QStringList wrong;
    CoderProbe::encodeHook = [&](KeyedArchiver& coder) {
        const int level = depth++;
        // The value tells both the key and the object: key3 is 30 in the parent and 31 in the
        // child. A key found in the wrong object therefore shows up as a wrong number.
        for (qsizetype i = 0; i < keys.size(); ++i) coder.encodeInteger(i * 10 + level, keys[i]);
        // Only the outer probe stores a child. Without the condition each child would make another
        // one without end.
        if (level == 0) coder.encodeObject(std::make_shared<CoderProbe>(), "child");
        --depth;
    };
    CoderProbe::decodeHook = [&](KeyedUnarchiver& coder) {
        const int level = depth++;
        ++decoded;
        // Counts down from the last key to 0, so keys are asked for in the reverse of the order in
        // which they were written.
        for (qsizetype i = keys.size(); i-- > 0;) {
            // At index 12 of 24 the child is read in the middle of its parent's keys. The child
            // looks up all its own keys there, and the parent must go on finding its own
            // afterwards.
            if (level == 0 && i == keys.size() / 2 && !coder.decodeObjectOfClass<CoderProbe>("child")) wrong << "child";
            if (coder.decodeIntegerForKey(keys[i]) != i * 10 + level) wrong << keys[i];
        }
        // Names that come close to stored ones: one past the last number, a name without its
        // dollar sign, one with a dollar sign too many, one letter too long, and the empty name.
        for (const QString& absent : {QStringLiteral("key20"), QStringLiteral("dollar"), QStringLiteral("$key1"),
                                      QStringLiteral("gr\u00f6\u00dfen"), QStringLiteral("")})
            if (coder.containsValueForKey(absent)) wrong << absent;
        // The child has no key of this name, so finding it would mean looking into the parent.
        if (level == 1 && coder.containsValueForKey("child")) wrong << "child in child";
        --depth;
        return true;
    };
    Error error;
    const QVariant back = roundTrip(boxObject(std::make_shared<CoderProbe>()), &error);
    ASSERT_FALSE(error) << error.toString().toStdString();
    EXPECT_TRUE(unboxObjectAs<CoderProbe>(back));
    // One run for the parent and one for the child.
    EXPECT_EQ(decoded, 2);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

TEST_F(Archiver, ObjectsOfOneClassFindTheirOwnKeys) {
    // Siblings storing the same keys, but one with another key in the same place: each
    // finds its own values when asked out of order.
    const QStringList keys{"k0", "k1", "k2", "k3", "k4", "k5"};
    int made = 0;
    CoderProbe::encodeHook = [&](KeyedArchiver& coder) {
        // Numbers the objects as they are written. The decode hook numbers them again as they are
        // read, so the test relies on both orders being the same.
        const int n = made++;
        // Object 2 stores "other" as its fourth key in place of "k3", with the value 23. The
        // number and position of its keys stay the same, so only the name tells it from its
        // siblings.
        for (qsizetype i = 0; i < keys.size(); ++i)
            coder.encodeInteger(n * 10 + i, n == 2 && i == 3 ? QStringLiteral("other") : keys[i]);
    };
    QVariantList siblings;
    for (int i = 0; i < 5; ++i) siblings << boxObject(std::make_shared<CoderProbe>());
    int read = 0;
    QStringList wrong;
    CoderProbe::decodeHook = [&](KeyedUnarchiver& coder) {
        const int n = read++;
        for (qsizetype i = keys.size(); i-- > 0;) {
            // False just for "k3" of object 2, which must be absent even though its siblings have
            // it at that position.
            const bool stored = !(n == 2 && i == 3);
            if (coder.containsValueForKey(keys[i]) != stored) wrong << QStringLiteral("%1 in %2").arg(keys[i]).arg(n);
            // The value names its owner: "k2" of object 4 must be 42.
            if (stored && coder.decodeIntegerForKey(keys[i]) != n * 10 + i)
                wrong << QStringLiteral("%1 of %2").arg(keys[i]).arg(n);
        }
        // The odd key has to be found in object 2 and must not appear in the other four.
        if (coder.containsValueForKey("other") != (n == 2)) wrong << QStringLiteral("other in %1").arg(n);
        return true;
    };
    Error error;
    roundTrip(siblings, &error);
    ASSERT_FALSE(error) << error.toString().toStdString();
    // Shows that the hook ran for each of the five siblings, since its findings are otherwise only
    // visible in the list of wrong keys.
    EXPECT_EQ(read, 5);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

TEST_F(Archiver, RepeatedReadsGiveTheStoredValuesEachTime) {
    // More distinct point strings than a reader keeps parsed, many keys sharing one
    // string, a point stored as a referenced string, and every key asked for first
    // whether it is there, then for its value (with and without a default).
    constexpr int kPoints = 3000;
    // Every seventh index gives the shared point (1, 2), and the others give points of their own,
    // which makes 2572 different points out of 3000. Halves are exact in binary, so the
    // comparisons after the round trip need no tolerance.
    const auto pointOf = [](int i) { return i % 7 == 0 ? QPointF(1, 2) : QPointF(i, -0.5 * i); };
    int depth = 0;
    CoderProbe::encodeHook = [&](KeyedArchiver& coder) {
        const int level = depth++;
        // The level shifts the points, so the same key differs between the two objects: "p6" is
        // (6, -3) in the parent and (1, 2) in the child.
        for (int i = 0; i < kPoints; ++i) coder.encodeCGPoint(pointOf(i + level), QStringLiteral("p%1").arg(i));
        // Written as an object, so the text becomes a table entry of its own, while encodeCGPoint
        // puts its text in place.
        coder.encodeObject(QString("{5, -6}"), "referenced");
        coder.encodeInteger(42, "n");
        if (level == 0) coder.encodeObject(std::make_shared<CoderProbe>(), "child");
        --depth;
    };
    QStringList wrong;
    CoderProbe::decodeHook = [&](KeyedUnarchiver& coder) {
        const int level = depth++;
        // The child is read completely before the parent's first point. Anything remembered from
        // it under the same key names must not leak into the parent.
        if (level == 0 && !coder.decodeObjectOfClass<CoderProbe>("child")) wrong << "child";
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < kPoints; ++k) {
                // The second pass runs backwards from 2999 to 0, so the points read last are asked
                // for again first.
                const int i = pass == 0 ? k : kPoints - 1 - k;
                const QString key = QStringLiteral("p%1").arg(i);
                // Asks for presence, then for the value, then for the value with a default. No
                // stored point is (-1, -1), so getting the default here would be noticed.
                if (!coder.containsValueForKey(key) || coder.decodeCGPointForKey(key) != pointOf(i + level) ||
                    coder.decodeCGPointForKey(key, QPointF(-1, -1)) != pointOf(i + level))
                    wrong << QStringLiteral("%1 at level %2").arg(key).arg(level);
            }
        // The repeats check that a point read through a reference stays the same when it is asked
        // for again.
        for (int pass = 0; pass < 3; ++pass)
            if (coder.decodeCGPointForKey("referenced") != QPointF(5, -6)) wrong << "referenced";
        // The same number is read as an integer and as a real. The default 7 must not replace the
        // stored 42 in either form.
        if (!coder.containsValueForKey("n") || coder.decodeIntegerForKey("n", 7) != 42 ||
            coder.decodeIntegerForKey("n") != 42 || coder.decodeDoubleForKey("n", 7) != 42)
            wrong << "n";
        if (coder.decodeCGPointForKey("absent", QPointF(3, 3)) != QPointF(3, 3)) wrong << "absent";
        --depth;
        return true;
    };
    Error error;
    EXPECT_TRUE(unboxObjectAs<CoderProbe>(roundTrip(boxObject(std::make_shared<CoderProbe>()), &error)))
        << error.toString().toStdString();
    // Shows at most ten entries, because a single fault could put thousands of keys in the list.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 10).join(", ").toStdString();
}
