// The program's shell: start-up, new projects, the welcome window and a project window.

#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <platform/appkit/pasteboard.h>
#include <platform/appkit/popover.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/app/QVEAppDelegate.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEMainMenu.h>
#include <editor/app/QVEOverviewViewController.h>
#include <editor/app/QVEProblemCenter.h>
#include <editor/app/QVEProblemsView.h>
#include <editor/app/QVEPublishWindowController.h>
#include <editor/app/QVEWelcomeButtonCell.h>
#include <editor/app/QVEWelcomeScreen.h>
#include <editor/app/QVEWindowController.h>
#include <editor/assets/QVEScriptInstallerManager.h>
#include <editor/hub/QVEAssetChooser.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/onboarding/QVEProjectTemplatesView.h>
#include <editor/onboarding/QVETutorial.h>
#include <editor/overview/QVEOverviewChildViewController.h>
#include <editor/preview/QVENetworkManager.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectFiles.h>
#include <editor/project/QVEUsageLog.h>
#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/buttons/QVEWelcomScreenClickView.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <library/desktop/QFNDesktopDocument.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <tests/support/hubfakes.h>
#include <tests/support/scripteddialogservice.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// A click as the author makes it (the button's own click is its action).
void press(QAbstractButton* button) { button->click(); }

// Runs the main queue and the Qt events until the condition holds, sleeping a millisecond between
// rounds, for up to 5000 rounds. Both are run at least once, even when the condition holds from
// the start. A timeout only gives false: callers that ignore the result assert the state
// themselves afterwards.
bool waitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 5000; ++i) {
        foundation::MainQueue::main().drain();
        QCoreApplication::processEvents();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Gives each test a program of its own: a temporary folder for projects, defaults in memory,
// scripted dialogs and an app delegate made on first use. Dialog answers are queued before the
// call that asks, since the service answers while that call runs.
class ShellTest : public ::testing::Test {
protected:
    // The classes are registered before any project is read or written, and the defaults and the
    // dialog service are replaced before the delegate exists, so that nothing reaches the user's
    // own settings or opens a real dialog.
    void SetUp() override {
        QFNRegisterModelClasses();
        QFNDesktopLibrary::install();
        ASSERT_TRUE(dir.isValid());
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        // No template catalogue from the network.
        foundation::UserDefaults::standard().setString(QString(), QVEProjectTemplatesView::TemplateCatalogURLKey);
        // Kept by the fixture as well as shared, so that tests can queue answers and read back
        // what was shown.
        dialogs = std::make_shared<testsupport::ScriptedDialogService>();
        foundation::DialogService::setShared(dialogs);
    }
    // The order matters: the delegate goes while its defaults and dialogs still stand, then the
    // widgets waiting for deleteLater, then the scans still running, then the work left on the
    // main queue. The shared services are taken away last.
    void TearDown() override {
        delegate.reset();
        // Windows closed by the test go now, not in whatever test next runs an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Scans may still be reading the project folders. They end before the temporary folder, a
        // member of this fixture, is removed.
        waitUntil([] { return QVEPendingScans() == 0; });
        // What is still queued may refer to objects this test has destroyed, so it is dropped and
        // not run in the next test.
        foundation::MainQueue::main().cancelAll();
        foundation::DialogService::setShared(nullptr);
        foundation::UserDefaults::setStandard(nullptr);
    }
    // Made on first use, so a test can change the defaults or set a view factory before the
    // delegate exists.
    QVEAppDelegate& app() {
        if (!delegate) delegate = std::make_unique<QVEAppDelegate>(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
        return *delegate;
    }
    // Asking for the controller makes the delegate too, if it is not there yet.
    QVEDocumentController& documents() { return *app().documentController(); }
    // An empty project package on disk.
    QString project(const QString& name) {
        const QString path = dir.filePath(name + ".pmp");
        // Written by a document of its own and not through the controller, so the package is on
        // disk without being open or listed as recent.
        auto document = QVEProjectDocument::make();
        EXPECT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path)));
        // Lets the scans finish, so a test may change or delete the package straight away.
        waitUntil([] { return QVEPendingScans() == 0; });
        return path;
    }
    // The callback writes to a local variable, so this relies on the controller calling it before
    // it returns. A project that could not be opened gives null.
    QVEProjectDocumentRef open(const QString& path) {
        QVEProjectDocumentRef opened;
        documents().openDocumentWithContentsOfURL(
            QUrl::fromLocalFile(path), false,
            [&](const QVEProjectDocumentRef& d, const foundation::Error&) { opened = d; });
        return opened;
    }

    // Declared first and so destroyed last, after everything that may still hold files in it.
    QTemporaryDir dir;
    std::shared_ptr<testsupport::ScriptedDialogService> dialogs;
    std::unique_ptr<QVEAppDelegate> delegate;
};

// The events of the program's usage log, in order.
using UsageEvent = std::pair<QString, QVariantMap>;
// Reads one JSON object per line. A missing log gives an empty list, and lines that do not parse,
// such as the empty one after the last line break, are skipped.
QList<UsageEvent> usageEvents() {
    QList<UsageEvent> events;
    QFile log(QVEUsageLog::shared().path());
    if (!log.open(QIODevice::ReadOnly)) return events;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (const QJsonObject event = QJsonDocument::fromJson(line).object(); !event.isEmpty())
            events << UsageEvent{event["event"].toString(), event["properties"].toObject().toVariantMap()};
    return events;
}

} // namespace

// Defaults kept in a file show the difference between a value that is stored and one that is
// merely registered: both can be read, but only the stored one reaches the disk.
TEST_F(ShellTest, StartUpMakesTheDocumentControllerFirstAndSetsTheDefaults) {
    const QString file = dir.filePath("defaults.plist");
    foundation::UserDefaults::setStandard(std::make_shared<foundation::UserDefaults>("test.shell", file));
    // The store has just been replaced, so the empty catalogue address from SetUp has to be set
    // again.
    foundation::UserDefaults::standard().setString(QString(), QVEProjectTemplatesView::TemplateCatalogURLKey);
    // The network manager is shared by the whole process, so the count is compared with what it
    // was before. Launching twice may add one and no more.
    const int begun = QVENetworkManager::sharedInstance().beginCount();
    EXPECT_TRUE(app().ownsSharedDocumentController());
    app().applicationDidFinishLaunching();
    app().applicationDidFinishLaunching();
    EXPECT_EQ(QVENetworkManager::sharedInstance().beginCount(), begun + 1);
    auto& defaults = foundation::UserDefaults::standard();
    EXPECT_EQ(defaults.objectForKey("NSInitialToolTipDelay").toLongLong(), 2000);
    EXPECT_TRUE(defaults.boolForKey("NSApplicationCrashOnExceptions"));
    // Writes the file that is read back below.
    ASSERT_TRUE(defaults.synchronize());
    const QVariantMap written = foundation::PropertyList::readFile(file).toMap();
    EXPECT_TRUE(written.contains("NSInitialToolTipDelay"));
    EXPECT_FALSE(written.contains("NSApplicationCrashOnExceptions")); // registered only
}

TEST_F(ShellTest, OnlyOpenTypeAndCollectionFontsAreRegistered) {
    const QString font = QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts/LeagueSpartan-Bold.otf");
    QDir().mkpath(dir.filePath("res/fonts"));
    QDir().mkpath(dir.filePath("res/editor/fonts"));
    for (const char* name : {"res/fonts/a.otf", "res/fonts/b.ttf", "res/fonts/c.woff", "res/editor/fonts/d.ttc"})
        ASSERT_TRUE(QFile::copy(font, dir.filePath(name)));
    // A delegate of its own, because the fixture's reads the program's real resources.
    QVEAppDelegate own(dir.filePath("res"));
    EXPECT_EQ(own.registeredFontCount(), 2);
}

