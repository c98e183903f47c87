/*
 * Checks the text forms of points, sizes, rectangles, ranges and vectors, and the loose rules for
 * comparing and reading numbers. Writers and readers are tested as pairs, down to a point that
 * goes through its string and back. The number tests treat a QVariant by its numeric value and not
 * its stored type, and tie equality to hashing, so that equal values can serve as the same key.
 */
#include <platform/foundation/numbers.h>
#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <platform/foundation/values.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace foundation;

namespace {

TEST(Values, StringForms) {
    EXPECT_EQ(stringFromPoint({1.5, 2}), "{1.5, 2}");
    EXPECT_EQ(stringFromPoint({0.1, -3}), "{0.1, -3}");
    EXPECT_EQ(stringFromSize({320, 480}), "{320, 480}");
    EXPECT_EQ(stringFromRect({1, 2, 3, 4}), "{{1, 2}, {3, 4}}");
    EXPECT_EQ(stringFromRange({3, 7}), "{3, 7}");
    EXPECT_EQ(stringFromVector3({1, 2.5f, -3}), "{1, 2.5, -3}");
    EXPECT_EQ(stringFromVector4({1, 2, 3, 4}), "{1, 2, 3, 4}");
    EXPECT_EQ(stringFromBoxedValue(QPointF(1, 2)), "{1, 2}");
    // A value with no geometric text form gives a null string, which QString tells apart from an
    // empty one.
    EXPECT_TRUE(stringFromBoxedValue(QVariant(3)).isNull());
}

TEST(Values, LenientReading) {
    // Spaces around numbers and commas are optional, components that are not there read as 0, so
    // "{7}" gives {7, 0}, and text without a number gives the zero point instead of an error.
    const std::pair<const char*, QPointF> points[] = {
        {"{1.5, 2}", {1.5, 2}},
        {"{1,2}", {1, 2}},
        {"  { -1 ,  .5 } ", {-1, 0.5}},
        {"{1e2, -2E-1}", {100, -0.2}},
        {"{7}", {7, 0}},
        {"garbage", {0, 0}},
        {"", {0, 0}},
    };
    for (const auto& [text, expected] : points) EXPECT_EQ(pointFromString(QString(text)), expected) << text;
    EXPECT_EQ(rectFromString(u"{{1, 2}, {3, 4}}"), QRectF(1, 2, 3, 4));
    EXPECT_EQ(rectFromString(u"{{1,2},{3,4}}"), QRectF(1, 2, 3, 4));
    EXPECT_EQ(sizeFromString(u"{320,480}"), QSizeF(320, 480));
    EXPECT_EQ(rangeFromString(u"{3, 7}"), (Range{3, 7}));
    EXPECT_EQ(vector3FromString(u"{1, 2, 3}"), (Vector3{1, 2, 3}));
    EXPECT_EQ(vector4FromString(u"{1, 2}"), (Vector4{1, 2, 0, 0}));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(stringFromPoint({-inf, inf}), "{-inf, inf}");
    // QPointF's fuzzy == cannot compare infinities, so compare the parts.
    const QPointF stored = pointFromString(u"{-inf, +inf}");
    EXPECT_EQ(stored.x(), -inf) << "inactive depths are stored this way";
    EXPECT_EQ(stored.y(), inf);
    EXPECT_EQ(pointFromString(u"{-Infinity, 3}").x(), -inf);
    EXPECT_TRUE(std::isnan(pointFromString(u"{nan, 0}").x()));
    const QPointF odd(0.1, 1.0 / 3);
    EXPECT_EQ(pointFromString(stringFromPoint(odd)), odd) << "string forms read back exactly";
}

TEST(Values, MetatypesRegistered) {
    registerFoundationTypes();
    // QMetaType::fromName finds a type only once its name is registered, so
    // registerFoundationTypes() has to come first.
    for (const char* name : {"foundation::Range", "foundation::Vector3", "foundation::Vector4",
                             "foundation::Transform3D", "foundation::ObjectRef", "foundation::ObjectSet"})
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
    Transform3D t;
    // value() returns a default-constructed object when the stored type does not match, so one
    // element is changed to tell a real copy from a default.
    t.m[3] = 5;
    EXPECT_EQ(QVariant::fromValue(t).value<Transform3D>(), t);
    EXPECT_TRUE(Transform3D::identity().isIdentity());
}

TEST(Numbers, EqualityAcrossKinds) {
    struct Case {
        QVariant a, b;
        bool equal;
    };
    const quint64 umax = std::numeric_limits<quint64>::max();
    // Several rows rule out a plain cast. qint64(-1) has the same bits as the largest quint64, and
    // 2^53 + 1 rounds to 2^53 as a double, yet both pairs are unequal. 0.1f widened to double is
    // not 0.1, while 1.5f is exact. NaN equals itself here, unlike with ==.
    const Case cases[] = {
        {1, 1.0, true},
        {1, true, true},
        {1.0, true, true},
        {0, false, true},
        {1, 1.5, false},
        {2, true, false},
        {qint64(-1), quint64(umax), false},
        {quint64(1) << 63, std::ldexp(1.0, 63), true},
        {qint64((1LL << 53) + 1), std::ldexp(1.0, 53), false},
        {1.5f, 1.5, true},
        {0.1f, 0.1, false},
        {std::nan(""), std::nan(""), true},
        {0.0, -0.0, true},
        {QVariant::fromValue<short>(7), QVariant::fromValue<quint8>(7), true},
        {1, "1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(variantsEqual(c.a, c.b), c.equal)
            << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
        // Equality has to hold in both directions, whichever operand has the wider type.
        EXPECT_EQ(variantsEqual(c.b, c.a), c.equal);
        if (c.equal) {
            // A hash taken from the stored type would part 1, 1.0 and true, which compare equal.
            // Unequal values may still share a hash, so nothing is asked of them.
            EXPECT_EQ(variantHash(c.a), variantHash(c.b)) << "equal numbers hash equally";
        }
    }
}

TEST(Numbers, EqualityOfContainersAndObjects) {
    auto obj = std::make_shared<Object>();
    // Elements follow the same numeric rule, so 1 matches 1.0 inside a list. Boxed objects match
    // by identity: two separate new Objects differ, and two null boxes are equal.
    EXPECT_TRUE(variantsEqual(QVariantList{1, "a", boxObject(obj)}, QVariantList{1.0, "a", boxObject(obj)}));
    EXPECT_FALSE(variantsEqual(QVariantList{1}, QVariantList{1, 2}));
    EXPECT_FALSE(variantsEqual(boxObject(obj), boxObject(std::make_shared<Object>())));
    EXPECT_TRUE(variantsEqual(boxObject(nullptr), boxObject(nullptr)));
    EXPECT_TRUE(variantsEqual(QVariantMap{{"k", true}}, QVariantMap{{"k", 1}}));
    EXPECT_FALSE(variantsEqual(QVariantMap{{"k", 1}}, QVariantMap{{"j", 1}}));
    // An ObjectSet equals a plain list that holds the same object, although the container types
    // differ.
    EXPECT_TRUE(variantsEqual(QVariant::fromValue(ObjectSet{obj}), QVariantList{boxObject(obj)}));
    EXPECT_TRUE(variantsEqual(QPointF(1, 2), QPointF(1, 2)));
    EXPECT_FALSE(variantsEqual(QVariant(), QVariant(0)));
}

TEST(Numbers, StringReadings) {
    // Columns are the integer, real and boolean readings. Reading stops at the first character
    // that does not fit, so "1e3" is 1 as an integer but 1000 as a real. Integers out of range
    // stick at the qint64 limits. The boolean accepts words such as "YES" or a nonzero integer
    // part: ".5" is false although its real value is not 0.
    const std::tuple<const char*, qint64, double, bool> table[] = {
        {"42", 42, 42, true},
        {"  -7", -7, -7, true},
        {"+0001", 1, 1, true},
        {"12.7abc", 12, 12.7, true},
        {"abc", 0, 0, false},
        {"", 0, 0, false},
        {"0", 0, 0, false},
        {"000", 0, 0, false},
        {"YES", 0, 0, true},
        {"yes", 0, 0, true},
        {"true", 0, 0, true},
        {"NO", 0, 0, false},
        {"-0", 0, 0, false},
        {"1e3", 1, 1000, true},
        {".5", 0, 0.5, false},
        {"99999999999999999999", std::numeric_limits<qint64>::max(), 1e20, true},
        {"-99999999999999999999", std::numeric_limits<qint64>::min(), -1e20, true},
    };
    for (const auto& [text, integer, real, boolean] : table) {
        EXPECT_EQ(integerFromString(QString(text)), integer) << text;
        EXPECT_DOUBLE_EQ(doubleFromString(QString(text)), real) << text;
        EXPECT_EQ(booleanFromString(QString(text)), boolean) << text;
    }
}

} // namespace
