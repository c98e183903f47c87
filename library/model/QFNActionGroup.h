#pragma once

// An action that runs its children one after another or all at once, once, a
// number of times or for ever. Each child reports to the group, and the group
// passes every report it receives on to its own delegate first.

#include <platform/foundation/orderedset.h>
#include <library/model/QFNAction.h>

#include <limits>

extern const QString QFNActionGroupActionsKey;       // "actions"
extern const QString QFNActionGroupRunOrderKey;      // "run order"
extern const QString QFNAnimationGroupAnimationsKey; // "animations", read only

enum QFNActionGroupRunOrder : quint64 {
    QFNActionGroupRunOrderSequential = 0,
    QFNActionGroupRunOrderParallel = 1,
};

// A repeat count that also means for ever.
constexpr quint64 QFNActionGroupRepeatForever = std::numeric_limits<quint64>::max();

class QFNActionGroup : public QFNAction, public QFNActionDelegate {
    Q_OBJECT
    Q_PROPERTY(quint64 runOrder READ runOrder WRITE setRunOrder)
    Q_PROPERTY(quint64 repeatCount READ repeatCount WRITE setRepeatCount)
    Q_PROPERTY(bool repeatForever READ repeatForever WRITE setRepeatForever)
public:
    Q_INVOKABLE QFNActionGroup() = default;

    // Repeat counts 0 and 1 both run one pass. The children's group link is not set.
    static std::shared_ptr<QFNActionGroup> actionWithActions(const QList<QFNActionRef>& actions,
                                                             quint64 runOrder = QFNActionGroupRunOrderSequential,
                                                             quint64 repeatCount = 1);

    QList<QFNActionRef> actions() const { return actions_; }
    void setActions(const QList<QFNActionRef>& actions) { actions_ = actions; }
    QList<QFNActionRef> memberActions() const override { return actions_; }
    quint64 runOrder() const { return runOrder_; }
    void setRunOrder(quint64 order) { runOrder_ = order; }
    quint64 repeatCount() const { return repeatCount_; }
    void setRepeatCount(quint64 count) { repeatCount_ = count; }
    bool repeatForever() const { return repeatForever_; }
    void setRepeatForever(bool on) { repeatForever_ = on; }
    // Passes completed since start.
    quint64 runCount() const { return runCount_; }
    // Whether another pass follows the one running now, should it succeed.
    bool hasPassesToCome() const {
        return passFollows(runCount_ == QFNActionGroupRepeatForever ? runCount_ : runCount_ + 1);
    }
    const foundation::OrderedSet<QFNActionRef>& queuedActions() const { return queued_; }
    const foundation::OrderedSet<QFNActionRef>& runningActions() const { return running_; }

    // An empty group reports NO at once.
    void start() override;
    // Drops the queue and stops the running children, which end the group with NO.
    void stop() override;
    void pause() override;
    void didFinishAction(const QFNActionRef& action, bool finished) override;

    // A copy keeping the identifier, whose children are clones of these children.
    Ref clone() const override;
    void copyPropertiesIntoAction(QFNAction& action) const override;
    void migrateReferencedIDs(const QFNDuplicationRecord& record) override;
    // Unloads every child, then drops them.
    void unload() override;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;
    // An enclosing group named among its children is left out as it is read.
    bool acceptsAncestorReference(const foundation::Object& ancestor) const override;

private:
    void startActionsFromBeginning();
    void runAction(const QFNActionRef& action);
    void finishRunningActionsSuccessfully(bool finished);
    void cancelPendingPass();
    bool passFollows(quint64 completedPasses) const;
    bool repeatsForever() const;
    std::shared_ptr<QFNActionDelegate> selfAsDelegate();

    foundation::OrderedSet<QFNActionRef> queued_;
    foundation::OrderedSet<QFNActionRef> running_;
    quint64 runCount_ = 0;
    QList<QFNActionRef> actions_;
    bool repeatForever_ = false;
    quint64 runOrder_ = QFNActionGroupRunOrderSequential;
    quint64 repeatCount_ = 0;
    int passDepth_ = 0;                  // inside startActionsFromBeginning
    unsigned long long pendingPass_ = 0; // a next pass deferred to a later turn
    bool passAgain_ = false;             // a pass ended inside its start: the next one follows it
};

using QFNActionGroupRef = std::shared_ptr<QFNActionGroup>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNActionGroup)
