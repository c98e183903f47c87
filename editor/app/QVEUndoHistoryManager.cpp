/*
 * Listens for undo notifications, picks out those of the observed window's undo manager and
 * rebuilds the title lists from its stacks. The menu is shared by several managers: its entries
 * are reused, and each carries an "owner" property naming the manager that last filled it, which
 * is how a click finds its way back. An entry's position decides how many undos it runs, so the
 * order of the titles must match the undo stack.
 */
#include <editor/app/QVEUndoHistoryManager.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

QVEUndoHistoryManager::QVEUndoHistoryManager(QMenu* historyMenu, QObject* parent)
    : QObject(parent), historyMenu_(historyMenu) {
    // The sender is left open, because the observed window can change later; follow sorts out the
    // notifications that matter.
    auto& center = foundation::NotificationCenter::defaultCenter();
    tokens_.push_back(center.observe(foundation::UndoManagerDidCloseUndoGroupNotification, {},
                                     [this](const foundation::Notification& n) { follow(n, true); }));
    tokens_.push_back(center.observe(foundation::UndoManagerDidUndoChangeNotification, {},
                                     [this](const foundation::Notification& n) { follow(n, false); }));
    tokens_.push_back(center.observe(foundation::UndoManagerDidRedoChangeNotification, {},
                                     [this](const foundation::Notification& n) { follow(n, false); }));
}

// The entries belong to the menu and can outlive this manager, so their plain pointers to it are
// cleared. Entries filled by another manager are left alone.
QVEUndoHistoryManager::~QVEUndoHistoryManager() {
    if (historyMenu_)
        for (QAction* entry : historyMenu_->actions())
            if (entry->property("owner").value<QObject*>() == this)
                entry->setProperty("owner", QVariant::fromValue<QObject*>(nullptr));
}

// Refreshes only the lists; the menu is left until the window becomes key or the next notification
// arrives.
void QVEUndoHistoryManager::setObservedWindow(QWidget* window) {
    observedWindow_ = window;
    syncFromUndoManager();
}

std::shared_ptr<foundation::UndoManager> QVEUndoHistoryManager::undoManager() const {
    return observedWindow_ ? foundation::UndoManager::forWindow(observedWindow_->window()) : nullptr;
}

bool QVEUndoHistoryManager::isObserved(const foundation::Notification& notification) const {
    const auto undo = undoManager();
    // Compares identity: the sender must be the very undo manager of the observed window.
    return undo && notification.object == foundation::NotificationObject(undo.get());
}

void QVEUndoHistoryManager::follow(const foundation::Notification& notification, bool groupClosed) {
    if (!isObserved(notification)) return;
    // Only closing a group depends on canAddUndoActions_; an undo or redo has moved the stacks, so
    // it is followed in either case.
    if (groupClosed) {
        // An inner group closing inside an outer one is no action of its own.
        if (!canAddUndoActions_ || undoManager()->groupingLevel() != 0) return;
    }
    syncFromUndoManager();
    updateMenuItemTitles();
}

// Rebuilds from nothing, so without an undo manager both lists end up empty.
void QVEUndoHistoryManager::syncFromUndoManager() {
    undoActionNames_.clear();
    redoActionNames_.clear();
    const auto undo = undoManager();
    if (!undo) return;
    for (const QString& name : undo->undoActionNames())
        undoActionNames_ << foundation::UndoManager::undoMenuTitleForUndoActionName(name);
    // The redo stack's newest is the first to redo; the list keeps the oldest undo first.
    for (const QString& name : undo->redoActionNames())
        redoActionNames_ << foundation::UndoManager::undoMenuTitleForUndoActionName(name);
}

void QVEUndoHistoryManager::updatedKeyWindowToWindow(QWidget* window) {
    if (window && window == observedWindow_) updateMenuItemTitles();
}

void QVEUndoHistoryManager::updateMenuItemTitles() {
    if (!historyMenu_) return;
    // Adds only the entries still lacking, so later calls reuse the first ten.
    while (historyMenu_->actions().size() < NumberOfVisibleUndoItems) {
        QAction* entry = historyMenu_->addAction(QString());
        // The entry itself is the context, not this manager, so the connection outlasts the
        // manager that made it.
        connect(entry, &QAction::triggered, entry, [entry] {
            // The entry belongs to whichever manager filled the menu last.
            if (auto* owner = qobject_cast<QVEUndoHistoryManager*>(entry->property("owner").value<QObject*>()))
                owner->undoForMenuItemSelected(entry);
        });
    }
    const QList<QAction*> entries = historyMenu_->actions();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QAction* entry = entries.at(i);
        if (i < undoActionNames_.size()) {
            // Reverses the list: with 12 titles, entry 0 shows title 11 and entry 9 shows title 2,
            // and the two oldest have no entry.
            entry->setText(undoActionNames_.at(undoActionNames_.size() - 1 - i));
            entry->setProperty("owner", QVariant::fromValue<QObject*>(this));
            entry->setVisible(true);
        } else {
            entry->setProperty("owner", QVariant::fromValue<QObject*>(nullptr));
            entry->setVisible(false);
        }
    }
    // Must follow the loop, which has just hidden the first entry. Without an owner the entry is
    // shown but disabled.
    if (undoActionNames_.isEmpty() && !entries.isEmpty()) {
        entries.first()->setText(QStringLiteral("Nothing to Undo"));
        entries.first()->setProperty("owner", QVariant::fromValue<QObject*>(nullptr));
        entries.first()->setVisible(true);
    }
    // Comes last because validation reads the owner set above.
    for (QAction* entry : entries) entry->setEnabled(validateMenuItem(entry));
}

void QVEUndoHistoryManager::undoForMenuItemSelected(QAction* item) {
    const auto undo = undoManager();
    if (!undo || !historyMenu_) return;
    // Taken before undoing, since each undo can refill the menu through follow. Position 2 means
    // three undos, for entries 0, 1 and 2.
    const qsizetype position = historyMenu_->actions().indexOf(item);
    if (position < 0) return;
    // Never more undos than there are actions.
    for (qsizetype i = 0; i <= position && undo->canUndo(); ++i) undo->undo();
}

bool QVEUndoHistoryManager::validateMenuItem(QAction* item) const {
    // Another active window of the application disables the entries; if none is active, ownership
    // alone decides.
    if (observedWindow_ && !observedWindow_->isActiveWindow() && QApplication::activeWindow() != nullptr) return false;
    return item && item->property("owner").value<QObject*>() == this;
}
