/*
 * Keeps a list of offered layers and a list of chosen ones, and redraws a combo box and a grid of
 * chips from them. Changes to either list end in rebuildLayerLists, which works out the remaining
 * candidates and replaces what both widgets show. A pick or a chip's remove button goes through
 * choose or removeLayer, which rebuild first and then report to the callback and the observer.
 * Values set from outside are shown without a report, and the offered list is requested from the
 * data source when the selection changes.
 */
#include <library/model/QFNAnimation.h>
#include <library/model/QFNModel.h>
#include <editor/animation/QVEAnimationAffectedLayersControl.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kChipWidth = 120;
constexpr int kChipHeight = 26;
constexpr int kChipColumnGap = 10;
constexpr int kChipRowGap = 6;
constexpr int kPickerGap = 10;
constexpr int kChipsPerRow = 2;

// Dereferences the layer, so callers have to drop null references first. The fallback text also
// takes part in sorting, so unnamed layers sort under U.
QString shownName(const QFNElementMetaDataRef& layer) {
    return layer->name().isEmpty() ? QStringLiteral("Untitled") : layer->name();
}

} // namespace

QVEAnimationAffectedLayersControl::QVEAnimationAffectedLayersControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kPickerGap);
    // The picker takes the left half; the chips run two to a row below it.
    auto* pickerRow = new QHBoxLayout();
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("affectedLayersPicker"));
    pickerRow->addWidget(picker_, 1);
    pickerRow->addStretch(1);
    layout->addLayout(pickerRow);
    chips_ = new QWidget(this);
    chipLayout_ = new QGridLayout(chips_);
    chipLayout_->setContentsMargins(0, 0, 0, 0);
    chipLayout_->setHorizontalSpacing(kChipColumnGap);
    chipLayout_->setVerticalSpacing(kChipRowGap);
    chipLayout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(chips_);
    // Qt emits activated for a user's choice only, so refilling the picker in rebuildLayerLists
    // does not come back here. Index 0 is the prompt, which shifts the entries by one: picker
    // index 3 is shown_[2].
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        if (index > 0) choose(index - 1);
    });
    rebuildLayerLists();
}

bool QVEAnimationAffectedLayersControl::canAlphaAnimate(const foundation::ObjectRef& item) {
    auto* model = qobject_cast<QFNModel*>(item.get());
    // A null item or one of another type fails the cast and is refused, as is a model with
    // submodels.
    if (!model || !model->submodels().isEmpty()) return false;
    // Linked type 1 is refused only when it also has a linked name; with an empty name the layer
    // still counts as plain.
    return model->linkedType() != 1 || model->linkedName().isEmpty();
}

void QVEAnimationAffectedLayersControl::setStandardizedValue(const QVariant& value) {
    QList<QFNElementMetaDataRef> layers;
    // A value of another type leaves the list empty and so clears the chips. Entries that do not
    // unbox to a layer are dropped one by one.
    if (value.typeId() == QMetaType::QVariantList)
        for (const QVariant& entry : value.toList())
            if (auto layer = foundation::unboxObjectAs<QFNElementMetaData>(entry)) layers << layer;
    setAffectedLayers(layers);
}

void QVEAnimationAffectedLayersControl::selectionUpdated(const QVEItemList& items,
                                                         QVEEditorChildViewDataSource* dataSource) {
    if (!dataSource) return;
    // One opacity animation is enough to filter the whole request, even in a mixed selection,
    // because a chosen layer has to suit it too.
    const bool opacity = std::any_of(items.cbegin(), items.cend(), [](const foundation::ObjectRef& item) {
        auto* animation = qobject_cast<QFNAnimation*>(item.get());
        return animation && animation->animationType() == QFNAnimationTypeAlpha;
    });
    // The callback may outlive this widget, so it holds a guarded pointer that turns null on
    // destruction instead of a bare this.
    QPointer<QVEAnimationAffectedLayersControl> self(this);
    dataSource->requestItemMetadataOfType(1, QString(),
                                          opacity ? QVEEditorChildViewDataSource::ItemFilter(&canAlphaAnimate)
                                                  : QVEEditorChildViewDataSource::ItemFilter(),
                                          [self](const QList<QFNElementMetaDataRef>& layers) {
                                              if (self) self->rebuildLayerLists(layers);
                                          });
}

bool QVEAnimationAffectedLayersControl::isListed(const QFNElementMetaDataRef& layer) const {
    // A chained identifier holds its plain one: a layer inside a smart object still counts.
    return layer && std::any_of(allLayers_.cbegin(), allLayers_.cend(), [&](const QFNElementMetaDataRef& listed) {
               // The test runs one way: the chosen identifier must contain the listed one. A
               // chosen "g1-a7" matches a listed "a7", but a chosen "a7" does not match a listed
               // "g1-a7".
               return listed && layer->documentID().contains(listed->documentID());
           });
}

void QVEAnimationAffectedLayersControl::report() {
    // The callback runs before the list is boxed, so if it changes the chosen layers, the observer
    // receives the changed list.
    if (changed_) changed_(affectedLayers_);
    if (QVEControlObserver* observer = controlDelegate()) {
        QVariantList boxed;
        for (const QFNElementMetaDataRef& layer : affectedLayers_) boxed << foundation::boxObject(layer);
        observer->updatedControl(this, boxed, key());
    }
}

void QVEAnimationAffectedLayersControl::setAffectedLayers(const QList<QFNElementMetaDataRef>& layers) {
    affectedLayers_ = layers;
    // No report here: the value came from outside, and reporting it would send it back as if the
    // user had edited it.
    rebuildLayerLists();
}

