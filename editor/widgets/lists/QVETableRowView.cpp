#include <platform/appkit/painter.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPaintEvent>
#include <QPainter>

const QString QVETableRowViewIdentifier = QStringLiteral("QVETableRowView");

QVETableRowView::QVETableRowView(QWidget* parent) : View(parent) {}

void QVETableRowView::setRowColor(std::optional<QColor> color) {
    // The list sets every row's colours again as rows scroll in.
    if (rowColor_ == color) return;
    rowColor_ = color;
    update();
}

void QVETableRowView::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    update();
}

void QVETableRowView::setBackgroundColor(std::optional<QColor> color) {
    // The list sets every row's colours again as rows scroll in.
    if (backgroundColor_ == color) return;
    backgroundColor_ = color;
    update();
}

void QVETableRowView::setTargetForDropOperation(bool on) {
    if (dropTarget_ == on) return;
    dropTarget_ = on;
    update();
}

void QVETableRowView::setGridColor(std::optional<QColor> color) {
    // The list sets every row's colours again as rows scroll in.
    if (gridColor_ == color) return;
    gridColor_ = color;
    update();
}

std::optional<QColor> QVETableRowView::fillColor() const {
    if (highlighted_ || dropTarget_) return QVEStyle::panelSelectionColor();
    if (rowColor_) return rowColor_;
    return backgroundColor_;
}

bool QVETableRowView::isOpaque() const {
    const auto fill = fillColor();
    return fill && fill->alpha() == 255 && (!gridColor_ || gridColor_->alpha() == 255);
}

void QVETableRowView::drawBackground(appkit::Painter& p, const QRectF& rect) {
    if (backgroundColor_) p.fillRect(rect, *backgroundColor_);
    if (highlighted_ || dropTarget_)
        p.fillRect(rect, QVEStyle::panelSelectionColor());
    else if (rowColor_)
        p.fillRect(rect, *rowColor_);
}

void QVETableRowView::paintEvent(QPaintEvent* event) {
    appkit::Painter p(this);
    drawBackground(p, p.bounds());
    if (gridColor_) p.fillRect(QRectF(0, height() - 1, width(), 1), *gridColor_);
    for (QObject* child : children()) {
        auto* cell = qobject_cast<QVETableCellView*>(child);
        if (!cell || cell->isHidden()) continue;
        // With its updates off the cell and its parts take no paint pass of their own.
        const bool here = cell->isPaintedByRow();
        if (cell->updatesEnabled() == here) cell->setUpdatesEnabled(!here);
        if (!here) continue;
        const QRect at = cell->geometry();
        if (!at.intersects(event->rect())) continue;
        // As the cell's own painter would: plain, clipped to the cell.
        QPainter& q = p.qt();
        q.save();
        q.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
        q.setCompositionMode(QPainter::CompositionMode_SourceOver);
        q.setOpacity(1);
        q.translate(at.topLeft());
        q.setClipRect(QRect(QPoint(), at.size()), Qt::IntersectClip);
        cell->paintContent(q, event->rect().translated(-at.topLeft()).intersected(cell->rect()));
        q.restore();
    }
}
