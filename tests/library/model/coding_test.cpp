/*
 * Checks how single values, field tables and whole objects pass through a keyed archive, and how a
 * timing curve compares and hashes. Most tests use probeArchive, whose first callback writes keys
 * and whose second reads them back through QFNCoding. The tables pin down three cases that are
 * easily mixed up: a good value, a present key of the wrong shape, and an absent key. The later
 * tests drive the same coding through a FieldTable, which ties a key to a getter, a setter and a
 * default, and through a complete layer archive.
 */
#include "archive_support.h"

#include <library/model/QFNCoding.h>
#include <library/model/QFNMediaTimingFunction.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using foundation::KeyedArchiver;
using foundation::KeyedUnarchiver;
using foundation::Vector3;
using foundation::Vector4;

namespace {
const QString kKey = QStringLiteral("value");
const double kInf = std::numeric_limits<double>::infinity();
} // namespace

// The default is for an absent key alone. A present value of the wrong shape reads as zeros even
// when a default is passed, so a two-element list gives (0, 0, 0) and not (7, 8, 9).
TEST(CoderForms, ThreeFloatVectorShapes) {
    struct Case {
        const char* what;
        QVariant stored; // invalid: key absent
        Vector3 expected;
        Vector3 expectedWithDefault;
    };
    const Vector3 fallback{7, 8, 9};
    const std::vector<Case> cases{
        {"three numbers", QVariantList{1.5, 2, -3}, {1.5f, 2, -3}, {1.5f, 2, -3}},
        {"middle string", QVariantList{1, QStringLiteral("x"), 3}, {}, {}},
        {"two elements", QVariantList{1, 2}, {}, {}},
        {"four elements", QVariantList{1, 2, 3, 4}, {}, {}},
        {"not an array", QVariant(QStringLiteral("1 2 3")), {}, {}},
        {"empty array", QVariantList{}, {}, {}},
        {"absent", QVariant(), {}, fallback},
    };
    for (const Case& c : cases) {
        // The -1 start values match no expected result, so a decode that wrote nothing would show
        // up.
        Vector3 plain{-1, -1, -1}, withDefault{-1, -1, -1};
        probeArchive(
            [&](KeyedArchiver& a) {
                if (c.stored.isValid()) a.encodeObject(c.stored, kKey);
            },
            [&](KeyedUnarchiver& u) {
                plain = QFNCoding::decodeVector3ForKey(u, kKey);
                withDefault = QFNCoding::decodeVector3ForKey(u, kKey, fallback);
            });
        EXPECT_EQ(plain, c.expected) << c.what;
        EXPECT_EQ(withDefault, c.expectedWithDefault) << c.what;
    }
}

TEST(CoderForms, ThreeFloatVectorWrittenAsThreeNumbers) {
    QVariant stored;
    probeArchive(
        [](KeyedArchiver& a) {
            QFNCoding::encodeVector3(a, Vector3{0.1f, 2, 3}, kKey);
        },
        [&](KeyedUnarchiver& u) { stored = u.decodeObjectForKey(kKey); });
    const QVariantList list = stored.toList();
    ASSERT_EQ(list.size(), 3);
    // The float 0.1f widened to double is not the double 0.1. Narrowing the stored number back to
    // float makes the comparison exact.
    EXPECT_EQ(float(list[0].toDouble()), 0.1f);
    EXPECT_EQ(list[2].toDouble(), 3.0);
}