QList<QFNElementMetaDataRef> QVEAnimationAffectedLayersControl::candidates() const {
    QList<QFNElementMetaDataRef> out;
    for (const QFNElementMetaDataRef& layer : allLayers_) {
        if (!layer) continue;
        // Compares identifiers, not names, so choosing one of two layers called "Box" leaves the
        // other on offer.
        const bool chosen = std::any_of(affectedLayers_.cbegin(), affectedLayers_.cend(),
                                        [&](const auto& a) { return a && a->documentID() == layer->documentID(); });
        if (!chosen) out << layer;
    }
    // The order is case-sensitive, so "Zebra" comes before "apple". Layers with equal names keep
    // their order from allLayers_.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return shownName(a) < shownName(b); });
    return out;
}

void QVEAnimationAffectedLayersControl::rebuildLayerLists(const std::optional<QList<QFNElementMetaDataRef>>& layers) {
    if (layers) allLayers_ = *layers;
    // shown_ has to match the picker's entries one for one, since choose turns a position back
    // into a layer through it.
    shown_ = candidates();
    picker_->clear();
    picker_->addItem(QStringLiteral("Add Layer…"));
    for (const QFNElementMetaDataRef& layer : shown_) picker_->addItem(shownName(layer));
    picker_->setCurrentIndex(0);
    while (QLayoutItem* item = chipLayout_->takeAt(0)) {
        // A chip may be removing itself from its own button.
        if (QWidget* chip = item->widget()) {
            chip->hide();
            // Deletion waits for the event loop because the click that led here may still be
            // running in this chip's button. Until then the chip is alive, which is why it is
            // hidden at once.
            chip->deleteLater();
        }
        // takeAt hands the layout item to the caller; deleting it frees the item but not the chip.
        delete item;
    }
    int placed = 0;
    for (const QFNElementMetaDataRef& layer : affectedLayers_) {
        if (!layer) continue;
        auto* chip = new QWidget(chips_);
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 2, 4, 2);
        auto* name = new QLabel(chip);
        name->setToolTip(shownName(layer));
        // Margins of 10 and 4 and the 18 pixel button take 32 of the 120. Limiting the text to 80
        // leaves 8 for the row's spacing; the tooltip keeps the full name.
        name->setText(name->fontMetrics().elidedText(shownName(layer), Qt::ElideRight, kChipWidth - 40));
        auto* remove = new QPushButton(QStringLiteral("×"), chip);
        remove->setFixedSize(18, 18);
        remove->setFlat(true);
        chip->setFixedSize(kChipWidth, kChipHeight);
        chip->setAttribute(Qt::WA_StyledBackground);
        // The 13px radius is half of kChipHeight, which makes the ends round; change them
        // together.
        chip->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 13px;")
                .arg((isListed(layer) ? QVEStyle::affectedLayerTagColor() : QColor(Qt::darkGray)).name()));
        name->setStyleSheet(QStringLiteral("color: %1;").arg(QVEStyle::brightestColor().name()));
        row->addWidget(name, 1);
        row->addWidget(remove);
        // The handler keeps the identifier, not a position, so it still names the right layer
        // after the list has changed.
        const QString id = layer->documentID();
        connect(remove, &QPushButton::clicked, this, [this, id] { removeLayer(id); });
        // placed counts drawn chips only, so null entries leave no holes: the third chip, placed =
        // 2, goes to row 1, column 0.
        chipLayout_->addWidget(chip, placed / kChipsPerRow, placed % kChipsPerRow);
        ++placed;
    }
    // No chips take no room: the picker keeps its whole height.
    chips_->setVisible(placed > 0);
    // Chips only hidden and swapped tell no layout above that fewer rows are left.
    chips_->updateGeometry();
}

int QVEAnimationAffectedLayersControl::preferredHeight() const {
    const int chips = int(std::count_if(affectedLayers_.cbegin(), affectedLayers_.cend(),
                                        [](const QFNElementMetaDataRef& layer) { return bool(layer); }));
    // Rounds up and has to mirror the grid built in rebuildLayerLists. Three chips give (3 + 1) /
    // 2 = 2 rows, adding 10 + 52 + 6 = 68 to the picker's height.
    const int rows = (chips + kChipsPerRow - 1) / kChipsPerRow;
    return picker_->sizeHint().height() + (rows ? kPickerGap + rows * kChipHeight + (rows - 1) * kChipRowGap : 0);
}

QStringList QVEAnimationAffectedLayersControl::pickerEntries() const {
    QStringList out;
    for (const QFNElementMetaDataRef& layer : shown_) out << shownName(layer);
    return out;
}

void QVEAnimationAffectedLayersControl::choose(int entry) {
    if (entry < 0 || entry >= shown_.size()) return;
    // The entry is read before the rebuild, which replaces shown_ and makes the old position
    // meaningless.
    affectedLayers_ << shown_.at(entry);
    rebuildLayerLists();
    report();
}

void QVEAnimationAffectedLayersControl::removeLayer(const QString& documentID) {
    const qsizetype before = affectedLayers_.size();
    // Drops every entry with this identifier, duplicates included. Null entries stay.
    affectedLayers_.removeIf(
        [&](const QFNElementMetaDataRef& layer) { return layer && layer->documentID() == documentID; });
    // An identifier that is not in the list changes nothing, so nothing is redrawn or reported.
    if (affectedLayers_.size() == before) return;
    rebuildLayerLists();
    report();
}