// Follows the welcome window through activation, opening and closing. It is hidden by hand before
// each step, so finding it visible means that the step itself showed it.
TEST_F(ShellTest, TheWelcomeWindowShowsWhenNoProjectIsOpen) {
    app().applicationDidFinishLaunching();
    app().applicationWillBecomeActive();
    EXPECT_TRUE(app().welcomeScreen()->isVisible());
    app().welcomeScreen()->hide();

    auto document = open(project("One"));
    ASSERT_TRUE(document);
    app().welcomeScreen()->hide();
    // The program becomes active again, but a project is open, so the window stays away.
    app().applicationWillBecomeActive();
    EXPECT_FALSE(app().welcomeScreen()->isVisible());

    // Closing the last project brings it back; so does asking for an untitled document.
    EXPECT_TRUE(documents().closeDocument(document));
    EXPECT_TRUE(app().welcomeScreen()->isVisible());
    app().welcomeScreen()->hide();
    // The request counts as handled, yet it makes no document: the welcome window stands in for
    // the untitled one.
    EXPECT_TRUE(app().applicationOpenUntitledFile());
    EXPECT_TRUE(app().welcomeScreen()->isVisible());
    EXPECT_TRUE(documents().documents().isEmpty());
}

// The last extension is replaced and not added to, and earlier dots belong to the name:
// "my.story.txt" becomes "my.story.pmp". A name that already ends in .pmp stays as it is.
TEST(NewProjectName, TakesTheProjectExtension) {
    const QList<std::pair<QString, QString>> cases{{"Story.txt", "Story.pmp"},
                                                   {"Story", "Story.pmp"},
                                                   {"Story.pmp", "Story.pmp"},
                                                   {"my.story.txt", "my.story.pmp"}};
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(QVEDocumentController::panelUserEnteredFilename(typed), expected) << typed.toStdString();
}

// A name typed without the extension still finds the project of that name: the author is
// asked first, and the old project goes only once the new one is in place.
TEST_F(ShellTest, ANewProjectOverAnExistingOneAsksAndReplacesItOnlyWhenWhole) {
    const QString old = project("Tale");
    // A file no new project would have. It tells the old package from its replacement for as long
    // as it is there.
    QFile marker(old + "/old-marker");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // Hidden entries are listed too, since the working folders have names that start with a dot.
    auto entries = [&] { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };

    // Cancel: nothing is written, nothing opens, nothing more is said.
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("Tale"))});
    // The first button is "Cancel" here, as the list of buttons below shows.
    dialogs->answerAlert(foundation::AlertFirstButtonReturn);
    documents().newProjectDocument();
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "\"Tale.pmp\" already exists. Do you want to replace it?");
    EXPECT_EQ(dialogs->alerts()[0].buttons, (QStringList{"Cancel", "Replace"}));
    EXPECT_TRUE(documents().documents().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(old + "/old-marker"));

    // The new project cannot be put in place (on a file system that cannot swap, the old one
    // is set aside first): the old one stays whole where it was, nothing is left beside it.
    const auto system = QVEDocumentController::systemFileMoves();
    // The first function refuses any rename out of the working folder but lets the others through,
    // and the second one refuses to swap. The old project can therefore be set aside and put back,
    // while the new one cannot take its place.
    QVEDocumentController::FileMoves failing{[system](const QString& from, const QString& to) {
                                                 return !from.contains(".pagemill-new-") && system.rename(from, to);
                                             },
                                             [](const QString&, const QString&) { return false; }};
    documents().setFileMoves(failing);
    // Another spelling of the same project: "Tale.txt" becomes "Tale.pmp", so the question comes
    // up again.
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("Tale.txt"))});
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    documents().newProjectDocument();
    EXPECT_TRUE(documents().documents().isEmpty());
    // The alerts add up over the test: the question that was cancelled, the question that was
    // answered with "Replace", and the failure, which is the one at index 2.
    ASSERT_EQ(dialogs->alerts().size(), 3);
    EXPECT_TRUE(dialogs->alerts()[2].messageText.contains("Tale.pmp"))
        << dialogs->alerts()[2].messageText.toStdString();
    EXPECT_TRUE(QFileInfo::exists(old + "/old-marker"));
    EXPECT_TRUE(QFileInfo(old + "/Story").isFile());
    // Neither the working folder nor the old project set aside is left over.
    EXPECT_EQ(entries(), QStringList{"Tale.pmp"});

    // Replace, as the file system does it.
    documents().setFileMoves(QVEDocumentController::systemFileMoves());
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("Tale"))});
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    documents().newProjectDocument();
    ASSERT_EQ(documents().documents().size(), 1);
    const auto document = documents().documents().first();
    EXPECT_EQ(QDir::cleanPath(document->projectURL().toLocalFile()), QDir::cleanPath(old));
    EXPECT_TRUE(QFileInfo(old + "/Story").isFile());
    // The package was replaced as a whole: nothing of the old one was merged into the new.
    EXPECT_FALSE(QFileInfo::exists(old + "/old-marker"));
    EXPECT_EQ(entries(), QStringList{"Tale.pmp"});
    EXPECT_TRUE(documents().windowControllerForDocument(document)->isVisible());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(documents().recentDocumentURLs().first(), QUrl::fromLocalFile(QDir::cleanPath(old)));
    // A folder's usual rights, not those of the private place it was written in first.
    ASSERT_TRUE(QDir(dir.path()).mkdir("plain"));
    // Compared with a folder made here and now, so the check holds whatever rights the user's
    // settings give to new folders.
    EXPECT_EQ(QFileInfo(old).permissions(), QFileInfo(dir.filePath("plain")).permissions());
    ASSERT_TRUE(QDir(dir.path()).rmdir("plain"));
}

// A New Project killed while writing leaves its folder beside the place; the next one there
// clears what no running editor still writes.
TEST_F(ShellTest, ANewProjectClearsWhatAKilledOneLeftButNotWhatAnotherEditorWrites) {
    // The first two names are leftovers to be cleared: a working folder and the unsaved folder
    // that belongs to one. Held01 looks the same but gets a lock below. The last two merely
    // resemble the pattern: one has no hyphen after "new", the other does not start with the dot.
    for (const char* name : {".pagemill-new-Ab12Cd", "..pagemill-new-Ab12Cd.unsaved-0123abcd", ".pagemill-new-Held01",
                             ".pagemill-newer", "keep.pagemill-new-x"}) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(name) + "/Scenes"));
    }
    // Stands for another running editor. The lock is held until the test ends, so it covers the
    // clearing that the new project does.
    const QVEFolderLock otherEditor = QVEFolderLock::shared(dir.filePath(".pagemill-new-Held01"));
    ASSERT_TRUE(otherEditor.isHeld());
    // While ours is written, it is held in its turn.
    bool heldWhileWritten = false;
    const auto system = QVEDocumentController::systemFileMoves();
    // Looks in at the moment the finished folder is moved into place. If an exclusive lock cannot
    // be had then, the editor is holding its own folder, and another editor's clearing would pass
    // it by.
    documents().setFileMoves({[&](const QString& from, const QString& to) {
                                  if (from.contains(".pagemill-new-"))
                                      heldWhileWritten = !QVEFolderLock::tryExclusive(from).isHeld();
                                  // The real move still takes place, so the project is made as
                                  // usual.
                                  return system.rename(from, to);
                              },
                              system.exchange});
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("Tale"))});
    documents().newProjectDocument();
    ASSERT_EQ(documents().documents().size(), 1);
    EXPECT_TRUE(heldWhileWritten);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Sorted here so that the comparison does not depend on the folder's listing order. Capitals
    // come before small letters, which puts "Tale.pmp" ahead of "keep".
    left.sort();
    EXPECT_EQ(left, (QStringList{".pagemill-new-Held01", ".pagemill-newer", "Tale.pmp", "keep.pagemill-new-x"}));
}

// The author's name is the project's, double quotes and all.
TEST_F(ShellTest, ANewProjectKeepsTheNameAsTyped) {
    // The quotes must come through the panel's URL, the folder's name and the window's title
    // unchanged.
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("The \"Big\" Day"))});
    documents().newProjectDocument();
    ASSERT_EQ(documents().documents().size(), 1);
    EXPECT_EQ(QFileInfo(documents().documents().first()->projectURL().toLocalFile()).fileName(), "The \"Big\" Day.pmp");
    EXPECT_TRUE(QFileInfo(dir.filePath("The \"Big\" Day.pmp/Story")).isFile());
    EXPECT_EQ(documents().windowControllerForDocument(documents().documents().first())->windowTitle(),
              "The \"Big\" Day - Pagemill");
}