// The stored form is a list of exactly two entries, the point first and the number second. Any
// other shape reads as inactive, and the fallback applies only when the key is missing.
TEST(CoderForms, ParallaxDepthShapes) {
    struct Case {
        const char* what;
        QVariant stored;
        QFNParallaxDepth expected;
        QFNParallaxDepth expectedWithDefault;
    };
    const QFNParallaxDepth fallback = QFNParallaxDepthMake(0.25, 0.5, 3);
    const QFNParallaxDepth good = QFNParallaxDepthMake(-0.5, 0.5, 12.5);
    const std::vector<Case> cases{
        {"point and number", QVariantList{QVariant::fromValue(QPointF(-0.5, 0.5)), 12.5}, good, good},
        {"one element", QVariantList{QVariant::fromValue(QPointF(-0.5, 0.5))}, QFNParallaxDepthInactive,
         QFNParallaxDepthInactive},
        {"number first", QVariantList{12.5, QVariant::fromValue(QPointF(1, 1))}, QFNParallaxDepthInactive,
         QFNParallaxDepthInactive},
        {"three elements", QVariantList{QVariant::fromValue(QPointF()), 1, 2}, QFNParallaxDepthInactive,
         QFNParallaxDepthInactive},
        {"absent", QVariant(), QFNParallaxDepthInactive, fallback},
    };
    for (const Case& c : cases) {
        QFNParallaxDepth plain, withDefault;
        probeArchive(
            [&](KeyedArchiver& a) {
                if (c.stored.isValid()) a.encodeObject(c.stored, kKey);
            },
            [&](KeyedUnarchiver& u) {
                plain = QFNCoding::decodeParallaxDepthForKey(u, kKey);
                withDefault = QFNCoding::decodeParallaxDepthForKey(u, kKey, fallback);
            });
        EXPECT_EQ(plain, c.expected) << c.what;
        EXPECT_EQ(withDefault, c.expectedWithDefault) << c.what;
    }
}

TEST(CoderForms, InactiveDepthSurvivesTheArchive) {
    // The start value is an active depth, so the checks pass only if decoding replaced it.
    QFNParallaxDepth read = QFNParallaxDepthMake(1, 1, 1);
    probeArchive([](KeyedArchiver& a) { QFNCoding::encodeParallaxDepth(a, QFNParallaxDepthInactive, kKey); },
                 [&](KeyedUnarchiver& u) { read = QFNCoding::decodeParallaxDepthForKey(u, kKey, QFNParallaxDepth{}); });
    EXPECT_TRUE(QFNParallaxDepthIsInactive(read));
    // Inactive is marked by minus infinity in the anchor, so the archive has to carry infinities
    // unchanged.
    EXPECT_EQ(read.anchor.x(), -kInf);
}

// Unlike the three-float form, a byte run of the wrong length falls back to the default and not to
// zeros.
TEST(CoderForms, FourFloatRuns) {
    const Vector4 fallback{9, 9, 9, 9};
    struct Case {
        const char* what;
        QByteArray bytes;
        bool present;
        Vector4 expected;
    };
    // The expected bytes are built by shifting, lowest byte first, so they are little-endian
    // whatever the host's byte order. For example 1.0f has the bits 0x3f800000 and gives 00 00 80
    // 3f.
    QByteArray sixteen;
    for (float f : {1.0f, -2.5f, 0.0f, 4.0f}) {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        for (int b = 0; b < 4; ++b) sixteen.append(char((bits >> (8 * b)) & 0xff));
    }
    const std::vector<Case> cases{
        {"16 bytes little-endian", sixteen, true, {1.0f, -2.5f, 0.0f, 4.0f}},
        {"zero-length run", QByteArray(), true, fallback},
        {"short run", sixteen.left(12), true, fallback},
        {"absent", QByteArray(), false, fallback},
    };
    for (const Case& c : cases) {
        Vector4 read;
        probeArchive(
            [&](KeyedArchiver& a) {
                if (c.present) a.encodeBytes(c.bytes, kKey);
            },
            [&](KeyedUnarchiver& u) { read = QFNCoding::decodeVector4ForKey(u, kKey, fallback); });
        EXPECT_EQ(read, c.expected) << c.what;
    }
    QByteArray written;
    probeArchive(
        [](KeyedArchiver& a) {
            QFNCoding::encodeVector4(a, Vector4{1.0f, -2.5f, 0.0f, 4.0f}, kKey);
        },
        [&](KeyedUnarchiver& u) { written = u.decodeBytesForKey(kKey); });
    // Writing must give the very bytes built by hand above, which fixes the stored format and not
    // just the round trip.
    EXPECT_EQ(written, sixteen);
}

