#pragma once

// The always-open tree of one topic: rows stacked from the top, each as high as its
// owner says, never scrolling (its panel grows with it). It keeps one selected row,
// starts a drag from a row and tells where a drop lands as (parent item, child index):
// child index -1 is onto the item, the root is no item. What the rows mean, which may
// be selected, dragged or dropped on, is the owner's.

#include <platform/foundation/object.h>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QMimeData;

class QVEDiscourseTopicOutlineView : public QWidget {
    Q_OBJECT
public:
    struct Row {
        foundation::ObjectRef item;
        foundation::ObjectRef parent; // none for a top-level row
        int indexInParent = 0;
        int childCount = 0;
        int height = 20;
        QPointer<QWidget> view;
        // Shows the row as selected or not.
        std::function<void(bool)> showSelected;
    };
    struct DropPlace {
        foundation::ObjectRef item;
        int childIndex = -1;
        bool operator==(const DropPlace&) const = default;
    };
    struct Hooks {
        // The rows allowed of a proposed selection.
        std::function<QList<int>(const QList<int>& proposed)> filterSelection;
        std::function<void()> selectionDidChange;
        // The payload of a drag of the row's item; none starts no drag.
        std::function<QMimeData*(const foundation::ObjectRef& item)> writeItem;
        std::function<bool(const QMimeData* data, const DropPlace& place)> validateDrop;
        std::function<bool(const QMimeData* data, const DropPlace& place)> acceptDrop;
        std::function<void(Qt::DropAction result)> dragEnded;
    };

    explicit QVEDiscourseTopicOutlineView(QWidget* parent = nullptr);

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Takes the rows' views as children; the previous ones go.
    void setRows(std::vector<Row> rows);
    int numberOfRows() const { return int(rows_.size()); }
    const Row* rowAt(int row) const;
    foundation::ObjectRef itemAtRow(int row) const;
    // -1 when no row shows the item (compared by identity).
    int rowForItem(const foundation::ObjectRef& item) const;
    foundation::ObjectRef parentForItem(const foundation::ObjectRef& item) const;
    // The row's rectangle in the outline; an empty one at the origin for no row.
    QRect rectOfRow(int row) const;
    // The height all rows take.
    int rowsHeight() const;
    QWidget* viewAtRow(int row) const;

    int selectedRow() const { return selected_; }
    // Replaces the selection; reports nothing.
    void selectRow(int row);
    // As a click on that row (-1: outside every row) does: proposed, filtered, reported.
    void proposeSelection(int row);

    // The drop place of a point: the top quarter of a row is the gap above it, the bottom
    // quarter the gap below (the first child's place for a row with children), the rest
    // onto it; below every row, the end of the root; no rows, the whole outline.
    DropPlace dropPlaceAt(const QPoint& point) const;

    QSize sizeHint() const override { return {200, rowsHeight()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int rowAtPoint(const QPoint& point) const;
    void layoutRows();
    void setDropIndicator(const QRect& rect);

    std::vector<Row> rows_;
    Hooks hooks_;
    int selected_ = -1;
    int pressRow_ = -1;
    QPoint pressPos_;
    QRect dropIndicator_;
};
