// The page's actions and the events their start and end raise, the event runner,
// and the dialogue script's stage reports.

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNVideoNodeAction.h>
#include <player/page/QFNViewController.h>

namespace {

// The controller holds its delegate strongly; this one holds the page weakly, so
// the page and its load-managed controller do not keep each other alive.
class ActionControllerDelegate : public QFNActionControllerDelegate {
public:
    explicit ActionControllerDelegate(std::weak_ptr<QFNViewController> page) : page_(std::move(page)) {}
    void didFinishAction(const QFNActionRef& action, bool finished) override {
        // The lock fails once the page is gone, so a late report is dropped instead of reaching a
        // dead page.
        if (auto page = page_.lock()) page->didFinishAction(action, finished);
    }

private:
    std::weak_ptr<QFNViewController> page_;
};

} // namespace

void QFNViewController::runAction(const QFNActionRef& action) { runAction(action, nullptr); }

void QFNViewController::runAction(const QFNActionRef& action, const scene::NodeRef& target) {
    if (!action) return;
    auto controller = actionController_.lock();
    // The controller is made on the first run. The load-managed set owns it and the page keeps a
    // weak reference, so once it has been released the next run makes a new one.
    if (!controller) {
        controller = addLoadManagedObject(std::make_shared<QFNActionController>());
        controller->setDelegate(std::make_shared<ActionControllerDelegate>(refAs<QFNViewController>()));
        actionController_ = controller;
    }
    // Only a QFNAnimation is retargeted; another kind of action runs as it is. The target stays
    // set on the shared action object, and a later run without a target does not reset it.
    if (target) {
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action))
            animation->setTargets({foundation::ObjectRef(target)});
    }
    // Counted before the controller starts the action, since a report that arrives during the call
    // would otherwise find no entry in didFinishAction and raise no end events.
    ++runningActions_[action.get()];
    controller->runAction(action);
    _triggerActionBeginEventForChildrenAndAction(action);
}

void QFNViewController::runActions(const QList<QFNActionRef>& actions) { runActions(actions, nullptr); }

void QFNViewController::runActions(const QList<QFNActionRef>& actions, const scene::NodeRef& target) {
    for (const QFNActionRef& action : actions) runAction(action, target);
}

void QFNViewController::stopAction(const QFNActionRef& action) {
    // The run count is left alone here; it falls only when didFinishAction is called.
    if (auto controller = actionController_.lock()) controller->stopAction(action);
}

void QFNViewController::stopAllActions() {
    if (auto controller = actionController_.lock()) controller->stopAllActions();
}

// Goes parent first, then depth first: a group G of A and B raises began for G, A, B. Members are
// not counted in runningActions_ by this walk.
void QFNViewController::_triggerActionBeginEventForChildrenAndAction(const QFNActionRef& action) {
    if (!action) return;
    QFNActionBeganEvent began;
    began.setTriggerID(action->documentID());
    _runActionsFromEvent(began);
    if (auto videoAction = std::dynamic_pointer_cast<QFNVideoNodeAction>(action)) {
        QFNVideoBeganEvent video;
        video.setTriggerID(videoAction->targetID());
        _runActionsFromEvent(video);
    }
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action))
        for (const QFNActionRef& child : group->actions()) _triggerActionBeginEventForChildrenAndAction(child);
}

void QFNViewController::didFinishAction(const QFNActionRef& action, bool finished) {
    (void)finished;
    if (!action) return;
    // The controller also passes on the reports of a group's members; only the
    // actions the page ran end with events.
    const auto running = runningActions_.find(action.get());
    if (running == runningActions_.end()) return;
    // The entry is settled before any event goes out, because the events can run actions that
    // change the hash and invalidate the iterator. An action run twice goes 2, 1, erased, and
    // raises its end events both times.
    if (--running.value() <= 0) runningActions_.erase(running);
    QFNActionEndedEvent ended;
    ended.setTriggerID(action->documentID());
    _runActionsFromEvent(ended);
    if (auto videoAction = std::dynamic_pointer_cast<QFNVideoNodeAction>(action)) {
        QFNVideoEndedEvent video;
        video.setTriggerID(videoAction->targetID());
        _runActionsFromEvent(video);
    }
}

void QFNViewController::_runActionsFromEvent(const QFNEvent& event) {
    if (!eventMapper_) return;
    const std::optional<QList<QFNActionRef>> actions = eventMapper_->actionsForEvent(event);
    // No mapping and an empty list both do nothing. Actions started here raise their own began
    // events before this returns, so rules can chain within one call.
    if (actions && !actions->isEmpty()) runActions(*actions);
}

void QFNViewController::discourseScriptUpdatedToStage(quint64 toStageIndex, quint64 fromStageIndex) {
    QFNDiscourseChangedStageEvent event;
    event.setToStageIndex(qint64(toStageIndex));
    event.setFromStageIndex(qint64(fromStageIndex));
    _runActionsFromEvent(event);
}
