#pragma once

// The control of a talking-character layer: the "Active" switch ("characterActive"),
// the "Add Expression" button ("addExpression": each press adds one empty expression)
// the expression list ("expressions") and, under them, the active expression
// ("activeExpression"). The sub-controls report straight to the observer the panel gives
// them.

#include <editor/inspector/QVEResizingContainer.h>
#include <editor/widgets/controls/QVEControlObserver.h>

class QVEExpressionListStackViewControl;
class QVEIconButton;
class QVELayerActiveExpressionControl;
class QVELabelTextField;
class QVESwitchButton;

class QVELayerCharacterControl : public QVEResizingContainer, public QVEControlObserver {
    Q_OBJECT
public:
    explicit QVELayerCharacterControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    void updatedControl(QVEObservableControl*, const QVariant&, const QString&) override {}

    QVELabelTextField* addExpressionLabel() const { return addExpressionLabel_; }
    QVEIconButton* addExpressionButton() const { return addExpressionButton_; }
    QVELabelTextField* activeCharacterButtonLabel() const { return activeCharacterButtonLabel_; }
    QVESwitchButton* activeCharacterButton() const { return activeCharacterButton_; }
    QVEExpressionListStackViewControl* expressionListStackViewControl() const { return expressionList_; }
    QVELayerActiveExpressionControl* activeExpressionControl() const { return activeExpression_; }

private:
    QVELabelTextField* addExpressionLabel_;
    QVEIconButton* addExpressionButton_;
    QVELabelTextField* activeCharacterButtonLabel_;
    QVESwitchButton* activeCharacterButton_;
    QVEExpressionListStackViewControl* expressionList_;
    QVELayerActiveExpressionControl* activeExpression_;
};
