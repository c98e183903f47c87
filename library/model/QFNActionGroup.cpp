#include <platform/foundation/mainqueue.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNSceneTransaction.h>

#include <algorithm>
#include <vector>

const QString QFNActionGroupActionsKey = QStringLiteral("actions");
const QString QFNActionGroupRunOrderKey = QStringLiteral("run order");
const QString QFNAnimationGroupAnimationsKey = QStringLiteral("animations");

namespace {
// Groups whose children are being read on this thread, innermost last.
thread_local std::vector<const QFNActionGroup*> groupsBeingDecoded;
} // namespace

std::shared_ptr<QFNActionGroup> QFNActionGroup::actionWithActions(const QList<QFNActionRef>& actions, quint64 runOrder,
                                                                  quint64 repeatCount) {
    auto group = QFNAction::action<QFNActionGroup>();
    group->actions_ = actions;
    group->runOrder_ = runOrder;
    group->repeatCount_ = repeatCount;
    return group;
}

std::shared_ptr<QFNActionDelegate> QFNActionGroup::selfAsDelegate() { return refAs<QFNActionGroup>(); }

// Running

void QFNActionGroup::start() {
    const auto keepAlive = ref();
    cancelPendingPass();
    passAgain_ = false;
    if (actions_.isEmpty()) {
        reportFinish(false);
        return;
    }
    runCount_ = 0;
    startActionsFromBeginning();
}

void QFNActionGroup::startActionsFromBeginning() {
    // A pass that ends inside its own start asks for the next one, which runs here
    // once it has returned: finite repeats take one turn without deepening the stack.
    do {
        passAgain_ = false;
        ++passDepth_;
        if (runOrder_ == QFNActionGroupRunOrderSequential) {
            for (const auto& a : actions_) queued_.append(a);
            runAction(actions_.first());
        } else if (runOrder_ == QFNActionGroupRunOrderParallel) {
            for (const auto& a : actions_) queued_.append(a);
            // The children's starts and the changes they make fall into one transaction without implicit animation.
            QFNSceneTransaction transaction;
            const QList<QFNActionRef> children = actions_;
            for (const auto& a : children) runAction(a);
        }
        --passDepth_;
    } while (passAgain_ && passDepth_ == 0);
}

void QFNActionGroup::runAction(const QFNActionRef& action) {
    if (!action) return;
    const QFNActionRef child = action;
    running_.append(child);
    queued_.remove(child);
    child->setDelegate(selfAsDelegate());
    child->start();
}

void QFNActionGroup::didFinishAction(const QFNActionRef& action, bool finished) {
    const auto keepAlive = ref();
    const QFNActionRef child = action;
    if (auto d = delegate().lock()) d->didFinishAction(child, finished);
    if (!actions_.contains(child)) return; // a report passed up from a nested group
    running_.remove(child);
    if (!running_.isEmpty()) return;
    if (runOrder_ == QFNActionGroupRunOrderParallel) {
        if (!queued_.isEmpty()) return; // still starting the children
        finishRunningActionsSuccessfully(finished);
    } else if (runOrder_ == QFNActionGroupRunOrderSequential) {
        if (!queued_.isEmpty() && finished) {
            runAction(queued_.first());
            return;
        }
        queued_.clear();
        finishRunningActionsSuccessfully(finished);
    }
}

void QFNActionGroup::finishRunningActionsSuccessfully(bool finished) {
    if (runCount_ != QFNActionGroupRepeatForever) ++runCount_;
    if (finished && passFollows(runCount_)) {
        if (passDepth_ == 0) {
            startActionsFromBeginning();
            return;
        }
        // The pass ended inside its own start (children that finish at once).
        if (!repeatsForever()) {
            passAgain_ = true;
            return;
        }
        // For ever, such passes would never let the turn end: the next one begins on
        // a later turn.
        auto self = refAs<QFNActionGroup>();
        pendingPass_ = foundation::MainQueue::main().async([this, self] {
            pendingPass_ = 0;
            startActionsFromBeginning();
        });
        return;
    }
    reportFinish(finished);
}

bool QFNActionGroup::passFollows(quint64 completedPasses) const {
    return completedPasses < repeatCount_ || repeatsForever();
}

