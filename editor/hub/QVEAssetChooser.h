#pragma once

// The asset library window as the editor uses it to link a layer or a dialogue line:
// which sections to show, which asset to preselect, and a completion that is told
// whether the author confirmed a choice. The asset library window implements it.

#include <QString>

#include <functional>

// Sections of the asset library, as a bit set.
enum QVEAssetManagerAssetSelectionType : quint64 {
    QVEAssetSelectionImages = 0x1,
    QVEAssetSelectionLinkedObjects = 0x2,
    QVEAssetSelectionVideos = 0x4,
    QVEAssetSelectionMusic = 0x8,
    QVEAssetSelectionSoundEffects = 0x10,
    QVEAssetSelectionDialogue = 0x20,
    QVEAssetSelectionAppIcon = 0x40,
    QVEAssetSelectionInterfaceElements = 0x80,
    QVEAssetSelectionAll = 255,
};

class QVEAssetChooser {
public:
    virtual ~QVEAssetChooser() = default;
    virtual void setAssetSelectionType(quint64 selectionType) = 0;
    virtual void setSelectedAssetID(const QString& identifier) = 0;
    virtual void setCompletion(const std::function<void(bool confirmed)>& completion) = 0;
    // Selects the preset asset in its section and shows the window.
    virtual void updateSelection() = 0;
    virtual QString selectedAssetID() const = 0;
    // The linked type of the chosen asset.
    virtual quint64 selectedAssetType() const = 0;
};
