/*
 * Stacks a flat list of rows from the top and turns mouse and drag events into calls on the
 * owner's hooks. Positions come from adding up the row heights, both for placing the row views and
 * for finding the row under a point. A press proposes a selection, a long enough move then starts
 * a drag of the pressed row, and drag moves and drops resolve their point through dropPlaceAt()
 * before the hooks are asked. The hooks may replace the rows while an event is still running, so
 * row numbers and pointers must not be kept across such a call.
 */
#include <editor/dialogue/views/QVEDiscourseTopicOutlineView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

QVEDiscourseTopicOutlineView::QVEDiscourseTopicOutlineView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("outlineView"));
    setAcceptDrops(true);
}

void QVEDiscourseTopicOutlineView::setRows(std::vector<Row> rows) {
    // Views may belong to a row whose event is still running (a drop reloads): let them go later.
    for (Row& row : rows_)
        if (row.view) {
            // Deletion waits for the event loop, so the old view is hidden now and does not cover
            // the new rows. A view shown before must not be handed in again: it is already due to
            // be deleted.
            row.view->hide();
            row.view->deleteLater();
        }
    rows_ = std::move(rows);
    for (Row& row : rows_)
        if (row.view) {
            row.view->setParent(this);
            row.view->show();
        }
    // Row numbers of the old list mean nothing in the new one. The selection is dropped without a
    // report, so an owner that wants to keep it has to select again.
    selected_ = -1;
    pressRow_ = -1;
    dropIndicator_ = QRect();
    layoutRows();
    updateGeometry();
    update();
}

const QVEDiscourseTopicOutlineView::Row* QVEDiscourseTopicOutlineView::rowAt(int row) const {
    // Any number may be asked for, -1 included. The pointer is good only until the next setRows().
    return row >= 0 && row < numberOfRows() ? &rows_[size_t(row)] : nullptr;
}

foundation::ObjectRef QVEDiscourseTopicOutlineView::itemAtRow(int row) const {
    const Row* r = rowAt(row);
    return r ? r->item : nullptr;
}

int QVEDiscourseTopicOutlineView::rowForItem(const foundation::ObjectRef& item) const {
    if (!item) return -1;
    for (int i = 0; i < numberOfRows(); ++i)
        if (rows_[size_t(i)].item == item) return i;
    return -1;
}

foundation::ObjectRef QVEDiscourseTopicOutlineView::parentForItem(const foundation::ObjectRef& item) const {
    const Row* r = rowAt(rowForItem(item));
    return r ? r->parent : nullptr;
}

QRect QVEDiscourseTopicOutlineView::rectOfRow(int row) const {
    if (!rowAt(row)) return QRect();
    int top = 0;
    for (int i = 0; i < row; ++i) top += rows_[size_t(i)].height;
    return QRect(0, top, width(), rows_[size_t(row)].height);
}

int QVEDiscourseTopicOutlineView::rowsHeight() const {
    int total = 0;
    for (const Row& row : rows_) total += row.height;
    return total;
}

QWidget* QVEDiscourseTopicOutlineView::viewAtRow(int row) const {
    const Row* r = rowAt(row);
    return r ? r->view.data() : nullptr;
}

void QVEDiscourseTopicOutlineView::selectRow(int row) {
    // The old row is switched off before the new one is switched on; selecting the same row again
    // therefore calls its showSelected with false and then true.
    if (const Row* old = rowAt(selected_); old && old->showSelected) old->showSelected(false);
    selected_ = rowAt(row) ? row : -1;
    if (const Row* now = rowAt(selected_); now && now->showSelected) now->showSelected(true);
    update();
}

void QVEDiscourseTopicOutlineView::proposeSelection(int row) {
    QList<int> proposed;
    if (rowAt(row)) proposed << row;
    const QList<int> allowed = hooks_.filterSelection ? hooks_.filterSelection(proposed) : proposed;
    const int chosen = allowed.isEmpty() ? -1 : allowed.first();
    const bool changed = chosen != selected_;
    selectRow(chosen);
    // A refused click is reported too: with nothing selected and row 3 filtered out, chosen stays
    // -1, but the proposal differs from what was allowed. A click on the row already selected, if
    // allowed, reports nothing.
    if ((changed || proposed != allowed) && hooks_.selectionDidChange) hooks_.selectionDidChange();
}

int QVEDiscourseTopicOutlineView::rowAtPoint(const QPoint& point) const {
    // Only the height counts, not x. A row owns its top edge but not its bottom one: with heights
    // 20 and 30, y 19 is row 0, y 20 is row 1 and y 50 is no row.
    if (point.y() < 0) return -1;
    int top = 0;
    for (int i = 0; i < numberOfRows(); ++i) {
        top += rows_[size_t(i)].height;
        if (point.y() < top) return i;
    }
    return -1;
}

