// pagemill: the authoring program.
//   pagemill [PROJECT.pmp ...]
//   pagemill --screenshot FILE [--quit] [PROJECT.pmp]   (the front window into a PNG once shown)

#include <platform/foundation/userdefaults.h>
#include <editor/app/QVEAppDelegate.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEEditorParts.h>
#include <editor/app/QVEProblemsView.h>
#include <editor/app/QVEWelcomeScreen.h>
#include <editor/app/QVEWindowController.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/onboarding/QVEProjectTemplatesView.h>
#include <editor/onboarding/QVETemplateNetwork.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSslConfiguration>
#include <QTextStream>
#include <QTimer>

namespace {

// Installed: <prefix>/share/pagemill; in the build tree: the source's resources.
QString resourcesFolder() {
    // applicationDirPath needs the application object, so this may run only after main has created
    // it. The "fonts" subfolder is the sign of an installed tree: a share/pagemill folder without
    // it falls through to the source path fixed at build time.
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pagemill");
    if (QFileInfo(installed + QStringLiteral("/fonts")).isDir()) return QDir::cleanPath(installed);
    return QStringLiteral(QUILLON_SOURCE_DIR "/resources");
}

// "Front" means the last document in the controller's list, not the window on top of the screen.
// describe and the --select timer pick the same one, so the printed line, the selection and the
// picture concern one project. With no document the welcome screen stands in.
QWidget* frontWindow(const QVEAppDelegate& delegate) {
    const auto documents = delegate.documentController()->documents();
    if (!documents.isEmpty()) return delegate.documentController()->windowControllerForDocument(documents.last());
    return delegate.welcomeScreen();
}

// What the window shows, one line for scripts that check the program.
QString describe(const QVEAppDelegate& delegate) {
    const auto documents = delegate.documentController()->documents();
    if (documents.isEmpty())
        return QStringLiteral("window: welcome, %1 recent projects")
            .arg(delegate.welcomeScreen()->recentButtons().size());
    QVEWindowController* window = delegate.documentController()->windowControllerForDocument(documents.last());
    const auto edited = window->editorViewController()->model();
    // The texts go in with a single arg call, which fills the places in one pass, so a project
    // title that itself contains "%2" is printed as it is. An editor with no model gives an empty
    // name.
    QString line = QStringLiteral("window: project \"%1\", page %2, editing: %3; edited: %4")
                       .arg(window->windowTitle(),
                            window->isStoryOverviewShown() ? QStringLiteral("overview") : QStringLiteral("editor"),
                            edited ? edited->name() : QString(),
                            documents.last()->isDocumentEdited() ? QStringLiteral("yes") : QStringLiteral("no"));
    // The problems list, as the author reads it.
    if (const QStringList problems = window->problemsView()->lines(); !problems.isEmpty())
        line += QStringLiteral("; problems shown: %1\n  ").arg(problems.size()) + problems.join(QStringLiteral("\n  "));
    return line;
}

// On X11 the screen grab also picks up whatever lies over the window, and it can come back empty;
// then, and on other platforms, the widget renders itself into the pixmap. False means the file
// was not written, which main turns into exit status 1.
bool grab(QWidget* window, const QString& path) {
    QPixmap shot;
    // On a window system the screen's pixels, as the author sees them.
    if (QGuiApplication::platformName() == QStringLiteral("xcb") && window->screen())
        shot = window->screen()->grabWindow(window->winId());
    if (shot.isNull()) shot = window->grab();
    return shot.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagemill"));
    QApplication::setOrganizationDomain(QStringLiteral("quillon.org"));
    QApplication::setDesktopFileName(QStringLiteral("pagemill"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Pagemill, the story editor"));
    options.addHelpOption();
    options.addPositionalArgument(QStringLiteral("projects"), QStringLiteral("Project packages (.pmp) to open."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Write the front window into a PNG file once shown."),
                                        QStringLiteral("file"));
    const QCommandLineOption quit(
        QStringLiteral("quit"), QStringLiteral("Quit once the window is shown (and written), closing every project."));
    const QCommandLineOption select(QStringLiteral("select"),
                                    QStringLiteral("Select the edited scene's layers of this name once shown."),
                                    QStringLiteral("layer"));
    options.addOption(screenshot);
    options.addOption(quit);
    const QCommandLineOption catalog(QStringLiteral("template-catalog"),
                                     QStringLiteral("Fetch the template catalogue from this address (none: empty) "
                                                    "unless the settings name one."),
                                     QStringLiteral("url"));
    options.addOption(select);
    const QCommandLineOption trust(QStringLiteral("trust-certificate"),
                                   QStringLiteral("Also trust this PEM certificate for templates (a local template "
                                                  "server)."),
                                   QStringLiteral("file"));
    options.addOption(catalog);
    options.addOption(trust);
    // process ends the program itself for --help and for unknown options, so this comes after the
    // last addOption and before any window is built.
    options.process(app);
    if (options.isSet(catalog))
        foundation::UserDefaults::standard().registerDefaults(
            {{QVEProjectTemplatesView::TemplateCatalogURLKey, options.value(catalog)}});
    // The certificate is added to a copy of the default TLS configuration, so the usual
    // authorities stay accepted. The copy goes to QVETemplateNetwork; the process-wide default is
    // left as it was.
    if (options.isSet(trust)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(options.value(trust));
        QVETemplateNetwork::setSslConfiguration(tls);
    }
    QVEInstallEditorParts();
    // Declared after app and so destroyed before it: widgets need the application object for as
    // long as they live.
    QVEAppDelegate delegate(resourcesFolder());
    delegate.applicationDidFinishLaunching();
    const QStringList projects = options.positionalArguments();
    for (const QString& project : projects)
        delegate.documentController()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(project), true);
    // The list of open documents decides, not the arguments: when projects were named but none is
    // open, the same path is taken as with no arguments.
    if (delegate.documentController()->documents().isEmpty()) delegate.applicationOpenUntitledFile();

    // The 500 ms wait ends before the 1500 ms one below, so a screenshot is taken after the
    // selection. The lambda can hold main's locals by reference because main stays in app.exec()
    // while the timers fire.
    if (options.isSet(select) && !delegate.documentController()->documents().isEmpty()) {
        // As a click on the canvas would: every view hears of the selection.
        QTimer::singleShot(500, &app, [&] {
            const auto documents = delegate.documentController()->documents();
            QVEEditorViewController* editor =
                delegate.documentController()->windowControllerForDocument(documents.last())->editorViewController();
            // Names need not be unique: two layers called "Door" are both selected. With no match,
            // or no edited model, the empty list is passed on.
            QVEItemList items;
            if (const QFNModelRef edited = editor->model())
                for (const QFNModelRef& layer : edited->allSubmodels())
                    if (layer->name() == options.value(select)) items << layer;
            editor->editorChildViewDidSelect(nullptr, items, false);
        });
    }
    int status = 0;
    // Either option prints the description line. Without --quit the program then runs on as usual,
    // and a failed write still shows in the exit status when it ends.
    if (options.isSet(screenshot) || options.isSet(quit)) {
        // Give the window time to be mapped, laid out and filled (scene lists arrive from a scan).
        QTimer::singleShot(1500, &app, [&] {
            QTextStream out(stdout);
            out << describe(delegate) << Qt::endl;
            if (options.isSet(screenshot) && !grab(frontWindow(delegate), options.value(screenshot))) {
                QTextStream(stderr) << "pagemill: cannot write " << options.value(screenshot) << Qt::endl;
                status = 1;
            }
            if (options.isSet(quit)) {
                // Nothing to ask: a project left edited by merely opening it is a fault.
                for (const auto& document : delegate.documentController()->documents()) {
                    if (document->isDocumentEdited()) status = 1;
                    delegate.documentController()->removeDocument(document);
                }
                QCoreApplication::quit();
            }
        });
    }
    const int code = app.exec();
    // quit() makes exec return 0, so a failed PNG write or an edited project shows through status:
    // code 0 with status 1 exits with 1. A nonzero code from the event loop takes precedence.
    return code != 0 ? code : status;
}
