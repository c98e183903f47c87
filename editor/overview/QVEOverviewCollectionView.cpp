/*
 * Turns mouse, key and drag events into selection changes, tile clicks and calls on the delegate.
 * press() selects, remembers the pressed tile in pressed_ and passes the click on;
 * mouseMoveEvent() uses pressed_ to start at most one drag per press, and a release clears it. An
 * incoming drop is placed by dropPathAtPoint(), then validated and accepted by the delegate.
 * Without a delegate, clicks still select, but nothing can be dragged out or dropped in.
 */
#include <editor/overview/QVEOverviewCollectionView.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

QVEOverviewCollectionView::QVEOverviewCollectionView(QWidget* parent) : QVECollectionView(parent) {
    viewport()->setAcceptDrops(false);
}

void QVEOverviewCollectionView::registerForDraggedTypes(const QStringList& types) {
    types_ = types;
    setAcceptDrops(!types_.isEmpty());
    // The viewport covers the inside of the scroll area and is where drags arrive, so it has to
    // follow the same setting as the view.
    viewport()->setAcceptDrops(!types_.isEmpty());
}

std::optional<appkit::IndexPath> QVEOverviewCollectionView::firstSelectedIndexPath() const {
    const QSet<appkit::IndexPath> selection = selectionIndexPaths();
    if (selection.isEmpty()) return std::nullopt;
    // The selection is an unordered set, so the smallest path has to be searched for.
    return *std::min_element(selection.begin(), selection.end());
}

// Compares with the tile views' present geometry, so no scroll offset is added here, unlike in
// dropPathAtPoint(). A point between tiles gives no path, which press() treats as a click on the
// background.
std::optional<appkit::IndexPath> QVEOverviewCollectionView::indexPathAtPoint(const QPoint& point) const {
    for (int s = 0; s < numberOfSections(); ++s)
        for (int i = 0; i < numberOfItems(s); ++i)
            if (auto* item = itemAtIndexPath({s, i});
                item && item->isViewLoaded() && !item->view()->isHidden() && item->view()->geometry().contains(point))
                return appkit::IndexPath{s, i};
    return std::nullopt;
}

std::optional<appkit::IndexPath> QVEOverviewCollectionView::dropPathAtPoint(const QPoint& point, bool& onItem) const {
    onItem = false;
    if (!collectionViewLayout()) return std::nullopt;
    // The layout works in content coordinates: scrolled down by 200, a point at y 50 of the
    // viewport is at 250 in the content.
    const QPointF content(point.x(), point.y() + verticalScrollBar()->value());
    const appkit::LayoutAttributesRef target = collectionViewLayout()->layoutAttributesForDropTargetAtPoint(content);
    if (!target || !target->indexPath) {
        // Below the last line: the end of the last section.
        if (numberOfSections() == 0) return std::nullopt;
        const int section = numberOfSections() - 1;
        // One past the last tile: with 5 items this is item 5. It names a gap, with onItem still
        // false, and must not be used to look up a tile.
        return appkit::IndexPath{section, numberOfItems(section)};
    }
    onItem = target->category == appkit::ElementCategory::Item;
    return target->indexPath;
}

bool QVEOverviewCollectionView::takes(const QMimeData* mime) const {
    if (!mime) return false;
    return std::any_of(types_.begin(), types_.end(), [mime](const QString& type) { return mime->hasFormat(type); });
}

bool QVEOverviewCollectionView::performDrop(const QMimeData* mime, const QPoint& point) {
    if (!delegate_ || !takes(mime)) return false;
    bool onItem = false;
    std::optional<appkit::IndexPath> path = dropPathAtPoint(point, onItem);
    if (!path) return false;
    // validateDrop() gets the path and onItem by reference, so acceptDrop() below receives the
    // place as the delegate may have moved it.
    if (delegate_->validateDrop(this, mime, *path, onItem) == Qt::IgnoreAction) return false;
    return delegate_->acceptDrop(this, mime, *path, onItem);
}

