#pragma once

// The effects of the selected rule as one control: a row per effect, each with the
// kind of effect and what it acts on, and every change in any row reported as the
// rule's whole new list of effects. Rows edit their descriptions in place.

#include <editor/hub/QVEEditorChildView.h>
#include <editor/interaction/QVEEventActionDescription.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class QVEPopUpButton;

class QVEEventEffectsTableView : public QWidget, public QVEObservableControl, public QVEControlObserver {
    Q_OBJECT
public:
    static constexpr double RowHeight = 24;
    static constexpr double RowSpacing = 30;
    static constexpr double BoxWidth = 132;

    explicit QVEEventEffectsTableView(QWidget* parent = nullptr);

    QVariant standardizedValue() const override;
    // A list of boxed descriptions makes one row each; anything else empties the table.
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }
    bool respondsToSupplementalSetup() const override { return true; }
    SupplementalSetup supplementalSetup() const override;

    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;
    void controlActivated(QVEObservableControl*, const QString&) override {}

    QList<QVEEventActionDescriptionRef> descriptions() const { return descriptions_; }
    // The kind and target boxes of a row.
    QVEPopUpButton* kindBox(int row) const { return kinds_.value(row); }
    QVEPopUpButton* targetBox(int row) const { return targets_.value(row); }
    void setModelDataSource(QVEEditorChildViewDataSource* source) { dataSource_ = source; }
    double fittingHeight() const;

private:
    void fillTargets(int row);

    QList<QVEEventActionDescriptionRef> descriptions_;
    QList<QVEPopUpButton*> kinds_;
    QList<QVEPopUpButton*> targets_;
    QVEEditorChildViewDataSource* dataSource_ = nullptr;
};
