#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <helper/InstallHelper.h>
#include <helper/digest.h>
#include <tests/support/filebytes.h>
#include <unistd.h>

#include <functional>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

const QString kShipped = QStringLiteral(QUILLON_SOURCE_DIR "/resources/editor/scripts/Quillon Asset Cut.jsx");

QByteArray infoPlist(const QString& identifier) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>" +
           identifier.toUtf8() + "</string></dict></plist>\n";
}

// An application location holding one image editor with its scripts folder, and the
// shipped script where the editor's resources are.
class InstallHelperTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        apps = dir.filePath("Applications");
        holder = apps + "/Adobe Photoshop 2025";
        scripts = holder + "/Presets/Scripts";
        ASSERT_TRUE(
            writeFile(holder + "/Adobe Photoshop 2025.app/Contents/Info.plist", infoPlist("com.adobe.Photoshop")));
        ASSERT_TRUE(QDir().mkpath(scripts));
        script = dir.filePath("share/pagemill/scripts/Quillon Asset Cut.jsx");
        ASSERT_TRUE(writeFile(script, readFile(kShipped)));
    }

    InstallHelper helper(const QString& client = QStringLiteral("/usr/bin/pagemill")) {
        InstallHelper::Settings s;
        s.script = script;
        s.md5 = QUILLON_SCRIPT_MD5;
        s.sha256 = QUILLON_SCRIPT_SHA256;
        s.client = client;
        s.applicationRoots = {apps};
        return InstallHelper(s, [this](const QString& line) { log << line; });
    }

    QVariantMap request(const QString& dst) const { return {{"src", script}, {"dst", dst}}; }
    QString destination() const { return scripts + "/Quillon Asset Cut.jsx"; }

    QTemporaryDir dir;
    QString apps, holder, scripts, script;
    QStringList log;
    ipc::PeerCredentials editor{::getpid(), ::getuid(), ::getgid(), "/usr/bin/pagemill", 1};
};

TEST_F(InstallHelperTest, TheShippedScriptReplacesAnOlderCopy) {
    ASSERT_TRUE(writeFile(destination(), "// an older script\n"));
    const QVariantMap reply = helper().handleMessage(request(destination()), editor);
    EXPECT_EQ(reply, (QVariantMap{{"success", true}}));
    EXPECT_EQ(readFile(destination()), readFile(kShipped));
    EXPECT_EQ(log, QStringList{"Success!!"});
    EXPECT_EQ(QDir(scripts).entryList(QDir::Files | QDir::Hidden), QStringList{"Quillon Asset Cut.jsx"})
        << "no temporary file is left behind";
}

