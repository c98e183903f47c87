// Sprite choreographies, phoneme mappings and the shipped mapping files.

#include "runtime_test_support.h"

#include <platform/foundation/bundle.h>
#include <library/runtime/QFNPhonemeMapping.h>
#include <library/runtime/QFNSpriteChoreography.h>

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {
QJsonObject jsonObject(const char* text) { return QJsonDocument::fromJson(text).object(); }
} // namespace

TEST(RuntimeSpriteChoreography, NamesAndIndices) {
    EXPECT_EQ(QFNSpriteChoreography::validNames(), QStringList({"Sequential", "Autoreversing"}));
    EXPECT_EQ(QFNSpriteChoreography::choreographyWithName(QStringLiteral("sequential")), nullptr);
    const auto named = QFNSpriteChoreography::choreographyWithName(QFNSpriteChoreographyAutoreversing);
    ASSERT_TRUE(named);
    EXPECT_TRUE(named->indices().isEmpty());
    EXPECT_FALSE(named->timings().has_value());

    const auto indexed = QFNSpriteChoreography::choreographyWithIndices(
        {3, QStringLiteral("2"), QStringLiteral("1.5"), -1, QStringLiteral("x")});
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->indices(), QList<qint64>({3, 2}));
    EXPECT_TRUE(indexed->name().isNull());
    EXPECT_EQ(QFNSpriteChoreography::choreographyWithIndices({-1}), nullptr);

    const auto timed = QFNSpriteChoreography::choreographyWithIndices({0, 1, 0}, {0.0, 0.5});
    ASSERT_TRUE(timed);
    EXPECT_EQ(timed->name(), QFNSpriteChoreographyAutoreversing);
    EXPECT_EQ(timed->timings(), QList<double>({0.0, 0.5}));
}

TEST(RuntimeSpriteChoreography, ArchivePrefersTheNameAndDropsTimings) {
    const auto timed = QFNSpriteChoreography::choreographyWithIndices({0, 2, 1}, {0.0, 0.1, 0.2});
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(timed));
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNSpriteChoreography")), QStringList({"indices", "name"}));
    const auto read = std::dynamic_pointer_cast<QFNSpriteChoreography>(unarchive(data));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name(), QFNSpriteChoreographyAutoreversing);
    EXPECT_TRUE(read->indices().isEmpty());
    EXPECT_FALSE(read->timings().has_value());

    const auto indexed = archiveRoundTrip(QFNSpriteChoreography::choreographyWithIndices({4, 0}));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->indices(), QList<qint64>({4, 0}));

    const QByteArray named = foundation::KeyedArchiver::archivedDataWithRootObject(
        foundation::ObjectRef(QFNSpriteChoreography::choreographyWithName(QFNSpriteChoreographySequential)));
    EXPECT_EQ(archivedKeysOfClass(named, QStringLiteral("QFNSpriteChoreography")), QStringList({"name"}));
    const auto namedBack = std::dynamic_pointer_cast<QFNSpriteChoreography>(unarchive(named));
    ASSERT_TRUE(namedBack);
    EXPECT_EQ(namedBack->name(), QFNSpriteChoreographySequential);

    // A name that is not a string fails, though the indices would read.
    QByteArray numberName = xmlArchiveOf(timed);
    ASSERT_TRUE(numberName.contains("<string>Autoreversing</string>"));
    numberName.replace("<string>Autoreversing</string>", "<integer>5</integer>");
    EXPECT_EQ(unarchive(numberName), nullptr);

    // Neither a name nor usable indices: the object does not read.
    QByteArray xml = xmlArchiveOf(QFNSpriteChoreography::choreographyWithIndices({1}));
    xml.replace("<key>indices</key>", "<key>retired</key>");
    EXPECT_EQ(unarchive(xml), nullptr);
}

