#pragma once

// The effects of the selected rule as one control: a row per effect (kind, qualifier,
// target), and every change in any row reported as the rule's whole new list of
// effects. Rows edit their descriptions in place and are never selected. A row's
// "Upload Sound" opens the asset library on sound effects through the data source.

#include <editor/hub/QVEEditorChildView.h>
#include <editor/interaction/QVEEventActionDescription.h>
#include <editor/interaction/views/QVEEventEffectTableCellView.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QList>
#include <QWidget>

class QVEEventEffectsTableView : public QWidget,
                                 public QVEObservableControl,
                                 public QVEControlObserver,
                                 public QVEEventEffectTableCellDelegate {
    Q_OBJECT
public:
    static constexpr double RowSpacing = 30;
    static constexpr double BoxWidth = QVEEventEffectTableCellView::preferredBoxWidth;

    explicit QVEEventEffectsTableView(QWidget* parent = nullptr);

    QVariant standardizedValue() const override;
    // A list of boxed descriptions makes one row each; anything else empties the table.
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }
    bool respondsToSupplementalSetup() const override { return true; }
    SupplementalSetup supplementalSetup() const override;

    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;
    void controlActivated(QVEObservableControl* control, const QString& key) override;
    void cellWantsUpdatedHeight(QVEEventEffectTableCellView* cell) override;

    QList<QVEEventActionDescriptionRef> descriptions() const;
    const QList<QVEEventEffectTableCellView*>& rows() const { return rows_; }
    QVEEventEffectTableCellView* row(int index) const { return rows_.value(index); }
    void setModelDataSource(QVEEditorChildViewDataSource* source) { dataSource_ = source; }
    double fittingHeight() const;

private:
    void tile();

    QList<QVEEventEffectTableCellView*> rows_;
    QVEEditorChildViewDataSource* dataSource_ = nullptr;
};