// A cancelled panel comes back as an error like any other, so that callers can stop, but
// presenting it shows nothing. Real failures do reach the author.
TEST_F(ShellTest, NewProjectErrorsAreShownButACancelIsNot) {
    dialogs->cancelPanel();
    foundation::Error error;
    EXPECT_FALSE(documents().openUntitledDocumentAndDisplay(false, &error));
    EXPECT_EQ(error.domain(), "QVEErrorDomain");
    EXPECT_EQ(error.code(), 1);
    // True means the error was dealt with, though for a cancel no alert appears.
    EXPECT_TRUE(documents().presentError(error));
    EXPECT_TRUE(dialogs->alerts().isEmpty());

    // A place that cannot hold a folder: the author is told.
    QFile file(dir.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("plain/Inside"))});
    documents().newProjectDocument();
    EXPECT_TRUE(documents().documents().isEmpty());
    EXPECT_EQ(dialogs->alerts().size(), 1);
}

// Any name the file system takes makes a project, over one already there, leaving nothing
// beside it; a longer one is refused at once, before anything is written.
TEST_F(ShellTest, NamesUpToTheFileSystemsLimitMakeAProjectAndLongerOnesAreRefusedAtOnce) {
    // With ".pmp" added, 251 letters make 255, the longest name the usual Linux file systems take.
    // The working folder's name must fit as well, so it cannot simply be the project's name with
    // something added.
    for (const int length : {239, 240, 245, 251}) {
        const QString name = QString(length, QLatin1Char('a'));
        // A project of that name is there first, so each length goes through the replacing path,
        // which needs a working folder beside it.
        const QString old = project(name);
        ASSERT_TRUE(QFileInfo(old + "/Story").isFile());
        dialogs->clear();
        dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath(name))});
        dialogs->answerAlert(foundation::AlertSecondButtonReturn); // replace it
        documents().newProjectDocument();
        ASSERT_EQ(documents().documents().size(), 1) << length;
        ASSERT_EQ(dialogs->alerts().size(), 1) << length;
        EXPECT_TRUE(dialogs->alerts()[0].messageText.endsWith("Do you want to replace it?")) << length;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{name + ".pmp"});
        // Closed and removed, so that the next length starts in an empty folder. The listing above
        // expects a single entry.
        EXPECT_TRUE(documents().closeDocument(documents().documents().first()));
        ASSERT_TRUE(QDir(old).removeRecursively());
    }

    // One letter more makes 256 with the extension. The refusal is the only alert, and the folder
    // stays empty, hidden entries included.
    const QString name = QString(252, QLatin1Char('a'));
    dialogs->clear();
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath(name))});
    documents().newProjectDocument();
    EXPECT_TRUE(documents().documents().isEmpty());
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "The project name is too long.");
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A project a template tile put in place opens, the welcome window goes, and the program's
// usage log (in the user's state folder) has the project's creation.
TEST_F(ShellTest, AProjectMadeFromATemplateOpensAndTheWelcomeWindowCloses) {
    const QString path = project("FromTemplate");
    // The log outlives a single test, so it is removed first. The one event expected below is then
    // this test's own.
    QFile::remove(QVEUsageLog::shared().path());
    QVEWelcomeScreen* welcome = app().welcomeScreen();
    welcome->showWindow();
    // The tile is passed along because its title ends up in the log as the template's name.
    welcome->templateButtonOpenProject(welcome->templatesPreview()->button("Lantern Parade"),
                                       QUrl::fromLocalFile(path));
    // The project opens on a later turn of the queue, so the test waits for it before counting.
    waitUntil([&] { return !documents().documents().isEmpty(); });
    ASSERT_EQ(documents().documents().size(), 1);
    EXPECT_FALSE(welcome->isVisible());

    EXPECT_TRUE(QVEUsageLog::shared().path().startsWith(qEnvironmentVariable("XDG_STATE_HOME") + "/pagemill/"));
    const QList<UsageEvent> events = usageEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].first, "Project");
    EXPECT_EQ(events[0].second, (QVariantMap{{"Activity", "Create"},
                                             {"Source", "Template"},
                                             {"Window", "Welcome"},
                                             {"Template Name", "Lantern Parade"}}));
}

