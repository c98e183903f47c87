/*
 * Tests the installation of the asset script into image editors by a separate helper process
 * reached over a local socket. The fixture points the shared installer manager at folders, a
 * socket and a script inside a temporary directory, so nothing outside it is installed into. A
 * request goes to the helper for each editor found, and the answers come back through the main
 * queue, so tests run events until the expected number has arrived. The launch check and the alert
 * window are tested on top of the same manager.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/userdefaults.h>
#include <editor/assets/QVEPhotoshopAlertWindow.h>
#include <editor/assets/QVEScriptInstallerManager.h>
#include <editor/widgets/sections/QVEPhotoshopAlertButton.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <tests/support/filebytes.h>
#include <tests/support/mainqueuewait.h>
#include <tests/support/scripteddialogservice.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// The script as it lies in the source tree. Installed copies are compared with it byte for byte.
const QString kShipped = QStringLiteral(QUILLON_SOURCE_DIR "/resources/editor/scripts/Quillon Asset Cut.jsx");

// What one call of a completion reported. The thread is noted at the moment of the call, as it
// cannot be told afterwards.
struct Call {
    bool success = false, cancelled = false;
    QString reason;
    bool onMainThread = false;
};

// Image editors in an application location of the test's own, the script where the
// editor's resources are, and the helper run by hand on a socket in the test's folder.
class ScriptInstallerTest : public ::testing::Test {
public:
    void SetUp() override {
        // The paths below are all built on this folder, so nothing else makes sense without it.
        ASSERT_TRUE(dir.isValid());
        apps = dir.filePath("Applications");
        addEditor("Adobe Photoshop 2024");
        script = dir.filePath("share/Quillon Asset Cut.jsx");
        ASSERT_TRUE(writeFile(script, readFile(kShipped)));
        socket = dir.filePath("helper.sock");
        QVEScriptInstallerManager::Places places;
        places.applicationRoots = {apps};
        home = dir.filePath("home");
        places.home = home;
        places.helperSocket = socket;
        places.script = script;
        places.editorVersion = "7";
        // In seconds. The silence test counts against this number with a clock it moves itself.
        places.replyTimeout = 30;
        // The manager is shared by the whole process, so each test has to replace the places left
        // by the one before.
        QVEScriptInstallerManager::sharedManager().setPlaces(places);
        // Dialogs go to a scripted service, so an alert is recorded for the test instead of
        // waiting for a user.
        dialogs = std::make_shared<testsupport::ScriptedDialogService>();
        foundation::DialogService::setShared(dialogs);
    }
    void TearDown() override {
        // The helper goes first, while its socket and folders still exist. Work left on the main
        // queue is then cancelled because it may refer to locals of the finished test, and the
        // real clock returns in case a test set a manual one.
        stopHelper();
        foundation::DialogService::setShared(nullptr);
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(nullptr);
    }

    // Builds what the search looks for: a bundle whose property list carries the image editor's
    // identifier, with the scripts folder beside the bundle. The name may contain folders;
    // "Vendor/X" gives Vendor/X/X.app, since only the last part names the bundle.
    void addEditor(const QString& name) {
        const QString holder = apps + "/" + name;
        ASSERT_TRUE(writeFile(holder + "/" + QFileInfo(name).fileName() + ".app/Contents/Info.plist",
                              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                              "<string>com.adobe.Photoshop</string></dict></plist>"));
        ASSERT_TRUE(QDir().mkpath(holder + "/Presets/Scripts"));
    }
    QString installed(const QString& name) const {
        return apps + "/" + name + "/Presets/Scripts/Quillon Asset Cut.jsx";
    }

    static bool runUntil(const std::function<bool()>& done) { return testsupport::runEventsUntil(done); }

    // The editor this test stands for is the test program itself.
    void startHelper(const QString& client = QFileInfo("/proc/self/exe").symLinkTarget()) {
        helper.setProgram(QStringLiteral(QUILLON_INSTALL_HELPER));
        // The helper is told which program it may serve. By default that is the running test
        // binary, found through /proc/self/exe; passing another path makes it turn this test away.
        helper.setArguments(
            {"--socket", socket, "--client", client, "--script", script, "--applications", apps, "--home", home});
        helper.start();
        ASSERT_TRUE(helper.waitForStarted());
        // The socket file is the sign that the helper is ready. Watching for its exit as well ends
        // the wait early when it fails to start, and the next check then prints what it wrote.
        ASSERT_TRUE(runUntil([&] { return QFileInfo::exists(socket) || helper.state() == QProcess::NotRunning; }));
        ASSERT_TRUE(QFileInfo::exists(socket)) << helper.readAllStandardError().toStdString();
    }
    void stopHelper() {
        if (helper.state() == QProcess::NotRunning) return;
        helper.terminate();
        helper.waitForFinished();
        // Collects the last output before the same QProcess is used for another start.
        helperLog();
    }
    // Reading standard error empties it, so the text is gathered in log. Each call returns
    // everything written so far, across restarts of the helper.
    QString helperLog() {
        log += QString::fromUtf8(helper.readAllStandardError());
        return log;
    }

    // The completion keeps only the pointer, so the vector has to outlive the installation it
    // records.
    QVEScriptInstallerManager::Completion record(std::vector<Call>* calls) {
        return [calls](bool success, bool cancelled, const QString& reason) {
            calls->push_back(
                {success, cancelled, reason, QThread::currentThread() == QCoreApplication::instance()->thread()});
        };
    }

    // Declared before the helper and therefore destroyed after it, so the folder outlasts the
    // process that works in it.
    QTemporaryDir dir;
    QString apps, home, script, socket, log;
    QProcess helper;
    std::shared_ptr<testsupport::ScriptedDialogService> dialogs;
};

TEST_F(ScriptInstallerTest, EachEditorFoundGetsItsRequestAndItsReplyOnTheMainQueue) {
    addEditor("Adobe Photoshop 2025");
    // One editor has an outdated script and the other has none, so both replacing and creating are
    // covered.
    writeFile(installed("Adobe Photoshop 2024"), "// older\n");
    startHelper();
    std::vector<Call> calls;
    QVEScriptInstallerManager::installHelperScriptsWithCompletion(record(&calls));
    EXPECT_TRUE(calls.empty()) << "replies come later, on the main queue";
    ASSERT_TRUE(runUntil([&] { return calls.size() == 2; }));
    for (const Call& c : calls) {
        EXPECT_TRUE(c.success) << c.reason.toStdString() << "\n" << helperLog().toStdString();
        EXPECT_FALSE(c.cancelled);
        EXPECT_TRUE(c.onMainThread);
    }
    EXPECT_EQ(readFile(installed("Adobe Photoshop 2024")), readFile(kShipped));
    EXPECT_EQ(readFile(installed("Adobe Photoshop 2025")), readFile(kShipped));
    // The replies can arrive before the helper's log output does, so the log gets its own wait
    // before the lines are counted.
    runUntil([&] { return helperLog().count("Success!!") == 2; });
    EXPECT_EQ(helperLog().count("Success!!"), 2) << log.toStdString();

    // A second installation hears only its own replies.
    std::vector<Call> first, second;
    QVEScriptInstallerManager::installHelperScriptsWithCompletion(record(&first));
    QVEScriptInstallerManager::installHelperScriptsWithCompletion(record(&second));
    ASSERT_TRUE(runUntil([&] { return first.size() == 2 && second.size() == 2; }));
    // The wait ends as soon as both have two replies. Events and the queue are run once more so
    // that a surplus reply would show in the counts.
    QCoreApplication::processEvents();
    foundation::MainQueue::main().drain();
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(second.size(), 2u);
}

// Besides bundles (down to two folders below a location), the Windows program in a Wine
// prefix's Adobe folder; the helper takes each place found.
TEST_F(ScriptInstallerTest, CopiesInWinePrefixesAndDeeperFoldersAreFoundAndInstalledInto) {
    // Two kinds of prefix, the default one and a named one, with one program in each of the two
    // program folders.
    const QString wine = home + "/.wine/drive_c/Program Files/Adobe/Adobe Photoshop 2021";
    const QString tricks = home + "/.local/share/wineprefixes/ps/drive_c/Program Files (x86)/Adobe/Adobe Photoshop CS6";
    for (const QString& folder : {wine, tricks}) {
        ASSERT_TRUE(writeFile(folder + "/Photoshop.exe", "MZ"));
        ASSERT_TRUE(QDir().mkpath(folder + "/Presets/Scripts"));
    }
    addEditor("Vendor/Adobe Photoshop 2025");
    // This bundle lies at Vendor/Too/Deep/Deep.app, three folders below the location, and so must
    // not be found. The one before it is two folders down and still counts.
    addEditor("Vendor/Too/Deep");
    // Not the image editor's places: no program, or one folder too deep.
    ASSERT_TRUE(QDir().mkpath(home + "/.wine/drive_c/Program Files/Adobe/Bridge/Presets/Scripts"));
    ASSERT_TRUE(writeFile(wine + "/Nested/Photoshop.exe", "MZ"));
    // Comparing lists also fixes the order, bundles before Wine copies, and rules out the extra
    // folders made above.
    EXPECT_EQ(QVEScriptInstallerManager::sharedManager().installedApplications(),
              (QStringList{apps + "/Adobe Photoshop 2024/Adobe Photoshop 2024.app",
                           apps + "/Vendor/Adobe Photoshop 2025/Adobe Photoshop 2025.app", wine + "/Photoshop.exe",
                           tricks + "/Photoshop.exe"}));

    startHelper();
    std::vector<Call> calls;
    QVEScriptInstallerManager::installHelperScriptsWithCompletion(record(&calls));
    // Two bundles and two Wine copies give four requests, each with its own reply.
    ASSERT_TRUE(runUntil([&] { return calls.size() == 4; }));
    for (const Call& c : calls) EXPECT_TRUE(c.success) << c.reason.toStdString() << "\n" << helperLog().toStdString();
    for (const QString& folder : {wine, tricks})
        EXPECT_EQ(readFile(folder + "/Presets/Scripts/Quillon Asset Cut.jsx"), readFile(kShipped));
}

TEST_F(ScriptInstallerTest, ARefusedPeerNoHelperNoEditorAndSilenceEachAnswerOnceWithWhy) {
    struct Case {
        const char* what;
        std::function<void(ScriptInstallerTest&)> arrange;
        QString says;
    };
    // The order matters. The last case deletes the application folder, so it cannot come before
    // one that needs an editor.
    const Case cases[] = {
        {"a helper that serves another editor", [](ScriptInstallerTest& t) { t.startHelper("/usr/bin/pagemill"); },
         "closed the connection"},
        {"no helper", [](ScriptInstallerTest&) {}, "The install helper is not installed"},
        {"no image editor",
         [](ScriptInstallerTest& t) {
             QDir(t.apps).removeRecursively();
             t.startHelper();
         },
         QVEScriptInstallerManager::NothingToInstallInto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        std::vector<Call> calls;
        QVEScriptInstallerManager::installHelperScriptsWithCompletion(record(&calls));
        ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
        // The wait stops at the first answer; this gives a second one the chance to appear before
        // the count is checked.
        QCoreApplication::processEvents();
        foundation::MainQueue::main().drain();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].success);
        EXPECT_TRUE(calls[0].reason.contains(c.says)) << calls[0].reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(installed("Adobe Photoshop 2024")));
        // Each case starts its own helper or relies on there being none, so none may be left
        // running.
        stopHelper();
    }
    // The reason comes from the first case's helper, which has long ended; it is still here
    // because the log is kept across restarts.
    EXPECT_TRUE(helperLog().contains("it is not the editor")) << log.toStdString();

    // A helper that takes the request and never answers: the time runs out on the clock.
    addEditor("Adobe Photoshop 2024");
    // With a manual clock the timeout can be passed without waiting for it.
    foundation::useManualClock(100);
    // A bare listening socket that is never accepted from. The system completes the connection
    // from its backlog, so the request goes out and no answer follows.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socket);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Binding fails while a file of that name exists, so this also depends on the earlier helpers
    // having removed their socket.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    std::vector<Call> calls;
    QVEScriptInstallerManager::installHelperScriptsWithCompletion(record(&calls));
    // After 29 seconds the limit of 30 is not reached and nothing may be reported. Two more make
    // 31, and exactly one answer is due.
    foundation::MainQueue::main().advance(29);
    EXPECT_TRUE(calls.empty());
    foundation::MainQueue::main().advance(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].reason.contains("did not answer in time")) << calls[0].reason.toStdString();
    ::close(fd);
}

TEST_F(ScriptInstallerTest, TheLaunchCheckOffersOnFirstLaunchAndForEachNewVersionWithoutTheHelper) {
    auto& defaults = foundation::UserDefaults::standard();
    // Both records are removed because a first launch is recognised by their absence, and earlier
    // runs may have left them.
    defaults.removeObject(QVEScriptInstallerManager::ScriptsHelperVersionKey);
    defaults.removeObject(QVEScriptInstallerManager::ScriptsLastAppVersionCheckKey);
    int offers = 0;
    auto& manager = QVEScriptInstallerManager::sharedManager();
    manager.setOffer([&] { ++offers; });
    // Stands for starting the editor at a given version. It returns the running total of offers,
    // so an unchanged number means that this launch made none.
    auto launch = [&](const QString& version) {
        auto places = manager.places();
        places.editorVersion = version;
        manager.setPlaces(places);
        QVEScriptInstallerManager::checkHelperScriptsIsUpdated();
        return offers;
    };
    EXPECT_EQ(launch("7"), 1) << "the first launch";
    EXPECT_EQ(defaults.integerForKey(QVEScriptInstallerManager::ScriptsHelperVersionKey), 2);
    EXPECT_EQ(defaults.stringForKey(QVEScriptInstallerManager::ScriptsLastAppVersionCheckKey), "7");
    EXPECT_EQ(launch("7"), 1) << "the same version again";
    EXPECT_EQ(launch("8"), 2) << "a new version, still no helper";
    startHelper();
    // The version is new again, but the helper now answers for it, so the total stays at 2.
    EXPECT_EQ(launch("9"), 2) << "the helper is there";
    // An older helper version on record brings the offer back even though the editor's version is
    // unchanged and the helper is running.
    defaults.setInteger(1, QVEScriptInstallerManager::ScriptsHelperVersionKey);
    EXPECT_EQ(launch("9"), 3) << "the expected helper version changed";
    QDir(apps).removeRecursively();
    // Both reasons for an offer hold now, an old helper version and a new editor version, yet
    // having no image editor outweighs them.
    defaults.setInteger(1, QVEScriptInstallerManager::ScriptsHelperVersionKey);
    EXPECT_EQ(launch("10"), 3) << "no image editor: no offer";
    // The offer captures a local counter by reference and the manager outlives the test, so it has
    // to be taken out again.
    manager.setOffer({});
}

TEST_F(ScriptInstallerTest, TheAlertWindowDisablesInstallWhileInstallingAndTellsOfAFailure) {
    startHelper("/usr/bin/pagemill"); // a helper that will not serve this program
    // The window is shared and picks its subtitle when it is first loaded, so a helper has to be
    // running before this call.
    QVEPhotoshopAlertWindow& window = QVEPhotoshopAlertWindow::shared();
    EXPECT_EQ(window.subtitle(), QVEPhotoshopAlertWindow::UpdateSubtitle) << "the helper was there at first load";
    window.showWindow();
    EXPECT_TRUE(window.isVisible());
    static_cast<QAbstractButton*>(window.givePermissionButton())->click();
    EXPECT_FALSE(window.givePermissionButton()->isEnabled()) << "while the installation runs";
    // The button coming back is the sign that the attempt is over, whatever its outcome.
    ASSERT_TRUE(runUntil([&] { return window.givePermissionButton()->isEnabled(); }));
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "Unable to Install");
    EXPECT_TRUE(
        dialogs->alerts()[0].informativeText.contains("Please try again. If problem persists, please contact us at "));
    EXPECT_TRUE(window.isVisible()) << "left open to try again";

    // Exchanges the helper for one that accepts this program, so the second press on the same open
    // window can succeed.
    stopHelper();
    startHelper();
    static_cast<QAbstractButton*>(window.givePermissionButton())->click();
    ASSERT_TRUE(runUntil([&] { return !window.isVisible(); })) << "closed on success";
    EXPECT_TRUE(window.givePermissionButton()->isEnabled());
    // Still the alert from the failed attempt; success closes the window without a message.
    EXPECT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(readFile(installed("Adobe Photoshop 2024")), readFile(kShipped));

    stopHelper();
    // With the helper stopped and its socket gone, a subtitle worked out afresh could differ.
    // Finding the old one shows that it is not chosen again.
    QFile::remove(socket);
    EXPECT_EQ(window.subtitle(), QVEPhotoshopAlertWindow::UpdateSubtitle) << "chosen once, at first load";
    static_cast<QAbstractButton*>(window.cancelButton())->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
