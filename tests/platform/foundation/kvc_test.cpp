/*
 * Checks access to object properties by string key, using the classes from `kvc_test_classes.h`. A
 * parameterized table covers how written values convert to the property's type; the other tests
 * cover type codes, key order, object and collection values, undefined keys, key paths and saving
 * to a dictionary. A key that names no writable property ends in the object's undefined-key hook,
 * and `KvcC` records those calls so that the tests can tell a refused value from an unknown key.
 */
#include "kvc_test_classes.h"

#include <platform/foundation/numbers.h>

#include <gtest/gtest.h>

using namespace foundation;

namespace {

// One row of the conversion table: `input` is written under `key` to a new object, then the key is
// read back.
struct WriteCase {
    const char* key;
    QVariant input;
    QVariant expected; // read back; invalid means "unchanged" (compared to the value before)
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the row when
// a case fails.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.key << " <- " << c.input.toString().toStdString() << " (" << c.input.typeName() << ")";
}

class KvcWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(KvcWrite, ConvertsToThePropertyType) {
    const WriteCase& c = GetParam();
    auto obj = std::make_shared<KvcC>();
    // The object is new, so this is the property's default value, and also the expected result for
    // rows whose write must be refused.
    const QVariant before = obj->valueForKey(c.key);
    obj->setValueForKey(c.input, c.key);
    const QVariant after = obj->valueForKey(c.key);
    const QVariant expected = c.expected.isValid() ? c.expected : before;
    // Checked apart from the value because a row may state its expectation in another numeric
    // type, such as int 255 for the quint8 `utiny`.
    EXPECT_EQ(after.metaType(), before.metaType()) << "stored type changed";
    EXPECT_TRUE(variantsEqual(after, expected) || after == expected)
        << "got " << after.toString().toStdString() << ", expected " << expected.toString().toStdString();
    // Even a refused value must not count as an unknown key: the property exists, only the
    // conversion failed.
    EXPECT_TRUE(obj->undefinedWrites.isEmpty());
}

// Text is read up to the first character that does not fit, so "12abc" gives 12 and "abc" gives 0.
// Fractions are cut off, 3.9 to 3. A number too wide for a small type wraps, so 300 in a qint8
// becomes 300 - 256 = 44, while text beyond the qint64 range stops at the maximum. Negative input
// leaves the unsigned `linkedType` as it was, and null leaves ints and points unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, KvcWrite,
    ::testing::Values(
        WriteCase{"count", "42", 42}, WriteCase{"count", "  -7", -7}, WriteCase{"count", "12abc", 12},
        WriteCase{"count", "abc", 0}, WriteCase{"count", 3.9, 3}, WriteCase{"count", true, 1},
        WriteCase{"count", QVariant(), {}}, WriteCase{"count", QVariantList{1}, {}}, WriteCase{"enabled", "YES", true},
        WriteCase{"enabled", "true", true}, WriteCase{"enabled", "+0001", true}, WriteCase{"enabled", "no", false},
        WriteCase{"enabled", "0", false}, WriteCase{"enabled", "", false}, WriteCase{"enabled", 2, true},
        WriteCase{"enabled", 0.0, false}, WriteCase{"linkedType", "12", quint64(12)},
        WriteCase{"linkedType", 5.0, quint64(5)}, WriteCase{"linkedType", "-3", {}}, WriteCase{"linkedType", -1, {}},
        WriteCase{"alpha", "0.25", 0.25}, WriteCase{"alpha", "1e2", 100.0}, WriteCase{"alpha", 3, 3.0},
        WriteCase{"scale", "0.5", 0.5f}, WriteCase{"tiny", 300, 44}, WriteCase{"utiny", "255", 255},
        WriteCase{"uintValue", "4000000000", 4000000000u},
        WriteCase{"big", "9223372036854775807", std::numeric_limits<qint64>::max()},
        WriteCase{"big", "99999999999999999999", std::numeric_limits<qint64>::max()}, WriteCase{"name", "tree", "tree"},
        WriteCase{"name", 12, "12"}, WriteCase{"anchor", "{1.5, -2}", QPointF(1.5, -2)},
        WriteCase{"anchor", QPointF(3, 4), QPointF(3, 4)}, WriteCase{"anchor", QVariant(), {}},
        WriteCase{"position", QVariant::fromValue(Vector3{1, 2, 3}), QVariant::fromValue(Vector3{1, 2, 3})},
        WriteCase{"position", "{4, 5, 6}", QVariant::fromValue(Vector3{4, 5, 6})},
        WriteCase{"mode", 1, QVariant::fromValue(KvcC::Mode::On)},
        WriteCase{"mode", "1", QVariant::fromValue(KvcC::Mode::On)}));