TEST(CoderForms, DefaultsOnlyForAbsentKeys) {
    // A present key that holds no object yields no object; an absent one the default. A
    // string of another kind reads as the default too, so it is written back as read.
    QVariant presentEmpty, absent;
    QString presentNumberAsString = QStringLiteral("unset");
    bool flag = false;
    double number = 0;
    probeArchive(
        [](KeyedArchiver& a) {
            a.encodeObject(QVariant(), QStringLiteral("empty"));
            a.encodeObject(QVariant(5.0), QStringLiteral("number"));
            a.encodeBool(false, QStringLiteral("flag"));
        },
        [&](KeyedUnarchiver& u) {
            presentEmpty = QFNCoding::decodeObjectForKey(u, QStringLiteral("empty"), QVariant(1));
            absent = QFNCoding::decodeObjectForKey(u, QStringLiteral("missing"), QVariant(1));
            presentNumberAsString = QFNCoding::decodeStringForKey(u, QStringLiteral("number"), QStringLiteral("d"));
            // The stored false must win over the default of true, so presence of the key decides
            // and not whether the value is zero.
            flag = QFNCoding::decodeBoolForKey(u, QStringLiteral("flag"), true);
            number = QFNCoding::decodeDoubleForKey(u, QStringLiteral("missing"), 2.5);
        });
    EXPECT_FALSE(presentEmpty.isValid());
    EXPECT_EQ(absent, QVariant(1));
    EXPECT_EQ(presentNumberAsString, QStringLiteral("d"));
    EXPECT_FALSE(flag);
    EXPECT_EQ(number, 2.5);
}

TEST(TimingFunction, EqualityComparesControlPointsAndHashFollows) {
    QFNMediaTimingFunction a(0.42f, 0.0f, 0.58f, 1.0f);
    QFNMediaTimingFunction b(0.42f, 0.0f, 0.58f, 1.0f);
    // Differs from the first curve in the last coordinate alone, so a comparison that stops early
    // would miss it.
    QFNMediaTimingFunction c(0.42f, 0.0f, 0.58f, 0.9f);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(nullptr));
    // Swapped coordinates must not compare equal even where a sum-like hash might collide.
    QFNMediaTimingFunction d(0.0f, 0.42f, 0.58f, 1.0f);
    EXPECT_FALSE(a.isEqual(&d));
    // Indexes 0 and 3 are the fixed ends of the curve, (0, 0) and (1, 1). The four constructor
    // numbers describe the two points between them.
    EXPECT_EQ(a.controlPointAtIndex(0), QPointF(0, 0));
    EXPECT_EQ(a.controlPointAtIndex(3), QPointF(1, 1));
}

TEST(TimingFunction, ArchivesItsControlPointsUnchanged) {
    QFNRegisterModelClasses();
    auto curve = QFNMediaTimingFunction::functionWithControlPoints(0.1f, 0.2f, 0.3f, 0.9f);
    auto back = roundTrip(curve);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(curve.get()));
}

namespace {

// A plain holder of one value of each kind; setter calls are counted.
struct Holder {
    bool flag = true;
    quint64 count = 1;
    quint64 integer = 3;
    QString text = QStringLiteral("start");
    QFNVector4 turn{0, 0, 1, 0};
    // Counts calls to setFlag alone, while textWrites counts setText. The two counters tell apart
    // a setter that ran with the old value from one that did not run.
    int writes = 0;
    int textWrites = 0;
    bool getFlag() const { return flag; }
    void setFlag(bool on) {
        flag = on;
        ++writes;
    }
    quint64 getCount() const { return count; }
    void setCount(quint64 n) { count = n; }
    quint64 getInteger() const { return integer; }
    void setInteger(quint64 n) { integer = n; }
    QString getText() const { return text; }
    void setText(const QString& s) {
        text = s;
        ++textWrites;
    }
    QFNVector4 getTurn() const { return turn; }
    void setTurn(const QFNVector4& v) { turn = v; }
};

// A row holds key, kind, getter, setter and the default for an absent key. QFNCoding::current
// writes the held value back through the setter, QFNCoding::unchanged skips the setter, and a
// plain value such as 9 is written as it is.
const QFNCoding::FieldTable<Holder>& holderFields() {
    using QFNCoding::Kind;
    // Static because a reference is returned: the table is built on the first call and must live
    // on after it.
    static const QFNCoding::FieldTable<Holder> fields{
        {QStringLiteral("flag"), Kind::Bool, &Holder::getFlag, &Holder::setFlag, QFNCoding::current},
        {QStringLiteral("count"), Kind::Count, &Holder::getCount, &Holder::setCount, 9},
        {QStringLiteral("integer"), Kind::Integer, &Holder::getInteger, &Holder::setInteger, 0},
        {QStringLiteral("text"), Kind::String, &Holder::getText, &Holder::setText, QFNCoding::unchanged},
        {QStringLiteral("turn"), Kind::Vector4, &Holder::getTurn, &Holder::setTurn, QFNVector4{1, 2, 3, 4}},
    };
    return fields;
}

} // namespace

