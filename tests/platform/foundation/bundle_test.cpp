/*
 * Builds a small application folder in a temporary directory for each fixture test and checks
 * resource lookup, nested bundles, path refusal, image choice and string tables against it. SetUp
 * writes the common files and then makes the folder the main bundle, which the tests reach through
 * Bundle::mainBundle(). A test that needs more files adds them with put before it asks for them.
 * The string table parser is also tested alone, on bytes in memory.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/propertylist.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace foundation;

namespace {

class BundleTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The bundle sits one level below the temporary directory, which leaves room for a file that
    // exists outside the bundle.
    QString root() const { return dir.path() + "/App"; }

    void put(const QString& relative, const QByteArray& bytes) {
        const QString path = root() + "/" + relative;
        // Opening a file for writing does not create its folders, so they must be made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failed ASSERT returns from put alone; the calling test is marked as failed but carries
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The layout makes lookup order visible: Intro is in both Base and en, only-en in just one of
    // them, and the pages in a plain subfolder. notes.txt is there to be filtered out by type.
    void SetUp() override {
        put("music.mp3", "x");
        put("Base.lproj/Intro.storyboard", "x");
        put("en.lproj/Intro.storyboard", "x");
        put("en.lproj/only-en.png", "x");
        put("thumbs/page1.png", "x");
        put("thumbs/page2.png", "x");
        put("thumbs/notes.txt", "x");
        put("BaseResources-iOS.bundle/phoneme-6.json", "{}");
        put("BaseResources-iOS.bundle/Base.lproj/Localizable.strings", "\"ok\" = \"OK\";");
        // This file really exists, so an empty answer for "../secret" shows a refusal and not
        // merely a missing file.
        QFile(dir.path() + "/secret.txt").open(QIODevice::WriteOnly);
        // The main bundle is shared by the whole process, and the previous test's folder was
        // deleted with its QTemporaryDir, so every test must set it again.
        Bundle::setMainBundlePath(root());
    }
};

} // namespace

TEST_F(BundleTest, ResourcesAreFoundByNameAndTypeRootFirstThenLocalizations) {
    auto main = Bundle::mainBundle();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->bundlePath(), QDir::cleanPath(root()));
    EXPECT_EQ(main->pathForResource("music", "mp3"), root() + "/music.mp3");
    // The extension may be given with a dot, without one, or inside the name with an empty type;
    // all three reach the same file.
    EXPECT_EQ(main->pathForResource("music", ".mp3"), root() + "/music.mp3");
    EXPECT_EQ(main->pathForResource("music.mp3", ""), root() + "/music.mp3");
    EXPECT_EQ(main->pathForResource("Intro", "storyboard"), root() + "/Base.lproj/Intro.storyboard");
    EXPECT_EQ(main->pathForResource("only-en", "png"), root() + "/en.lproj/only-en.png");
    EXPECT_EQ(main->pathForResource("page1", "png", "thumbs"), root() + "/thumbs/page1.png");
    // The file exists in thumbs, but a search without the subfolder does not descend into it.
    EXPECT_TRUE(main->pathForResource("page1", "png").isEmpty());
    EXPECT_TRUE(main->pathForResource("missing", "mp3").isEmpty());
    // The list is compared in order, page1 before page2, and notes.txt is absent because its type
    // differs.
    EXPECT_EQ(main->pathsForResources("png", "thumbs"),
              (QStringList{root() + "/thumbs/page1.png", root() + "/thumbs/page2.png"}));

    auto base = main->bundleNamed("BaseResources-iOS");
    ASSERT_TRUE(base);
    EXPECT_EQ(base, main->bundleNamed("BaseResources-iOS"));
    EXPECT_EQ(base->pathForResource("phoneme-6", "json"), root() + "/BaseResources-iOS.bundle/phoneme-6.json");
    EXPECT_EQ(base->localizedString("ok"), "OK");
    EXPECT_FALSE(main->bundleNamed("Missing"));
    EXPECT_FALSE(Bundle::bundleWithPath(root() + "/nothing"));
}

TEST_F(BundleTest, NamesFromDataNeverLeaveTheBundle) {
    auto main = Bundle::mainBundle();
    struct Case {
        QString name, type, sub;
    };
    // Some of these point at real files: "thumbs/page1" is refused because a name may not contain
    // a separator, although page1 with thumbs as the subfolder is found. The others climb with
    // "..", start at "/", hide a path in the type, leave the name empty or use a backslash.
    const Case cases[] = {
        {"../secret", "txt", ""},         {"secret", "txt", ".."},     {"..", "", ""},
        {"thumbs/page1", "png", ""},      {"page1", "png", "/thumbs"}, {"page1", "../png", "thumbs"},
        {"page1", "png", "thumbs/../.."}, {"", "png", "thumbs"},       {"a\\b", "png", ""},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(main->pathForResource(c.name, c.type, c.sub).isEmpty())
            << c.name.toStdString() << " " << c.type.toStdString() << " " << c.sub.toStdString();
    EXPECT_FALSE(main->bundleNamed("../App"));
    // A refused table name acts like a missing table, so the key itself comes back.
    EXPECT_EQ(main->localizedString("k", QString(), "../Localizable"), "k");
    // secret.txt lies in that folder and has the right type, so only a refusal explains an empty
    // list.
    EXPECT_TRUE(main->pathsForResources("txt", "..").isEmpty());
}

// Image sets answer the variant a compiled asset catalogue would pick for the device.
TEST_F(BundleTest, CatalogImagesAreChosenByIdiomAndScale) {
    const QByteArray tree = R"({"images":[{"filename":"iPadRetina.png","idiom":"ipad","scale":"2x"},)"
                            R"({"filename":"iPadNonRetina.jpg","idiom":"ipad","scale":"1x"},)"
                            R"({"filename":"iPhone.png","idiom":"iphone","scale":"2x"}]})";
    put("Assets.xcassets/tree.imageset/Contents.json", tree);
    for (const char* file : {"iPadRetina.png", "iPadNonRetina.jpg", "iPhone.png"})
        put(QStringLiteral("Assets.xcassets/tree.imageset/") + file, "x");
    // gone.png is never written. The second entry climbs from listed.imageset to the bundle root,
    // where music.mp3 does exist, so it has to be refused for leaving the set.
    put("Assets.xcassets/listed.imageset/Contents.json",
        R"({"images":[{"filename":"gone.png","idiom":"ipad","scale":"2x"},)"
        R"({"filename":"../../music.mp3","idiom":"ipad","scale":"1x"}]})");
    // The JSON stops in the middle; the lookup must then give an empty path.
    put("Assets.xcassets/damaged.imageset/Contents.json", "{\"images\":");
    auto main = Bundle::mainBundle();
    const QString set = root() + "/Assets.xcassets/tree.imageset/";
    struct Case {
        const char* name;
        DeviceIdiom idiom;
        double scale;
        QString expected;
    };
    // For the tablet at scale 3 the entries offer 2 and 1, so 2 wins. The TV has no entry, so all
    // three compete with scales 2, 1 and 2, and the exact match at 1 is the iPad jpg. The last
    // name, read from the bundle root, leads back to the real tree set and is still refused.
    const Case cases[] = {
        {"tree", DeviceIdiom::Tablet, 2, set + "iPadRetina.png"},
        {"tree", DeviceIdiom::Tablet, 1, set + "iPadNonRetina.jpg"},
        {"tree", DeviceIdiom::Tablet, 3, set + "iPadRetina.png"}, // the largest when none is as sharp
        {"tree", DeviceIdiom::Phone, 3, set + "iPhone.png"},
        {"tree", DeviceIdiom::TV, 1, set + "iPadNonRetina.jpg"}, // no entry of its own: the nearest of the rest
        {"listed", DeviceIdiom::Tablet, 2, ""},                  // a missing file, a name that leaves the set
        {"damaged", DeviceIdiom::Tablet, 2, ""},
        {"missing", DeviceIdiom::Tablet, 2, ""},
        {"../App/Assets.xcassets/tree", DeviceIdiom::Tablet, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(main->pathForCatalogImage(c.name, c.idiom, c.scale), c.expected) << c.name << " " << c.scale;
}

TEST_F(BundleTest, StringsTablesFallBackThroughFoldersAndToTheKey) {
    // One table is spread over three folders, so a key missing from one folder's file must be
    // looked for in the others. The doubled backslashes leave \n and \U00e9 in the file, for the
    // parser to turn into a line break and an accented letter.
    put("Base.lproj/Story.strings", "/* story lines */\n\"page-1\" = \"Once upon a time\";\n// a comment\n\"quote\" = "
                                    "\"She said \\\"hi\\\"\\n\\U00e9\";\n");
    put("en.lproj/Story.strings", "\"page-1\" = \"ignored: Base wins\";\n\"page-2\" = \"The end\";");
    put("Story.strings", "\"page-3\" = \"From the root\"; bare = word; \"self\";");
    auto main = Bundle::mainBundle();
    EXPECT_EQ(main->localizedString("page-1", "", "Story"), "Once upon a time");
    EXPECT_EQ(main->localizedString("page-2", "", "Story"), "The end");
    EXPECT_EQ(main->localizedString("page-3", "", "Story"), "From the root");
    EXPECT_EQ(main->localizedString("bare", "", "Story"), "word");
    EXPECT_EQ(main->localizedString("self", "", "Story"), "self");
    EXPECT_EQ(main->localizedString("quote", "", "Story"), QString::fromUtf8("She said \"hi\"\n\u00e9"));
    EXPECT_EQ(main->localizedString("page-9", "", "Story"), "page-9");
    // The second argument takes the place of the key as the answer for a missing entry; when it is
    // empty, the key is returned.
    EXPECT_EQ(main->localizedString("page-9", "fallback", "Story"), "fallback");
    EXPECT_EQ(main->localizedString("page-1", "", "NoSuchTable"), "page-1");
}

