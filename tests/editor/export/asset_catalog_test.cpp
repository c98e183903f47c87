#include <editor/export/QVEAssetCatalogWriter.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// The listing is compact JSON in the fixed variant order; copies keep their source's extension.
TEST(AssetCatalogWriter, WritesTheGivenVariantsAndTheirListing) {
    QTemporaryDir dir;
    const QString retina = dir.filePath(QStringLiteral("src/r.png"));
    const QString plain = dir.filePath(QStringLiteral("src/p.jpg"));
    const QString phone = dir.filePath(QStringLiteral("src/i.png"));
    write(retina, "R");
    write(plain, "P");
    write(phone, "I");
    struct Case {
        const char* name;
        QString retina, plain, phone;
        QStringList files;
        QByteArray json;
    };
    const QString none;
    const Case cases[] = {
        {"all three",
         retina,
         plain,
         phone,
         {"Contents.json", "iPadNonRetina.jpg", "iPadRetina.png", "iPhone.png"},
         R"({"images":[{"filename":"iPadRetina.png","idiom":"ipad","scale":"2x"},)"
         R"({"filename":"iPadNonRetina.jpg","idiom":"ipad","scale":"1x"},)"
         R"({"filename":"iPhone.png","idiom":"iphone","scale":"2x"}]})"},
        {"phone only",
         none,
         none,
         phone,
         {"Contents.json", "iPhone.png"},
         R"({"images":[{"filename":"iPhone.png","idiom":"iphone","scale":"2x"}]})"},
        {"nothing", none, none, none, {"Contents.json"}, R"({"images":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString set = dir.filePath(QStringLiteral("Assets.xcassets/tree.imageset"));
        auto url = [](const QString& p) { return p.isEmpty() ? QUrl() : QUrl::fromLocalFile(p); };
        foundation::Error error;
        ASSERT_TRUE(QVEAssetCatalogWriter::makeImageSetAtURL(QUrl::fromLocalFile(set), url(c.retina), url(c.plain),
                                                             url(c.phone), &error))
            << error.toString().toStdString();
        // Each write replaces the set made by the row before: nothing of it stays.
        EXPECT_EQ(entries(set), c.files);
        EXPECT_EQ(read(set + QStringLiteral("/Contents.json")), c.json);
        if (!c.phone.isEmpty()) {
            EXPECT_EQ(read(set + QStringLiteral("/iPhone.png")), QByteArray("I"));
        }
    }
}

// A failure stops the set with an error that names it, and never reaches past the set.
TEST(AssetCatalogWriter, FailuresAreReportedAndStayInsideTheSet) {
    QTemporaryDir dir;
    // A plain file where the set folder goes is left alone, and the set cannot be made.
    const QString file = dir.filePath(QStringLiteral("blocked.imageset"));
    write(file, "keep");
    foundation::Error error;
    EXPECT_FALSE(QVEAssetCatalogWriter::makeImageSetAtURL(QUrl::fromLocalFile(file), {}, {}, {}, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(read(file), QByteArray("keep"));

    // A source that is missing is an error, not a listing that names a file that is not there.
    error = {};
    const QString set = dir.filePath(QStringLiteral("x.imageset"));
    EXPECT_FALSE(QVEAssetCatalogWriter::makeImageSetAtURL(
        QUrl::fromLocalFile(set), QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.png"))), {}, {}, &error));
    EXPECT_TRUE(error.message().contains(QStringLiteral("gone.png")));

    // A set folder that is a link to a folder elsewhere: the link goes, what it led to stays.
    const QString outside = dir.filePath(QStringLiteral("outside"));
    write(outside + QStringLiteral("/precious.txt"), "mine");
    const QString linked = dir.filePath(QStringLiteral("linked.imageset"));
    ASSERT_TRUE(QFile::link(outside, linked));
    EXPECT_TRUE(QVEAssetCatalogWriter::makeImageSetAtURL(QUrl::fromLocalFile(linked), {}, {}, {}, &error));
    EXPECT_EQ(read(outside + QStringLiteral("/precious.txt")), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
}