TEST(FieldTable, ReadsBackWhatItWroteAndCopiesThroughTheAccessors) {
    Holder written;
    written.flag = false;
    written.count = 7;
    written.integer = 12;
    written.text = QStringLiteral("kept");
    written.turn = {0.5f, 0, 0, 2};
    // The fresh holder differs from the written one in all five fields, and the written values
    // also differ from the table's plain defaults. Matching results can thus come only from the
    // archive.
    Holder read;
    probeArchive([&](KeyedArchiver& a) { QFNCoding::encode(holderFields(), written, a); },
                 [&](KeyedUnarchiver& u) { QFNCoding::decode(holderFields(), read, u); });
    EXPECT_FALSE(read.flag);
    EXPECT_EQ(read.count, 7u);
    EXPECT_EQ(read.integer, 12u);
    EXPECT_EQ(read.text, QStringLiteral("kept"));
    EXPECT_EQ(read.turn, (QFNVector4{0.5f, 0, 0, 2}));

    // A copy goes through the same accessors.
    Holder copy;
    // Copying needs no archive: a row reads through its getter from the first holder and writes
    // through its setter into the second.
    for (const auto& field : holderFields()) field.copy(written, copy);
    EXPECT_EQ(copy.count, 7u);
    EXPECT_EQ(copy.text, QStringLiteral("kept"));
}

TEST(FieldTable, AbsentKeysTakeEachFieldsDefault) {
    Holder read;
    // Writing nothing makes every key absent, so each row's default rule is exercised in one
    // decode.
    probeArchive([](KeyedArchiver&) {}, [&](KeyedUnarchiver& u) { QFNCoding::decode(holderFields(), read, u); });
    EXPECT_TRUE(read.flag) << "current: the value it held";
    EXPECT_EQ(read.writes, 1) << "current: the setter still runs";
    EXPECT_EQ(read.count, 9u);
    EXPECT_EQ(read.integer, 0u);
    EXPECT_EQ(read.text, QStringLiteral("start"));
    EXPECT_EQ(read.textWrites, 0) << "unchanged: no write at all";
    EXPECT_EQ(read.turn, (QFNVector4{1, 2, 3, 4}));
}

TEST(FieldTable, StoredCountsAreCutTowardZero) {
    struct Case {
        double stored;
        quint64 expected;
    };
    // 2.9 is cut to 2, negatives and NaN become 0, and infinity becomes the largest 64-bit value.
    // Converting -3, NaN or infinity straight to an unsigned integer is undefined in C++, so the
    // range has to be handled before the cast.
    for (const Case& c : std::vector<Case>{{2.9, 2}, {-3, 0}, {std::nan(""), 0}, {kInf, ~quint64(0)}}) {
        Holder read;
        // The number is written directly as a double because the table's own encoder takes an
        // integer from the getter and could not produce these values.
        probeArchive([&](KeyedArchiver& a) { a.encodeDouble(c.stored, QStringLiteral("count")); },
                     [&](KeyedUnarchiver& u) { QFNCoding::decode(holderFields(), read, u); });
        EXPECT_EQ(read.count, c.expected) << c.stored;
    }
}

// An archive written before the classes were registered names the curve by its own class.
TEST(TimingFunction, AnArchiveNamingTheCurveByItsOwnClassReads) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setTimingFunction(QFNMediaTimingFunction::functionWithControlPoints(0.1f, 0.2f, 0.8f, 0.9f));
    KeyedArchiver archiver;
    // Sets the name on this archiver alone, so the stored curve carries its own class name
    // whatever other tests have registered.
    archiver.setClassName(QStringLiteral("QFNMediaTimingFunction"), &QFNMediaTimingFunction::staticMetaObject);
    archiver.encodeObject(layer, QStringLiteral("root"));
    const QByteArray data = archiver.encodedData();
    foundation::Error error;
    // The class list limits what the archive may create. A curve name missing from it would end in
    // a failed read, which the next check reports with the error's message.
    const auto read = foundation::unboxObjectAs<QFNSceneLayerModel>(
        KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &error));
    ASSERT_TRUE(read) << error.message().toStdString();
    ASSERT_TRUE(read->timingFunction());
    EXPECT_TRUE(read->timingFunction()->isEqual(layer->timingFunction().get()));
}
