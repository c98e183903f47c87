#include <library/model/QFNActionController.h>
#include <library/model/QFNActionGroup.h>

namespace {

enum class Nesting { Absent, Final, RunsAgain };

// Where action sits below root: not at all, in its last run, or inside a group
// that has passes to come and will start it again.
Nesting nestingOf(const QFNAction& root, const QFNAction* action) {
    for (const auto& member : root.memberActions()) {
        if (!member) continue;
        const Nesting below = member.get() == action ? Nesting::Final : nestingOf(*member, action);
        if (below == Nesting::Absent) continue;
        if (below == Nesting::RunsAgain) return below;
        const auto* group = qobject_cast<const QFNActionGroup*>(&root);
        return group && group->hasPassesToCome() ? Nesting::RunsAgain : Nesting::Final;
    }
    return Nesting::Absent;
}

} // namespace

void QFNActionController::runAction(const QFNActionRef& action) {
    if (!action) return;
    const QFNActionRef source = action;
    const QFNActionRef clone = source->clone();
    if (!clone) return;
    originalActionToCopies_[source.get()].append(clone);
    copiedActionToOriginal_.insert(clone.get(), source);
    clone->setDelegate(std::static_pointer_cast<QFNActionDelegate>(refAs<QFNActionController>()));
    const auto keepAlive = ref();
    clone->start();
}

void QFNActionController::runActions(const QList<QFNActionRef>& actions) {
    for (const auto& action : actions) runAction(action);
}

void QFNActionController::stopAction(const QFNActionRef& action) {
    if (!action) return;
    const auto keepAlive = ref();
    // Clones that report at once leave the list while it is being walked.
    const QList<QFNActionRef> snapshot = originalActionToCopies_.value(action.get());
    for (const auto& clone : snapshot) clone->stop();
}

void QFNActionController::stopAllActions() {
    const auto keepAlive = ref();
    QList<QFNActionRef> snapshot;
    for (const auto& clones : std::as_const(originalActionToCopies_)) snapshot.append(clones);
    for (const auto& clone : snapshot) clone->stop();
}

void QFNActionController::pauseAction(const QFNActionRef& action) {
    if (!action) return;
    const QList<QFNActionRef> snapshot = originalActionToCopies_.value(action.get());
    for (const auto& clone : snapshot) clone->pause();
}

void QFNActionController::didFinishAction(const QFNActionRef& action, bool finished) {
    if (!action) return;
    const auto keepAlive = ref();
    const QFNActionRef reported = action;
    const QFNActionRef source = copiedActionToOriginal_.value(reported.get());
    if (source) {
        auto it = originalActionToCopies_.find(source.get());
        if (it != originalActionToCopies_.end()) {
            it->removeOne(reported);
            if (it->isEmpty()) originalActionToCopies_.erase(it);
        }
        copiedActionToOriginal_.remove(reported.get());
    }
    if (delegate_) {
        const auto delegate = delegate_;
        delegate->didFinishAction(source ? source : reported, finished);
    }
    // A nested action that a repeating group will start again keeps its resources
    // for that pass; it is unloaded with the top-level clone.
    if (!source && runsAgain(reported.get())) return;
    reported->unload();
}

bool QFNActionController::runsAgain(const QFNAction* nested) const {
    for (const auto& clones : originalActionToCopies_)
        for (const auto& clone : clones)
            if (clone) {
                const Nesting nesting = nestingOf(*clone, nested);
                if (nesting != Nesting::Absent) return nesting == Nesting::RunsAgain;
            }
    return false;
}

bool QFNActionController::containsAction(const QFNActionRef& action) const {
    return action && originalActionToCopies_.contains(action.get());
}

qsizetype QFNActionController::count() const {
    qsizetype n = 0;
    for (const auto& clones : originalActionToCopies_) n += clones.size();
    return n;
}

void QFNActionController::unload() {
    foundation::Object::unload();
    stopAllActions();
}
