/*
 * Arranges a section's views in rows of equal columns and passes selection changes and control
 * queries on to them. Views are added at the end of the last column of the last row, so rows and
 * columns must be opened in reading order. resizeInSize walks that structure to place plain views
 * and returns the height needed. The queries walk it too, through cellViews, but selection and
 * focus updates go to a cached list of the direct children that follow them.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEStackSectionContentView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double kCellMargin = 8;
constexpr double kMinimumViewHeight = 10;

} // namespace

QVEStackSectionContentView::QVEStackSectionContentView(QWidget* parent) : appkit::View<QWidget>(parent) {}

void QVEStackSectionContentView::addRowWithDividerAbove(bool divider) {
    // Stores the index of the row about to be appended, so this must run before the append.
    if (divider) dividers_ << int(rows_.size());
    rows_.append(Row());
    // Each row starts with one column. addSubview relies on this when it takes the last column,
    // and resizeInSize when it divides by the column count.
    addColumn();
}

void QVEStackSectionContentView::addColumn() {
    if (rows_.isEmpty()) return;
    rows_.last().append(Column());
}

void QVEStackSectionContentView::addSubview(QWidget* view) {
    if (!view) return;
    // Setting a parent hides a widget in Qt, hence the show() after it.
    view->setParent(this);
    view->show();
    if (rows_.isEmpty()) addRowWithDividerAbove(false);
    rows_.last().last().append(view);
}

void QVEStackSectionContentView::setDrawBorders(bool on) {
    drawBorders_ = on;
    update();
}

QSizeF QVEStackSectionContentView::resizeInSize(const QSizeF& size) {
    const double width = size.width();
    // An override replaces the whole calculation, and rowHeights_ then keeps its earlier values.
    if (resizeOverride_) return resizeOverride_(width, size.height());
    rowHeights_.clear();
    double total = 0;
    bool anyView = false;
    for (const Row& row : rows_) {
        const qsizetype columns = row.size();
        // A row counts its top margin even when it holds no view.
        double rowHeight = kCellMargin;
        for (qsizetype i = 0; i < columns; ++i) {
            // At width 300 with two columns w is 150; a plain view in the second starts at x 158
            // and is 134 wide.
            const double w = width / double(columns);
            const double x = double(i) * w + kCellMargin;
            double y = kCellMargin;
            for (const QPointer<QWidget>& view : row[i]) {
                // A view deleted elsewhere leaves a null QPointer, which takes no space.
                if (!view) continue;
                anyView = true;
                double h = 0;
                if (auto* container = dynamic_cast<QVEControlContainer*>(view.data())) {
                    // Controls place themselves; only their height counts here.
                    h = container->resizeInSize(QSizeF(w, 0)).height();
                } else {
                    const double height = std::max(kMinimumViewHeight, appkit::frame(view).height());
                    appkit::setFrame(view, QRectF(x, total + y, w - 2 * kCellMargin, height));
                    // Reads the height back from the view, so the total follows the frame it
                    // really has.
                    h = appkit::frame(view).height();
                }
                y += h;
                // The tallest column sets the row's height. Views stacked in one column have no
                // gap between them.
                rowHeight = std::max(rowHeight, y);
            }
        }
        rowHeights_ << rowHeight;
        total += rowHeight;
    }
    // Rows bring only a top margin, so the last one needs a margin below. Two rows with plain
    // views 20 and 30 high give 28 + 38 + 8 = 74.
    if (anyView) total += kCellMargin;
    return {width, total};
}

QList<QWidget*> QVEStackSectionContentView::cellViews() const {
    QList<QWidget*> views;
    for (const Row& row : rows_)
        for (const Column& column : row)
            for (const QPointer<QWidget>& view : column)
                if (view) views << view.data();
    return views;
}

QVEKeyedReceivers QVEStackSectionContentView::keyedReceivers() const {
    QVEKeyedReceivers receivers;
    // Cells that are not control containers contribute nothing here or in the two lists below.
    for (QWidget* view : cellViews())
        if (auto* container = dynamic_cast<QVEControlContainer*>(view)) receivers.insert(container->keyedReceivers());
    return receivers;
}

QVEControlList QVEStackSectionContentView::thumbnailDisplayingControls() const {
    QVEControlList controls;
    for (QWidget* view : cellViews())
        if (auto* container = dynamic_cast<QVEControlContainer*>(view);
            container && container->respondsToThumbnailDisplayingControls())
            controls << container->thumbnailDisplayingControls();
    return controls;
}

QVEControlList QVEStackSectionContentView::linkedImageDisplayingControls() const {
    QVEControlList controls;
    for (QWidget* view : cellViews())
        if (auto* container = dynamic_cast<QVEControlContainer*>(view);
            container && container->respondsToLinkedImageDisplayingControls())
            controls << container->linkedImageDisplayingControls();
    return controls;
}

const QList<QVESelectionDependent*>& QVEStackSectionContentView::dependents() {
    if (!dependents_) {
        dependents_.emplace();
        // Scans the direct children, not the cells, so a child that was never put in a row is told
        // of the selection as well.
        for (QObject* child : children())
            if (auto* dependent = dynamic_cast<QVESelectionDependent*>(child)) dependents_->append(dependent);
    }
    return *dependents_;
}

void QVEStackSectionContentView::childEvent(QChildEvent* event) {
    appkit::View<QWidget>::childEvent(event);
    // Only drops the cache, and the next update rebuilds it. Casting the child here would be too
    // early, since Qt can send this event while the child is still being constructed and its
    // derived type is not yet visible.
    dependents_.reset();
}

void QVEStackSectionContentView::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    // A copy: a dependent may add or remove subviews as it follows the selection.
    const QList<QVESelectionDependent*> views = dependents();
    for (QVESelectionDependent* dependent : views) dependent->selectionUpdated(items, dataSource);
}

void QVEStackSectionContentView::focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    // Copied here too: a change of children resets the cached list, which would leave a reference
    // to it dangling in the middle of the loop.
    const QList<QVESelectionDependent*> views = dependents();
    for (QVESelectionDependent* dependent : views) dependent->focusUpdated(items, dataSource);
}

void QVEStackSectionContentView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QVEStyle::sidePanelColor());
    if (!drawBorders_) return;
    // An open path down the left edge, along the bottom and up the right edge.
    const QRectF b = rect();
    // The pen is centred on the widget's edge, so about half of its width of 4 is clipped away.
    p.setPen(QPen(QVEStyle::mainButtonColor(), 4));
    const QPointF points[] = {b.topLeft(), b.bottomLeft(), b.bottomRight(), b.topRight()};
    p.drawPolyline(points, 4);
}
