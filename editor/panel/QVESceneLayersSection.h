#pragma once

// The "Layers" section: the edited model's layer tree, one row per layer with its
// thumbnail, name, smart-object badge and eye. Structural edits go to the layer
// formation delegate (the editor), property edits (name, visibility) to the panel; the
// section changes no model itself. Hidden layers are remembered here for the canvas.

#include <platform/appkit/weak.h>
#include <editor/hub/QVELayerFormationDelegate.h>
#include <editor/panel/QVEOutlinePanelSection.h>

#include <QHash>

class QVETableCellView;
namespace foundation {
class UndoManager;
}

class QVESceneLayersSection final : public QVEOutlinePanelSection {
    Q_OBJECT
public:
    static inline const QString visibilityKey = QStringLiteral("visibility");

    explicit QVESceneLayersSection(QWidget* parent = nullptr);

    QString titleString() const override { return QStringLiteral("Layers"); }
    void setup() override;
    bool allowsMultipleSelection() const override { return true; }
    QVEOutlineView* makeOutlineView() const override;
    void reloadData() override;
    void willSelectItems(const QVariantList& items) override;
    void generateContextualMenuFor(QMenu* menu) override;
    bool validateMenuItem(const QAction* item) const override;
    void performCommand(const QString& command) override;
    void addButtonPressed(QObject* sender) override;
    void groupButtonPressed(QObject* sender) override;
    void deleteButtonPressed(QObject* sender) override;

    QVELayerFormationDelegate* layerFormationDelegate() const { return layerFormationDelegate_.get(); }
    void setLayerFormationDelegate(appkit::Weak<QVELayerFormationDelegate> delegate) {
        layerFormationDelegate_ = delegate;
    }
    // The layers switched invisible here, as a set (by object).
    bool isHidden(const QFNModelRef& model) const { return hidden_.contains(model); }
    QList<QFNModelRef> hiddenModels() const { return hidden_; }
    void setHiddenModels(const QList<QFNModelRef>& models);
    // One layer shown or hidden, its row's eye following.
    void setModelHidden(const QFNModelRef& model, bool hidden);
    // After a property edit: the shown rows of the model (and its parents) take its name,
    // badge, colour and thumbnail again; the rest of the list stays as it is.
    void refreshRowsOfModel(const QFNModelRef& model, bool withParents);

    void duplicateClickedLayers();
    void groupClickedLayers();
    void convertClickedLayersToSmartObject();
    // The new group, or none when nothing could be grouped.
    QFNSceneLayerModelRef groupWithLayers(const QList<QFNModelRef>& layers);
    static qsizetype indexOfLayer(const QFNModelRef& layer, const QFNModelSet* layers);
    static bool layersAreSiblings(const QList<QFNModelRef>& layers);
    // Grouping never makes the tree cyclic: a layer without a parent (the root of an
    // edited smart object) and layers above the first one's parent cannot be grouped.
    static bool canGroupLayers(const QList<QFNModelRef>& layers);
    // Whether the private pasteboard holds a copied property group (copy and paste of
    // property groups fills it).
    virtual bool canPasteFor(const QString& group) const;
    // Copy and paste of one property group ("Position", "Rotation", "Parallax",
    // "AmbientAnimation", by pasteboard type): from the first clicked layer, to every
    // clicked layer.
    void copyPropertiesFor(const QString& type);
    void pastePropertiesFor(const QString& type);
    static QString pasteboardTypeForGroup(const QString& group);
    // The group kept for the type; empty when none or not a dictionary.
    static QVariantMap copiedProperties(const QString& type);

    void toggleVisibility(QObject* button);
    void updateName(QObject* cell);

    // The outline's tree and cells.
    int numberOfChildrenOfItem(QVEOutlineView* outline, const QVariant& item) override;
    QVariant child(QVEOutlineView* outline, int index, const QVariant& item) override;
    bool isItemExpandable(QVEOutlineView* outline, const QVariant& item) override;
    QWidget* viewForItem(QVEOutlineView* outline, const QVariant& item) override;
    void outlineViewSelectionDidChange(QVEOutlineView* outline) override;

    static QVariant itemFor(const QFNModelRef& model);
    static QFNModelRef modelFor(const QVariant& item);

    // ---- Drag and drop (QVESceneLayersSectionDrag.cpp) ----
    enum DropOperation { DropNone = 0, DropLink = 2, DropGeneric = 4, DropMove = 16 };
    // Where a drop lands: onto the item (index -1), or between rows of the item's
    // children (none: the top level).
    struct DropPlace {
        QFNModelRef item;
        qsizetype childIndex = -1;
    };
    bool writeItems(QVEOutlineView* outline, const QVariantList& items, appkit::Pasteboard& pasteboard) override;
    bool validateDrop(QVEOutlineView* outline, const QMimeData* mime, int row) override;
    bool acceptDrop(QVEOutlineView* outline, const QMimeData* mime, int row) override;
    void draggingSessionEnded(QVEOutlineView* outline) override;
    DropPlace dropPlaceFor(int row, const QPoint& position) const;
    int dropOperationFor(const QMimeData* mime, const QFNModelRef& target) const;
    bool acceptDrop(const QMimeData* mime, const QFNModelRef& target, qsizetype childIndex);
    // The layers of the row drag this section started and that has not ended yet.
    QList<QFNModelRef> draggingItems() const;

private:
    void configureCell(QVETableCellView* cell, const QFNModelRef& layer);
    void registerReloadOnUndo(const std::shared_ptr<foundation::UndoManager>& undo);
    // The layers of the clicked rows, in row order.
    QList<QFNModelRef> clickedLayers() const;
    QFNModelSet topLayers() const;
    // A model's children; during a reload each list is read from the model once.
    const QFNModelSet& childrenOf(const QVariant& item);

    appkit::Weak<QVELayerFormationDelegate> layerFormationDelegate_;
    QList<std::weak_ptr<QFNModel>> draggingItems_;
    QString dragToken_;
    QList<QFNModelRef> hidden_;
    bool reloading_ = false;
    QFNModelSet shownTop_;
    QHash<const QFNModel*, QFNModelSet> shownChildren_;
    QFNModelSet scratch_;
};
