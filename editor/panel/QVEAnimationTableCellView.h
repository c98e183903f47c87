#pragma once

// The row of one action in the Actions section: its title and, for an animation, the
// icon of its kind. Without an action the icon is hidden.

#include <library/model/QFNAction.h>
#include <editor/widgets/lists/QVETableCellView.h>

#include <QPixmap>

extern const QString QVEAnimationTableCellViewIdentifier; // "QVEAnimationTableCellView"

class QVEAnimationTableCellView : public QVETableCellView {
    Q_OBJECT
public:
    explicit QVEAnimationTableCellView(QWidget* parent = nullptr);

    QFNActionRef action() const { return action_.lock(); }
    void setAction(const QFNActionRef& action);
    // "QVEActionPositionIcon" and its siblings; empty for what shows no icon.
    static QString iconNameForAction(const QFNActionRef& action);
    static QPixmap iconNamed(const QString& name);

private:
    std::weak_ptr<QFNAction> action_;
};
