#pragma once

// Runs actions for a scene page: starts clones of the model's actions (never the
// actions themselves), links each clone back to its source, passes every finish
// on to its delegate and releases finished clones.

#include <library/model/QFNAction.h>

#include <QHash>

class QFNActionControllerDelegate {
public:
    virtual ~QFNActionControllerDelegate() = default;
    // The source action for top-level runs, the clone for nested ones (same identifier).
    virtual void didFinishAction(const QFNActionRef& action, bool finished) = 0;
};

class QFNActionController : public foundation::Object, public QFNActionDelegate {
    Q_OBJECT
public:
    Q_INVOKABLE QFNActionController() = default;

    // Clones the source action and starts the clone; a missing action does nothing.
    void runAction(const QFNActionRef& action);
    void runActions(const QList<QFNActionRef>& actions);
    // Stops or pauses every running clone of the source action.
    void stopAction(const QFNActionRef& action);
    void stopAllActions();
    void pauseAction(const QFNActionRef& action);
    // Passes the report on with the source action, then unloads the reported action
    // (a nested one only once no enclosing group will start it again).
    void didFinishAction(const QFNActionRef& action, bool finished) override;

    // True while the source action has a running clone.
    bool containsAction(const QFNActionRef& action) const;
    // Running clones over all source actions.
    qsizetype count() const;
    // Stops every running clone.
    void unload() override;

    std::shared_ptr<QFNActionControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<QFNActionControllerDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    // Whether a nested action reported from a running clone's tree will be started again.
    bool runsAgain(const QFNAction* nested) const;

    // Keyed by identity. The clones are held by their source's list; the sources by the way back.
    QHash<const QFNAction*, QList<QFNActionRef>> originalActionToCopies_;
    QHash<const QFNAction*, QFNActionRef> copiedActionToOriginal_;
    std::shared_ptr<QFNActionControllerDelegate> delegate_;
};

using QFNActionControllerRef = std::shared_ptr<QFNActionController>;
