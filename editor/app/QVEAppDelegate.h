#pragma once

// The program's start-up and its application-wide commands. Construction makes the
// document controller before anything else, registers the editor's fonts, prepares the
// welcome window and writes the tool-tip delay; applicationDidFinishLaunching then sets
// the defaults, the key routing to click views, the menu commands and the preview link.
// Whenever the program becomes active with no project open, the welcome window shows.
//
// There is no crash reporter, analytics client or updater: activity is logged nowhere
// and updates come from the system's packages.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QVEDocumentController;
class QVEWelcomeScreen;
class QAction;
class QVEWindowController;

class QVEAppDelegate : public QObject {
    Q_OBJECT
public:
    static inline const QString InitialToolTipDelayKey = QStringLiteral("NSInitialToolTipDelay");
    static inline const QString CrashOnExceptionsKey = QStringLiteral("NSApplicationCrashOnExceptions");

    // resourcesFolder holds "fonts" and "editor/fonts".
    explicit QVEAppDelegate(const QString& resourcesFolder, QObject* parent = nullptr);
    ~QVEAppDelegate() override;

    QVEDocumentController* documentController() const { return documentController_; }
    QVEWelcomeScreen* welcomeScreen() const { return welcomeScreen_; }
    int registeredFontCount() const { return registeredFonts_; }
    // True when this delegate made the process's shared document controller.
    bool ownsSharedDocumentController() const;

    void applicationDidFinishLaunching();
    void applicationWillBecomeActive();
    void applicationWillResignActive() {}
    // Instead of an untitled document; true when the welcome window showed.
    bool applicationOpenUntitledFile();
    void showWelcomeScreen();
    void resetOnboardingMenuItem();
    // A new e-mail to support, with the subject and greeting filled in.
    void contactCustomerSupport();
    // Installs the image-export script; says how it went unless the author cancelled.
    void installScripts();
    // Where support is written to (the user default "QVESupportEmailAddress" may change it).
    static QString supportEmailAddress();
    static QUrl supportMailURL();
    // Opens URLs (mail, web pages); tests put their own.
    void setURLOpener(std::function<bool(const QUrl&)> opener) { opener_ = std::move(opener); }

    // The project window of the active window, if it is one.
    static QVEWindowController* activeProjectWindow();
    // Enables a menu command, and names what it would undo or redo, for the front window.
    static void validateMenuItem(QAction* action, const QString& name);

private:
    void connectMenu();
    void documentsChanged();

    QPointer<QVEDocumentController> documentController_;
    QPointer<QVEWelcomeScreen> welcomeScreen_;
    std::function<bool(const QUrl&)> opener_;
    int registeredFonts_ = 0;
    bool launched_ = false;
};
