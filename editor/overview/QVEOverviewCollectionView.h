#pragma once

// The overview pages' grid: clicks select a tile (when the delegate lets it) and reach
// the tile with their click count, the secondary click opens the tile's menu, and tiles
// drag out and drop in on the delegate's say. A drop lands on a tile or in the gap
// before one, as the flow layout places it.

#include <editor/widgets/grids/QVECollectionView.h>

#include <QMimeData>
#include <QPointer>

#include <optional>

class QVEOverviewCollectionView;

class QVEOverviewCollectionViewDelegate {
public:
    virtual ~QVEOverviewCollectionViewDelegate() = default;
    virtual bool shouldSelectItem(QVEOverviewCollectionView*, const appkit::IndexPath&) { return true; }
    virtual void didChangeSelection(QVEOverviewCollectionView*) {}
    virtual bool canDragItem(QVEOverviewCollectionView*, const appkit::IndexPath&) { return false; }
    // Fills the dragged data; false refuses the drag.
    virtual bool writeItem(QVEOverviewCollectionView*, const appkit::IndexPath&, QMimeData*) { return false; }
    // May move the proposed place; Qt::IgnoreAction refuses the drop there.
    virtual Qt::DropAction validateDrop(QVEOverviewCollectionView*, const QMimeData*, appkit::IndexPath&, bool&) {
        return Qt::IgnoreAction;
    }
    virtual bool acceptDrop(QVEOverviewCollectionView*, const QMimeData*, const appkit::IndexPath&, bool) {
        return false;
    }
    virtual void dragEnded(QVEOverviewCollectionView*) {}
};

// A tile that hears its clicks.
class QVEOverviewClickable {
public:
    virtual ~QVEOverviewClickable() = default;
    virtual void mouseDown(int clickCount) = 0;
    virtual void rightMouseDown(const QPoint&) {}
};

class QVEOverviewCollectionView : public QVECollectionView {
    Q_OBJECT
public:
    explicit QVEOverviewCollectionView(QWidget* parent = nullptr);

    void setDelegate(QVEOverviewCollectionViewDelegate* delegate) { delegate_ = delegate; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    // The drag types this view takes; none takes no drops.
    void registerForDraggedTypes(const QStringList& types);
    QStringList registeredDraggedTypes() const { return types_; }
    // The first selected path in item order.
    std::optional<appkit::IndexPath> firstSelectedIndexPath() const;
    // The tile under a point of the viewport.
    std::optional<appkit::IndexPath> indexPathAtPoint(const QPoint& viewportPoint) const;
    // Where a drop at a viewport point would land (a tile, or the gap before one).
    std::optional<appkit::IndexPath> dropPathAtPoint(const QPoint& viewportPoint, bool& onItem) const;
    // The drop as a drag would end it there: validation first, then the delegate's accept.
    bool performDrop(const QMimeData* mime, const QPoint& viewportPoint);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void press(QMouseEvent* event, int clickCount);
    bool takes(const QMimeData* mime) const;

    QVEOverviewCollectionViewDelegate* delegate_ = nullptr;
    QStringList types_;
    bool selectable_ = true;
    std::optional<appkit::IndexPath> pressed_;
    QPoint pressPoint_;
};
