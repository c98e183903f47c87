#pragma once

// A pop-up of a character layer's expression names, bound to "activeExpression": the
// layer gives [current name (or "No Expression Set"), its expressions] and takes the
// chosen name as a string.

#include <editor/inspector/QVEResizingContainer.h>
#include <editor/widgets/controls/QVEControlObserver.h>

class QVEPopUpButton;

class QVELayerActiveExpressionControl : public QVEResizingContainer,
                                        public QVEObservableControl,
                                        public QVEControlObserver {
    Q_OBJECT
public:
    explicit QVELayerActiveExpressionControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;

    QVEPopUpButton* activeExpressionDropdown() const { return dropdown_; }
    QString currentExpressionName() const { return currentExpressionName_; }

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }
    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;

protected:
    void multipleValuesChanged() override {}

private:
    QVEPopUpButton* dropdown_;
    QString currentExpressionName_ = QStringLiteral("Current Expression Name");
};
