/*
 * Registrations flow through `registerUndo` into one open group, which `endUndoGrouping` moves to
 * the undo stack when the nesting level falls to 0. `Impl::step` then takes the newest group off
 * one stack, runs its handlers backwards and puts what they register on the other stack, so undo
 * and redo share one path. The level counter, the open group and the `collecting` pointer decide
 * where a registration lands. Begin and end calls must balance, except that a step resets the
 * level after its handlers have run.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/undomanager.h>

#include <QObject>
#include <QtDebug>

#include <deque>
#include <vector>

namespace foundation {

namespace {

struct Action {
    const void* target = nullptr;
    UndoManager::Handler handler;
};

struct Group {
    QString name;
    std::vector<Action> actions;
};

// Child of a window that owns the window's undo manager.
class WindowUndoManager final : public QObject {
public:
    explicit WindowUndoManager(QObject* window) : QObject(window), manager(std::make_shared<UndoManager>()) {
        setObjectName(kObjectName);
    }
    // `forWindow` finds the holder by this object name, so changing the name after construction
    // would make the next call create a second manager with empty stacks.
    static inline const QString kObjectName = QStringLiteral("foundation.UndoManager");
    std::shared_ptr<UndoManager> manager;
};

} // namespace

std::shared_ptr<UndoManager> UndoManager::forWindow(QObject* window) {
    if (!window) return nullptr;
    // The class declares no Q_OBJECT, so Qt's own casts can't tell it from a plain QObject; the
    // name narrows the search and `dynamic_cast` confirms the type. Looking at direct children
    // keeps a nested window's manager from being picked up.
    for (QObject* child : window->findChildren<QObject*>(WindowUndoManager::kObjectName, Qt::FindDirectChildrenOnly))
        if (auto* holder = dynamic_cast<WindowUndoManager*>(child)) return holder->manager;
    return (new WindowUndoManager(window))->manager;
}

struct UndoManager::Impl {
    // Cleared by the destructor. An `Impl` can outlive its manager while `step` holds it, so code
    // that runs after handlers must test this first.
    UndoManager* q = nullptr;
    std::deque<Group> undoStack;
    std::deque<Group> redoStack;
    Group open; // the outermost open group, with its nested ones folded in
    // Counts open groups, the event's own included: a begin call outside any group gives 2 with
    // event grouping on and 1 with it off.
    int level = 0;
    bool eventGroup = false; // the outermost open group was opened by event grouping
    bool closeScheduled = false;
    bool groupsByEvent = true;
    bool undoing = false;
    bool redoing = false;
    Group* collecting = nullptr; // the redo (undo) group being built while undoing (redoing)
    int disabled = 0;
    int levels = 0;

    void post(const QString& name) {
        if (q) NotificationCenter::defaultCenter().post(name, q);
    }

    // With `levels` at 3 and five groups stacked, the two at the front go, which are the oldest
    // because new groups are pushed at the back.
    void trim(std::deque<Group>& stack) const {
        if (levels <= 0) return;
        while (int(stack.size()) > levels) stack.pop_front();
    }

    void scheduleEventClose(const std::shared_ptr<Impl>& self) {
        if (closeScheduled) return;
        closeScheduled = true;
        // A weak reference lets the manager go away before the queued call runs; the call then
        // does nothing.
        std::weak_ptr<Impl> weak = self;
        MainQueue::main().async([weak] {
            auto impl = weak.lock();
            if (!impl) return;
            impl->closeScheduled = false;
            // An explicit group still open (a drag across events) keeps the event's group
            // open; the end that brings the level back to 1 schedules this again.
            if (impl->eventGroup && impl->level == 1) impl->q->endUndoGrouping();
        });
    }

    void openOutermost() {
        open = Group();
        eventGroup = false;
        level = 1;
        post(UndoManagerDidOpenUndoGroupNotification);
    }

    // Does nothing during a step, because registrations made then belong to the group being
    // collected. `eventGroup` is set after `openOutermost`, which resets it.
    void openEventGroupIfNeeded(const std::shared_ptr<Impl>& self) {
        if (level > 0 || !groupsByEvent || undoing || redoing) return;
        openOutermost();
        eventGroup = true;
        scheduleEventClose(self);
    }

    // Undoes (redoes) the newest group. Works through a strong reference of its own:
    // a handler may end the undo manager's owner, and with it the undo manager.
    void step(bool undo) {
        auto self = q->d;
        if (undoing || redoing) return;
        // Undo closes an open top-level group and undoes it, an explicit one too (a drag
        // keeps one open across events, inside the event's own group when there is one).
        if (undo && level == 2 && eventGroup) q->endUndoGrouping();
        // For a drag inside an event's group the level goes from 2 to 1 above and from 1 to 0
        // here. Redo closes just the event's group, and a level still above 0 afterwards stops the
        // step below.
        if (level == 1 && (undo || eventGroup)) q->endUndoGrouping();
        if (level > 0) {
            qWarning("UndoManager: undo or redo while an undo group is open");
            return;
        }
        std::deque<Group>& from = undo ? undoStack : redoStack;
        std::deque<Group>& to = undo ? redoStack : undoStack;
        if (from.empty()) return;
        post(undo ? UndoManagerWillUndoChangeNotification : UndoManagerWillRedoChangeNotification);
        // Moved off the stack before any handler runs, so a handler that clears or strips the
        // stacks can't destroy the handlers being replayed.
        Group group = std::move(from.back());
        from.pop_back();
        Group reverse;
        // The reverse group starts with the same name, so redoing an undone "Move" is still called
        // "Move" unless a handler names it otherwise.
        reverse.name = group.name;
        (undo ? undoing : redoing) = true;
        replay(std::move(group), reverse);
        undoing = redoing = false;
        // Handlers may have left begin calls unmatched. Resetting here keeps them from blocking
        // later steps.
        level = 0;
        // When the handlers registered nothing there is nothing to reverse, and an empty group
        // would make a later step do no work.
        if (!reverse.actions.empty()) {
            to.push_back(std::move(reverse));
            trim(to);
        }
        if (q) post(undo ? UndoManagerDidUndoChangeNotification : UndoManagerDidRedoChangeNotification);
    }

    // Runs a group's actions newest first, collecting what they register into `into`.
    void replay(Group group, Group& into) {
        // Backwards order restores state correctly: for changes A then B, undo runs B's handler
        // and then A's. Their reversals are collected in that order, so redo replays A's first and
        // then B's.
        collecting = &into;
        for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it)
            if (it->handler) it->handler();
        collecting = nullptr;
    }
};

UndoManager::UndoManager() : d(std::make_shared<Impl>()) { d->q = this; }

// Tells an `Impl` kept alive by a running step that there is no manager left to post for.
UndoManager::~UndoManager() { d->q = nullptr; }

void UndoManager::registerUndo(const void* target, Handler handler) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    // Returns before any group is opened, so a refused registration leaves no empty event group
    // behind.
    if (!handler || d->disabled > 0) return;
    // While a step runs, registrations bypass the open group and leave the redo stack alone;
    // clearing it here would lose the groups still waiting to be redone.
    if (d->collecting) {
        d->collecting->actions.push_back({target, std::move(handler)});
        return;
    }
    d->openEventGroupIfNeeded(d);
    if (d->level == 0) {
        // No group and no event grouping: the registration is a change of its own.
        beginUndoGrouping();
        // This path needs no clearing of its own, since `endUndoGrouping` clears the redo stack
        // when it keeps a group.
        d->open.actions.push_back({target, std::move(handler)});
        endUndoGrouping();
        return;
    }
    d->open.actions.push_back({target, std::move(handler)});
    // A new change ends what could be redone.
    d->redoStack.clear();
}

void UndoManager::beginUndoGrouping() {
    // Handlers may group as usual, but all they register lands in one flat group, so just the
    // level is counted and no notification is posted.
    if (d->undoing || d->redoing) {
        ++d->level;
        return;
    }
    // With event grouping on, this opens the event's group at level 1 and the explicit one becomes
    // level 2, with an open notification for both.
    d->openEventGroupIfNeeded(d);
    if (d->level == 0) {
        d->openOutermost();
        return;
    }
    ++d->level;
    d->post(UndoManagerDidOpenUndoGroupNotification);
}

void UndoManager::endUndoGrouping() {
    if (d->level == 0) {
        qWarning("UndoManager: endUndoGrouping without an open group");
        return;
    }
    --d->level;
    if (d->undoing || d->redoing) return;
    if (d->level == 0) {
        // The open group is emptied before the stacks change, so the closed group exists in one
        // place.
        Group closed = std::move(d->open);
        d->open = Group();
        d->eventGroup = false;
        // An empty group also leaves the redo stack intact, so opening and closing a group without
        // a change doesn't cost the user the redo.
        if (!closed.actions.empty()) {
            d->undoStack.push_back(std::move(closed));
            d->redoStack.clear();
            d->trim(d->undoStack);
        }
    } else if (d->level == 1 && d->eventGroup) {
        d->scheduleEventClose(d);
    }
    d->post(UndoManagerDidCloseUndoGroupNotification);
}

int UndoManager::groupingLevel() const { return d->level; }
bool UndoManager::groupsByEvent() const { return d->groupsByEvent; }
// Takes effect when the next group opens; an event group already open still closes on the main
// queue.
void UndoManager::setGroupsByEvent(bool groupsByEvent) { d->groupsByEvent = groupsByEvent; }

bool UndoManager::canUndo() const {
    // These are the same levels that `step` can close by itself, so an open group with actions
    // counts as undoable before it reaches the stack.
    const bool topLevelOpen = d->level == 1 || (d->level == 2 && d->eventGroup);
    return !d->undoStack.empty() || (topLevelOpen && !d->open.actions.empty());
}
bool UndoManager::canRedo() const { return !d->redoStack.empty(); }

void UndoManager::undo() {
    FOUNDATION_ASSERT_MAIN_THREAD();
    d->step(true);
}
void UndoManager::redo() {
    FOUNDATION_ASSERT_MAIN_THREAD();
    d->step(false);
}

bool UndoManager::isUndoing() const { return d->undoing; }
bool UndoManager::isRedoing() const { return d->redoing; }

// During a step this names the group being collected, which replaces the name copied from the
// replayed one.
void UndoManager::setActionName(const QString& name) {
    if (d->collecting)
        d->collecting->name = name;
    else if (d->level > 0)
        d->open.name = name;
    else if (!d->undoStack.empty())
        d->undoStack.back().name = name;
}

QString UndoManager::undoActionName() const {
    // An open group without actions would be dropped on closing, so the name comes from the stack,
    // where undo would find its group.
    if (d->level > 0 && !d->open.actions.empty()) return d->open.name;
    return d->undoStack.empty() ? QString() : d->undoStack.back().name;
}

QString UndoManager::redoActionName() const { return d->redoStack.empty() ? QString() : d->redoStack.back().name; }

QString UndoManager::undoMenuTitleForUndoActionName(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo %1").arg(name);
}

QString UndoManager::redoMenuTitleForUndoActionName(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo %1").arg(name);
}

QString UndoManager::undoMenuItemTitle() const { return undoMenuTitleForUndoActionName(undoActionName()); }
QString UndoManager::redoMenuItemTitle() const { return redoMenuTitleForUndoActionName(redoActionName()); }

int UndoManager::levelsOfUndo() const { return d->levels; }

void UndoManager::setLevelsOfUndo(int levels) {
    // Negative limits become 0, meaning no limit. Lowering the limit drops the oldest groups at
    // once.
    d->levels = std::max(0, levels);
    d->trim(d->undoStack);
    d->trim(d->redoStack);
}

void UndoManager::disableUndoRegistration() { ++d->disabled; }
void UndoManager::enableUndoRegistration() {
    // A surplus enable is ignored; a negative count would swallow the next disable.
    if (d->disabled > 0) --d->disabled;
}
bool UndoManager::isUndoRegistrationEnabled() const { return d->disabled == 0; }

void UndoManager::removeAllActions() {
    d->undoStack.clear();
    d->redoStack.clear();
    // During a step the level belongs to the handlers, and `step` resets it when they finish. A
    // close already queued may still run: it finds no event group, or closes one opened since.
    if (!d->undoing && !d->redoing) {
        d->open = Group();
        d->level = 0;
        d->eventGroup = false;
    }
}

void UndoManager::removeAllActions(const void* target) {
    auto strip = [target](Group& group) {
        std::erase_if(group.actions, [target](const Action& a) { return a.target == target; });
    };
    auto stripStack = [&](std::deque<Group>& stack) {
        for (Group& group : stack) strip(group);
        // Stacked groups left empty are removed so that an undo doesn't run an empty step. The
        // open group below stays open even when emptied, because its end call is still to come.
        std::erase_if(stack, [](const Group& g) { return g.actions.empty(); });
    };
    stripStack(d->undoStack);
    stripStack(d->redoStack);
    strip(d->open);
}

// Counts closed groups; an open one isn't included even when `canUndo` is true because of it.
int UndoManager::undoCount() const { return int(d->undoStack.size()); }
int UndoManager::redoCount() const { return int(d->redoStack.size()); }

QStringList UndoManager::undoActionNames() const {
    QStringList names;
    for (const Group& group : d->undoStack) names << group.name;
    return names;
}

QStringList UndoManager::redoActionNames() const {
    QStringList names;
    for (const Group& group : d->redoStack) names << group.name;
    return names;
}

} // namespace foundation
