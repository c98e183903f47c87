#include <editor/animation/QVEAnimationAffectedLayersControl.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString shownName(const QFNElementMetaDataRef& layer) {
    return layer->name().isEmpty() ? QStringLiteral("Untitled") : layer->name();
}

} // namespace

QVEAnimationAffectedLayersControl::QVEAnimationAffectedLayersControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("affectedLayersPicker"));
    layout->addWidget(picker_);
    chips_ = new QWidget(this);
    chipLayout_ = new QVBoxLayout(chips_);
    chipLayout_->setContentsMargins(0, 0, 0, 0);
    chipLayout_->setSpacing(4);
    layout->addWidget(chips_);
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        if (index > 0) choose(index - 1);
    });
    rebuildLayerLists();
}

void QVEAnimationAffectedLayersControl::setAffectedLayers(const QList<QFNElementMetaDataRef>& layers) {
    affectedLayers_ = layers;
    rebuildLayerLists();
}

QList<QFNElementMetaDataRef> QVEAnimationAffectedLayersControl::candidates() const {
    QList<QFNElementMetaDataRef> out;
    for (const QFNElementMetaDataRef& layer : allLayers_) {
        if (!layer) continue;
        const bool chosen = std::any_of(affectedLayers_.cbegin(), affectedLayers_.cend(),
                                        [&](const auto& a) { return a && a->documentID() == layer->documentID(); });
        if (!chosen) out << layer;
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return shownName(a) < shownName(b); });
    return out;
}

void QVEAnimationAffectedLayersControl::rebuildLayerLists(const std::optional<QList<QFNElementMetaDataRef>>& layers) {
    if (layers) allLayers_ = *layers;
    shown_ = candidates();
    picker_->clear();
    picker_->addItem(QStringLiteral("Add Layer…"));
    for (const QFNElementMetaDataRef& layer : shown_) picker_->addItem(shownName(layer));
    picker_->setCurrentIndex(0);
    while (QLayoutItem* item = chipLayout_->takeAt(0)) {
        // A chip may be removing itself from its own button.
        if (QWidget* chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        delete item;
    }
    for (const QFNElementMetaDataRef& layer : affectedLayers_) {
        if (!layer) continue;
        auto* chip = new QWidget(chips_);
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 2, 2, 2);
        auto* name = new QLabel(shownName(layer), chip);
        auto* remove = new QPushButton(QStringLiteral("×"), chip);
        remove->setFixedSize(18, 18);
        remove->setFlat(true);
        chip->setAttribute(Qt::WA_StyledBackground);
        chip->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 4px;").arg(QVEStyle::overviewDarkBackgroundColor().name()));
        name->setStyleSheet(QStringLiteral("color: %1;").arg(QVEStyle::brightestColor().name()));
        row->addWidget(name, 1);
        row->addWidget(remove);
        const QString id = layer->documentID();
        connect(remove, &QPushButton::clicked, this, [this, id] { removeLayer(id); });
        chipLayout_->addWidget(chip);
    }
}

QStringList QVEAnimationAffectedLayersControl::pickerEntries() const {
    QStringList out;
    for (const QFNElementMetaDataRef& layer : shown_) out << shownName(layer);
    return out;
}

void QVEAnimationAffectedLayersControl::choose(int entry) {
    if (entry < 0 || entry >= shown_.size()) return;
    affectedLayers_ << shown_.at(entry);
    rebuildLayerLists();
    if (changed_) changed_(affectedLayers_);
}

void QVEAnimationAffectedLayersControl::removeLayer(const QString& documentID) {
    const qsizetype before = affectedLayers_.size();
    affectedLayers_.removeIf(
        [&](const QFNElementMetaDataRef& layer) { return layer && layer->documentID() == documentID; });
    if (affectedLayers_.size() == before) return;
    rebuildLayerLists();
    if (changed_) changed_(affectedLayers_);
}
