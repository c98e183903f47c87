/*
 * Builds, runs and copies an action around a std::function that is called on start and dropped on
 * unload.
 */
#include <library/model/QFNBlockAction.h>

std::shared_ptr<QFNBlockAction> QFNBlockAction::actionWithBlock(Block block) {
    auto action = QFNAction::action<QFNBlockAction>();
    action->setBlock(std::move(block));
    return action;
}

void QFNBlockAction::start() {
    // Held because the block may drop the last outside reference to this action, and reportFinish
    // still needs the object.
    const auto keepAlive = ref();
    if (block_) {
        const Block block = block_; // the block may replace or drop itself
        block();
    }
    reportFinish(true);
}

void QFNBlockAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNBlockAction*>(&action)) copy->block_ = block_;
}

void QFNBlockAction::unload() {
    QFNAction::unload();
    block_ = nullptr;
}