// Strings differ from the scalar rows above: null is a real value for them and replaces the old
// text instead of being ignored.
TEST(Kvc, NilToStringPropertyClearsIt) {
    auto obj = std::make_shared<KvcA>();
    obj->setName("x");
    obj->setValueForKey(QVariant(), "name");
    EXPECT_TRUE(obj->name().isNull());
}

// Braces mark a struct and parentheses a union, so `Vector3` counts as a union. Object properties
// carry their class name in quotes, except `anything`, whose `ObjectRef` type names no class. The
// enum gets "q", the code of its underlying qint64.
TEST(Kvc, TypeCodes) {
    const std::pair<const char*, const char*> table[] = {
        {"count", "i"},
        {"enabled", "B"},
        {"linkedType", "Q"},
        {"alpha", "d"},
        {"scale", "f"},
        {"tiny", "c"},
        {"utiny", "C"},
        {"shortValue", "s"},
        {"ushortValue", "S"},
        {"uintValue", "I"},
        {"big", "q"},
        {"name", "@\"QString\""},
        {"target", "@\"KvcA\""},
        {"raw", "@\"KvcB\""},
        {"anything", "@"},
        {"anchor", "{Point=dd}"},
        {"position", "(Vector3=fff)"},
        {"mode", "q"},
    };
    for (const auto& [key, code] : table) {
        const auto property = propertyForKey(&KvcC::staticMetaObject, key);
        ASSERT_TRUE(property) << key;
        EXPECT_EQ(propertyTypeCode(*property), QString::fromLatin1(code)) << key;
        // The same code must also be found when it is asked for as a member of a set.
        EXPECT_TRUE(propertyReturnsTypeInSet(&KvcC::staticMetaObject, {QString::fromLatin1(code)}, key));
    }
    EXPECT_FALSE(propertyForKey(&KvcC::staticMetaObject, "missing"));
    EXPECT_FALSE(propertyForKey(&KvcC::staticMetaObject, "objectName")) << "QObject's own property is not a key";

    EXPECT_TRUE(propertyReturnsNumericTypeForKey(&KvcC::staticMetaObject, "count"));
    EXPECT_TRUE(propertyReturnsNumericTypeForKey(&KvcC::staticMetaObject, "scale"));
    // A bool is not counted as numeric, although it converts to and from numbers.
    EXPECT_FALSE(propertyReturnsNumericTypeForKey(&KvcC::staticMetaObject, "enabled"));
    EXPECT_FALSE(propertyReturnsNumericTypeForKey(&KvcC::staticMetaObject, "name"));
    EXPECT_FALSE(propertyReturnsNumericTypeForKey(&KvcC::staticMetaObject, "missing"));

    // The declared type decides, not the object held: `target` is declared as `KvcA`, so asking
    // for `KvcB` fails, while `raw` is declared as `KvcB` and so is also a `KvcA`.
    EXPECT_TRUE(propertyReturnsKindOfClass(&KvcC::staticMetaObject, &KvcA::staticMetaObject, "target"));
    EXPECT_FALSE(propertyReturnsKindOfClass(&KvcC::staticMetaObject, &KvcB::staticMetaObject, "target"));
    EXPECT_TRUE(propertyReturnsKindOfClass(&KvcC::staticMetaObject, &KvcA::staticMetaObject, "raw"));
    EXPECT_FALSE(propertyReturnsKindOfClass(&KvcC::staticMetaObject, &KvcA::staticMetaObject, "anything"));
    EXPECT_FALSE(propertyReturnsKindOfClass(&KvcC::staticMetaObject, &KvcA::staticMetaObject, "name"));
}