bool QFNActionGroup::repeatsForever() const { return repeatCount_ == QFNActionGroupRepeatForever || repeatForever_; }

void QFNActionGroup::cancelPendingPass() {
    if (!pendingPass_) return;
    foundation::MainQueue::main().cancel(pendingPass_);
    pendingPass_ = 0;
}

void QFNActionGroup::stop() {
    const auto keepAlive = ref();
    queued_.clear();
    if (pendingPass_ || passAgain_) {
        // Stopped between two passes: no child is running to report the stop.
        cancelPendingPass();
        passAgain_ = false;
        reportFinish(false);
        return;
    }
    const auto snapshot = running_.members();
    for (const auto& child : snapshot) child->stop();
}

void QFNActionGroup::pause() {
    const auto snapshot = running_.members();
    for (const auto& child : snapshot) child->pause();
}

void QFNActionGroup::unload() {
    QFNAction::unload();
    cancelPendingPass();
    for (const auto& child : actions_)
        if (child) child->unload();
    actions_.clear();
}

// Copies

QFNActionRef QFNActionGroup::clone() const {
    auto twin = std::dynamic_pointer_cast<QFNActionGroup>(QFNAction::clone());
    if (!twin) return nullptr;
    QList<QFNActionRef> children;
    children.reserve(actions_.size());
    for (const auto& child : actions_)
        if (child) children.append(child->clone());
    twin->actions_ = children;
    return twin;
}

void QFNActionGroup::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    auto* copy = qobject_cast<QFNActionGroup*>(&action);
    if (!copy) return;
    QList<QFNActionRef> children;
    children.reserve(actions_.size());
    for (const auto& child : actions_)
        if (child) children.append(child->copy());
    copy->actions_ = children;
    copy->runOrder_ = runOrder_;
    copy->repeatCount_ = repeatCount_;
    copy->repeatForever_ = repeatForever_;
}

void QFNActionGroup::migrateReferencedIDs(const QFNDuplicationRecord& record) {
    QFNAction::migrateReferencedIDs(record);
    for (const auto& child : actions_)
        if (child) child->migrateReferencedIDs(record);
}

// Archives

void QFNActionGroup::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QVariantList children;
    for (const auto& child : actions_) children.append(QVariant::fromValue(foundation::ObjectRef(child)));
    QFNCoding::encodeObject(coder, children, QFNActionGroupActionsKey);
    QFNCoding::encodeInteger(coder, qint64(runOrder_), QFNActionGroupRunOrderKey);
}

bool QFNActionGroup::acceptsAncestorReference(const foundation::Object& ancestor) const {
    return ancestor.isKindOf<QFNActionGroup>();
}

bool QFNActionGroup::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    queued_.clear();
    running_.clear();
    actions_.clear();
    groupsBeingDecoded.push_back(this);
    // Archives written before groups held any kind of action keep their children under "animations".
    auto legacy = qfnDecodedObjectsOf<QFNAction>(QFNCoding::decodeObjectForKey(coder, QFNAnimationGroupAnimationsKey));
    runOrder_ = quint64(QFNCoding::decodeIntegerForKey(coder, QFNActionGroupRunOrderKey,
                                                       legacy.isEmpty() ? QFNActionGroupRunOrderSequential
                                                                        : QFNActionGroupRunOrderParallel));
    auto children = QFNCoding::containsValueForKey(coder, QFNActionGroupActionsKey)
                        ? qfnDecodedObjectsOf<QFNAction>(QFNCoding::decodeObjectForKey(coder, QFNActionGroupActionsKey))
                        : legacy;
    // A damaged archive may make a group its own descendant; such a child would start,
    // clone and copy without end, so it is left out.
    children.removeIf([](const QFNActionRef& child) {
        return std::find(groupsBeingDecoded.begin(), groupsBeingDecoded.end(), child.get()) !=
                   groupsBeingDecoded.end() ||
               child.get() == nullptr;
    });
    groupsBeingDecoded.pop_back();
    actions_ = children;
    const auto self = refAs<QFNActionGroup>();
    for (const auto& child : actions_) child->setActionGroup(self);
    return true;
}