// Each refused with its line, and nothing written or removed.
TEST_F(InstallHelperTest, RequestsThatAreNotTheShippedScriptIntoAFoundEditorAreRefused) {
    struct Case {
        const char* what;
        std::function<QVariantMap(InstallHelperTest&)> make;
        QString line;
    };
    const QString unverified = "Cannot install script: unverified";
    const Case cases[] = {
        {"no destination",
         [](InstallHelperTest& t) {
             return QVariantMap{{"src", t.script}};
         },
         unverified},
        {"a destination that is no string",
         [](InstallHelperTest& t) {
             return QVariantMap{{"src", t.script}, {"dst", 7}};
         },
         unverified},
        {"other content under the script's name",
         [](InstallHelperTest& t) {
             writeFile(t.script, "alert('not ours');");
             return t.request(t.destination());
         },
         unverified},
        {"a source that does not exist",
         [](InstallHelperTest& t) {
             QFile::remove(t.script);
             return t.request(t.destination());
         },
         unverified},
        // Even a true copy of the script elsewhere: the source is the installed one only.
        {"another source with the shipped content",
         [](InstallHelperTest& t) {
             const QString copy = t.dir.filePath("elsewhere/Quillon Asset Cut.jsx");
             writeFile(copy, readFile(kShipped));
             return QVariantMap{{"src", copy}, {"dst", t.destination()}};
         },
         unverified},
        {"another file name at the destination",
         [](InstallHelperTest& t) { return t.request(t.scripts + "/startup.jsx"); }, unverified},
        {"a destination outside the application locations",
         [](InstallHelperTest& t) {
             QDir().mkpath(t.dir.filePath("etc/Presets/Scripts"));
             return t.request(t.dir.filePath("etc/Presets/Scripts/Quillon Asset Cut.jsx"));
         },
         "Cannot install script: the destination is outside the application locations"},
        {"a destination with .. in it",
         [](InstallHelperTest& t) {
             return t.request(t.holder + "/../Adobe Photoshop 2025/Presets/Scripts/Quillon Asset Cut.jsx");
         },
         "Cannot install script: the destination is not an application's scripts folder"},
        {"a folder of no image editor",
         [](InstallHelperTest& t) {
             const QString other = t.apps + "/Other";
             writeFile(other + "/Other.app/Contents/Info.plist", infoPlist("org.example.other"));
             QDir().mkpath(other + "/Presets/Scripts");
             return t.request(other + "/Presets/Scripts/Quillon Asset Cut.jsx");
         },
         "Cannot install script: no image editor is installed there"},
        {"a scripts folder reached through a link",
         [](InstallHelperTest& t) {
             QDir(t.holder + "/Presets").removeRecursively();
             const QString target = t.dir.filePath("target");
             QDir().mkpath(target + "/Scripts");
             QFile::link(target, t.holder + "/Presets");
             return t.request(t.destination());
         },
         "Error: the scripts folder %1 is missing or reached through a link"},
        {"a link at the destination",
         [](InstallHelperTest& t) {
             writeFile(t.dir.filePath("victim"), "keep me");
             QFile::link(t.dir.filePath("victim"), t.destination());
             return t.request(t.destination());
         },
         "Error: %2 is a link; it is left as it is"},
        {"a folder at the destination",
         [](InstallHelperTest& t) {
             writeFile(t.destination() + "/inside.txt", "keep me");
             return t.request(t.destination());
         },
         "Error: %2 is a folder; it is left as it is"},
        {"a scripts folder that does not exist",
         [](InstallHelperTest& t) {
             QDir(t.holder + "/Presets").removeRecursively();
             return t.request(t.destination());
         },
         "Error: the scripts folder %1 is missing or reached through a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        log.clear();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        SetUp();
        const QVariantMap message = c.make(*this);
        const auto before = [&] {
            QStringList all;
            for (const QString& f : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                all << f;
            return all;
        };
        const QByteArray victim = readFile(dir.filePath("victim"));
        const QStringList inScripts = QDir(scripts).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QStringList top = before();
        EXPECT_EQ(helper().handleMessage(message, editor), (QVariantMap{{"success", false}}));
        EXPECT_EQ(log, QStringList{QString(c.line).replace("%1", scripts).replace("%2", destination())});
        EXPECT_EQ(QDir(scripts).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), inScripts);
        EXPECT_EQ(before(), top);
        EXPECT_EQ(readFile(dir.filePath("victim")), victim);
        EXPECT_FALSE(QFileInfo(destination()).isFile() && !QFileInfo(destination()).isSymLink() &&
                     readFile(destination()) == readFile(kShipped))
            << "the script was written";
    }
}

TEST_F(InstallHelperTest, OnlyTheInstalledEditorThatIsAuthorisedIsServed) {
    EXPECT_TRUE(helper().acceptPeer(editor));
    EXPECT_EQ(log, QStringList{"Configuring message event handler for helper."});
    log.clear();
    ipc::PeerCredentials other = editor;
    other.executable = "/usr/bin/python3";
    EXPECT_FALSE(helper().acceptPeer(other));
    ipc::PeerCredentials unknown = editor;
    unknown.executable.clear();
    EXPECT_FALSE(helper().acceptPeer(unknown));
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith("Refused a peer that is not the editor")) << log[0].toStdString();

    log.clear();
    InstallHelper::Settings s;
    s.client = editor.executable;
    s.authorise = [](const ipc::PeerCredentials&) { return false; };
    EXPECT_FALSE(InstallHelper(s, [this](const QString& l) { log << l; }).acceptPeer(editor));
    EXPECT_EQ(log, QStringList{QString("Refused the editor (process %1): not authorised").arg(editor.pid)});
}

} // namespace
