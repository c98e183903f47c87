#pragma once

// The program's main menu: one set of menus and actions that every window's menu bar
// shows ("Pagemill", "File", "Edit", "History", "Help", in that order). The first item
// of "File" is the new-project command.

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>

class QMenuBar;
class QWidget;

class QVEMainMenu {
public:
    static QVEMainMenu& shared();

    QList<QMenu*> menus() const { return menus_; }
    QMenu* historyMenu() const { return history_; }
    QAction* action(const QString& name) const; // by object name: "newProject", "open", "close", ...
    // A menu bar with the shared menus, for a window's layout.
    QMenuBar* makeMenuBar(QWidget* window) const;

private:
    QVEMainMenu();
    QAction* add(QMenu* menu, const QString& name, const QString& title, const QKeySequence& shortcut = {});

    QList<QMenu*> menus_;
    QMenu* history_ = nullptr;
};
