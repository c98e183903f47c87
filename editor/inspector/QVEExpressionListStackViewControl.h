#pragma once

// The expressions of a talking character, one row each: name, mouth layer, eye layer and
// a delete button. The value handed in holds the expressions and the layers that may
// serve as mouth or eyes; every edit reports the whole new list. An edit replaces the
// edited expression by an edited copy, so the layer's own objects stay as they were
// for undo. While the selected layers disagree the rows are shown but not editable.

#include <platform/appkit/view.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNModel.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QList>
#include <QMap>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;
class QVEButton;
class QVEComboBox;

class QVEExpressionListStackViewRow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize rowSize() { return {376, 32}; }

    explicit QVEExpressionListStackViewRow(QWidget* parent = nullptr);

    QLineEdit* expressionNameTextField() const { return name_; }
    QVEComboBox* mouthComboBox() const { return mouth_; }
    QVEComboBox* eyesComboBox() const { return eyes_; }
    QVEButton* deleteButton() const { return delete_; }
    QSize sizeHint() const override { return rowSize(); }

private:
    QLineEdit* name_;
    QVEComboBox* mouth_;
    QVEComboBox* eyes_;
    QVEButton* delete_;
};

class QVEExpressionListStackViewControl : public appkit::View<QWidget>,
                                          public QVEObservableControl,
                                          public QVEControlObserver {
    Q_OBJECT
public:
    using Expressions = QList<QFNExpressionDescriptorRef>;

    static const QString& expressionsKey();
    static const QString& possibleModelsKey();

    explicit QVEExpressionListStackViewControl(QWidget* parent = nullptr);

    const Expressions& expressions() const { return expressions_; }
    // Replaces the list without rebuilding the rows and without a report.
    void setExpressions(const Expressions& expressions) { expressions_ = expressions; }
    const QMap<QString, QFNModelRef>& titlesToModels() const { return titlesToModels_; }
    const QList<QVEExpressionListStackViewRow*>& rows() const { return rows_; }

    QVariant standardizedValue() const override;
    // A dictionary value rebuilds every row; anything else changes nothing.
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    // A mouth or eye choice from a row's combo box.
    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;
    void nameUpdated(QObject* sender);
    void deleteButtonUpdated(QObject* sender);

protected:
    void multipleValuesChanged() override;

private:
    void rebuildRows();
    int rowIndexOf(const QObject* part) const;
    // Puts an edited copy of the expression at the index in its place.
    QFNExpressionDescriptorRef editableExpression(int index);

    QMap<QString, QFNModelRef> titlesToModels_;
    Expressions expressions_;
    QList<QVEExpressionListStackViewRow*> rows_;
    QVBoxLayout* stack_;
};
