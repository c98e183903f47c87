/*
 * Checks how a story's settings and its scenes survive archiving, and what the reader makes of
 * archives that are incomplete, out of bounds or not a story at all. The tests come at the format
 * from three sides: a round trip through a file, a probe object that looks at the raw keys
 * written, and hand-made archives fed to the reader. Scenes are kept in a dictionary by identifier
 * and, separately, in an order list that may repeat them, so several checks compare the two. Code
 * that decodes an archive directly registers the model classes first.
 */
#include "archive_support.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/registry.h>
#include <library/model/QFNStoryParameters.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <tests/support/problemcapture.h>

#include <cmath>

using foundation::KeyedArchiver;
using foundation::KeyedUnarchiver;

namespace {

// The three flags show up later as one interfaceVisibility number. In the values tested here next
// alone gives 4, back with text gives 10, and all three give 14, which is 4 + 10. Music left out
// is a null string, not an empty one, and the round trip test relies on that.
QFNSceneParametersRef makeScene(const QString& identifier, bool back, bool next, bool text, const QString& music = {}) {
    auto scene = QFNSceneParameters::parametersWithIdentifier(identifier);
    scene->setHasBackButton(back);
    scene->setHasNextButton(next);
    scene->setHasTextInterface(text);
    scene->setMusicID(music);
    return scene;
}

// The root may be a story or a single scene: both classes are allowed, and T names the one the
// caller expects. Stories need the scene class in the list too, because their scenes are nested
// objects. Callers assert the result before using it.
template <class T = QFNStoryParameters> std::shared_ptr<T> readStory(const QByteArray& data) {
    // Registering on each call keeps a test independent of whether another one ran first.
    QFNRegisterModelClasses();
    return foundation::unboxObjectAs<T>(KeyedUnarchiver::unarchivedObjectOfClasses(
        {&QFNStoryParameters::staticMetaObject, &QFNSceneParameters::staticMetaObject}, data));
}

} // namespace