TEST(Kvc, PropertyKeysInClassOrder) {
    const QStringList a = {"count", "enabled", "linkedType", "name"};
    const QStringList b = {"alpha", "scale", "tiny", "utiny", "shortValue", "ushortValue", "uintValue", "big"};
    const QStringList c = {"target", "position", "anchor", "children", "anything", "raw", "identifier", "mode"};

    // The stop class comes first, followed by the rest from the most derived class upwards, hence
    // a, c, b. Without a stop class, or with `Object`, which adds no keys of its own, the order is
    // plainly c, b, a.
    EXPECT_EQ(propertyKeysDescendingFromSuperclass(&KvcC::staticMetaObject, &KvcA::staticMetaObject), a + c + b);
    EXPECT_EQ(propertyKeysDescendingFromSuperclass(&KvcC::staticMetaObject, nullptr), c + b + a);
    EXPECT_EQ(propertyKeysDescendingFromSuperclass(&KvcC::staticMetaObject, &Object::staticMetaObject), c + b + a);
    EXPECT_EQ(propertyKeysDescendingFromSuperclass(&KvcB::staticMetaObject, &KvcB::staticMetaObject), b);
    // The result is an optional: it is empty when the second class is not the first one or an
    // ancestor of it.
    EXPECT_FALSE(propertyKeysDescendingFromSuperclass(&KvcA::staticMetaObject, &KvcC::staticMetaObject));
    EXPECT_FALSE(propertyKeysDescendingFromSuperclass(&KvcOther::staticMetaObject, &KvcA::staticMetaObject));
    EXPECT_EQ(propertyKeys(&KvcC::staticMetaObject), c);
}

TEST(Kvc, ObjectProperties) {
    auto c = std::make_shared<KvcC>();
    auto a = std::make_shared<KvcA>();
    auto b = std::make_shared<KvcB>();

    c->setValueForKey(boxObject(a), "target");
    EXPECT_EQ(c->target(), a);
    const QVariant read = c->valueForKey("target");
    EXPECT_EQ(read.metaType(), QMetaType::fromType<ObjectRef>()) << "object values read as ObjectRef";
    EXPECT_EQ(unboxObject(read), a);

    // `target` still holds `a` here, so a refusal can be told apart from a write that clears the
    // property.
    c->setValueForKey(boxObject(std::make_shared<KvcOther>()), "target");
    EXPECT_EQ(c->target(), a) << "an object of the wrong class is refused";
    c->setValueForKey(QString("a string"), "target");
    EXPECT_EQ(c->target(), a);
    c->setValueForKey(boxObject(b), "target");
    EXPECT_EQ(c->target(), b) << "a subclass is accepted";
    c->setValueForKey(QVariant(), "target");
    EXPECT_EQ(c->target(), nullptr);

    c->setValueForKey(boxObject(b), "raw");
    EXPECT_EQ(c->raw(), b.get());
    // The property type is a bare pointer, yet reading it gives back an object reference that
    // shares ownership with `b`.
    EXPECT_EQ(unboxObject(c->valueForKey("raw")), b);
    c->setValueForKey(boxObject(a), "raw");
    EXPECT_EQ(c->raw(), b.get()) << "KvcA is not a KvcB";

    c->setValueForKey(boxObject(std::make_shared<KvcOther>()), "anything");
    EXPECT_TRUE(c->anything());

    // Collections: a list of boxed objects becomes the set; reading gives an ObjectSet.
    auto a2 = std::make_shared<KvcA>();
    // Four entries give two members: the second `a` is a duplicate and the string is not an
    // object. First appearance sets the order.
    c->setValueForKey(QVariantList{boxObject(a), boxObject(a2), boxObject(a), QString("skip")}, "children");
    ASSERT_EQ(c->children().size(), 2);
    const ObjectSet children = c->valueForKey("children").value<ObjectSet>();
    EXPECT_EQ(children.at(0), a);
    EXPECT_EQ(children.at(1), a2);
    EXPECT_TRUE(c->valueForKey("children").canConvert<QVariantList>());
}

TEST(Kvc, PropertyObjectsSkipAbsentValues) {
    auto c = std::make_shared<KvcC>();
    auto a = std::make_shared<KvcA>();
    c->setTarget(a);
    // Own object-valued properties of KvcC, in order: target, children (empty but present),
    // identifier ("fixed"); anything and raw are absent.
    const QVariantList objects = propertyObjects(*c);
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(unboxObject(objects[0]), a);
    EXPECT_EQ(objects[1].metaType(), QMetaType::fromType<ObjectSet>());
    EXPECT_EQ(objects[2].toString(), "fixed");

    c->setName("n");
    // `name` from `KvcA` now joins the three values of `KvcC`, making four. `KvcB` has only number
    // properties and adds nothing.
    const QVariantList fromA = propertyObjectsDescendingFromSuperclass(*c, &KvcA::staticMetaObject);
    ASSERT_EQ(fromA.size(), 4);
    EXPECT_EQ(fromA[0].toString(), "n") << "the stop class's properties come first";
}

