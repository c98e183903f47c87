#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <helper/InstallHelper.h>
#include <helper/digest.h>
#include <sys/stat.h>
#include <tests/support/filebytes.h>
#include <unistd.h>

#include <functional>
#include <optional>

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
        client = dir.filePath("bin/pagemill");
        ASSERT_TRUE(writeFile(client, "#!/bin/true\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(client).constData(), 0755), 0);
        editor = peerRunning(client);
    }

    // This process, as if it ran the program: clean, untraced.
    static ipc::PeerCredentials peerRunning(const QString& program) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(program).constData(), &st), 0);
        ipc::PeerCredentials p;
        p.pid = ::getpid();
        p.uid = ::getuid();
        p.gid = ::getgid();
        p.executable = program;
        p.startTime = 1;
        p.program = {true, st.st_uid, st.st_mode, st.st_dev, st.st_ino};
        p.environmentKnown = true;
        p.tracer = 0;
        return p;
    }

    InstallHelper::Settings settings() const {
        InstallHelper::Settings s;
        s.script = script;
        s.md5 = QUILLON_SCRIPT_MD5;
        s.sha256 = QUILLON_SCRIPT_SHA256;
        s.client = client;
        s.applicationRoots = {apps};
        s.home = dir.filePath("home");
        // The test's files are its user's: in place of root's.
        s.programOwners = {::getuid()};
        return s;
    }
    InstallHelper helper() { return helper(settings()); }
    InstallHelper helper(const InstallHelper::Settings& s) {
        return InstallHelper(s, [this](const QString& line) { log << line; });
    }
    // The helper's answer to the peer: let in, refused, or none yet.
    std::optional<bool> accepts(const InstallHelper& h, const ipc::PeerCredentials& peer) {
        std::optional<bool> answer;
        h.acceptPeer(peer, [&](bool allowed) { answer = allowed; });
        return answer;
    }

    QVariantMap request(const QString& dst) const { return {{"src", script}, {"dst", dst}}; }
    QString destination() const { return scripts + "/Quillon Asset Cut.jsx"; }

    QTemporaryDir dir;
    QString apps, holder, scripts, script, client;
    QStringList log;
    ipc::PeerCredentials editor;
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

TEST_F(InstallHelperTest, OnlyTheInstalledEditorStartedCleanlyAndAuthorisedIsServed) {
    EXPECT_EQ(accepts(helper(), editor), true);
    EXPECT_EQ(log, QStringList{"Configuring message event handler for helper."});

    const QString copy = dir.filePath("bin/copy");
    ASSERT_TRUE(QFile::copy(client, copy));
    const QString writable = dir.filePath("bin/writable");
    ASSERT_TRUE(QFile::copy(client, writable));
    auto runWritable = [&](mode_t mode) {
        return [&, mode](ipc::PeerCredentials& p, InstallHelper::Settings& s) {
            ::chmod(QFile::encodeName(writable).constData(), mode);
            s.client = writable;
            p = peerRunning(writable);
        };
    };
    struct Case {
        const char* what;
        std::function<void(ipc::PeerCredentials&, InstallHelper::Settings&)> make;
        QString why;
    };
    const Case cases[] = {
        {"another program", [](ipc::PeerCredentials& p, auto&) { p.executable = "/usr/bin/python3"; },
         "it is not the editor"},
        {"a program unknown", [](ipc::PeerCredentials& p, auto&) { p.executable.clear(); }, "it is not the editor"},
        {"a copy named as the editor", [&](ipc::PeerCredentials& p, auto&) { p.program = peerRunning(copy).program; },
         "its program is not the installed editor"},
        {"a program file that cannot be examined", [](ipc::PeerCredentials& p, auto&) { p.program.known = false; },
         "its program is not the installed editor"},
        {"a program of an owner not trusted",
         [](ipc::PeerCredentials&, InstallHelper::Settings& s) { s.programOwners = {::getuid() + 1}; },
         QString("its program is owned by user %1").arg(::getuid())},
        {"a program the group may write", runWritable(0775), "its program is writable by others"},
        {"a program anyone may write", runWritable(0757), "its program is writable by others"},
        {"a preload", [](ipc::PeerCredentials& p, auto&) { p.loaderVariables = {"LD_PRELOAD"}; },
         "its environment sets LD_PRELOAD"},
        {"an audit module and a library path",
         [](ipc::PeerCredentials& p, auto&) {
             p.loaderVariables = {"LD_AUDIT", "LD_LIBRARY_PATH"};
         },
         "its environment sets LD_AUDIT, LD_LIBRARY_PATH"},
        {"an environment that cannot be read", [](ipc::PeerCredentials& p, auto&) { p.environmentKnown = false; },
         "its environment cannot be read"},
        {"a tracer", [](ipc::PeerCredentials& p, auto&) { p.tracer = 4242; }, "it is traced by process 4242"},
        {"no word of a tracer", [](ipc::PeerCredentials& p, auto&) { p.tracer = -1; },
         "it cannot be told whether it is traced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ipc::PeerCredentials peer = editor;
        InstallHelper::Settings s = settings();
        bool asked = false;
        s.authorise = [&](const ipc::PeerCredentials&, std::function<void(bool)> answer) {
            asked = true;
            answer(true);
        };
        c.make(peer, s);
        EXPECT_EQ(accepts(helper(s), peer), false);
        EXPECT_FALSE(asked) << "the authorisation is asked only for the editor";
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].endsWith(": " + c.why)) << log[0].toStdString();
        // Let in before, the same peer's requests are refused once it is found so.
        log.clear();
        EXPECT_EQ(helper(s).handleMessage(request(destination()), peer), (QVariantMap{{"success", false}}));
        EXPECT_EQ(log, QStringList{"Cannot install script: the client changed since it connected (" + c.why + ")"});
    }

    // The authorisation may answer later; meanwhile nothing is decided.
    log.clear();
    InstallHelper::Settings s = settings();
    std::function<void(bool)> later;
    s.authorise = [&](const ipc::PeerCredentials&, std::function<void(bool)> answer) { later = answer; };
    const InstallHelper waiting = helper(s);
    std::optional<bool> answer;
    waiting.acceptPeer(editor, [&](bool allowed) { answer = allowed; });
    EXPECT_FALSE(answer);
    ASSERT_TRUE(later);
    later(false);
    EXPECT_EQ(answer, false);
    EXPECT_EQ(log, QStringList{QString("Refused the editor (process %1): not authorised").arg(editor.pid)});
}