// P0 to P8 are noted in that order, so the list runs backwards: button 0 is P8 and button 5 is P3,
// since 8 - i names them. P2, P1 and P0 no longer fit.
TEST_F(ShellTest, TheWelcomeWindowListsSixRecentProjectsNewestFirst) {
    QStringList paths;
    for (int i = 0; i < 9; ++i) {
        paths << project(QStringLiteral("P%1").arg(i));
        // Noted by hand, since project() writes the package without the controller.
        documents().noteNewRecentDocumentURL(QUrl::fromLocalFile(paths.last()));
    }
    QVEWelcomeScreen* welcome = app().welcomeScreen();
    welcome->showWindow();
    // The window fills its list when it becomes main. Calling this directly spares the test from
    // depending on the window system.
    welcome->windowDidBecomeMain();
    ASSERT_EQ(welcome->recentButtons().size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(welcome->recentButtons()[i]->attributedTitle().text, QStringLiteral("P%1.pmp").arg(8 - i));

    // A project that went missing keeps the window open and says so; one that is there opens.
    QDir(paths[8]).removeRecursively();
    // P8, whose folder has just been deleted.
    press(welcome->recentButtons()[0]);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(dialogs->alerts().size(), 1);
    // P7, which is still on disk. It opens, and it moves to the front of the list for the next
    // showing.
    press(welcome->recentButtons()[1]);
    EXPECT_FALSE(welcome->isVisible());
    ASSERT_EQ(documents().documents().size(), 1);

    // Shown again: the opened project first, no duplicates.
    welcome->showWindow();
    ASSERT_EQ(welcome->recentButtons().size(), 6);
    EXPECT_EQ(welcome->recentButtons()[0]->attributedTitle().text, "P7.pmp");
    // Counts the cells among the window's children and not just those in its list, so old cells
    // left behind by the refill would show up here.
    EXPECT_EQ(welcome->findChildren<QVEWelcomeButtonCell*>().size(), 6);
}

// Walks through the welcome window's panels: create, templates and tutorials. Links go to a
// function of the test, and the save panels are cancelled, so nothing is opened or written.
TEST_F(ShellTest, CreateNewRunsTheMenusCommandAndTheTemplatePanelNothing) {
    int runs = 0;
    // Found by its place, the second menu's first command. The object name checked below makes
    // sure that it is still the right one.
    QAction* command = QVEMainMenu::shared().menus()[1]->actions()[0];
    QObject::connect(command, &QAction::triggered, [&] { ++runs; });
    QVEWelcomeScreen* welcome = app().welcomeScreen();
    // Both panels are clicked before the count is read. One run in all means that the first
    // started the command and the second did not.
    welcome->didMouseDownInView(welcome->createNewView(), {}, {}, 0, 0);
    welcome->didMouseDownInView(welcome->templateView(), {}, {}, 0, 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(command->objectName(), "newProject");

    QUrl opened;
    // Catches the address in place of a browser; true tells the window that it was opened.
    welcome->setURLOpener([&](const QUrl& url) {
        opened = url;
        return true;
    });
    welcome->pressedTutorialButton();
    EXPECT_EQ(opened, welcome->tutorialsURL());

    QString proposed;
    dialogs->cancelPanel();
    bool called = false;
    // With no template named, the panel proposes "Untitled". After a cancel the completion is not
    // called at all, so whoever waits for a place gets none.
    welcome->templateButtonSaveLocationForNewProject(QString(), [&](const QUrl&) { called = true; });
    proposed = dialogs->shown().last().panel.nameFieldStringValue;
    EXPECT_EQ(proposed, "Untitled");
    EXPECT_FALSE(called);

    // The template panel holds the gallery, which asks this window where projects go.
    ASSERT_EQ(welcome->templatesPreview()->buttons().size(), 2);
    // The window has several base classes, so the pointer is converted to the delegate's type
    // before the two are compared.
    EXPECT_EQ(welcome->templatesPreview()->delegate(), static_cast<QVECreateFromTemplateDelegate*>(welcome));
    dialogs->cancelPanel();
    welcome->templateButtonSaveLocationForNewProject(welcome->templatesPreview()->button("Harbor Picnic"),
                                                     [&](const QUrl&) { called = true; });
    EXPECT_EQ(dialogs->shown().last().panel.nameFieldStringValue, "Harbor Picnic");
    EXPECT_FALSE(called);
}

// The red dot must turn green where it is, and the clear pixels must stay clear: the alpha gives
// the shape, and only the colour is replaced.
TEST(WelcomeRecolor, KeepsShapeAndLeavesTheSourceAlone) {
    QImage source(8, 4, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    source.setPixelColor(1, 1, Qt::red);
    // Images share their pixels until one of them is written to, so this copy would keep the old
    // ones if the source were changed.
    const QImage copy = source;
    const QImage tinted = QVEWelcomeScreen::recolorImage(source, Qt::green);
    EXPECT_EQ(tinted.size(), source.size());
    EXPECT_EQ(tinted.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(source, copy);
}

// A change of screen or of its scale reloads the lists, whose pictures follow the pixel ratio.
TEST_F(ShellTest, AScreenChangeReloadsTheProjectWindowsLists) {
    hubfakes::CallLog log;
    // In place before the project is opened, since the window builds its panel from it, and
    // cleared after that so later windows get their usual views.
    QVEEditorViewController::setChildViewFactory([&log](QWidget*) {
        QVEEditorViewController::ChildViews views;
        views.panel = new hubfakes::RecordingPanel(log);
        return views;
    });
    auto document = open(project("Screens"));
    QVEEditorViewController::setChildViewFactory({});
    ASSERT_TRUE(document);
    QVEWindowController* window = documents().windowControllerForDocument(document);
    ASSERT_TRUE(window);
    // Opening the project may load the lists too. What is left in the log after this comes from
    // the screen change.
    log.clear();
    QEvent change(QEvent::ScreenChangeInternal);
    // sendEvent delivers the event before it returns, so the calls can be checked on the next
    // line.
    QCoreApplication::sendEvent(window, &change);
    EXPECT_EQ(log.with("panel reload"),
              (QStringList{"panel reloadLayersList", "panel reloadEventsList", "panel reloadDiscourseList"}));
}

// A project window with two scenes of its own.
class ProjectWindowTest : public ShellTest {
protected:
    // Adds to the base set-up an open project with the scenes Meadow and Orchard. They are added
    // in memory and not saved, so a test that needs them on disk has to save first.
    void SetUp() override {
        ShellTest::SetUp();
        document = open(project("Window"));
        ASSERT_TRUE(document);
        for (const char* name : {"Meadow", "Orchard"}) {
            auto scene = std::make_shared<QFNSceneModel>();
            scene->setName(name);
            document->assetManager()->addScene(scene);
            scenes << scene;
        }
        window = documents().windowControllerForDocument(document);
        ASSERT_TRUE(window);
    }
    // Sends the request that other parts of the editor send to have a model edited. An invalid
    // show value leaves the key out altogether, so a missing flag and a flag of false can be told
    // apart.
    void post(const QFNModelRef& model, const QVEProjectDocumentRef& project, QVariant show = {}) {
        QVariantMap info{{QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(project)}};
        if (show.isValid()) info.insert(QVEUpdateEditedModelShowModelUserInfoKey, show);
        foundation::NotificationCenter::defaultCenter().post(QVEUpdateEditedModelNotification, model, info);
    }
    // Puts a model in a file in the "import" folder, outside the project. Pictures saved beside it
    // are found by the import. The file is closed, and so fully written, when the function
    // returns.
    QString writeDocument(const QFNModelRef& model, const QString& name) {
        QFNDesktopDocument file;
        file.setModel(model);
        const QString path = dir.filePath("import/" + name);
        QDir().mkpath(dir.filePath("import"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.dataOfType("vbd"));
        return path;
    }

    // Open in the controller for the whole test; window is its window and scenes its two added
    // pages, Meadow first.
    QVEProjectDocumentRef document;
    QList<QFNSceneModelRef> scenes;
    QVEWindowController* window = nullptr;
};

// The title and the pressed state follow the page that is shown, so one button both opens the
// overview and leads back.
TEST_F(ProjectWindowTest, TheOverviewButtonSwapsThePages) {
    EXPECT_FALSE(window->isStoryOverviewShown());
    EXPECT_EQ(window->storyOverviewButton()->title(), "Overview");
    press(window->storyOverviewButton());
    EXPECT_TRUE(window->isStoryOverviewShown());
    EXPECT_EQ(window->storyOverviewButton()->title(), "Back");
    EXPECT_EQ(window->storyOverviewButton()->state(), QVEButton::On);
    press(window->storyOverviewButton());
    EXPECT_FALSE(window->isStoryOverviewShown());
    EXPECT_EQ(window->storyOverviewButton()->title(), "Overview");
}

// The request goes to every listener, so each window has to decide whether it is meant. Three rows
// differ from the accepted one in a single point: the project, the flag or the model.
TEST_F(ProjectWindowTest, ARequestToEditAModelLeavesTheOverviewOnlyForThisProjectsKnownModels) {
    auto other = QVEProjectDocument::make();
    auto stranger = std::make_shared<QFNSceneModel>();
    struct Case {
        const char* what;
        QFNModelRef model;
        QVEProjectDocumentRef project;
        QVariant show;
        bool overviewStays;
    };
    const QList<Case> cases{{"another project", scenes[1], other, {}, true},
                            {"show flag NO", scenes[1], document, false, true},
                            {"unknown model", stranger, document, {}, true},
                            {"this project's scene", scenes[1], document, {}, false}};
    for (const Case& c : cases) {
        // Shown again for each row, so that a row starts from the overview even after one that
        // left it.
        window->showStoryOverview();
        post(c.model, c.project, c.show);
        EXPECT_EQ(window->isStoryOverviewShown(), c.overviewStays) << c.what;
    }
}

// The three layers cover the link kinds: a picture whose file is there, a picture whose file is
// missing, and a link to an object. Importing may rewrite the name of a link but must keep its
// type.
TEST_F(ProjectWindowTest, ImportAnimationsAddsTheRootAndItsPicturesKeepingLinkKinds) {
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName("Imported");
    auto picture = std::make_shared<QFNSceneLayerModel>();
    picture->setLinkedType(2);
    picture->setLinkedName("tree.png");
    auto missing = std::make_shared<QFNSceneLayerModel>();
    missing->setLinkedType(2);
    missing->setLinkedName("cloud.png");
    auto linked = std::make_shared<QFNSceneLayerModel>();
    linked->setLinkedType(1);
    linked->setLinkedName("some-linked-object");
    QFNModelSet layers;
    layers.append(picture);
    layers.append(missing);
    layers.append(linked);
    scene->setSubmodels(layers);
    const QString path = writeDocument(scene, "scene.vbd");
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // Saved beside scene.vbd, because the layers name their pictures by file name and the import
    // looks in the document's folder. No cloud.png is made.
    ASSERT_TRUE(image.save(dir.filePath("import/tree.png")));

    dialogs->answerAlert(foundation::AlertSecondButtonReturn); // "No": stay where we are
    window->importDocumentAtURL(QUrl::fromLocalFile(path));
    // The import ends on a later turn of the queue, and its alert is the sign that it is done.
    waitUntil([&] { return !dialogs->alerts().isEmpty(); });
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "Successfully imported!");
    EXPECT_EQ(dialogs->alerts()[0].informativeText,
              "Scene successfully imported from scene.vbd. Would you like to edit it now?");
    EXPECT_TRUE(document->isDocumentEdited());

    auto added = document->assetManager()->sceneForID(scene->documentID());
    ASSERT_TRUE(added);
    ASSERT_EQ(added->submodels().size(), 3);
    const QFNModelRef tree = added->submodels().at(0), cloud = added->submodels().at(1),
                      object = added->submodels().at(2);
    EXPECT_EQ(tree->linkedType(), 2u);
    // The link no longer holds the file name "tree.png" but the ID under which the project has
    // stored the picture.
    EXPECT_TRUE(document->assetManager()->imageExistsForID(tree->linkedName()));
    EXPECT_EQ(cloud->linkedType(), 2u);
    // The picture could not be found: the layer stays a picture layer, and its name is emptied so
    // that it does not point to a file outside the project.
    EXPECT_TRUE(cloud->linkedName().isEmpty());
    EXPECT_EQ(object->linkedType(), 1u);
    // Not a picture, so the name goes over untouched.
    EXPECT_EQ(object->linkedName(), "some-linked-object");
    EXPECT_EQ(added->linkedType(), 0u);
}

// The kind of root decides where the import goes: a scene joins the pages, a layer becomes a
// linked object, and a plain model is refused without changing the project.
TEST_F(ProjectWindowTest, ImportAnimationsTakesLayersAsLinkedObjectsAndRefusesOtherRoots) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName("Bird");
    window->importDocumentAtURL(QUrl::fromLocalFile(writeDocument(layer, "bird.vbd")));
    waitUntil([&] { return dialogs->alerts().size() == 1; });
    EXPECT_TRUE(document->assetManager()->linkedObjectExistsForID(layer->documentID()));
    EXPECT_TRUE(dialogs->alerts()[0].informativeText.startsWith("Linked Object successfully imported"));

    const int scenesBefore = document->assetManager()->localScenes().size();
    window->importDocumentAtURL(QUrl::fromLocalFile(writeDocument(std::make_shared<QFNModel>(), "plain.vbd")));
    // The second alert of this test; the first one told of the bird.
    waitUntil([&] { return dialogs->alerts().size() == 2; });
    ASSERT_EQ(dialogs->alerts().size(), 2);
    EXPECT_EQ(dialogs->alerts()[1].messageText, "Unable to import document");
    EXPECT_EQ(document->assetManager()->localScenes().size(), scenesBefore);
}

namespace {

// Notes the key calls in order, as words, so that a test can compare the whole sequence at once.
struct KeyRecorder : QVEClickViewDelegate {
    QStringList calls;
    void didKeyDownInView(QVEClickView*, std::uint16_t, std::uint64_t) override { calls << "down"; }
    void didKeyRepeatInView(QVEClickView*, std::uint16_t, std::uint64_t) override { calls << "repeat"; }
    void didKeyUpInView(QVEClickView*, std::uint16_t, std::uint64_t) override { calls << "up"; }
};

// Sends the key through the application, so that filters installed on it see the event first.
// repeat marks a press that comes from holding the key down.
void key(QWidget* to, QEvent::Type type, bool repeat = false) {
    QKeyEvent e(type, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(to, &e);
}

} // namespace

// Launching sets up the routing, so the keys are sent after it. A held key arrives as another
// press with the repeat flag and must be reported as "repeat", not as a second "down".
TEST_F(ShellTest, LaunchingRoutesKeysToTheFocusedClickViewOnly) {
    QWidget window;
    auto* view = new QVEClickView(&window);
    auto* field = new QLineEdit(&window);
    view->setFocusPolicy(Qt::StrongFocus);
    KeyRecorder recorder;
    view->setDelegate(&recorder);
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    QApplication::processEvents();
    // The routing goes by the focused widget, so the rest would mean nothing if the view did not
    // have the focus.
    ASSERT_EQ(QApplication::focusWidget(), view);

    app().applicationDidFinishLaunching();
    key(view, QEvent::KeyPress);
    key(view, QEvent::KeyPress, true);
    key(view, QEvent::KeyRelease);
    EXPECT_EQ(recorder.calls, (QStringList{"down", "repeat", "up"}));

    field->setFocus();
    QApplication::processEvents();
    key(field, QEvent::KeyPress);
    // Still the three calls from before: a key typed into a text field does not reach the view.
    EXPECT_EQ(recorder.calls.size(), 3);
}

// An open menu shows what its commands would do for the front window; a closed one
// leaves every shortcut to reach its handler.
TEST_F(ProjectWindowTest, MenusShowWhatTheirCommandsWouldDoForTheFrontWindow) {
    app().applicationDidFinishLaunching();
    const QVEMainMenu& menu = QVEMainMenu::shared();
    QAction* save = menu.action("save");
    QAction* import = menu.action("importAnimations");
    QAction* undo = menu.action("undo");
    QAction* redo = menu.action("redo");
    // A menu is the parent of its commands, so the two menus are found without relying on their
    // place in the bar.
    auto* file = qobject_cast<QMenu*>(save->parent());
    auto* edit = qobject_cast<QMenu*>(undo->parent());
    ASSERT_TRUE(file && edit);

    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
    // Emitted by hand: it runs the update that comes before a menu opens, without popping one up.
    emit file->aboutToShow();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(import->isEnabled());
    emit edit->aboutToShow();
    // Nothing has been registered with this window's undo manager yet.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    emit edit->aboutToHide();
    // Enabled again on closing, although there is still nothing to undo. Qt does not run the
    // shortcut of a disabled command, so leaving it off would keep the key from its handler.
    EXPECT_TRUE(undo->isEnabled());

    // The menu asks the undo manager of the front window, so the operation is registered with that
    // same one. Registering and naming happen inside one group, which then carries the name.
    auto manager = foundation::UndoManager::forWindow(window);
    manager->beginUndoGrouping();
    manager->registerUndo(this, [] {});
    manager->setActionName("Rename Scene");
    manager->endUndoGrouping();
    emit edit->aboutToShow();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo Rename Scene");
    EXPECT_FALSE(redo->isEnabled());
    emit edit->aboutToHide();
    // The name is shown while the menu is open, and the plain title comes back when it closes.
    EXPECT_EQ(undo->text(), "Undo");

    QVEWelcomeScreen* welcome = app().welcomeScreen();
    welcome->showWindow();
    // With the welcome window in front there is no project to save or to import into.
    QApplication::setActiveWindow(welcome);
    emit file->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(import->isEnabled());
    emit file->aboutToHide();
    EXPECT_TRUE(save->isEnabled());
}

// The overview's publish button fills the publish window from the project and shows it.
TEST_F(ProjectWindowTest, PublishFromTheOverviewShowsThePublishWindowForThisProject) {
    document->setAppName("Pip's Day");
    document->setBundleID("com.acme.pip");
    window->show();
    // Starts the log afresh, so that the press must account for the one event in it.
    QFile::remove(QVEUsageLog::shared().path());
    press(window->findChild<QVERoundedButton*>("publishButton"));
    EXPECT_EQ(usageEvents(), QList<UsageEvent>{UsageEvent("Project", {{"Activity", "Publish"}})})
        << "the window's screens write to the program's log";
    // The publish window is a child of the project window, which is how it is found here.
    QVEPublishWindowController* publish = window->findChild<QVEPublishWindowController*>();
    ASSERT_TRUE(publish);
    EXPECT_TRUE(publish->isVisible());
    EXPECT_EQ(publish->project(), document);
    EXPECT_EQ(publish->appname(), "Pip's Day");
    EXPECT_EQ(publish->bundleID(), "com.acme.pip");
    // The project had an identifier when the window was filled, so a company name typed later must
    // not replace it.
    EXPECT_TRUE(publish->hadBundleID());
    publish->closeButtonDidPress();
    EXPECT_FALSE(publish->isVisible());
}

// The button stays pressed for as long as the popover is open, whichever of the two ends it. Of
// the last two presses the first opens it and the second closes it.
TEST_F(ProjectWindowTest, ThePreviewButtonOpensThePopoverAndItsClosingReleasesIt) {
    window->show();
    press(window->previewAppButton());
    EXPECT_EQ(window->previewAppButton()->state(), QVEButton::On);
    EXPECT_TRUE(window->previewPopover()->isShown());
    window->previewPopover()->close(); // as a click elsewhere closes it
    EXPECT_EQ(window->previewAppButton()->state(), QVEButton::Off);
    press(window->previewAppButton());
    press(window->previewAppButton());
    EXPECT_FALSE(window->previewPopover()->isShown());
}

// Each row opens the project, renames the app to the row's own label and answers the question.
// Reading the package afresh then shows whether that label reached the disk.
TEST_F(ShellTest, ClosingAnEditedProjectAsksAndOnlyCancelKeepsItOpen) {
    const QString path = project("Edited");
    struct Case {
        const char* what;
        int answer;
        bool closed;
        bool saved;
    };
    const QList<Case> cases{{"Cancel", foundation::AlertSecondButtonReturn, false, false},
                            {"Don't Save", foundation::AlertThirdButtonReturn, true, false},
                            {"Save", foundation::AlertFirstButtonReturn, true, true}};
    for (const Case& c : cases) {
        auto document = open(path);
        ASSERT_TRUE(document) << c.what;
        document->setAppName(c.what);
        // Queued before closing, since the question is asked and answered within closeDocument.
        dialogs->answerAlert(c.answer);
        EXPECT_EQ(documents().closeDocument(document), c.closed) << c.what;
        EXPECT_EQ(documents().documents().contains(document), !c.closed) << c.what;
        // After "Cancel" the document is still open, and opening the same path again would return
        // it with its changes. It is removed by hand so that the next row reads the package from
        // disk.
        if (!c.closed) documents().removeDocument(document);
        // A separate document, so the name comes from the file and not from memory.
        auto reread = QVEProjectDocument::make();
        reread->readFromURL(QUrl::fromLocalFile(path));
        EXPECT_EQ(reread->appName() == c.what, c.saved) << c.what;
    }
    EXPECT_EQ(dialogs->alerts().size(), 3);
    EXPECT_EQ(dialogs->alerts()[0].buttons, (QStringList{"Save", "Cancel", "Don't Save"}));

    // Nothing to ask when nothing changed.
    EXPECT_TRUE(documents().closeDocument(open(path)));
    EXPECT_EQ(dialogs->alerts().size(), 3);
}

// Whether a tour was shown is kept in the defaults, which SetUp replaces, so each test starts as
// on a first run. Coming back from the overview asks for the tour again, and the stored mark
// decides the answer.
TEST_F(ProjectWindowTest, TheLayerCoachMarksShowOnceEverUntilReset) {
    EXPECT_TRUE(QVETutorial::didShowTutroialFor(QVETutorial::layerCreation())); // asked for while the window was built
    QVETutorial* overlay = QVETutorial::overlayFor(window);
    ASSERT_TRUE(overlay);
    // The scene map's own tour is not this test's.
    QVETutorial::markTutorialShownFor(QVETutorial::sceneCreation());
    window->show();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->descriptors().size(), 2);
    overlay->dismiss();
    window->showStoryOverview();
    window->dismissStoryOverview();
    // Coming back to the editor asks again, but the tour has been shown and stays away.
    EXPECT_TRUE(overlay->isHidden());

    QVETutorial::resetAllTutorials();
    window->dismissStoryOverview();
    EXPECT_TRUE(overlay->isVisible());
    // After the reset the tour starts from its first mark, not from where it was dismissed.
    EXPECT_EQ(overlay->currentIndex(), 0);
}

// A save that cannot write is shown naming the file, the project stays edited, and the
// close that asked for the save keeps the window and the changes.
TEST_F(ShellTest, AFailedSaveIsShownAndKeepsTheProjectOpenAndEdited) {
    const QString path = project("Stuck");
    auto document = open(path);
    ASSERT_TRUE(document);
    // Gives the save something to write and the close something to ask about.
    document->setAppName("Changed");
    // The disk is full when "Story" is written.
    QVEPackageTransaction::setWriteFailureForTesting(
        [](const QString& place) { return place.endsWith("/Story") ? ENOSPC : 0; });
    // The failure hook is static and would reach later tests. The destructor removes it even when
    // an ASSERT leaves this test early.
    struct Restore {
        ~Restore() { QVEPackageTransaction::setWriteFailureForTesting({}); }
    } restore;

    EXPECT_FALSE(documents().saveDocument(document));
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "The project \"Stuck\" could not be saved.");
    // The text names the file that failed by its full path, not just the project.
    EXPECT_TRUE(dialogs->alerts()[0].informativeText.contains(path + "/Story"))
        << dialogs->alerts()[0].informativeText.toStdString();
    EXPECT_TRUE(document->isDocumentEdited());

    dialogs->answerAlert(foundation::AlertFirstButtonReturn); // "Save"
    EXPECT_FALSE(documents().closeDocument(document));
    EXPECT_TRUE(documents().documents().contains(document));
    EXPECT_TRUE(document->isDocumentEdited());
    // One alert from the plain save, then two from the close: its question and the failure of the
    // save it asked for.
    EXPECT_EQ(dialogs->alerts().size(), 3); // the question and the failure again
    // One project that cannot be closed is enough to stop the closing of all, and so a quit.
    EXPECT_FALSE(documents().closeAllDocuments());
    EXPECT_TRUE(documents().documents().contains(document));
}

// Covers what gets into the recent list and what does not: a folder that is no project stays out,
// one project under several spellings counts once, and beyond the maximum the oldest go.
TEST_F(ShellTest, OnlyProjectPackagesOpenAndTheRecentListNamesEachOnceUpToTheMaximum) {
    app();
    ASSERT_TRUE(QDir(dir.path()).mkdir("Photos"));
    EXPECT_FALSE(open(dir.filePath("Photos")));
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "\"Photos\" is not a Pagemill project.");
    EXPECT_TRUE(documents().recentDocumentURLs().isEmpty());
    // Trying to open the folder must not write anything into it either.
    EXPECT_TRUE(QDir(dir.filePath("Photos")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // One project however its path is spelt: opened once, listed once.
    const QString path = project("Once");
    // A link to the folder that holds the project gives a second path to it. With the trailing
    // slash and the detour over "Photos/.." there are three more spellings, and each must give
    // back the document already open.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("via")));
    auto document = open(path);
    ASSERT_TRUE(document);
    for (const QString& spelt : {path + "/", dir.filePath("via/Once.pmp"), dir.filePath("Photos/../Once.pmp")})
        EXPECT_EQ(open(spelt), document) << spelt.toStdString();
    EXPECT_EQ(documents().documents().size(), 1);
    EXPECT_EQ(documents().recentDocumentURLs().size(), 1);

    const int maximum = QVEDocumentController::MaximumRecentDocumentCount;
    // P0 up to P(maximum + 1) come after "Once", three more than fit, so "Once", P0 and P1 drop
    // out and the last one noted is first. None of these packages exists on disk; noting one does
    // not need it to.
    for (int i = 0; i < maximum + 2; ++i)
        documents().noteNewRecentDocumentURL(QUrl::fromLocalFile(dir.filePath(QStringLiteral("P%1.pmp").arg(i))));
    const QList<QUrl> recent = documents().recentDocumentURLs();
    ASSERT_EQ(recent.size(), maximum);
    EXPECT_EQ(recent.first().fileName(), QStringLiteral("P%1.pmp").arg(maximum + 1));
    // A list stored with a project twice still shows it once.
    foundation::UserDefaults::standard().setObject(QStringList{path, path + "/", dir.filePath("via/Once.pmp")},
                                                   QVEDocumentController::RecentDocumentsKey);
    // The stored list holds three spellings of one project. They are brought together when the
    // list is read, not just when a project is noted.
    EXPECT_EQ(documents().recentDocumentURLs().size(), 1);
}

// The editor's own pictures stand in for interface elements a project does not store.
TEST_F(ShellTest, AProjectOpenedInTheEditorFindsTheEditorsInterfacePictures) {
    app();
    auto document = open(project("Buttons"));
    ASSERT_TRUE(document);
    // Read through the base interface, which is how the library looks up pictures.
    const QFNAssetSource& source = *document->assetManager();
    const QString images = QStringLiteral(QUILLON_SOURCE_DIR "/resources/editor/images/");
    // The number after the name chooses the variant: 0 finds the "~ipad" file and 1 the
    // "@2x~iphone" one, both at scale 1.0.
    EXPECT_EQ(source.imageURLForID("Back Button", 0, 1.0).toLocalFile(), images + "Back Button~ipad.png");
    EXPECT_EQ(source.imageURLForID("Next Button", 1, 1.0).toLocalFile(), images + "Next Button@2x~iphone.png");
    EXPECT_EQ(document->assetManager()->numberOfUIElements(), 3);
    // A name unknown to both the project and the editor gives an empty URL, not a path to a file
    // that is not there.
    EXPECT_TRUE(source.imageURLForID("No Such Button", 0, 1.0).isEmpty());
}

// Goes through the four outcomes in turn with one document: a cancelled panel, a refused
// replacement, a new place and its own place. The first two must leave the document where it was.
TEST_F(ShellTest, SaveAsWritesTheProjectAtTheNewPlaceAskingBeforeReplacing) {
    EXPECT_TRUE(QVEMainMenu::shared().action("saveAs"));
    const QString path = project("First");
    const QString other = project("Second");
    auto document = open(path);
    ASSERT_TRUE(document);
    document->setAppName("Moved");

    dialogs->cancelPanel();
    EXPECT_FALSE(documents().saveDocumentAs(document));
    EXPECT_EQ(QDir::cleanPath(document->projectURL().toLocalFile()), QDir::cleanPath(path));
    EXPECT_TRUE(dialogs->alerts().isEmpty());

    // Onto another project: asked; "Cancel" leaves it alone.
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("Second"))});
    // "Cancel" is the first button of this question.
    dialogs->answerAlert(foundation::AlertFirstButtonReturn);
    EXPECT_FALSE(documents().saveDocumentAs(document));
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "\"Second.pmp\" already exists. Do you want to replace it?");
    // Read from disk to show that the other project is untouched: "App Name" is what a new project
    // is called.
    auto second = QVEProjectDocument::make();
    second->readFromURL(QUrl::fromLocalFile(other));
    EXPECT_EQ(second->appName(), "App Name");

    // A new place: the project lives there now, saved; the old package is as it was.
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("Third"))});
    EXPECT_TRUE(documents().saveDocumentAs(document));
    const QString third = dir.filePath("Third.pmp");
    EXPECT_EQ(QDir::cleanPath(document->projectURL().toLocalFile()), QDir::cleanPath(third));
    EXPECT_FALSE(document->isDocumentEdited());
    auto reread = QVEProjectDocument::make();
    reread->readFromURL(QUrl::fromLocalFile(third));
    EXPECT_EQ(reread->appName(), "Moved");
    // The old package keeps its old name, so the change went to the new place alone.
    reread->readFromURL(QUrl::fromLocalFile(path));
    EXPECT_EQ(reread->appName(), "App Name");
    EXPECT_EQ(documents().recentDocumentURLs().first().fileName(), "Third.pmp");
    EXPECT_EQ(documents().windowControllerForDocument(document)->windowTitle(), "Third - Pagemill");
    // Onto itself through another spelling: a plain save, nothing replaced.
    dialogs->answerPanel({QUrl::fromLocalFile(dir.filePath("./Third.pmp"))});
    EXPECT_TRUE(documents().saveDocumentAs(document));
    // Still the one question from before. The paths are compared as places, so a project is not
    // asked about replacing itself.
    EXPECT_EQ(dialogs->alerts().size(), 1);
}

