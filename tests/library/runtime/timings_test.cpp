// Discourse timing files: the number lists, the file and key names, reading a file.

#include <library/runtime/QFNDiscourseTimings.h>
#include <library/runtime/QFNDiscourseTree.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <clocale>
#include <optional>

namespace {

using Numbers = std::optional<QList<double>>;

// An absent expected value means that no item was usable, which is different from an empty list.
struct ArrayCase {
    const char* text;
    Numbers expected;
};

class TimingsArray : public ::testing::TestWithParam<ArrayCase> {};

// Comparing optionals checks presence first and then the exact doubles, so parsing must give the
// same value as the literal in the source.
TEST_P(TimingsArray, KeepsTheItemsThatAreNumbers) {
    EXPECT_EQ(QFNDiscourseTimings::timingsArrayFromString(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

// A bad item is dropped whole: "0;5" gives neither 0 nor 5. 1e999 overflows a double, while 1e300
// fits in one and is dropped all the same, so being finite is not enough to be kept.
INSTANTIATE_TEST_SUITE_P(Items, TimingsArray,
                         ::testing::Values(ArrayCase{"0.1,x,0.3", QList<double>{0.1, 0.3}},
                                           ArrayCase{"x", std::nullopt}, ArrayCase{"", std::nullopt},
                                           ArrayCase{",,", std::nullopt},
                                           ArrayCase{"1,2.5,-0.25,1e-1", QList<double>{1, 2.5, -0.25, 0.1}},
                                           // White space around an item is not part of the number.
                                           ArrayCase{"0.5, 0.75 ,1", QList<double>{0.5, 0.75, 1}},
                                           // A comma is never a decimal point, and half-read items are skipped.
                                           ArrayCase{"0;5,1.5s,2", QList<double>{2}},
                                           ArrayCase{"inf,nan,1e999,3", QList<double>{3}},
                                           ArrayCase{"1e300,-1e300,4", QList<double>{4}}));

// A locale whose decimal separator is a comma does not change how times read.
TEST(TimingsArrayLocale, ReadsTheSameUnderACommaLocale) {
    // Copied into a string because the next setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const QLocale previousQt;
    // Qt and the C library keep separate locales, so both are switched to cover either way of
    // parsing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A null result means the locale is not installed and the C setting is unchanged. The test
    // still runs with the Qt half switched.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const Numbers read = QFNDiscourseTimings::timingsArrayFromString(QStringLiteral("0.1,0.3"));
    // Both settings belong to the whole process, so they are put back before the result is
    // checked.
    std::setlocale(LC_NUMERIC, previous.c_str());
    QLocale::setDefault(previousQt);
    EXPECT_EQ(read, (QList<double>{0.1, 0.3})) << (switched ? "" : "(C library locale not installed)");
}

TEST(DiscourseTimings, EntryMembersFillTheirListsAndMissingOnesStayAbsent) {
    // The entry leaves out "wordstart", which must read as absent and not as an empty list.
    const QJsonObject entry{{"phonemes", "HH,AH0,L,OW1"},
                            {"phonemestart", "0.0,0.1,0.2,0.3"},
                            {"phonemeend", "0.1,0.2,0.3,0.5"},
                            {"wordend", "0.5"}};
    const QFNDiscourseTimings timings(entry);
    EXPECT_EQ(timings.phonemes(), (QStringList{"HH", "AH0", "L", "OW1"}));
    EXPECT_EQ(timings.phonemeStart(), (QList<double>{0.0, 0.1, 0.2, 0.3}));
    EXPECT_EQ(timings.phonemeEnd(), (QList<double>{0.1, 0.2, 0.3, 0.5}));
    EXPECT_FALSE(timings.wordStart().has_value());
    EXPECT_EQ(timings.wordEnd(), (QList<double>{0.5}));
    // One missing list does not make the record empty, as the phoneme starts are present.
    EXPECT_FALSE(timings.isEmpty());
}

TEST(DiscourseTimings, WithoutPhonemeStartsTheRecordIsEmpty) {
    struct Case {
        const char* what;
        // An absent entry is what entryForLineName gives for an unknown line, so its result can be
        // passed straight to the constructor.
        std::optional<QJsonObject> entry;
    };
    const Case cases[] = {
        {"no dictionary", std::nullopt},
        {"empty dictionary", QJsonObject{}},
        {"phonemes but no starts", QJsonObject{{"phonemes", "AA,B"}, {"wordstart", "0.1"}}},
        {"starts that are no numbers", QJsonObject{{"phonemes", "AA"}, {"phonemestart", "x"}}},
        {"starts that are no string", QJsonObject{{"phonemestart", 0.5}}},
    };
    for (const Case& c : cases) {
        const QFNDiscourseTimings timings(c.entry);
        EXPECT_TRUE(timings.isEmpty()) << c.what;
        // Starts that yield no number end up absent too, so isEmpty and a missing start list agree
        // in every case here.
        EXPECT_FALSE(timings.phonemeStart().has_value()) << c.what;
    }
}

TEST(DiscourseTimings, FileAndKeyNamesFollowTheStringsFileAndLineNames) {
    // File names go to lower case with hyphens for spaces. Keys go the other way, to upper case
    // with spaces for hyphens.
    EXPECT_EQ(QFNDiscourseTimings::timingFileNameForStringsFileName("Page One Lines"), "page-one-lines.json");
    EXPECT_EQ(QFNDiscourseTimings::timingKeyForLineName("intro-line 2"), "INTRO LINE 2");
    const QJsonObject file{{"INTRO LINE 2", QJsonObject{{"phonemestart", "0.1"}}}, {"BROKEN", "not an object"}};
    ASSERT_TRUE(QFNDiscourseTimings::entryForLineName(file, "intro-line 2").has_value());
    // The key BROKEN is found, but its value is a string, so it counts as having no entry.
    EXPECT_FALSE(QFNDiscourseTimings::entryForLineName(file, "broken").has_value());
    EXPECT_FALSE(QFNDiscourseTimings::entryForLineName(file, "missing").has_value());
}

TEST(DiscourseTimings, ADamagedOrMissingFileIsReportedAndItsLineIsMetered) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the full path. The file is closed when the lambda ends, so the bytes are on disk
    // before anything reads them.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString good = write("good.json", R"({"HELLO": {"phonemes": "HH,OW", "phonemestart": "0,0.2"}})");
    foundation::Error error;
    const auto file = QFNDiscourseTimings::timingFileWithContentsOfFile(good, &error);
    ASSERT_TRUE(file.has_value()) << error.toString().toStdString();
    // Success must leave the error null, since the caller passes in a fresh one.
    EXPECT_TRUE(error.isNull());
    // The lower-case name reaches "HELLO" through the key conversion.
    EXPECT_FALSE(QFNDiscourseTimings(QFNDiscourseTimings::entryForLineName(*file, "hello")).isEmpty());

    // Three different failures: text that does not parse, valid JSON whose top level is a list,
    // and a file that cannot be opened. All must report the same error domain and name the path.
    for (const QString& path : {write("cut.json", R"({"HELLO": {"phonemes": "HH,)"), write("list.json", "[1, 2]"),
                                dir.filePath("absent.json")}) {
        foundation::Error failure;
        const auto damaged = QFNDiscourseTimings::timingFileWithContentsOfFile(path, &failure);
        EXPECT_FALSE(damaged.has_value()) << path.toStdString();
        EXPECT_EQ(failure.domain(), QFNDiscourseTimingsErrorDomain) << path.toStdString();
        EXPECT_TRUE(failure.message().contains(path)) << failure.message().toStdString();
        // The player then makes the line without an entry: it is spoken by metering.
        const auto line = QFNDiscourseLine::lineWithSpeakingNode(nullptr, "a.caf", "Hello", {}, "", std::nullopt);
        // The line holds a timings object even without an entry, so isEmpty is the test for
        // metering and not a null pointer.
        ASSERT_TRUE(line->discourseTimings());
        EXPECT_TRUE(line->discourseTimings()->isEmpty());
    }
}

} // namespace
