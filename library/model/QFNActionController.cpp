#include "model/QFNActionController.h"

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
    reported->unload();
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
