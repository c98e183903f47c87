/*
 * Checks the helpers that copy, locate and remove files of a project package, against real files
 * and links on disk. Each test lays out its own tree: path() names places in the package,
 * dir.filePath() places beside it. The copy and remove helpers hand back an error that is true on
 * failure, so EXPECT_FALSE around such a call means it worked.
 */
#include "project_test_support.h"

#include <editor/project/QVEProjectFiles.h>

using namespace testsupport;

namespace {

using ProjectFilesTest = PackageTest;

// A folder copy keeps every byte, empty files and folders and hidden names, and leaves links
// and the leftovers of saves out.
TEST_F(ProjectFilesTest, AFolderCopyKeepsEveryFileAndLeavesLinksOut) {
    // The 17 odd bytes leave a partial last block for a copier working in powers of two. The
    // pattern repeats only every 251 bytes (byte 9 is 279 % 251 = 28), so a block lost or out of
    // place changes the content.
    QByteArray large(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < large.size(); ++i) large[i] = char(i * 31 % 251);
    writeFile(path("Assets/Music/5/Content.wav"), large);
    writeFile(path("Assets/Music/5/.hidden"), "h");
    writeFile(path("Scenes/1/Contents.aro"), "");
    // No file lies in this folder, so a copy that makes folders only on the way to files would
    // lose it.
    QDir().mkpath(path("Scenes/empty"));
    writeFile(dir.filePath("outside.txt"), "secret");
    ASSERT_TRUE(QFile::link(dir.filePath("outside.txt"), path("Scenes/1/link.txt")));
    writeFile(path("Scenes/1/.Contents.aro.new-0000abcd"), "a save's");
    writeFile(path("Assets/Images/.300.old-1f/iPadRetinaImage.png"), "a save's");

    const QString copy = dir.filePath("Copy.pmp");
    ASSERT_FALSE(QVECopyFolder(package, copy));
    EXPECT_EQ(readFile(copy + "/Assets/Music/5/Content.wav"), large);
    EXPECT_EQ(readFile(copy + "/Assets/Music/5/.hidden"), "h");
    EXPECT_TRUE(QFileInfo(copy + "/Scenes/1/Contents.aro").isFile());
    EXPECT_TRUE(QFileInfo(copy + "/Scenes/empty").isDir());
    EXPECT_FALSE(QFileInfo(copy + "/Scenes/1/link.txt").exists());
    // exists() follows links and is false for a dangling one too, so only isSymLink() shows that
    // no link was made.
    EXPECT_FALSE(QFileInfo(copy + "/Scenes/1/link.txt").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(copy + "/Scenes/1/.Contents.aro.new-0000abcd"));
    EXPECT_FALSE(QFileInfo::exists(copy + "/Assets/Images/.300.old-1f"));
}

// A source that is missing or no folder fails, names the source and makes nothing.
TEST_F(ProjectFilesTest, AFolderCopyOfNoFolderFailsAndMakesNothing) {
    writeFile(path("plain.txt"), "x");
    for (const QString& source : {path("none"), path("plain.txt")}) {
        // Both rounds use the same target, so anything left by the first would show in the second
        // as well.
        const QString copy = dir.filePath("Copy.pmp");
        const foundation::Error failure = QVECopyFolder(source, copy);
        ASSERT_TRUE(failure) << source.toStdString();
        EXPECT_TRUE(failure.message().contains(source)) << failure.message().toStdString();
        EXPECT_FALSE(QFileInfo(copy).exists()) << source.toStdString();
    }
}

// A file copy never writes over what is there, and a failure names the file.
TEST_F(ProjectFilesTest, AFileCopyRefusesAnExistingTargetAndAMissingSource) {
    writeFile(path("a"), "new");
    writeFile(path("b"), "old");
    const foundation::Error over = QVECopyFile(path("a"), path("b"));
    EXPECT_TRUE(over);
    EXPECT_EQ(readFile(path("b")), "old");
    const foundation::Error missing = QVECopyFile(path("none"), path("c"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing.message().contains(path("none"))) << missing.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("c")));
    // The same source copies once the target is free, so the refusal above was due to the target.
    ASSERT_FALSE(QVECopyFile(path("a"), path("c")));
    EXPECT_EQ(readFile(path("c")), "new");
}

} // namespace

TEST_F(ProjectFilesTest, OnlyWhatLiesInThePackageCountsAsInsideAndMayBeRemoved) {
    const QString sibling = dir.filePath("Story.pmp-x");
    writeFile(sibling + "/keep", "x");
    writeFile(path("Scenes/1/Contents.aro"), "a");
    EXPECT_TRUE(QVEPathIsInside(package, path("Scenes/1")));
    // Nothing in this test makes Scenes/2, so a path need not exist to count as inside.
    EXPECT_TRUE(QVEPathIsInside(package, path("Scenes/2/new")));
    EXPECT_FALSE(QVEPathIsInside(package, sibling + "/keep"));
    EXPECT_FALSE(QVEPathIsInside(package, package));
    // The text begins with the package's path, but the second .. climbs out of it; the steps must
    // be resolved before comparing.
    EXPECT_FALSE(QVEPathIsInside(package, path("Scenes/../../Story.pmp-x/keep")));

    // Removals outside are refused; a link inside goes itself, never what it leads to, but a
    // link outside the package is not the package's to remove.
    EXPECT_TRUE(QVERemoveItem(package, sibling + "/keep"));
    // The two links cross the border in opposite directions: out lies inside and leads outside, in
    // lies outside and leads inside. Where the link itself lies decides.
    ASSERT_TRUE(QFile::link(sibling, path("Scenes/out")));
    ASSERT_TRUE(QFile::link(path("Scenes/1"), sibling + "/in"));
    EXPECT_TRUE(QVERemoveItem(package, sibling + "/in"));
    EXPECT_TRUE(QFileInfo(sibling + "/in").isSymLink());
    EXPECT_FALSE(QVERemoveItem(package, path("Scenes/out")));
    EXPECT_FALSE(QFileInfo(path("Scenes/out")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(sibling + "/keep"));
    // The folder still holds Contents.aro, so removal has to take the contents along.
    EXPECT_FALSE(QVERemoveItem(package, path("Scenes/1")));
    EXPECT_FALSE(QFileInfo::exists(path("Scenes/1")));
}

TEST_F(ProjectFilesTest, TheSamePlaceIsKnownThroughALink) {
    const QString linked = dir.filePath("Linked.pmp");
    ASSERT_TRUE(QFile::link(package, linked));
    EXPECT_TRUE(QVESamePlace(package, linked));
    EXPECT_TRUE(QVESamePlace(package, package + "/"));
    // Nothing was made at Other.pmp, and a missing place must compare as different.
    EXPECT_FALSE(QVESamePlace(package, dir.filePath("Other.pmp")));
    EXPECT_FALSE(QVESamePlace(package, dir.path()));
}
