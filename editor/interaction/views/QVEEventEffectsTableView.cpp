/*
 * Keeps a column of effect rows in step with a list of descriptions and passes their events on.
 * setStandardizedValue rebuilds all rows, tile stacks them and fixes the table's height, and a
 * change in one row is reported as a change of the whole table. New rows take the stored data
 * source, so it has to be set before the value.
 */
#include <editor/hub/QVEAssetChooser.h>
#include <editor/interaction/views/QVEEventEffectsTableView.h>

#include <QPointer>

#include <algorithm>
#include <utility>

QVEEventEffectsTableView::QVEEventEffectsTableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("effectList"));
}

QList<QVEEventActionDescriptionRef> QVEEventEffectsTableView::descriptions() const {
    QList<QVEEventActionDescriptionRef> list;
    for (const QVEEventEffectTableCellView* row : rows_) list << row->effectDescription();
    return list;
}

QVariant QVEEventEffectsTableView::standardizedValue() const {
    QVariantList list;
    for (const QVEEventActionDescriptionRef& description : descriptions()) list << foundation::boxObject(description);
    return list;
}

QVEObservableControl::SupplementalSetup QVEEventEffectsTableView::supplementalSetup() const {
    // Other controls are ignored by the cast. Existing rows keep their source until the next
    // rebuild.
    return [](QVEObservableControl* control, QVEEditorChildViewDataSource* source) {
        if (auto* table = dynamic_cast<QVEEventEffectsTableView*>(control)) table->setModelDataSource(source);
    };
}

double QVEEventEffectsTableView::fittingHeight() const {
    double height = 0, reach = 0;
    for (const QVEEventEffectTableCellView* row : rows_) {
        if (height > 0) height += RowSpacing;
        // A row's second line may stand in the gap below it.
        reach = std::max(reach, height + row->contentBottom());
        height += row->fittingSize().height();
    }
    return std::max(height, reach);
}

void QVEEventEffectsTableView::setStandardizedValue(const QVariant& value) {
    // A row's own report can bring the new list back while that row is still at work.
    for (QVEEventEffectTableCellView* row : std::exchange(rows_, {})) {
        row->hide();
        // Cut off before deletion, so a row still finishing its own report no longer reaches the
        // table.
        row->setDelegate(nullptr);
        row->setControlDelegate(nullptr);
        row->deleteLater();
    }
    for (const QVariant& entry : value.toList()) {
        auto description = foundation::unboxObjectAs<QVEEventActionDescription>(entry);
        // Entries that hold no description make no row, so row indexes can differ from those of
        // the list passed in.
        if (!description) continue;
        auto* row = new QVEEventEffectTableCellView(description, this);
        row->setDelegate(this);
        row->setControlDelegate(static_cast<QVEControlObserver*>(this));
        row->setDataSource(dataSource_);
        rows_ << row;
        row->show();
    }
    tile();
}

void QVEEventEffectsTableView::tile() {
    double y = 0;
    for (QVEEventEffectTableCellView* row : rows_) {
        // The widget covers its second line too, though y advances by the fitting height alone.
        // With a height of 34 and a reach of 55, the next row starts at 64.
        const int reach = std::max(int(row->fittingSize().height()), row->contentBottom());
        row->setGeometry(0, int(y), std::max(width(), int(2 * BoxWidth + 11)), reach);
        y += row->fittingSize().height() + RowSpacing;
    }
    // For two such rows the heights give 34 + 30 + 34 = 98, but the last one reaches 64 + 55 =
    // 119, which is used.
    setFixedHeight(int(fittingHeight()));
    updateGeometry();
}

void QVEEventEffectsTableView::updatedControl(QVEObservableControl* control, const QVariant&, const QString&) {
    // Reports from anything that is not a current row, such as one already replaced, are dropped.
    if (std::find(rows_.cbegin(), rows_.cend(), control) == rows_.cend()) return;
    reportUpdate();
}

void QVEEventEffectsTableView::cellWantsUpdatedHeight(QVEEventEffectTableCellView* cell) {
    if (!rows_.contains(cell)) return;
    // Shown at once in its new kind, before the rule's effects come back.
    cell->updateLayoutForType();
    // tile comes last because it measures the frames that the new layout has just set.
    cell->reloadItemLists();
    tile();
}

void QVEEventEffectsTableView::controlActivated(QVEObservableControl* control, const QString& key) {
    if (key != QVEEventEffectTableCellView::UploadSoundKey || !dataSource_) return;
    auto* row = dynamic_cast<QVEEventEffectTableCellView*>(control);
    if (!row || !rows_.contains(row)) return;
    // The chooser may answer after the rows were rebuilt; the choice is then ignored. No choice or
    // an empty one leaves the target as it was.
    QPointer<QVEEventEffectTableCellView> guard(row);
    dataSource_->chooseAsset(QVEAssetSelectionSoundEffects, row->effectDescription()->targetID().value_or(QString()),
                             [guard](const std::optional<QString>& chosen) {
                                 if (guard && chosen && !chosen->isEmpty()) guard->setTargetID(*chosen);
                             });
}
