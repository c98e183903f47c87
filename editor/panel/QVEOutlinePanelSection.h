#pragma once

// A panel section that lists items in an outline: under the header a 30-point strip
// with add, group and delete buttons, then the outline in a scrolling container. The
// section keeps the selected items in step with the outline, highlights the selected
// rows itself, reports each selection to the panel and offers the rename of a clicked
// row and the checking of its context menu's commands. Subclasses give the tree, the
// cells and the commands; a concrete subclass calls setup() at the end of its
// constructor, so the hooks below are its own.

#include <editor/panel/QVEPanelSection.h>
#include <editor/widgets/lists/QVEOutlineView.h>

#include <QCache>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariantList>

class QAction;
class QMenu;
class QVEIconButton;
class QVETableCellView;
namespace appkit {
class Pasteboard;
}

// The row drag of the outline sections: the items mark (no data, first), the source
// section's description, and the archived items under QVETableViewRowIndexes.
extern const QString QVEOutlineViewRowItemsType;       // "com.quillon.QVEOutlineViewRowItems"
extern const QString QVEOutlineViewSourceDocumentType; // "com.quillon.QVEOutlineViewSourceDocument"

class QVEOutlinePanelSection : public QVEPanelSection, public QVEOutlineViewDataSource, public QVEOutlineViewDelegate {
    Q_OBJECT
public:
    static constexpr double outlineViewHeaderHeight = 30.0;

    explicit QVEOutlinePanelSection(QWidget* parent = nullptr);
    ~QVEOutlinePanelSection() override;

    // The rows a context-menu command applies to: the whole selection when the clicked
    // row is selected, else the clicked row alone; none when no row was clicked.
    virtual QList<int> clickedRows() const;
    QVEIconButton* addButton();
    QVEIconButton* groupButton();
    QVEIconButton* deleteButton();
    virtual void setup();
    virtual bool allowsMultipleSelection() const { return false; }
    virtual QVEOutlineView* makeOutlineView() const;
    virtual void generateOutlineView();
    // Reloads the outline; re-syncs the highlights only when the selected rows moved.
    virtual void reloadData();
    virtual void renameClickedRow();
    virtual void willSelectItems(const QVariantList&) {}
    virtual void generateContextualMenuFor(QMenu*) {}
    // Keyed by the item's command (its data()); no command, never.
    virtual bool validateMenuItem(const QAction* item) const;
    virtual void addButtonPressed(QObject*) {}
    virtual void groupButtonPressed(QObject*) {}
    virtual void deleteButtonPressed(QObject*) {}

    QVEOutlineView* outlineView() const { return outlineView_; }
    QWidget* outlineViewHeader();
    // Stands for the strip's height constraint: 0 folds the strip away.
    double outlineViewHeaderHeightConstant() const { return stripHeight_; }
    void setOutlineViewHeaderHeightConstant(double height);
    QVariantList selectedItems() const { return selectedItems_; }
    QMenu* contextualMenu() const { return menu_; }

    void selectItems(const QVariantList& items, bool extending);
    // Highlights exactly the selected rows, refills selectedItems and reports them.
    void reloadOutlineViewSelection();
    void willHideSection() override;

    // Runs a context-menu command by its name; unknown names do nothing.
    virtual void performCommand(const QString&) {}
    // Adds an item with the command as its data, triggered through performCommand.
    QAction* addCommand(QMenu* menu, const QString& title, const QString& command);

    // The outline's callbacks shared by the sections.
    QVariant objectValueForItem(QVEOutlineView* outline, const QVariant& item) override;
    void didAddRowView(QVEOutlineView* outline, QVETableRowView* rowView, int row) override;
    void outlineViewSelectionDidChange(QVEOutlineView* outline) override;
    // Proposed rows in, accepted rows out; the base accepts all.
    virtual QList<int> selectionIndexesForProposedSelection(const QList<int>& proposed) { return proposed; }
    // This section's name in a row drag: no other section has the same.
    QString sourceDescription() const;
    // A row drag of these items, in the format above.
    bool writeRowItems(const QVariantList& items, appkit::Pasteboard& pasteboard) const;
    // Whether the drag came from this very section.
    bool isOwnRowDrag(appkit::Pasteboard& pasteboard) const;

protected:
    void layoutContent() override;
    // Asks the data source for the model's 20-point thumbnail and shows it in the cell's
    // image view, unless the cell shows another model by the time it arrives.
    void requestThumbnail(QVETableCellView* cell, const QFNModelRef& model);
    // The pixmap a thumbnail shows, the same one for as long as the picture is the same.
    QPixmap thumbnailPixmap(const QImage& image);
    // Shows the context menu with its items checked, at a point of the outline's viewport.
    void showContextualMenu(const QPoint& viewportPos);

private:
    QVEOutlineView* outlineView_ = nullptr;
    QWidget* outlineViewHeader_ = nullptr;
    QVEIconButton* addButton_ = nullptr;
    QVEIconButton* groupButton_ = nullptr;
    QVEIconButton* deleteButton_ = nullptr;
    QMenu* menu_ = nullptr;
    double stripHeight_ = outlineViewHeaderHeight;
    QVariantList selectedItems_;
    // By the picture's cache key; a few screens of rows.
    QCache<qint64, QPixmap> thumbnails_{256};
};
