#pragma once

// The "Actions" section: the edited model's actions. Until its own list is built it
// shows the section's frame and strip and passes its add button on.

#include <platform/appkit/weak.h>
#include <editor/hub/QVEActionFormationDelegate.h>
#include <editor/panel/QVEOutlinePanelSection.h>

class QVEAnimationsSection final : public QVEOutlinePanelSection {
    Q_OBJECT
public:
    explicit QVEAnimationsSection(QWidget* parent = nullptr);

    QString titleString() const override { return QStringLiteral("Actions"); }
    bool allowsMultipleSelection() const override { return true; }
    int numberOfChildrenOfItem(QVEOutlineView*, const QVariant&) override { return 0; }
    QVariant child(QVEOutlineView*, int, const QVariant&) override { return {}; }

    QVEActionFormationDelegate* actionFormationDelegate() const { return actionFormationDelegate_.get(); }
    void setActionFormationDelegate(appkit::Weak<QVEActionFormationDelegate> delegate) {
        actionFormationDelegate_ = delegate;
    }

private:
    appkit::Weak<QVEActionFormationDelegate> actionFormationDelegate_;
};