TEST(RuntimePhonemeMapping, StepDefaultsAndLookup) {
    struct Case {
        const char* step;
        qint64 index;
        double time;
    };
    const Case cases[] = {
        {R"({"index": 3, "time": 0.25})", 3, 0.25},   {R"({"index": 2, "time": 1.5})", 2, 1.0},
        {R"({"index": -2, "time": -0.1})", 0, 1.0},   {R"({})", 0, 1.0},
        {R"({"index": "4", "time": "0.5"})", 0, 1.0}, {R"({"time": 0.3})", 0, double(0.3f)},
    };
    for (const Case& c : cases) {
        const QFNPhonemeTiming timing(QStringLiteral("AA"), jsonObject(c.step));
        EXPECT_EQ(timing.index(), c.index) << c.step;
        EXPECT_EQ(timing.time(), c.time) << c.step;
    }

    const QFNPhonemeMapping mapping(jsonObject(R"({"AA": [{"index": 2, "time": 0}, {"index": 3, "time": 0.5}],
                                                   "M": [{"index": 0, "time": 0}], "X": 7})"));
    const auto aa = mapping.getTimingForPhoneme(QStringLiteral("AA1"));
    ASSERT_EQ(aa.size(), 2);
    EXPECT_EQ(aa.at(1)->index(), 3);
    EXPECT_EQ(mapping.getTimingForPhoneme(QStringLiteral("M")).first()->index(), 0);
    const auto unknown = mapping.getTimingForPhoneme(QStringLiteral("ZZZ"));
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_EQ(unknown.first(), QFNPhonemeMapping::defaultTiming());
    EXPECT_EQ(unknown.first()->index(), 1);
    EXPECT_EQ(unknown.first()->time(), 0.0);
}

// The shipped files, one per mouth tile count from 2 to 9. Tiles are ordered by how
// open the mouth is: 0 is the closed mouth at rest and the last tile the wide open
// one (AA), so the same sheet also serves lines played by audio level. The shapes,
// as they join in with more tiles: closed (M B P), open; teeth nearly together
// (most consonants, EE); rounded (O); puckered (OO, W) apart from open (EH);
// teeth on the lip (F V); rounded apart from puckered; tongue up (L, TH); pressed
// lips apart from rest.
TEST(RuntimePhonemeMapping, ShippedFilesCoverSpeechForEveryTileCount) {
    foundation::Bundle::setMainBundlePath(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
    EXPECT_TRUE(QFNPhonemeMapping::defaultMappingPathForNumberOfTiles(1).isNull());
    EXPECT_TRUE(QFNPhonemeMapping::defaultMappingPathForNumberOfTiles(10).isNull());

    const QStringList arpabet =
        QStringLiteral("AA AE AH AO AW AY B CH D DH EH ER EY F G HH IH IY JH K L M N NG OW OY P "
                       "R S SH T TH UH UW V W Y Z ZH")
            .split(QLatin1Char(' '));
    for (qint64 tiles = 2; tiles <= 9; ++tiles) {
        SCOPED_TRACE(tiles);
        const auto mapping =
            QFNPhonemeMapping::mappingWithContentsOfFile(QFNPhonemeMapping::defaultMappingPathForNumberOfTiles(tiles));
        ASSERT_TRUE(mapping);
        auto first = [&](const char* phoneme) {
            return mapping->getTimingForPhoneme(QString::fromLatin1(phoneme)).first()->index();
        };
        for (const QString& phoneme : arpabet) {
            ASSERT_TRUE(mapping->phonemeMap().contains(phoneme)) << phoneme.toStdString();
            const auto steps = mapping->getTimingForPhoneme(phoneme);
            ASSERT_FALSE(steps.isEmpty());
            EXPECT_EQ(steps.first()->time(), 0.0);
            for (const auto& step : steps) EXPECT_LT(step->index(), tiles) << phoneme.toStdString();
        }
        // Closed lips (pressed apart from rest in the full set of nine), silence
        // ("SIL" is read as "SI") and the open vowel.
        EXPECT_EQ(first("M"), tiles == 9 ? 1 : 0);
        EXPECT_EQ(first("B"), first("M"));
        EXPECT_EQ(first("P"), first("M"));
        EXPECT_EQ(first("SIL"), 0);
        EXPECT_EQ(first("AA1"), tiles - 1);
        EXPECT_GT(first("EH"), 0);
        if (tiles >= 4) {
            // Rounded lips have a shape of their own.
            EXPECT_EQ(first("W"), first("UW"));
            EXPECT_NE(first("UW"), first("AA"));
            EXPECT_NE(first("UW"), first("S"));
        }
        if (tiles >= 6) {
            // Teeth on the lip for F and V.
            EXPECT_EQ(first("F"), first("V"));
            EXPECT_NE(first("F"), first("M"));
            EXPECT_NE(first("F"), first("S"));
        }
    }
}
