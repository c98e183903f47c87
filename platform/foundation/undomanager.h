#pragma once

// Block undo for one window: each registration is a handler that reverses one change;
// registrations collect in groups (one per user action) on an undo and a redo stack.
// Handlers run while undoing register the redo, handlers run while redoing the undo.
// With grouping by event (the default) a registration outside any group opens a group
// that closes on the main queue's next turn, so everything one event does is undone at
// once and explicit groups opened during it nest inside. Main thread only.

#include <QString>
#include <QStringList>

class QObject;

#include <functional>
#include <memory>

namespace foundation {

// Posted on the default notification centre with the undo manager as object.
inline const QString UndoManagerDidOpenUndoGroupNotification =
    QStringLiteral("NSUndoManagerDidOpenUndoGroupNotification");
// After the level went down: groupingLevel() is 0 when an outermost group closed.
inline const QString UndoManagerDidCloseUndoGroupNotification =
    QStringLiteral("NSUndoManagerDidCloseUndoGroupNotification");
inline const QString UndoManagerWillUndoChangeNotification = QStringLiteral("NSUndoManagerWillUndoChangeNotification");
inline const QString UndoManagerWillRedoChangeNotification = QStringLiteral("NSUndoManagerWillRedoChangeNotification");
inline const QString UndoManagerDidUndoChangeNotification = QStringLiteral("NSUndoManagerDidUndoChangeNotification");
inline const QString UndoManagerDidRedoChangeNotification = QStringLiteral("NSUndoManagerDidRedoChangeNotification");

class UndoManager {
public:
    using Handler = std::function<void()>;

    UndoManager();
    ~UndoManager();

    // The window's own undo manager, made on first use and ended with the window
    // (pass a widget's window(), so every view of one window shares it). None for none.
    static std::shared_ptr<UndoManager> forWindow(QObject* window);
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // `target` only names the change's owner for removeAllActions(target).
    void registerUndo(const void* target, Handler handler);

    void beginUndoGrouping();
    // Closing an empty outermost group keeps nothing on the stack.
    void endUndoGrouping();
    int groupingLevel() const;
    bool groupsByEvent() const;
    void setGroupsByEvent(bool groupsByEvent);

    bool canUndo() const;
    bool canRedo() const;
    // Undoes the newest group; an open top-level group (explicit or made by event
    // grouping, or an explicit one right inside the event's) is closed first and so
    // undone. Nothing happens while groups are open deeper or nothing can be undone.
    // Redo closes only the event's group; it does nothing while an explicit one is open.
    void undo();
    void redo();
    bool isUndoing() const;
    bool isRedoing() const;

    // Names the open outermost group, else the newest group (the redo group while undoing).
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo <name>" / "Redo <name>", or the bare word for an unnamed group.
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;
    static QString undoMenuTitleForUndoActionName(const QString& name);
    static QString redoMenuTitleForUndoActionName(const QString& name);

    // Most groups kept on each stack (0: no limit); the oldest go first.
    int levelsOfUndo() const;
    void setLevelsOfUndo(int levels);

    // Nested: registration resumes when every disable has been matched.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    void removeAllActions();
    void removeAllActions(const void* target);

    // The groups on each stack, oldest first (the stacks as they are, for menus).
    int undoCount() const;
    int redoCount() const;
    QStringList undoActionNames() const;
    QStringList redoActionNames() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace foundation
