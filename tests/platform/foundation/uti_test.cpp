/*
 * Checks the lookups that turn a file extension or path into a type identifier, and the
 * conformance relation that links identifiers through their parents. The calls are static and
 * share one set of declarations, so a type added with declare() is seen by the later lookups in
 * the same test. The path lookups run against real entries in a temporary directory, because a
 * directory and a file are typed differently.
 */
#include <platform/foundation/uti.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace foundation;

TEST(UniformTypes, ConformanceTable) {
    struct Case {
        QString type, parent;
        bool conforms;
    };
    // Conformance runs upwards and over several levels: Png reaches Image, but Image does not
    // reach Png. An undeclared identifier conforms to itself and not to Item, while an empty one
    // does not even conform to itself.
    const Case cases[] = {
        {uti::Png, uti::Png, true},
        {uti::Png, uti::Image, true},
        {uti::Jpeg, uti::Data, true},
        {uti::Tiff, uti::Item, true},
        {uti::Gif, uti::Content, true},
        {uti::Png, uti::Audio, false},
        {uti::Image, uti::Png, false},
        {uti::Mp3, uti::Audio, true},
        {uti::Wave, uti::AudiovisualContent, true},
        {uti::CoreAudio, uti::Data, true},
        {uti::Mpeg4Audio, uti::Audio, true},
        {uti::Mpeg4Audio, uti::Movie, false},
        {uti::Aiff, uti::Audio, true},
        {uti::Mpeg4, uti::Movie, true},
        {uti::QuickTimeMovie, uti::Movie, true},
        {uti::Mpeg4, uti::Audio, false},
        {uti::Movie, uti::Item, true},
        {uti::Folder, uti::Directory, true},
        {uti::Folder, uti::Item, true},
        {uti::Folder, uti::Data, false},
        {uti::Json, uti::Text, true},
        {uti::Item, uti::Data, false},
        {"com.example.unknown", "com.example.unknown", true},
        {"com.example.unknown", uti::Item, false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniformTypes::conformsTo(c.type, c.parent), c.conforms)
            << c.type.toStdString() << " -> " << c.parent.toStdString();
}

TEST(UniformTypes, ExtensionsAndPaths) {
    EXPECT_EQ(UniformTypes::typeForExtension("png"), uti::Png);
    // A leading dot and upper case make no difference to the lookup.
    EXPECT_EQ(UniformTypes::typeForExtension(".JPG"), uti::Jpeg);
    EXPECT_EQ(UniformTypes::typeForExtension("caf"), uti::CoreAudio);
    EXPECT_EQ(UniformTypes::typeForExtension("m4a"), uti::Mpeg4Audio);
    EXPECT_EQ(UniformTypes::typeForExtension("mov"), uti::QuickTimeMovie);
    // An extension without a declared type gives an empty string, not some general fallback type.
    EXPECT_TRUE(UniformTypes::typeForExtension("xyz").isEmpty());
    EXPECT_TRUE(UniformTypes::typeForExtension("").isEmpty());
    EXPECT_EQ(UniformTypes::preferredExtension(uti::Jpeg), "jpg");

    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Pictures.d");
    // The temporary QFile closes at the end of the statement and leaves an empty file, so Wave can
    // come only from the name.
    QFile(dir.filePath("a.WAV")).open(QIODevice::WriteOnly);
    EXPECT_EQ(UniformTypes::typeForPath(dir.filePath("Pictures.d")), uti::Folder);
    EXPECT_EQ(UniformTypes::typeForPath(dir.filePath("a.WAV")), uti::Wave);
    EXPECT_TRUE(UniformTypes::typeForPath(dir.filePath("README")).isEmpty());
}

TEST(UniformTypes, DeclaredTypesJoinTheHierarchyAndCyclesDoNotHang) {
    // Must run before the path lookup below. A directory with a declared extension takes that type
    // instead of Folder, and reaches Directory through Package.
    UniformTypes::declare("com.example.story-package", {uti::Package}, {"storypkg"});
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("My.storypkg");
    EXPECT_EQ(UniformTypes::typeForPath(dir.filePath("My.storypkg")), "com.example.story-package");
    EXPECT_TRUE(UniformTypes::conformsTo("com.example.story-package", uti::Directory));
    EXPECT_FALSE(UniformTypes::conformsTo("com.example.story-package", uti::Data));

    // The first type names a parent that is not declared yet. The second closes the loop, so a
    // search for Item goes from a to b and back to a, and has to end with false.
    UniformTypes::declare("com.example.a", {"com.example.b"});
    UniformTypes::declare("com.example.b", {"com.example.a"});
    EXPECT_FALSE(UniformTypes::conformsTo("com.example.a", uti::Item));
    EXPECT_TRUE(UniformTypes::conformsTo("com.example.a", "com.example.b"));
}
