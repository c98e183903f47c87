#pragma once

// The structural edits of actions that the Actions section asks of the editor.

#include <library/model/QFNAction.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNModel.h>

#include <functional>

class QVEActionFormationDelegate {
public:
    virtual ~QVEActionFormationDelegate() = default;
    // A null model is the edited model.
    virtual void addNewAction(const QFNActionRef& action, const QFNModelRef& toModel) = 0;
    // A null group is the model's own list; a negative index appends.
    virtual void moveAction(const QFNActionRef& action, const QFNActionGroupRef& toGroup, qsizetype index,
                            const QFNModelRef& inModel) = 0;
    virtual void removeAction(const QFNActionRef& action, const QFNModelRef& fromModel) = 0;
    virtual void
    showCreateAnimationWindowWithCompletion(std::function<void(const std::shared_ptr<QFNAnimation>&)> completion) = 0;
};
