/*
 * Builds the five menus once and lets every window's menu bar show the same objects. Each command
 * is known by its object name, which is how other code finds its action and connects it; nothing
 * is connected here. The order of the menu list is the order in every bar.
 */
#include <editor/app/QVEMainMenu.h>
#include <editor/widgets/controls/QVEPopUpButton.h>

#include <QMenuBar>

QVEMainMenu& QVEMainMenu::shared() {
    // Lives as long as the process: its menus are widgets, which may not be deleted
    // once the application object is gone, and every window's menu bar shows them.
    static QVEMainMenu* menu = new QVEMainMenu;
    return *menu;
}

QVEMainMenu::QVEMainMenu() {
    auto* app = new QMenu(QStringLiteral("Pagemill"));
    // On macOS Qt reads Qt::CTRL as the Command key.
    add(app, QStringLiteral("welcome"), QStringLiteral("Welcome to Pagemill"),
        QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_1));
    add(app, QStringLiteral("resetOnboarding"), QStringLiteral("Show Tips Again"));
    add(app, QStringLiteral("forgetPreviewDevices"), QStringLiteral("Forget Paired Preview Devices"));
    app->addSeparator();
    add(app, QStringLiteral("quit"), QStringLiteral("Quit Pagemill"), QKeySequence::Quit);
    auto* file = new QMenu(QStringLiteral("File"));
    add(file, QStringLiteral("newProject"), QStringLiteral("New Project..."), QKeySequence::New);
    add(file, QStringLiteral("open"), QStringLiteral("Open..."), QKeySequence::Open);
    file->addSeparator();
    add(file, QStringLiteral("close"), QStringLiteral("Close"), QKeySequence::Close);
    add(file, QStringLiteral("save"), QStringLiteral("Save"), QKeySequence::Save);
    add(file, QStringLiteral("saveAs"), QStringLiteral("Save As..."), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    add(file, QStringLiteral("importAnimations"), QStringLiteral("Import Animations..."));
    auto* edit = new QMenu(QStringLiteral("Edit"));
    add(edit, QStringLiteral("undo"), QStringLiteral("Undo"), QKeySequence::Undo);
    add(edit, QStringLiteral("redo"), QStringLiteral("Redo"), QKeySequence::Redo);
    // Created empty and kept in a member as well, so that it can be filled through historyMenu().
    history_ = new QMenu(QStringLiteral("History"));
    auto* help = new QMenu(QStringLiteral("Help"));
    add(help, QStringLiteral("tutorials"), QStringLiteral("Tutorials"));
    add(help, QStringLiteral("publishingGuide"), QStringLiteral("Publishing Guide"));
    add(help, QStringLiteral("contactSupport"), QStringLiteral("Contact Support..."));
    add(help, QStringLiteral("installScripts"), QStringLiteral("Install Photoshop Script..."));
    menus_ = {app, file, edit, history_, help};
    // Open menus are windows of their own: without this they take the desktop's light look.
    for (QMenu* menu : menus_) QVEPopUpButton::themeMenu(menu);
}

// The name becomes the key for action(), so it must be unique across all menus, not just within
// its own. A command without a shortcut gets an empty key sequence.
QAction* QVEMainMenu::add(QMenu* menu, const QString& name, const QString& title, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(title);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // One set of actions serves every window's menu bar.
    action->setShortcutContext(Qt::ApplicationShortcut);
    return action;
}

// Searches the menus in bar order and returns the first match. An unknown name gives null, so a
// renamed command must be renamed at its callers too.
QAction* QVEMainMenu::action(const QString& name) const {
    for (QMenu* menu : menus_)
        for (QAction* action : menu->actions())
            if (action->objectName() == name) return action;
    return nullptr;
}

QMenuBar* QVEMainMenu::makeMenuBar(QWidget* window) const {
    auto* bar = new QMenuBar(window);
    // QMenuBar::addMenu does not take ownership, so a closing window destroys its bar but leaves
    // the shared menus to the others.
    for (QMenu* menu : menus_) bar->addMenu(menu);
    return bar;
}
