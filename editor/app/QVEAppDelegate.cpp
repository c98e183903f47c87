/*
 * Sets up the editor at start, wires the menu to its handlers and decides when the welcome window
 * shows and when the program ends. The constructor makes the document controller first and the
 * welcome window on top of it; launching then starts the preview and connects the signals, once.
 * From there control arrives through signals: a change in the open projects, an activation or a
 * menu command. Commands on a project look up the window in front afresh at each call.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <editor/app/QVEAppDelegate.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEMainMenu.h>
#include <editor/app/QVEOverviewViewController.h>
#include <editor/app/QVEWelcomeScreen.h>
#include <editor/app/QVEWindowController.h>
#include <editor/assets/QVEPhotoshopAlertWindow.h>
#include <editor/assets/QVEScriptInstallerManager.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/onboarding/QVEPublishTutorialWindowController.h>
#include <editor/onboarding/QVETutorial.h>
#include <editor/preview/QVENetworkManager.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEUsageLog.h>
#include <editor/widgets/clickview/QVEClickView.h>
#include <editor/widgets/theme/FontAdditions.h>

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>

QVEAppDelegate::QVEAppDelegate(const QString& resourcesFolder, QObject* parent) : QObject(parent) {
    // First, so that it is the one every later part of the program finds.
    documentController_ = new QVEDocumentController(this);
    registeredFonts_ = registerApplicationFonts(editorFontFolders(resourcesFolder));
    welcomeScreen_ = new QVEWelcomeScreen(documentController_);
    welcomeScreen_->setUsageEventSink(QVEUsageLog::shared().sink());
    QVEEditPipeline::setEditorResourcesFolder(resourcesFolder);
    const auto resources = QVEAppProjectExport::EditorResources::forResourcesFolder(resourcesFolder);
    QVEOverviewViewController::setEditorResources(resources);
    // Interface elements a project does not store show the editor's own pictures.
    QVEDesktopAssetManager::setDefaultEditorImagesFolder(resources.imagesFolder);
    foundation::UserDefaults::standard().setInteger(2000, InitialToolTipDelayKey);
    opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QVEAppDelegate::~QVEAppDelegate() {
    // The controller is also a child of this object; deleting it here by hand fixes the order,
    // with the welcome window that was given it going first.
    delete welcomeScreen_.data();
    delete documentController_.data();
}

bool QVEAppDelegate::ownsSharedDocumentController() const {
    return documentController_ && QVEDocumentController::sharedDocumentController() == documentController_;
}

void QVEAppDelegate::applicationDidFinishLaunching() {
    // A second run would connect the menu actions again and so carry out their commands twice.
    if (launched_) return;
    launched_ = true;
    foundation::UserDefaults::standard().registerDefaults({{CrashOnExceptionsKey, true}});
    QVEClickView::installKeyRouting();
    auto& preview = QVENetworkManager::sharedInstance();
    preview.setUsageEventSink(QVEUsageLog::shared().sink());
    // The network manager is shared and can outlive this object. The guarded pointer turns null
    // when the controller goes, and the list handed out is then empty.
    QPointer<QVEDocumentController> documents(documentController_);
    preview.setOpenProjects(
        [documents] { return documents ? documents->documents() : QList<QVEProjectDocumentRef>(); });
    preview.begin();
    connectMenu();
    connect(documentController_, &QVEDocumentController::documentsChanged, this, &QVEAppDelegate::documentsChanged);
    // Connected after the handler above, so Qt runs it second: the welcome window is dealt with
    // before the preview learns of the change.
    connect(documentController_, &QVEDocumentController::documentsChanged, this,
            [] { QVENetworkManager::sharedInstance().openProjectsChanged(); });
    // Closing the welcome window with no project open ends the program.
    connect(welcomeScreen_, &QVEWelcomeScreen::windowClosed, this, [this] {
        if (documentController_ && documentController_->documents().isEmpty()) QCoreApplication::quit();
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Otherwise Qt may end the program when the last project window closes, before the welcome
        // window can come back. Quitting is left to the welcome window's close and the quit
        // command. The cast gives null for a plain QCoreApplication, which has no windows to
        // follow.
        app->setQuitOnLastWindowClosed(false);
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // The script offer floats above other windows only while the editor is in front.
            if (QVEPhotoshopAlertWindow::isLoaded())
                QVEPhotoshopAlertWindow::shared().setFloating(state == Qt::ApplicationActive);
            if (state == Qt::ApplicationActive) applicationWillBecomeActive();
        });
    }
    QVEPhotoshopAlertWindow::setSupportEmailAddress(supportEmailAddress());
    // Once the program is ready for use: the offer comes over the first window, not under it.
    foundation::dispatchAsyncMain([] { QVEScriptInstallerManager::checkHelperScriptsIsUpdated(); });
}

void QVEAppDelegate::applicationWillBecomeActive() {
    if (documentController_ && documentController_->documents().isEmpty()) showWelcomeScreen();
}

bool QVEAppDelegate::applicationOpenUntitledFile() {
    // True tells the caller that the welcome window stood in for an untitled document; false means
    // there is none to show.
    if (!welcomeScreen_) return false;
    showWelcomeScreen();
    return true;
}

void QVEAppDelegate::showWelcomeScreen() {
    if (welcomeScreen_) welcomeScreen_->showWindow();
}

void QVEAppDelegate::resetOnboardingMenuItem() { QVETutorial::resetAllTutorials(); }

QString QVEAppDelegate::supportEmailAddress() {
    // The stored setting wins; when it is unset or an empty text, the built-in address is used.
    const QString set =
        foundation::UserDefaults::standard().objectForKey(QStringLiteral("QVESupportEmailAddress")).toString();
    return set.isEmpty() ? QStringLiteral("support@quillon.org") : set;
}

QUrl QVEAppDelegate::supportMailURL() {
    // Encodes spaces and the signs that part a link, so a text cannot end its own field: a space
    // becomes %20 and & becomes %26.
    auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString subject =
        QStringLiteral("SUBJECT=%1").arg(encoded(QStringLiteral("Hi Team Pagemill! I have a question")));
    const QString body = QStringLiteral("BODY=%1").arg(encoded(QStringLiteral("Hey Team Pagemill,")));
    // All three have to go in with one arg call: chained calls would take the %20 inside an
    // inserted text for a further place marker.
    return QUrl(QStringLiteral("mailto:%1?%2&%3").arg(encoded(supportEmailAddress()), subject, body));
}

void QVEAppDelegate::contactCustomerSupport() {
    if (opener_) opener_(supportMailURL());
}

void QVEAppDelegate::installScripts() {
    QVEScriptInstallerManager::installHelperScriptsWithCompletion([](bool success, bool cancelled,
                                                                     const QString& reason) {
        // A cancelled run ends without a message; a failure that was not cancelled goes on to an
        // alert.
        if (!success && cancelled) return;
        foundation::Alert alert;
        if (success) {
            alert.messageText = QStringLiteral("Success!");
            alert.informativeText = QStringLiteral(
                "Photoshop script successfully installed! If Photoshop is currently open, please restart it.");
        } else if (reason == QVEScriptInstallerManager::NothingToInstallInto) {
            alert.messageText = QStringLiteral("Nothing to Install Into");
            // This reason is itself the sentence to show, so the advice to try again is left out.
            alert.informativeText = reason;
        } else {
            alert.messageText = QStringLiteral("Unable to Install");
            alert.informativeText = QStringLiteral("Please try again. If problem persists, please contact us at %1.")
                                        .arg(supportEmailAddress());
            // A reason goes above the general advice with an empty line between; without one only
            // the advice shows.
            if (!reason.isEmpty()) alert.informativeText = reason + QStringLiteral("\n\n") + alert.informativeText;
        }
        foundation::DialogService::shared().runModal(alert);
    });
}

QVEWindowController* QVEAppDelegate::activeProjectWindow() {
    // Null when no window is active or when the active one is not a project window, so callers
    // have to test it.
    return qobject_cast<QVEWindowController*>(QApplication::activeWindow());
}

void QVEAppDelegate::documentsChanged() {
    // The last project closed: back to the welcome window, as on activation.
    if (documentController_ && documentController_->documents().isEmpty()) showWelcomeScreen();
}

void QVEAppDelegate::connectMenu() {
    const QVEMainMenu& menu = QVEMainMenu::shared();
    auto on = [&](const char* name, auto handler) {
        // A name the menu does not know is passed over silently. With this object as the context,
        // Qt drops the connections when it is destroyed.
        if (QAction* action = menu.action(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, handler);
    };
    on("welcome", [this] { showWelcomeScreen(); });
    on("resetOnboarding", [this] { resetOnboardingMenuItem(); });
    on("forgetPreviewDevices", [] { QVENetworkManager::sharedInstance().linker().forgetPairedDevices(); });
    on("publishingGuide", [] { QVEPublishTutorialWindowController::shared().showWindow(); });
    on("quit", [this] {
        // With a controller the program ends only when closeAllDocuments calls back; without one
        // there is nothing to wait for.
        if (!documentController_)
            QCoreApplication::quit();
        else
            documentController_->closeAllDocuments([] { QCoreApplication::quit(); });
    });
    on("newProject", [this] {
        if (documentController_) documentController_->newProjectDocument();
    });
    on("open", [this] {
        if (documentController_) documentController_->openDocument();
    });
    on("close", [this] {
        // A project goes through the controller; any other active window is simply told to close.
        if (auto* window = activeProjectWindow())
            documentController_->closeDocument(window->document());
        else if (QWidget* other = QApplication::activeWindow())
            other->close();
    });
    on("save", [this] {
        if (auto* window = activeProjectWindow()) documentController_->saveDocument(window->document());
    });
    on("saveAs", [this] {
        if (auto* window = activeProjectWindow()) documentController_->saveDocumentAs(window->document());
    });
    on("contactSupport", [this] { contactCustomerSupport(); });
    on("installScripts", [this] { installScripts(); });
    on("importAnimations", [] {
        if (auto* window = activeProjectWindow()) window->importDocument();
    });
    on("undo", [] {
        // The undo manager is looked up for the active window, so the command acts on that
        // window's history and does nothing when no window is active.
        if (QWidget* window = QApplication::activeWindow()) foundation::UndoManager::forWindow(window)->undo();
    });
    on("redo", [] {
        if (QWidget* window = QApplication::activeWindow()) foundation::UndoManager::forWindow(window)->redo();
    });
    on("tutorials", [this] {
        if (welcomeScreen_) welcomeScreen_->pressedTutorialButton();
    });

    // An open menu shows what its commands would do for the front window; closed, every
    // command stays enabled so its shortcut reaches the handler, which checks again.
    const QStringList validated = {"save", "saveAs", "importAnimations", "undo", "redo"};
    for (const QString& name : validated) {
        QAction* action = menu.action(name);
        // Only an action whose parent is a menu can be checked as that menu opens; others are left
        // as they are.
        auto* parent = action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
        if (!parent) continue;
        connect(parent, &QMenu::aboutToShow, this, [action, name] { validateMenuItem(action, name); });
        connect(parent, &QMenu::aboutToHide, this, [action, name] {
            // A disabled action would not answer its shortcut, and the front window may change
            // while the menu is closed. The plain titles come back for the same reason.
            action->setEnabled(true);
            if (name == QLatin1String("undo")) action->setText(QStringLiteral("Undo"));
            if (name == QLatin1String("redo")) action->setText(QStringLiteral("Redo"));
        });
    }
}

void QVEAppDelegate::validateMenuItem(QAction* action, const QString& name) {
    if (name == QLatin1String("save") || name == QLatin1String("saveAs") || name == QLatin1String("importAnimations")) {
        action->setEnabled(activeProjectWindow() != nullptr);
        return;
    }
    QWidget* window = QApplication::activeWindow();
    // Null without an active window; the item is then disabled and keeps its text.
    const auto undo = window ? foundation::UndoManager::forWindow(window) : nullptr;
    // Only undo and redo get this far, so whatever is not undo is redo.
    const bool isUndo = name == QLatin1String("undo");
    action->setEnabled(undo && (isUndo ? undo->canUndo() : undo->canRedo()));
    if (undo) action->setText(isUndo ? undo->undoMenuItemTitle() : undo->redoMenuItemTitle());
}