TEST(StoryParameters, FileRoundTripKeepsEverySettingAndTheStoryOrder) {
    auto story = std::make_shared<QFNStoryParameters>();
    // B goes in before A so that the story order differs from the sorted key order of a map. An
    // order rebuilt from the map would come back as A, B, C and fail below.
    story->addSceneParameter(makeScene("B", true, true, true, "music-b"));
    story->addSceneParameter(makeScene("A", false, true, false));
    auto named = makeScene("C", true, false, true);
    named->setName("The end");
    story->addSceneParameter(named);
    story->setTextInterfaceWidth(600);
    story->setTextInterfaceHeight(120);
    story->setTextInterfaceFontName("Serif");
    story->setTextInterfaceFontSize(28);
    // Components such as 0.25 and 0.75 are exact in 32-bit floats. Colours are read through that
    // precision, as the components table further down shows, so 0.1 would not compare equal after
    // the trip.
    story->setTextInterfaceFontColor(graphics::Color{0.25, 0.5, 0.75, 1});
    story->setTextInterfaceHighlightFontColor(graphics::Color{1, 0.5, 0, 1});
    story->setTextInterfaceBackgroundImageName("text-back");
    story->setBackButtonImageName("back");
    story->setNextButtonImageName("next");
    story->setLoadingImageName("loading");
    story->setLoadingBackgroundColor(graphics::Color{0, 0, 0.5, 0.5});

    QTemporaryDir dir;
    const QString path = dir.filePath("ProjectConfig.config");
    foundation::Error error;
    ASSERT_TRUE(story->writeToFile(path, &error)) << error.message().toStdString();
    auto read = QFNStoryParameters::parametersWithContentsOfFile(path, &error);
    ASSERT_TRUE(read) << error.message().toStdString();

    QStringList order;
    for (const auto& scene : read->sceneParameters()) order << scene->identifier();
    EXPECT_EQ(order, QStringList({"B", "A", "C"}));
    auto b = read->sceneParametersForIdentifier("B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->musicID(), "music-b");
    EXPECT_EQ(b->interfaceVisibility(), 14u);
    EXPECT_EQ(read->sceneParametersForIdentifier("A")->interfaceVisibility(), 4u);
    // A was made without music, and null must come back as null, not as an empty string.
    EXPECT_TRUE(read->sceneParametersForIdentifier("A")->musicID().isNull());
    EXPECT_EQ(read->sceneParametersForIdentifier("C")->name(), "The end");
    EXPECT_EQ(read->sceneParametersForIdentifier("C")->interfaceVisibility(), 10u);

    EXPECT_EQ(read->textInterfaceWidth(), 600);
    EXPECT_EQ(read->textInterfaceHeight(), 120);
    EXPECT_EQ(read->textInterfaceFontName(), "Serif");
    EXPECT_EQ(read->textInterfaceFontSize(), 28);
    EXPECT_EQ(read->textInterfaceFontColor(), (graphics::Color{0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(read->textInterfaceHighlightFontColor(), (graphics::Color{1, 0.5, 0, 1}));
    EXPECT_EQ(read->textInterfaceBackgroundImageName(), "text-back");
    EXPECT_EQ(read->backButtonImageName(), "back");
    EXPECT_EQ(read->nextButtonImageName(), "next");
    EXPECT_EQ(read->loadingImageName(), "loading");
    EXPECT_EQ(read->loadingBackgroundColor(), (graphics::Color{0, 0, 0.5, 0.5}));
    // This colour was never set, so the reader must give no colour instead of some default.
    EXPECT_FALSE(read->loadingTextColor());
}

// The keys other programs write and read: checked on what we write, not on our reader.
TEST(StoryParameters, WritesTheFileKeysWithColoursAsFourNumbersOrNoObject) {
    // ProbeObject takes the place of the story class during decoding, so the keys are read without
    // the story's own reader. That catches a key renamed in writer and reader alike, which a round
    // trip would let through.
    auto story = std::make_shared<QFNStoryParameters>();
    story->addSceneParameter(makeScene("S", true, false, true, "m"));
    story->setTextInterfaceHighlightFontColor(graphics::Color{1, 0.5, 0, 1});
    story->setBackButtonImageName("back");
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(story));

    foundation::registerClass<ProbeObject>();
    QFNRegisterModelClasses();
    QVariant highlight, fontColor, order;
    bool hasFontColorKey = false;
    QString back;
    QVariantMap scenes;
    // The callback is static and captures the locals by reference. It has to be set before
    // decoding starts and cleared afterwards, or it would outlive the variables it writes to.
    ProbeObject::read = [&](KeyedUnarchiver& coder) {
        highlight = coder.decodeObjectForKey("textInterfaceFontHighlightColor");
        // An invalid variant alone would not show whether the key was written, so its presence is
        // asked for separately. The unset font colour must still have its key, stored without an
        // object.
        hasFontColorKey = coder.containsValueForKey("textInterfaceFontColor");
        fontColor = coder.decodeObjectForKey("textInterfaceFontColor");
        order = coder.decodeObjectForKey("scenesOrder");
        back = coder.decodeStringForKey("backButton");
        scenes = coder.decodeDictionaryForKey("scenes");
    };
    KeyedUnarchiver unarchiver(data);
    // The archive names its root QFNStoryParameters, and this mapping makes the unarchiver build a
    // ProbeObject for that name. The allowed classes therefore list the probe for the root and the
    // scene class for the nested entries.
    unarchiver.setClass(&ProbeObject::staticMetaObject, "QFNStoryParameters");
    unarchiver.setAllowedClasses({&ProbeObject::staticMetaObject, &QFNSceneParameters::staticMetaObject});
    unarchiver.decodeTopLevelObjectForKey();
    ProbeObject::read = nullptr;

    EXPECT_EQ(highlight.toList(), (QVariantList{1.0, 0.5, 0.0, 1.0}));
    EXPECT_TRUE(hasFontColorKey);
    EXPECT_FALSE(fontColor.isValid());
    EXPECT_EQ(order.toStringList(), QStringList{"S"});
    EXPECT_EQ(back, "back");
    ASSERT_EQ(scenes.size(), 1);
    auto scene = foundation::unboxObjectAs<QFNSceneParameters>(scenes.value("S"));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->interfaceVisibility(), 10u);

    // The scene's own keys.
    bool back2 = false, next = true, text = false;
    QString identifier, music;
    // The three flags start out opposite to the values expected below, so the checks fail if the
    // reading callback never runs.
    probeArchive([&](KeyedArchiver& coder) { scene->encodeWithCoder(coder); },
                 [&](KeyedUnarchiver& coder) {
                     identifier = coder.decodeStringForKey("identifier");
                     music = coder.decodeStringForKey("musicID");
                     back2 = coder.decodeBoolForKey("hasBack");
                     next = coder.decodeBoolForKey("hasNext");
                     text = coder.decodeBoolForKey("hasTextInterface");
                 });
    EXPECT_EQ(identifier, "S");
    EXPECT_EQ(music, "m");
    EXPECT_TRUE(back2);
    EXPECT_FALSE(next);
    EXPECT_TRUE(text);
}

TEST(StoryParameters, ReadsAHandMadeFileWithDefaultsForMissingKeys) {
    const QByteArray sceneData = archiveAs("QFNSceneParameters", [](KeyedArchiver& coder) {
        coder.encodeObject(QVariant(QStringLiteral("X")), "identifier");
        coder.encodeBool(true, "hasNext");
    });
    auto scene = readStory<QFNSceneParameters>(sceneData);
    ASSERT_TRUE(scene);

    const QByteArray data = archiveAs("QFNStoryParameters", [&](KeyedArchiver& coder) {
        coder.encodeObject(QVariantMap{{"X", foundation::boxObject(scene)}}, "scenes");
        // An order naming a scene twice, one without an entry and a non-string.
        coder.encodeObject(QVariantList{"X", "missing", 5, "X"}, "scenesOrder");
        coder.encodeObject(QVariantList{1, 0.5, 0, 1}, "textInterfaceFontColor");
        // Three components and a plain string are both malformed colours. Each reads as no colour
        // and leaves the rest of the story intact.
        coder.encodeObject(QVariantList{1, 0.5, 0}, "loadingTextColor");
        coder.encodeObject(QVariant(QStringLiteral("red")), "loadingBackgroundColor");
        coder.encodeInteger(30, "textInterfaceFontSize");
    });
    auto story = readStory(data);
    ASSERT_TRUE(story);
    const auto scenes = story->sceneParameters();
    ASSERT_EQ(scenes.size(), 2);
    // Of the four order entries, "missing" has no scene and 5 is not a string, which leaves the
    // two X entries. Both resolve to the same object in the dictionary, hence the pointer
    // comparison.
    EXPECT_EQ(scenes[0], scenes[1]);
    EXPECT_EQ(scenes[0]->interfaceVisibility(), 4u);
    EXPECT_FALSE(scenes[0]->hasBackButton());
    EXPECT_TRUE(scenes[0]->name().isNull());
    EXPECT_TRUE(scenes[0]->musicID().isNull());
    EXPECT_EQ(story->textInterfaceFontColor(), (graphics::Color{1, 0.5, 0, 1}));
    EXPECT_FALSE(story->loadingTextColor());
    EXPECT_FALSE(story->loadingBackgroundColor());
    EXPECT_EQ(story->textInterfaceFontSize(), 30);
    EXPECT_EQ(story->textInterfaceWidth(), 0);
    EXPECT_TRUE(story->loadingImageName().isNull());

    // An archive with no keys at all still reads as a story, one without scenes, and not as a
    // failure.
    auto empty = readStory(archiveAs("QFNStoryParameters", [](KeyedArchiver&) {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->sceneParameters().isEmpty());
    EXPECT_TRUE(empty->orderedSceneParameters().isEmpty());
}

// A story of more pages than a book has, or a font size that hides the text, is read
// within bounds and said once.
TEST(StoryParameters, PageCountsAndFontSizesOutOfBoundsAreReadWithinThem) {
    auto scene = makeScene("X", true, true, true);
    struct Case {
        const char* what;
        int pages;
        double fontSize;
        int readPages;
        qint64 readFontSize;
        QString told;
    };
    // The first case has exactly the greatest number of pages and must pass without a report. The
    // second declares 3000 and is cut to that number, while font sizes that cannot be used become
    // 0.
    const int most = int(QFNStoryParameters::MaximumPages);
    const Case cases[] = {
        {"a long book", most, 512, most, 512, {}},
        {"too many pages", 3000, 20, most, 20, "the story declares 3000 pages"},
        {"a huge font", 3, 1e308, 3, 0, "text font size 1e+308"},
        {"a negative font", 3, -4, 3, 0, "text font size -4"},
        {"no number", 3, std::nan(""), 3, 0, "text font size nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the counts below do not include reports from an earlier one.
        testsupport::ProblemCapture problems;
        const QByteArray data = archiveAs("QFNStoryParameters", [&](KeyedArchiver& coder) {
            coder.encodeObject(QVariantMap{{"X", foundation::boxObject(scene)}}, "scenes");
            QVariantList order;
            for (int i = 0; i < c.pages; ++i) order << QStringLiteral("X");
            coder.encodeObject(order, "scenesOrder");
            // Casting 1e308 or NaN to qint64 is undefined, so the magnitude is tested first and
            // such values are stored as doubles; NaN fails the comparison by itself. 512, 20 and
            // -4 are small and whole, and go out as integers.
            if (std::abs(c.fontSize) < 1e9 && c.fontSize == std::floor(c.fontSize))
                coder.encodeInteger(qint64(c.fontSize), "textInterfaceFontSize");
            else
                coder.encodeDouble(c.fontSize, "textInterfaceFontSize");
        });
        auto story = readStory(data);
        ASSERT_TRUE(story);
        EXPECT_EQ(story->sceneParameters().size(), c.readPages);
        EXPECT_EQ(story->textInterfaceFontSize(), c.readFontSize);
        // The total is checked as well as the matching text, so a second report of a different
        // wording also fails the case. 3000 pages must give one report, not one for each page
        // dropped.
        EXPECT_EQ(problems.problems().size(), c.told.isEmpty() ? 0 : 1) << problems.texts().join('\n').toStdString();
        if (!c.told.isEmpty()) {
            EXPECT_EQ(problems.count(c.told), 1) << problems.texts().join('\n').toStdString();
        }
    }
}

TEST(StoryParameters, ColourComponentsTable) {
    struct Case {
        const char* what;
        QVariant stored;
        QFNStoryParameters::Color expected;
    };
    // Components pass through 32-bit floats, so a stored 0.1 comes back as double(0.1f), slightly
    // off 0.1. The malformed shapes give no colour at all instead of one padded or cut to four
    // numbers.
    const Case cases[] = {
        {"four numbers", QVariantList{1, 0.5, 0, 1}, graphics::Color{1, 0.5, 0, 1}},
        {"read as 32-bit floats", QVariantList{0.1, 0.2, 0.3, 0.4},
         graphics::Color{double(0.1f), double(0.2f), double(0.3f), double(0.4f)}},
        {"three numbers", QVariantList{1, 0.5, 0}, std::nullopt},
        {"five numbers", QVariantList{1, 0.5, 0, 1, 1}, std::nullopt},
        {"a string inside", QVariantList{1, "x", 0, 1}, std::nullopt},
        {"not an array", QVariant(QStringLiteral("1,0,0,1")), std::nullopt},
        {"absent", QVariant(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(QFNStoryParameters::colorFromComponents(c.stored), c.expected) << c.what;
    // In the other direction no colour becomes an invalid variant, in line with the font colour
    // key that holds no object in the key test above.
    EXPECT_FALSE(QFNStoryParameters::transformComponentsOfColor(std::nullopt).isValid());
    EXPECT_EQ(QFNStoryParameters::transformComponentsOfColor(graphics::Color{0.5, 0, 1, 0.25}).toList(),
              (QVariantList{0.5, 0.0, 1.0, 0.25}));
}

// The order list and the dictionary treat a repeat differently: the list gains a second A, while
// the dictionary entry is overwritten. Resolving A, B, A therefore gives the newer object twice
// and the first one not at all.
TEST(StoryParameters, AddingAnIdentifierAgainReplacesTheEntryAndRemovingTakesEveryOccurrence) {
    QFNStoryParameters story;
    auto first = makeScene("A", true, false, false);
    auto again = makeScene("A", false, true, false);
    story.addSceneParameter(first);
    story.addSceneParameter(makeScene("B", false, false, false));
    story.addSceneParameter(again);
    EXPECT_EQ(story.orderedSceneParameters(), QStringList({"A", "B", "A"}));
    EXPECT_EQ(story.sceneParametersForIdentifier("A"), again);
    EXPECT_EQ(story.sceneParameters(),
              (QList<QFNSceneParametersRef>{again, story.sceneParametersForIdentifier("B"), again}));
    // The stored object is now again, yet passing first still removes A: removal goes by
    // identifier. It drops both occurrences from the order and the dictionary entry with them.
    story.removeSceneParameter(first);
    EXPECT_EQ(story.orderedSceneParameters(), QStringList{"B"});
    EXPECT_FALSE(story.sceneParametersForIdentifier("A"));
}

TEST(StoryParameters, MissingOrForeignFilesGiveNoParametersAndAnError) {
    QTemporaryDir dir;
    foundation::Error error;
    EXPECT_FALSE(QFNStoryParameters::parametersWithContentsOfFile(dir.filePath("none.config"), &error));
    EXPECT_TRUE(error);

    const QString stringRoot = dir.filePath("string.config");
    // A well-formed archive whose root is a string: the file can be decoded, but it does not hold
    // a story.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(QVariant(QStringLiteral("root")), stringRoot));
    // Cleared between attempts, since an error left from the previous read would make the next
    // check pass by itself.
    error = {};
    EXPECT_FALSE(QFNStoryParameters::parametersWithContentsOfFile(stringRoot, &error));
    EXPECT_TRUE(error);

    QFile junk(dir.filePath("junk.config"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The text begins with the signature of a binary property list, so looking at the signature
    // alone would not be enough to reject it.
    junk.write("bplist00 not really");
    // Closing flushes the bytes before the reader opens the same file.
    junk.close();
    error = {};
    EXPECT_FALSE(QFNStoryParameters::parametersWithContentsOfFile(junk.fileName(), &error));
    EXPECT_TRUE(error);
}