// Both commands are started through the menu, after launching has connected them. The mail address
// goes to a function of the test, so no mail program opens.
TEST_F(ShellTest, TheHelpMenuWritesToSupportAndInstallsTheScript) {
    QUrl opened;
    app().setURLOpener([&](const QUrl& url) {
        opened = url;
        return true;
    });
    app().applicationDidFinishLaunching();
    QVEMainMenu::shared().action("contactSupport")->trigger();
    EXPECT_EQ(opened.scheme(), "mailto");
    EXPECT_EQ(opened.path(), QVEAppDelegate::supportEmailAddress());
    // Fully decoded, so the text can be compared as the author would read it.
    EXPECT_EQ(opened.query(QUrl::FullyDecoded), "SUBJECT=Hi Team Pagemill! I have a question&BODY=Hey Team Pagemill,");

    // No image editor in the application folders here: the command says so plainly, once.
    auto& installer = QVEScriptInstallerManager::sharedManager();
    // The installer is shared by the whole process, so its places are kept here and put back at
    // the end of the test.
    const auto places = installer.places();
    auto none = places;
    // With no application folders to search there is nothing to install into, whatever this
    // computer has installed.
    none.applicationRoots = {};
    installer.setPlaces(none);
    QVEMainMenu::shared().action("installScripts")->trigger();
    EXPECT_TRUE(dialogs->alerts().isEmpty()) << "the answer comes on the main queue";
    // The answer is queued and not given within trigger(); running the queue once brings it.
    foundation::MainQueue::main().drain();
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "Nothing to Install Into");
    EXPECT_EQ(dialogs->alerts()[0].informativeText, QVEScriptInstallerManager::NothingToInstallInto);
    installer.setPlaces(places);
}

