#pragma once

// The "History" menu of one project window: the newest undoable actions of the window's
// undo manager, newest first; choosing an entry undoes every action down to it. Every
// project window has one; the one of the key window fills the shared menu. The lists
// follow the undo manager's own stacks, so actions it drops leave the menu too.

#include <platform/foundation/notifications.h>
#include <platform/foundation/undomanager.h>

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QVEUndoHistoryManager : public QObject {
    Q_OBJECT
public:
    static constexpr int NumberOfVisibleUndoItems = 10;

    // historyMenu: the submenu of the main menu's "History" item.
    explicit QVEUndoHistoryManager(QMenu* historyMenu, QObject* parent = nullptr);
    ~QVEUndoHistoryManager() override;

    QWidget* observedWindow() const { return observedWindow_; }
    void setObservedWindow(QWidget* window);
    QMenu* historyMenu() const { return historyMenu_; }
    bool canAddUndoActions() const { return canAddUndoActions_; }
    void setCanAddUndoActions(bool can) { canAddUndoActions_ = can; }

    // Titles ("Undo Drag"), oldest first.
    QStringList undoActionNames() const { return undoActionNames_; }
    QStringList redoActionNames() const { return redoActionNames_; }

    // The window controller tells it when its window becomes key.
    void updatedKeyWindowToWindow(QWidget* window);
    void updateMenuItemTitles();
    void undoForMenuItemSelected(QAction* item);
    bool validateMenuItem(QAction* item) const;

private:
    std::shared_ptr<foundation::UndoManager> undoManager() const;
    bool isObserved(const foundation::Notification& notification) const;
    void follow(const foundation::Notification& notification, bool groupClosed);
    void syncFromUndoManager();

    QPointer<QWidget> observedWindow_;
    QPointer<QMenu> historyMenu_;
    QStringList undoActionNames_;
    QStringList redoActionNames_;
    bool canAddUndoActions_ = true;
    std::vector<foundation::ObserverHandle> tokens_;
};
