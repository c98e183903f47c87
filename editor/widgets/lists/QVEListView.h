#pragma once

// The view-based list the styled table and outline stand on: a tree view whose visible
// rows are row views, reused as rows scroll by, each holding the cell view its owner
// makes for the row. Items come from the subclass (its data source), asked afresh on
// every reload; outline children are asked for when their parent is first shown open.

#include <platform/foundation/error.h>
#include <platform/appkit/view.h>

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTreeView>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMimeData;
class QVETableRowView;
namespace appkit {
class Pasteboard;
}
namespace detail {
class ListModel;
struct ListNode;
} // namespace detail

// The drag types both lists take, in this order: file URLs, the ordered data set, the
// dragged rows.
extern const QString QVETableViewModelOrderedDataSetKey; // "com.quillon.QVETableViewModelOrderedDataSetKey"
extern const QString QVETableViewRowIndexes;             // "com.quillon.QVETableViewRowIndexes"
QStringList QVEListDraggedTypes();

class QVEListView : public appkit::View<QTreeView> {
    Q_OBJECT
public:
    explicit QVEListView(QWidget* parent = nullptr);
    ~QVEListView() override;

    // Rows as shown: the items of open parents count, those of closed ones do not.
    int numberOfRows() const;
    // Nothing for a row out of range.
    QVariant itemAtRow(int row) const;
    // -1 when the item is not shown.
    int rowForItem(const QVariant& item) const;
    int levelForRow(int row) const;
    // The items the row's item stands inside, nearest first.
    QVariantList ancestorsOfRow(int row) const;
    // The row at a point of the viewport (Qt's coordinates), -1 off every row.
    int rowAtPoint(const QPoint& viewportPos) const;
    QRect rectOfRow(int row) const;

    bool isItemExpanded(const QVariant& item) const;
    // The same by row, without looking for the item.
    bool isRowExpanded(int row) const;
    void expandItem(const QVariant& item);
    void collapseItem(const QVariant& item);

    // Ascending row numbers.
    QList<int> selectedRowIndexes() const;
    void selectRowIndexes(const QList<int>& rows, bool extend);
    // The row of the last click, -1 when the click was on no row.
    int clickedRow() const { return clickedRow_; }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on);
    bool usesAlternatingRowBackgroundColors() const { return alternating_; }
    void setUsesAlternatingRowBackgroundColors(bool on);
    // Each column's width; the first takes what the others leave.
    void setColumns(const QStringList& identifiers, const QList<double>& fixedWidths);
    QStringList columnIdentifiers() const { return columnIds_; }
    double columnWidth(int column) const;

    // Views by identifier: a free one of that identifier when there is one, else a new
    // one from the factory; nothing for an unknown identifier.
    void registerView(const QString& identifier, std::function<QWidget*()> factory);
    virtual QWidget* makeViewWithIdentifier(const QString& identifier);
    // The views of a shown row, or nothing.
    QVETableRowView* rowViewAtRow(int row) const;
    QWidget* viewAtRow(int row) const;

    // Accepts drops holding one of these type identifiers.
    void registerForDraggedTypes(const QStringList& types);
    QStringList registeredDraggedTypes() const { return draggedTypes_; }

    // Asks for every item again; the selection and open items are the subclass's to keep.
    virtual void reloadData();
    // The rows are gone from the data already: drops their views and moves the
    // selection with the rows that stay.
    virtual void removeRowsAtIndexes(const QList<int>& rows);

    // Where a drag over the list now is, in the viewport (Qt's coordinates).
    QPoint dropPosition() const { return dropPos_; }

    // Drags our lists start carry a mark of this process; only such a drag's rows are
    // read back, and only with the classes allowed.
    static void markAsLocalDrag(QMimeData* data);
    static bool isLocalDrag(const QMimeData* data);
    static QVariant decodeDraggedRows(const QMimeData* data, const QString& type,
                                      const QList<const QMetaObject*>& classes, foundation::Error* error = nullptr);

