#pragma once

// The layers an animation affects: a picker of the layers not chosen yet, by display
// name, and the chosen ones as removable chips. Each entry keeps its layer's
// identifier, so two layers of the same name can both be chosen, and removing a chip
// removes that layer only.

#include <library/model/QFNElementMetaData.h>
#include <editor/inspector/QVESelectionDependent.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;

class QVEAnimationAffectedLayersControl : public QWidget, public QVEObservableControl, public QVESelectionDependent {
    Q_OBJECT
public:
    explicit QVEAnimationAffectedLayersControl(QWidget* parent = nullptr);

    // The layers an opacity animation may act on: plain layers, no groups and no layer
    // that shows another scene.
    static bool canAlphaAnimate(const foundation::ObjectRef& item);

    // The bound value: a list of boxed layer references; anything else is no layer.
    QVariant standardizedValue() const override { return {}; }
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }
    // Asks the data source for the layers of the edited scene (filtered for opacity).
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    void focusUpdated(const QVEItemList&, QVEEditorChildViewDataSource*) override {}
    // Whether a chip's layer is among the offered ones (else it shows grey).
    bool isListed(const QFNElementMetaDataRef& layer) const;

    QList<QFNElementMetaDataRef> allLayers() const { return allLayers_; }
    QList<QFNElementMetaDataRef> affectedLayers() const { return affectedLayers_; }
    void setAffectedLayers(const QList<QFNElementMetaDataRef>& layers);
    // Rebuilds the picker (sorted by name, without the chosen layers) and the chips; a
    // new full list replaces allLayers first.
    void rebuildLayerLists(const std::optional<QList<QFNElementMetaDataRef>>& layers = std::nullopt);
    // The picker's entries as shown, and choosing one of them by its position.
    QStringList pickerEntries() const;
    // The picker over one row per chip.
    int preferredHeight() const;
    void choose(int entry);
    void removeLayer(const QString& documentID);
    // Told after every change the author makes.
    void setChanged(std::function<void(const QList<QFNElementMetaDataRef>&)> changed) { changed_ = std::move(changed); }

    QComboBox* picker() const { return picker_; }

protected:
    void multipleValuesChanged() override {}

private:
    QList<QFNElementMetaDataRef> candidates() const;
    void report();

    QList<QFNElementMetaDataRef> allLayers_;
    QList<QFNElementMetaDataRef> affectedLayers_;
    QList<QFNElementMetaDataRef> shown_; // the picker's entries after its prompt
    QComboBox* picker_ = nullptr;
    QWidget* chips_ = nullptr;
    QGridLayout* chipLayout_ = nullptr;
    std::function<void(const QList<QFNElementMetaDataRef>&)> changed_;
};