TEST(StringsTable, AcceptsTheTextPlistAndJsonFormsAndReportsDamage) {
    // The encoder writes a byte order mark only when asked, and this case needs one.
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16 = toUtf16(QString::fromUtf8("\"k\" = \"\u00fcber\";"));
    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
        QHash<QString, QString> expected;
    };
    // Values that are not strings are dropped, so n is absent from the JSON and binary results,
    // while the braced text form keeps b as "2" because its bare words are text. Empty input is a
    // valid empty table, and an unclosed comment simply runs to the end. A missing semicolon fails
    // the parse at b but leaves the finished pair a in the table.
    const Case cases[] = {
        {"utf16 with bom", utf16, true, {{"k", QString::fromUtf8("\u00fcber")}}},
        {"braced text", "{ \"a\" = \"1\"; b = 2; }", true, {{"a", "1"}, {"b", "2"}}},
        {"json", "{\"a\": \"1\", \"n\": 3}", true, {{"a", "1"}}},
        {"binary plist", PropertyList::write(QVariantMap{{"a", "1"}, {"n", 2}}), true, {{"a", "1"}}},
        {"xml plist", PropertyList::write(QVariantMap{{"a", "1"}}, PropertyList::Format::Xml), true, {{"a", "1"}}},
        {"empty", "", true, {}},
        {"missing semicolon keeps earlier", "\"a\" = \"1\";\n\"b\" = \"2\"", false, {{"a", "1"}}},
        {"unterminated", "\"a\" = \"1", false, {}},
        {"bad escape", "\"a\" = \"\\Uzz\";", false, {}},
        {"plist array", PropertyList::write(QVariantList{"a"}), false, {}},
        {"unclosed comment", "\"a\" = \"1\"; /* ...", true, {{"a", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table and error are new for each case, so nothing carries over from the one before.
        QHash<QString, QString> table;
        Error e;
        EXPECT_EQ(parseStringsTable(c.bytes, &table, &e), c.ok);
        // The error must be set exactly when the parser returns false.
        EXPECT_EQ(bool(e), !c.ok);
        // Checked after failures too, since the entries read before the damage are part of the
        // result.
        EXPECT_EQ(table, c.expected);
    }
}
