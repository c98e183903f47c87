#pragma once

// The interaction manager of the details area, as the details area holds it until its
// own screen exists, and the interactions it makes and removes.

#include <library/model/QFNEventRule.h>
#include <editor/hub/QVEEventRuleFormationDelegate.h>
#include <editor/hub/details/QVEDetailsChildView.h>

class QVEEventRuleDetail : public QVEDetailsChildView {
    Q_OBJECT
public:
    using QVEDetailsChildView::QVEDetailsChildView;
    QVEEventRuleFormationDelegate* eventRuleFormationDelegate() const { return formationDelegate_; }
    void setEventRuleFormationDelegate(QVEEventRuleFormationDelegate* delegate) { formationDelegate_ = delegate; }

private:
    QVEEventRuleFormationDelegate* formationDelegate_ = nullptr;
};