QVEDiscourseTopicOutlineView::DropPlace QVEDiscourseTopicOutlineView::dropPlaceAt(const QPoint& point) const {
    if (rows_.empty()) return {nullptr, -1};
    const int row = rowAtPoint(point);
    if (row < 0) {
        if (point.y() < 0) return {nullptr, 0};
        // Only top-level rows count here, so the index means after the last root, however many
        // children are shown.
        int roots = 0;
        for (const Row& r : rows_)
            if (!r.parent) ++roots;
        return {nullptr, roots};
    }
    const Row& r = rows_[size_t(row)];
    const QRect rect = rectOfRow(row);
    // For a row 20 high with its top at 40, y 44 gives 0.2 and the gap above, y 45 to 55 land on
    // the item, and y 56 gives 0.8 and the gap below.
    const double fraction = rect.height() > 0 ? double(point.y() - rect.top()) / rect.height() : 0.5;
    if (fraction < 0.25) return {r.parent, r.indexInParent};
    if (fraction > 0.75) return r.childCount > 0 ? DropPlace{r.item, 0} : DropPlace{r.parent, r.indexInParent + 1};
    return {r.item, -1};
}

void QVEDiscourseTopicOutlineView::layoutRows() {
    int top = 0;
    for (Row& row : rows_) {
        if (row.view) row.view->setGeometry(0, top, width(), row.height);
        top += row.height;
    }
}

void QVEDiscourseTopicOutlineView::resizeEvent(QResizeEvent*) { layoutRows(); }

void QVEDiscourseTopicOutlineView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x8B, 0x8E, 0x95));
    if (!dropIndicator_.isNull()) {
        p.setPen(QPen(QVEStyle::brightestColorText(), 2));
        p.drawRect(dropIndicator_.adjusted(1, 1, -1, -1));
    }
}

void QVEDiscourseTopicOutlineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressRow_ = rowAtPoint(event->position().toPoint());
    pressPos_ = event->position().toPoint();
    proposeSelection(pressRow_);
}

void QVEDiscourseTopicOutlineView::mouseMoveEvent(QMouseEvent* event) {
    // No row is pressed after a release, after setRows() or once a drag has been tried, and moves
    // are then ignored.
    if (!(event->buttons() & Qt::LeftButton) || pressRow_ < 0) return;
    if ((event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
    const foundation::ObjectRef item = itemAtRow(pressRow_);
    // Cleared before the payload is asked for, so one press tries at most one drag, even when the
    // item gives no payload.
    pressRow_ = -1;
    QMimeData* payload = hooks_.writeItem ? hooks_.writeItem(item) : nullptr;
    if (!payload) return;
    // exec() runs its own event loop, in which a drop may reload the outline or destroy it. The
    // guard is checked before the hooks are touched again.
    QPointer<QVEDiscourseTopicOutlineView> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(payload);
    const Qt::DropAction result = drag->exec(Qt::MoveAction);
    if (self && self->hooks_.dragEnded) self->hooks_.dragEnded(result);
}

void QVEDiscourseTopicOutlineView::mouseReleaseEvent(QMouseEvent*) { pressRow_ = -1; }

void QVEDiscourseTopicOutlineView::setDropIndicator(const QRect& rect) {
    if (rect == dropIndicator_) return;
    dropIndicator_ = rect;
    update();
}

// Entering runs the same check as moving, so the mark shows or the drag is refused from the first
// event on.
void QVEDiscourseTopicOutlineView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void QVEDiscourseTopicOutlineView::dragMoveEvent(QDragMoveEvent* event) {
    const QPoint point = event->position().toPoint();
    const DropPlace place = dropPlaceAt(point);
    if (!hooks_.validateDrop || !hooks_.validateDrop(event->mimeData(), place)) {
        setDropIndicator(QRect());
        event->ignore();
        return;
    }
    const int row = rowAtPoint(point);
    QRect mark = rectOfRow(row);
    if (place.childIndex >= 0 || row < 0) {
        // A gap: a thin bar at the row's top or bottom edge.
        const QRect base = row < 0 ? QRect(0, rowsHeight(), width(), 0) : mark;
        const bool above = row >= 0 && point.y() < base.center().y();
        // The bar is 4 pixels high and centred on the edge: for a row from 40 to 60 it starts at
        // 38 or at 58. Below all rows the base has no height, and its bottom() + 1 is the end of
        // the last row.
        mark = QRect(0, (above ? base.top() : base.bottom() + 1) - 2, width(), 4);
    }
    setDropIndicator(mark);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void QVEDiscourseTopicOutlineView::dragLeaveEvent(QDragLeaveEvent*) { setDropIndicator(QRect()); }

void QVEDiscourseTopicOutlineView::dropEvent(QDropEvent* event) {
    setDropIndicator(QRect());
    // The place is worked out and validated again from the drop point, not taken from the last
    // move. Once acceptDrop has run the rows may be new ones, so only the event is used after it.
    const DropPlace place = dropPlaceAt(event->position().toPoint());
    if (!hooks_.validateDrop || !hooks_.validateDrop(event->mimeData(), place) || !hooks_.acceptDrop ||
        !hooks_.acceptDrop(event->mimeData(), place)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
