#pragma once

// An action that runs a block of code supplied at run time and finishes at once.

#include <library/model/QFNAction.h>

#include <functional>

class QFNBlockAction : public QFNAction {
    Q_OBJECT
public:
    using Block = std::function<void()>;

    Q_INVOKABLE QFNBlockAction() = default;
    static std::shared_ptr<QFNBlockAction> actionWithBlock(Block block);

    Block block() const { return block_; }
    void setBlock(Block block) { block_ = std::move(block); }

    // Calls the block once, then reports YES before returning (also without a block).
    void start() override;
    void copyPropertiesIntoAction(QFNAction& action) const override;
    // Drops the block (and whatever it holds).
    void unload() override;

private:
    Block block_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNBlockAction)