protected:
    // The data, by item (an invalid item is the root). Asked again on every reload; the
    // list itself is empty (it is asked while being built).
    virtual int numberOfChildren(const QVariant&) { return 0; }
    virtual QVariant child(int, const QVariant&) { return {}; }
    virtual bool isItemExpandable(const QVariant&) { return false; }
    virtual QVariant objectValue(const QVariant&) { return {}; }
    // The cell view of a row (in the first column), or nothing to show the object value
    // as a line of text.
    virtual QWidget* viewForItem(const QVariant&, int) { return nullptr; }
    virtual void selectionDidChange() {}
    // Fills a drag's pasteboard; false starts no drag.
    virtual bool writeItems(const QVariantList&, appkit::Pasteboard&) { return false; }
    virtual bool acceptDrop(const QMimeData*, int /*row*/) { return false; }
    // Whether a drop at the row (dropPosition() says where in it) would be taken.
    virtual bool validateDrop(const QMimeData*, int /*row*/) { return true; }
    // A drag this list started has ended: dropped anywhere, or cancelled.
    virtual void dragSessionEnded() {}
    // A row view went to a row (it is new or reused).
    virtual void didAddRowView(QVETableRowView* rowView, int row);
    // The list's background (the stripes below the rows) is drawn inside this call.
    virtual void drawBackgroundInClipRect(const std::function<void()>& draw) { draw(); }
    // Runs the work with the theme's alternating row pair set to these colours, and
    // empties the pair again afterwards.
    static void withThemeRowColors(const QColor& odd, const QColor& even, const std::function<void()>& work);
    // Sets up a row view for its row before the cell view goes in (the outline's disclosure).
    virtual void prepareRowView(QVETableRowView*, int) {}
    // The part of a row the cell view fills, in row view coordinates.
    virtual QRect cellRect(int row, const QRect& rowRect) const;

    // Selection changes from Qt are passed on unless a reload is running.
    bool isReloading() const { return reloading_ > 0; }
    // A reload whose selection (set by afterReset) counts as part of it.
    void reloadWith(const std::function<void()>& afterReset);
    // Relays out the shown rows now.
    void tile();
    QModelIndex indexForRow(int row) const;

    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    // Rows show their selection through their owner (highlighted), not by a repaint of
    // the selected region, which would cost a search per selected range.
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    // Whether the drag may come in at all: one of our types, and a row payload only from
    // a drag of this process.
    bool acceptsDrag(const QMimeData* mime) const;
    void setDropTargetRow(int row);

private:
    friend class detail::ListModel;
    void rebuildRows();
    void recycleAll();
    void recycleRow(int row);
    // Stripes: the theme's alternating colours, or none. Dirty gathers what rows the list
    // paints cover (refreshRow), repainted in one go.
    void placeRow(int row, QVETableRowView* rowView, const std::vector<QColor>& stripes, QRect& dirty);
    void refreshRow(QVETableRowView* rowView, QRect& dirty);
    void scheduleTile();
    std::map<int, QVETableRowView*>::iterator activeRow(int row);

    std::unique_ptr<detail::ListModel> model_;
    std::vector<detail::ListNode*> rows_;
    std::map<int, QVETableRowView*> active_;
    std::map<int, QPointer<QWidget>> cells_;
    QHash<QVETableRowView*, QPointer<QWidget>> heldCells_;
    std::vector<QVETableRowView*> freeRowViews_;
    QHash<QString, std::function<QWidget*()>> factories_;
    QHash<QString, std::vector<QPointer<QWidget>>> freeViews_;
    struct Identified {
        QString identifier;
        QMetaObject::Connection destroyed;
    };
    QHash<const QObject*, Identified> identifiers_;
    // The row view whose cell is being asked for.
    QVETableRowView* placing_ = nullptr;
    QStringList draggedTypes_;
    QStringList columnIds_;
    QList<double> fixedWidths_;
    double rowHeight_ = 17;
    bool gridLines_ = false;
    bool alternating_ = false;
    bool tilePending_ = false;
    int clickedRow_ = -1;
    // A press on the title of a row already selected opens it for typing when let go in place.
    int editRow_ = -1;
    QPoint pressPos_;
    int dropRow_ = -1;
    QPoint dropPos_;
    int reloading_ = 0;
};