// The folders holding an image editor: an application location and up to two folders
// below it, and the Wine prefixes' Adobe folders, each with its own kind of program.
TEST_F(InstallHelperTest, EditorsAreAcceptedInTheirPlacesAndNoFurther) {
    const QString home = dir.filePath("home");
    const QString wine = home + "/.wine/drive_c/Program Files/Adobe";
    auto bundle = [](const QString& folder) {
        writeFile(folder + "/Editor.app/Contents/Info.plist", infoPlist("com.adobe.Photoshop"));
    };
    auto windows = [](const QString& folder) { writeFile(folder + "/Photoshop.exe", "MZ"); };
    struct Case {
        QString holder;
        std::function<void(const QString&)> make;
        const char* line; // empty: installed
    };
    const char* outside = "Cannot install script: the destination is outside the application locations";
    const char* none = "Cannot install script: no image editor is installed there";
    const Case cases[] = {
        {apps + "/a/b", bundle, nullptr},
        {apps + "/a/b/c", bundle, outside},
        {apps + "X/Adobe Photoshop 2025", bundle, outside},
        {wine + "/Adobe Photoshop 2021", windows, nullptr},
        {home + "/.local/share/wineprefixes/ps/drive_c/Program Files (x86)/Adobe/Adobe Photoshop CS6", windows,
         nullptr},
        {wine + "/Adobe Photoshop 2021/Extra", windows, outside},
        {wine, windows, outside},
        {home + "/.wine/drive_c/Program Files/Other/Photoshop", windows, outside},
        {home + "/.local/share/wineprefixes/a/b/drive_c/Program Files/Adobe/Adobe Photoshop 2021", windows, outside},
        {wine + "/Adobe Photoshop 2020", bundle, none},
        {apps + "/Adobe Photoshop 2020", windows, none},
        {wine + "/Adobe Photoshop 2019",
         [&](const QString& folder) {
             windows(dir.filePath("elsewhere"));
             QDir().mkpath(folder);
             QFile::link(dir.filePath("elsewhere/Photoshop.exe"), folder + "/Photoshop.exe");
         },
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder.toStdString());
        log.clear();
        c.make(c.holder);
        ASSERT_TRUE(QDir().mkpath(c.holder + "/Presets/Scripts"));
        const QString target = c.holder + "/Presets/Scripts/Quillon Asset Cut.jsx";
        EXPECT_EQ(helper().handleMessage(request(target), editor), (QVariantMap{{"success", !c.line}}));
        EXPECT_EQ(log, QStringList{c.line ? c.line : "Success!!"});
        EXPECT_EQ(QFileInfo::exists(target), !c.line);
    }
}

// Run as root, the helper writes into a user's home only as that user could.
TEST_F(InstallHelperTest, InAHomeTheScriptIsWrittenAsItsUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    const uid_t user = 65534;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath("home/.wine/drive_c/Program Files/Adobe/Adobe Photoshop 2021");
    const QString folderScripts = folder + "/Presets/Scripts";
    ASSERT_TRUE(writeFile(folder + "/Photoshop.exe", "MZ"));
    ASSERT_TRUE(QDir().mkpath(folderScripts));
    ipc::PeerCredentials peer = editor;
    peer.uid = user;
    peer.gid = user;
    const QString target = folderScripts + "/Quillon Asset Cut.jsx";

    // The scripts folder is root's: the user could not write it, nor can the helper.
    EXPECT_EQ(helper().handleMessage(request(target), peer), (QVariantMap{{"success", false}}));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("Error: " + target + " cannot be written")) << log[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));

    log.clear();
    ASSERT_EQ(::chown(QFile::encodeName(folderScripts).constData(), user, user), 0);
    EXPECT_EQ(helper().handleMessage(request(target), peer), (QVariantMap{{"success", true}}));
    EXPECT_EQ(log, QStringList{"Success!!"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(::getuid(), 0u) << "the helper is root again";
    ASSERT_TRUE(writeFile(dir.filePath("root-owned"), "x"));
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("root-owned")).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << "and its files root's";
}

} // namespace