// A "File updated" question waiting on the window: the save is not done, and closing or
// quitting waits for the answer instead of dropping it.
TEST_F(ProjectWindowTest, CloseAndQuitWaitForAFileUpdatedQuestion) {
    // Saved first, so that the scene has a file on disk that can be changed behind the editor's
    // back.
    ASSERT_TRUE(documents().saveDocument(document));
    const QUrl archive = document->assetManager()->scenesManager()->modelURL(scenes[0]);
    ASSERT_TRUE(QFileInfo(archive.toLocalFile()).isFile());
    // Another program changed the scene on disk, and the author edited it here.
    QFile changed(archive.toLocalFile());
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    // A minute ahead, so the file counts as changed even where file times are coarse and the save
    // has only just taken place.
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    scenes[0]->setName("Meadow at dusk");
    // Renaming the model is not enough: the document has to be told, or it would have no edit that
    // conflicts with the file.
    document->didChangeModel(scenes[0]);

    // From here on sheets stay open until they are answered, as they would on the screen. The save
    // therefore returns before the author has decided.
    dialogs->setHoldsSheets(true);
    EXPECT_FALSE(documents().saveDocument(document));
    ASSERT_EQ(dialogs->heldSheetCount(), 1);
    EXPECT_EQ(dialogs->alerts().last().messageText, "File updated");
    EXPECT_TRUE(document->isDocumentEdited());

    const int asked = dialogs->alerts().size();
    EXPECT_FALSE(documents().closeDocument(document));
    EXPECT_FALSE(documents().closeAllDocuments());
    EXPECT_TRUE(documents().documents().contains(document));
    EXPECT_EQ(dialogs->alerts().size(), asked) << "nothing more is asked while the question waits";

    int quits = 0;
    // The same refusal for now, but with something to do later: the function runs once all the
    // projects have closed.
    EXPECT_FALSE(documents().closeAllDocuments([&] { ++quits; }));
    // The answer is queued first and then handed to the waiting sheet.
    dialogs->answerAlert(foundation::AlertSecondButtonReturn); // "Overwrite"
    dialogs->answerHeldSheets();
    // Once the answer is carried out the close goes on by itself, and the quit after it.
    waitUntil([&] { return !documents().documents().contains(document); });
    EXPECT_FALSE(documents().documents().contains(document));
    // Exactly one run, although closing was asked for three times while the question waited.
    EXPECT_EQ(quits, 1);
    auto reread = QVEProjectDocument::make();
    reread->readFromURL(document->projectURL());
    // The scenes are read in the background, so they are looked up after the scans have ended.
    waitUntil([] { return QVEPendingScans() == 0; });
    auto saved = reread->assetManager()->sceneForID(scenes[0]->documentID());
    ASSERT_TRUE(saved);
    // "Overwrite" kept the author's version, and it was written before the project closed.
    EXPECT_EQ(saved->name(), "Meadow at dusk");
}

