/*
 * Sets up a regular file, a pipe and a folder in a temporary directory and runs `readRegularFile`
 * over a table of path, limit and expected failure. One loop checks that the failure code, the
 * bool conversion, the reason text and the bytes agree with each other.
 */
#include <platform/foundation/files.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using foundation::FileContents;
using foundation::readRegularFile;

// Only a regular file within the limit is read; a pipe must fail at once, never block.
TEST(ReadRegularFile, ReadsOnlyARegularFileWithinTheLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("story.txt"), pipe = dir.filePath("pipe"), folder = dir.filePath("folder");
    {
        // The inner scope closes the file, so all 12 bytes are on disk before it is read.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("twelve bytes");
    }
    // No one opens the write end, so an ordinary blocking open for reading would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        qint64 limit;
        FileContents::Failure failure;
    };
    // The limit is inclusive: 12 bytes pass a limit of 12 and fail one of 11.
    const Case cases[] = {
        {file, 12, FileContents::None},
        {file, 11, FileContents::TooLarge},
        {pipe, 100, FileContents::NotRegular},
        {folder, 100, FileContents::NotRegular},
        {dir.filePath("none"), 100, FileContents::CannotOpen},
        // A system file tells no size: read in pieces, still bounded.
        {"/proc/self/status", 1 << 20, FileContents::None},
        {"/proc/self/status", 10, FileContents::TooLarge},
    };
    for (const Case& c : cases) {
        const FileContents contents = readRegularFile(c.path, c.limit);
        EXPECT_EQ(contents.failure, c.failure) << c.path.toStdString();
        EXPECT_EQ(bool(contents), c.failure == FileContents::None);
        EXPECT_EQ(contents.reason.isEmpty(), c.failure == FileContents::None) << c.path.toStdString();
        if (!contents) {
            // A refused read hands out no partial data, even when it fails midway.
            EXPECT_TRUE(contents.bytes.isEmpty());
        } else if (c.path == file) {
            EXPECT_EQ(contents.bytes, QByteArray("twelve bytes"));
        } else {
            EXPECT_TRUE(contents.bytes.contains("Name:"));
        }
    }
}