void QVEOverviewCollectionView::press(QMouseEvent* event, int clickCount) {
    setFocus(Qt::MouseFocusReason);
    const std::optional<appkit::IndexPath> path = indexPathAtPoint(event->position().toPoint());
    pressed_.reset();
    if (selectable_) {
        const QSet<appkit::IndexPath> before = selectionIndexPaths();
        // A tile the delegate lets through becomes the whole selection, a refused one leaves the
        // selection alone, and the background clears it.
        if (path && (!delegate_ || delegate_->shouldSelectItem(this, *path)))
            setSelectionIndexPaths({*path});
        else if (!path)
            setSelectionIndexPaths({});
        // Compared with the earlier set, so pressing the tile that is already the sole selection
        // reports no change.
        if (delegate_ && before != selectionIndexPaths()) delegate_->didChangeSelection(this);
    }
    if (!path) return;
    // Looked up after the selection callback, which may have changed what the grid holds.
    auto* clickable = dynamic_cast<QVEOverviewClickable*>(itemAtIndexPath(*path));
    if (event->button() == Qt::RightButton) {
        if (clickable) clickable->rightMouseDown(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    pressed_ = path;
    pressPoint_ = event->position().toPoint();
    // A reload while the button is held replaces the pressed tile; the view keeps the
    // moves, so the drag still starts.
    viewport()->grabMouse();
    // Comes last, when the view's own press state is complete, because the tile's handler can run
    // arbitrary actions.
    if (clickable) clickable->mouseDown(clickCount);
}

// The forward Delete key of a desktop keyboard deletes too.
void QVEOverviewCollectionView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        deleteAction().send(this);
        return;
    }
    QVECollectionView::keyPressEvent(event);
}

void QVEOverviewCollectionView::mousePressEvent(QMouseEvent* event) { press(event, 1); }

// Qt sends this event in place of the second press, so a tile hears count 1 and then count 2.
void QVEOverviewCollectionView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void QVEOverviewCollectionView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton) || !delegate_) return;
    // Small movements of the hand stay a click. The distance is the sum of both axes: a move of 4
    // across and 7 down counts as 11.
    if ((event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
    const appkit::IndexPath path = *pressed_;
    // Cleared before the delegate is asked, so a refused drag is not tried again on the next move.
    // The mouse is released here because the drag needs it.
    pressed_.reset();
    viewport()->releaseMouse();
    if (!delegate_->canDragItem(this, path)) return;
    auto* mime = new QMimeData;
    if (!delegate_->writeItem(this, path, mime)) {
        // The data belongs to this method until setMimeData() hands it to the drag, so a refusal
        // has to delete it.
        delete mime;
        return;
    }
    QPointer<QVEOverviewCollectionView> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (auto* item = itemAtIndexPath(path); item && item->isViewLoaded()) {
        const QPixmap picture = item->view()->grab();
        drag->setPixmap(picture.scaledToWidth(std::max(1, picture.width() / 2)));
        // The picture is shown at half size, so a quarter of the full size is its centre: 172 wide
        // is drawn 86 wide and held at 43.
        drag->setHotSpot(QPoint(picture.width() / 4, picture.height() / 4));
    }
    drag->exec(Qt::MoveAction | Qt::LinkAction | Qt::CopyAction);
    // exec() runs its own event loop, in which the view may be deleted, hence the check before any
    // member is used.
    if (self && delegate_) delegate_->dragEnded(this);
}

void QVEOverviewCollectionView::mouseReleaseEvent(QMouseEvent*) {
    pressed_.reset();
    viewport()->releaseMouse();
}

// Judges the format alone; whether the place will do is decided on each move.
void QVEOverviewCollectionView::dragEnterEvent(QDragEnterEvent* event) {
    if (takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QVEOverviewCollectionView::dragMoveEvent(QDragMoveEvent* event) {
    bool onItem = false;
    std::optional<appkit::IndexPath> path = dropPathAtPoint(event->position().toPoint(), onItem);
    // The delegate may move this local path, but the change is dropped: here only the returned
    // action counts, and the drop works out its place again.
    const Qt::DropAction action = delegate_ && path && takes(event->mimeData())
                                      ? delegate_->validateDrop(this, event->mimeData(), *path, onItem)
                                      : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void QVEOverviewCollectionView::dragLeaveEvent(QDragLeaveEvent*) {
    if (delegate_) delegate_->dragEnded(this);
}

void QVEOverviewCollectionView::dropEvent(QDropEvent* event) {
    const bool accepted = performDrop(event->mimeData(), event->position().toPoint());
    // Told whether or not the drop was taken, and after performDrop(), whose validation may have
    // set marks again. A drag that began in such a view reports its end there too, so the delegate
    // must bear repeated calls.
    if (delegate_) delegate_->dragEnded(this);
    if (!accepted) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}