// A picture that cannot be stored does not hold back the scene: it still joins the story, while
// the alert names the picture and does not speak of success.
TEST_F(ProjectWindowTest, AnImportedSceneIsListedAtOnceAndAPictureThatCannotBeWrittenIsNoSuccess) {
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName("Imported");
    auto picture = std::make_shared<QFNSceneLayerModel>();
    picture->setLinkedType(2);
    picture->setLinkedName("tree.png");
    scene->setSubmodels(QFNModelSet{picture});
    const QString path = writeDocument(scene, "scene.vbd");
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("import/tree.png")));
    // The project cannot take pictures: a file stands where their folder goes.
    const QString images = document->projectURL().toLocalFile() + "/Assets/Images";
    // The folder is replaced by an ordinary file of the same name, so no picture can be written
    // below it, whatever rights the user has.
    QDir(images).removeRecursively();
    QDir().mkpath(QFileInfo(images).path());
    QFile blocker(images);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    window->importDocumentAtURL(QUrl::fromLocalFile(path));
    waitUntil([&] { return !dialogs->alerts().isEmpty(); });
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "Unable to import every picture of \"scene.vbd\"");
    // Names the picture, so that the author knows which one to add by hand.
    EXPECT_TRUE(dialogs->alerts()[0].informativeText.contains("tree.png"))
        << dialogs->alerts()[0].informativeText.toStdString();
    // In the story at once, not only after the project is opened again.
    const auto ordered = document->orderedStoryScenes();
    // Looked up in the story's order, which is what the overview lists, and not just among the
    // stored assets.
    EXPECT_TRUE(std::any_of(ordered.cbegin(), ordered.cend(), [](const auto& s) { return s->name() == "Imported"; }));
}

