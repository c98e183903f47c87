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
    refresh(rect());
}

void QVETableRowView::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    refresh(rect());
}

void QVETableRowView::setBackgroundColor(std::optional<QColor> color) {
    // The list sets every row's colours again as rows scroll in.
    if (backgroundColor_ == color) return;
    backgroundColor_ = color;
    refresh(rect());
}

void QVETableRowView::setTargetForDropOperation(bool on) {
    if (dropTarget_ == on) return;
    dropTarget_ = on;
    refresh(rect());
}

void QVETableRowView::setGridColor(std::optional<QColor> color) {
    // The list sets every row's colours again as rows scroll in.
    if (gridColor_ == color) return;
    gridColor_ = color;
    refresh(rect());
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

void QVETableRowView::refresh(const QRect& r) {
    if (updatesEnabled())
        update(r);
    else if (QWidget* list = parentWidget(); list && !placing_)
        list->update(r.translated(pos()));
}

bool QVETableRowView::canBePaintedByList() const {
    if (!isOpaque() || shadow()) return false;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isHidden()) continue;
        auto* cell = qobject_cast<QVETableCellView*>(widget);
        if (!cell || !cell->isPaintedByRow()) return false;
    }
    return true;
}

void QVETableRowView::paintRow(QPainter& p, const QRect& dirty, QVETableCellView::PaintPass& pass) {
    // Opaque: the top fill covers the striping, as the row's own copy fills leave it.
    p.fillRect(rect(), *fillColor());
    if (gridColor_) p.fillRect(QRect(0, height() - 1, width(), 1), *gridColor_);
    paintCells(&p, dirty, pass, true);
}

void QVETableRowView::paintEvent(QPaintEvent* event) {
    appkit::Painter p(this);
    drawBackground(p, p.bounds());
    if (gridColor_) p.fillRect(QRectF(0, height() - 1, width(), 1), *gridColor_);
    // Cells are painted here only onto the window (see isPaintedByRow), never into a layer.
    QPainter* q = isOpaque() && !shadow() ? &p.qt() : nullptr;
    if (q) {
        // As the cells' own painters would: plain.
        q->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
        q->setCompositionMode(QPainter::CompositionMode_SourceOver);
        q->setOpacity(1);
    }
    QVETableCellView::PaintPass pass;
    paintCells(q, event->rect(), pass, false);
}

void QVETableRowView::paintCells(QPainter* q, const QRect& dirty, QVETableCellView::PaintPass& pass, bool checked) {
    for (QObject* child : children()) {
        auto* cell = qobject_cast<QVETableCellView*>(child);
        if (!cell || cell->isHidden()) continue;
        // With its updates off the cell and its parts take no paint pass of their own.
        const bool here = checked || cell->isPaintedByRow();
        if (cell->updatesEnabled() == here) cell->setUpdatesEnabled(!here);
        if (!here || !q) continue;
        const QRect at = cell->geometry();
        if (!at.intersects(dirty)) continue;
        // The cell clips what would reach outside it. No save and restore: they would take
        // back the font the pass keeps, and cost more than the cell's pixels.
        q->translate(at.topLeft());
        cell->paintContent(*q, dirty.translated(-at.topLeft()).intersected(cell->rect()), &pass);
        q->translate(-at.topLeft());
    }
}
