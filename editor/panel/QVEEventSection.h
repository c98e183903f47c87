#pragma once

// The "Interactions" section: the edited model's event rules under their trigger
// layers. It has no button strip: the outline starts right under the header.

#include <platform/appkit/weak.h>
#include <editor/hub/QVEEventRuleFormationDelegate.h>
#include <editor/panel/QVEOutlinePanelSection.h>

class QVEEventSection final : public QVEOutlinePanelSection {
    Q_OBJECT
public:
    explicit QVEEventSection(QWidget* parent = nullptr);

    QString titleString() const override { return QStringLiteral("Interactions"); }
    void generateOutlineView() override;
    int numberOfChildrenOfItem(QVEOutlineView*, const QVariant&) override { return 0; }
    QVariant child(QVEOutlineView*, int, const QVariant&) override { return {}; }

    QVEEventRuleFormationDelegate* eventRuleFormationDelegate() const { return eventRuleFormationDelegate_.get(); }
    void setEventRuleFormationDelegate(appkit::Weak<QVEEventRuleFormationDelegate> delegate) {
        eventRuleFormationDelegate_ = delegate;
    }

private:
    appkit::Weak<QVEEventRuleFormationDelegate> eventRuleFormationDelegate_;
};