// The overview lists the story's scenes, an imported one too, and a click edits the scene.
TEST_F(ProjectWindowTest, TheOverviewListsTheScenesAndAClickEditsOne) {
    auto imported = std::make_shared<QFNSceneModel>();
    imported->setName("Imported");
    dialogs->answerAlert(foundation::AlertSecondButtonReturn); // "No": not now
    window->importDocumentAtURL(QUrl::fromLocalFile(writeDocument(imported, "later.vbd")));
    waitUntil([&] { return !dialogs->alerts().isEmpty(); });
    ASSERT_EQ(dialogs->alerts().size(), 1);
    // "No" was answered, so the editor still shows another scene. The click further down is what
    // opens the imported one.
    EXPECT_NE(window->editorViewController()->model()->name(), "Imported");

    press(window->storyOverviewButton());
    auto* map = window->overviewViewController()->section(QVEOverviewViewController::sceneMapIndex);
    ASSERT_TRUE(map && map->isViewLoaded());
    QVEOverviewCollectionView* grid = map->scenesCollectionView();
    // More than three, because the grid holds a tile besides those of Meadow, Orchard and
    // Imported. A wait for three could end before the imported one has come.
    waitUntil([&] { return grid->numberOfItems(0) > 3; }); // the tiles come on the next turn
    QStringList titles;
    QVESceneCollectionViewItem* importedTile = nullptr;
    for (int i = 0; i < grid->numberOfItems(0); ++i) {
        auto* tile = static_cast<QVESceneCollectionViewItem*>(grid->itemAtIndexPath({0, i}));
        titles << tile->title();
        if (tile->title() == "Imported") importedTile = tile;
    }
    EXPECT_TRUE(titles.contains("Meadow") && titles.contains("Orchard")) << titles.join(", ").toStdString();
    ASSERT_TRUE(importedTile) << titles.join(", ").toStdString();
    const QPointF middle = importedTile->view()->geometry().center();
    // The sequence Qt sends for a double click, up to its second press. After a release no button
    // is held down, so the buttons differ for that one event.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent event(type, middle, grid->viewport()->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Sent to the viewport, which is the widget that receives the mouse in a scrolling view.
        // The tile is found from the position.
        QCoreApplication::sendEvent(grid->viewport(), &event);
    }
    EXPECT_FALSE(window->isStoryOverviewShown());
    EXPECT_EQ(window->editorViewController()->model()->name(), "Imported");
}

// The overview's side panel: the version keeps its digits and points, looking at the
// pages edits nothing, the page buttons follow the page, the asset library opens to browse.
TEST_F(ProjectWindowTest, TheOverviewsSidePanelEditsOnlyWhatTheAuthorChanges) {
    // Records what the overview hands to the asset library. completion starts as true, so finding
    // it false shows that setCompletion was called and was given an empty function.
    struct Chooser : QVEAssetChooser {
        quint64 type = 0;
        bool completion = true;
        int shown = 0;
        void setAssetSelectionType(quint64 selectionType) override { type = selectionType; }
        void setSelectedAssetID(const QString&) override {}
        void setCompletion(const std::function<void(bool)>& c) override { completion = bool(c); }
        void updateSelection() override { ++shown; }
        QString selectedAssetID() const override { return {}; }
        quint64 selectedAssetType() const override { return 0; }
    } chooser;
    QVEOverviewViewController* overview = window->overviewViewController();
    document->setAppVersion("1.0");
    document->orderedStoryScenes(); // the scenes added here join the story's order once
    // Written and cleared, so that any edit found after the walk through the pages was made by
    // looking at them.
    ASSERT_FALSE(document->writeSafelyToURL(document->projectURL()));
    document->clearEdited();
    press(window->storyOverviewButton());
    // Every page is visited, last to first, to end on the one at index 0.
    for (int page = 3; page >= 0; --page) overview->selectPage(page);
    overview->viewControllerDidBecomeKey(); // the window became key
    press(window->storyOverviewButton());
    EXPECT_FALSE(document->isDocumentEdited());

    overview->selectPage(QVEOverviewViewController::musicIndex);
    // One button is selected at a time, the one at the music page's index, 2.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(overview->sectionButtons().at(i)->isSelected(), i == 2) << i;

    struct Case {
        QString typed, stored;
    };
    // The rows build on each other. "2.1 beta" keeps its digits and point, and "Version 3.0" loses
    // the word the field shows in front. "beta" has no digits at all, so the 3.0 of the row before
    // stays.
    for (const Case& c : std::vector<Case>{{"2.1 beta", "2.1"}, {"Version 3.0", "3.0"}, {"beta", "3.0"}}) {
        overview->appVersionTextField()->setText(c.typed);
        overview->controlTextDidEndEditing();
        EXPECT_EQ(document->appVersion(), c.stored) << c.typed.toStdString();
        // The field is rewritten after each edit, so the author sees the stored version and not
        // the text as typed.
        EXPECT_EQ(overview->appVersionTextField()->text(), "Version " + c.stored);
    }
    overview->appNameTextField()->setText("");
    overview->controlTextDidEndEditing();
    // Unlike the version, the name may be emptied.
    EXPECT_EQ(document->appName(), "");

    overview->setAssetChooser(&chooser);
    overview->openAssetManager();
    EXPECT_EQ(chooser.type, 255u);
    // Without a completion the library is opened to browse, and no choice is handed back.
    EXPECT_FALSE(chooser.completion);
    EXPECT_EQ(chooser.shown, 1);
}

// What the project's reading tells shows in the window's problems list, naming the item,
// and goes when the project closes.
TEST_F(ShellTest, TheProblemsOfAProjectShowInItsWindow) {
    // Damages the package in two places, the story settings and one scene. Each must have one line
    // of its own in the list.
    const QString path = project("Damaged");
    QFile story(path + "/Story");
    ASSERT_TRUE(story.open(QIODevice::WriteOnly | QIODevice::Truncate));
    story.write("not an archive");
    story.close();
    const QString scene = path + "/Scenes/123456/Contents.aro";
    QDir().mkpath(QFileInfo(scene).path());
    QFile broken(scene);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // It starts like a binary property list but does not go on as one, so the reading fails at the
    // contents and not at the first bytes.
    broken.write("bplist00 broken");
    broken.close();

    auto document = open(path);
    // The project opens all the same: damage is told in the window, not by refusing the project.
    ASSERT_TRUE(document);
    QVEWindowController* window = documents().windowControllerForDocument(document);
    ASSERT_TRUE(window);
    // The scene's problem may come after the window is there, as scenes are read in the
    // background.
    waitUntil([&] { return window->problemsView()->count() >= 2; });
    const QStringList lines = window->problemsView()->lines();
    ASSERT_EQ(lines.filter("story settings: ").size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter("123456").size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(window->problemsView()->isOpen());
    EXPECT_FALSE(window->problemsButton()->isHidden());
    // The count in the title is that of the lines, so it stays right if the reading has more to
    // tell.
    EXPECT_EQ(window->problemsButton()->title(), QStringLiteral("Problems (%1)").arg(lines.size()));
    window->toggleProblems();
    EXPECT_FALSE(window->problemsView()->isOpen());

    EXPECT_TRUE(documents().closeDocument(document));
    // Problems are kept by path in a shared place. Were they not cleared on closing, the next
    // opening would show the old ones beside the new.
    EXPECT_TRUE(QVEProblemCenter::shared().problemsFor(path).isEmpty());
    // Opened again, it is told again.
    auto again = open(path);
    ASSERT_TRUE(again);
    waitUntil([&] { return documents().windowControllerForDocument(again)->problemsView()->count() >= 2; });
    EXPECT_GE(documents().windowControllerForDocument(again)->problemsView()->count(), 2);
}

// The class set-up is called directly, so no project window is needed. The board is found by its
// name, which is why this test and the windows share the same one.
TEST_F(ShellTest, TheFirstProjectWindowEmptiesThePrivatePasteboard) {
    appkit::Pasteboard& board = appkit::Pasteboard::withName(QVEWindowController::PrivatePasteboardName);
    // Something has to be on the board first, or finding it empty would prove nothing.
    ASSERT_TRUE(board.setString("left from before"));
    QVEWindowController::initializeClass();
    EXPECT_TRUE(board.types().isEmpty());
    EXPECT_EQ(QVEWindowController::PrivatePasteboardName, "QVEPboard");
}
