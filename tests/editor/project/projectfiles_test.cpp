#include "project_test_support.h"

#include <editor/project/QVEProjectFiles.h>

using namespace testsupport;

namespace {

using ProjectFilesTest = PackageTest;

// A folder copy keeps every byte, empty files and folders and hidden names, and leaves links out.
TEST_F(ProjectFilesTest, AFolderCopyKeepsEveryFileAndLeavesLinksOut) {
    QByteArray large(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < large.size(); ++i) large[i] = char(i * 31 % 251);
    writeFile(path("Assets/Music/5/Content.wav"), large);
    writeFile(path("Assets/Music/5/.hidden"), "h");
    writeFile(path("Scenes/1/Contents.aro"), "");
    QDir().mkpath(path("Scenes/empty"));
    writeFile(dir.filePath("outside.txt"), "secret");
    ASSERT_TRUE(QFile::link(dir.filePath("outside.txt"), path("Scenes/1/link.txt")));

    const QString copy = dir.filePath("Copy.pmp");
    ASSERT_FALSE(QVECopyFolder(package, copy));
    EXPECT_EQ(readFile(copy + "/Assets/Music/5/Content.wav"), large);
    EXPECT_EQ(readFile(copy + "/Assets/Music/5/.hidden"), "h");
    EXPECT_TRUE(QFileInfo(copy + "/Scenes/1/Contents.aro").isFile());
    EXPECT_TRUE(QFileInfo(copy + "/Scenes/empty").isDir());
    EXPECT_FALSE(QFileInfo(copy + "/Scenes/1/link.txt").exists());
    EXPECT_FALSE(QFileInfo(copy + "/Scenes/1/link.txt").isSymLink());
}

// A source that is missing or no folder fails, names the source and makes nothing.
TEST_F(ProjectFilesTest, AFolderCopyOfNoFolderFailsAndMakesNothing) {
    writeFile(path("plain.txt"), "x");
    for (const QString& source : {path("none"), path("plain.txt")}) {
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
    ASSERT_FALSE(QVECopyFile(path("a"), path("c")));
    EXPECT_EQ(readFile(path("c")), "new");
}

} // namespace