TEST(Kvc, UndefinedKeysAndFields) {
    // `rotation` is a plain field without a property, so it can be reached by key only after this
    // registration.
    KvcC::registerFields();
    auto c = std::make_shared<KvcC>();

    EXPECT_FALSE(c->valueForKey("nothing").isValid());
    c->setValueForKey(5, "nothing");
    c->setValueForKey("x", "identifier"); // read-only: not writable by key
    EXPECT_EQ(c->undefinedReads, QStringList{"nothing"});
    // The read-only `identifier` takes the same route on writing as a key that does not exist.
    EXPECT_EQ(c->undefinedWrites, (QStringList{"nothing", "identifier"}));

    EXPECT_TRUE(ivarForKey(&KvcC::staticMetaObject, "rotation"));
    EXPECT_TRUE(ivarReturnsUnionTypeForKey(&KvcC::staticMetaObject, "rotation"));
    EXPECT_FALSE(ivarReturnsTypeInSet(&KvcC::staticMetaObject, {"{"}, "rotation"));
    EXPECT_FALSE(ivarForKey(&KvcB::staticMetaObject, "rotation")) << "fields belong to their class and below";
    // `position` has the same type but is a property, and the field lookup does not cover
    // properties.
    EXPECT_FALSE(ivarReturnsUnionTypeForKey(&KvcC::staticMetaObject, "position"));

    // No property matches, so the write goes through `setValueForUndefinedKey` to the field table.
    c->setValueForKey(QVariant::fromValue(Vector3{1, 2, 3}), "rotation");
    EXPECT_EQ(c->rotation_, (Vector3{1, 2, 3}));
    EXPECT_EQ(c->valueForKey("rotation").value<Vector3>(), (Vector3{1, 2, 3}));
    c->setValueForKey(QPointF(9, 9), "rotation");
    EXPECT_EQ(c->rotation_, (Vector3{1, 2, 3})) << "only a boxed three-float vector fits the field";

    // The base class's hooks: reads give nothing, writes are ignored.
    auto a = std::make_shared<KvcA>();
    EXPECT_FALSE(a->valueForKey("rotation").isValid());
    a->setValueForKey(1, "rotation");
}

TEST(Kvc, KeyPaths) {
    auto c = std::make_shared<KvcC>();
    auto inner = std::make_shared<KvcC>();
    auto leaf = std::make_shared<KvcA>();
    leaf->setCount(3);
    inner->setTarget(leaf);
    c->setTarget(inner);
    // The graph is c -> inner -> leaf through `target`, and `children` of `c` holds leaf and inner
    // in that order.
    c->setChildren(ObjectSet{leaf, inner});

    EXPECT_EQ(c->valueForKeyPath("target.target.count").toInt(), 3);
    // The last step converts like a write to a single key, so the text "7" is stored as an int.
    c->setValueForKeyPath("7", "target.target.count");
    EXPECT_EQ(leaf->count(), 7);
    EXPECT_FALSE(c->valueForKeyPath("target.missing.count").isValid());
    EXPECT_FALSE(c->valueForKeyPath("name.length").isValid()) << "strings have no keys";
    c->setValueForKeyPath(1, "anything.count"); // absent step: nothing happens
    // A step through a collection gathers the value of every member: 7 from leaf, written above,
    // and the default 0 from inner.
    EXPECT_EQ(c->valueForKeyPath("children.count").toList(), (QVariantList{7, 0}));

    const QVariantMap map{{"inner", QVariantMap{{"n", 4}}}};
    EXPECT_EQ(valueForKeyPath(map, "inner.n").toInt(), 4);
}

TEST(Kvc, DictionaryRoundTrip) {
    auto c = std::make_shared<KvcC>();
    c->setCount(2);
    c->setName("n");
    // Dereferencing the optional is fine because `KvcA` is an ancestor of `KvcC`.
    const QStringList keys = *propertyKeysDescendingFromSuperclass(&KvcC::staticMetaObject, &KvcA::staticMetaObject);
    const QVariantMap saved = dictionaryWithValuesForKeys(*c, keys);
    c->setCount(9);
    c->setName("changed");
    // The anchor was still at its default when the values were saved, so restoring must bring back
    // that default as well.
    c->setAnchor({1, 1});
    setValuesForKeysWithDictionary(*c, saved);
    EXPECT_EQ(c->count(), 2);
    EXPECT_EQ(c->name(), "n");
    EXPECT_EQ(c->anchor(), QPointF());
}

} // namespace
