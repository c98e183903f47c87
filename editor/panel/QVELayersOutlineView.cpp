/*
 * Paints the outline's empty state and keeps it in step with reloads, resizes and drags. The row
 * count, read after a reload, decides whether the prompt shows and how a drop is shown. The drag
 * handlers settle one flag, which picks the prompt's wording and the frame's stroke.
 */
#include <editor/panel/QVELayersOutlineView.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QDragMoveEvent>
#include <QPainter>

QVELayersOutlineView::QVELayersOutlineView(QWidget* parent)
    : QVEOutlineView(parent), messageLabel_(new QVELabelTextField(viewport())) {
    messageLabel_->setText(emptyPrompt);
    messageLabel_->setFont(QVEStyle::titleFont());
    messageLabel_->setTextColor(QVEStyle::selectionColor());
    messageLabel_->setAlignment(Qt::AlignCenter);
    // The label lies over the viewport, so without this it would take the clicks meant for the
    // outline beneath.
    messageLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeLabel();
    updateEmptyMessageVisibility();
}

void QVELayersOutlineView::setIsDragging(bool dragging) {
    isDragging_ = dragging;
    messageLabel_->setText(dragging ? releasePrompt : emptyPrompt);
    // The two prompts differ in width, so the label is sized and centred again after its text
    // changes.
    placeLabel();
    viewport()->update();
}

void QVELayersOutlineView::reloadData() {
    // The base reload comes first so that the row count read next is the new one.
    QVEOutlineView::reloadData();
    updateEmptyMessageVisibility();
}

void QVELayersOutlineView::updateEmptyMessageVisibility() {
    const bool empty = numberOfRows() == 0;
    feedback_ = empty ? FeedbackNone : FeedbackRegular;
    messageLabel_->setVisible(empty);
    viewport()->update();
}

void QVELayersOutlineView::setDropItem(const QVariant& item, int) { setIsDragging(!item.isValid()); }

void QVELayersOutlineView::draggingExited() { setIsDragging(false); }

QRectF QVELayersOutlineView::emptyFrameRect() const {
    // A 200 by 100 viewport gives a 192 by 92 frame at (4, 4). The 4-wide pen is centred on that
    // edge, so the stroke reaches 2 points outwards and stays inside the viewport.
    return QRectF(0, 0, viewport()->width(), viewport()->height()).adjusted(4, 4, -4, -4);
}

void QVELayersOutlineView::paintEvent(QPaintEvent* event) {
    QVEOutlineView::paintEvent(event);
    if (numberOfRows() > 0) return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QVEStyle::selectionColor(), 4);
    if (!isDragging_) {
        // Dash lengths are in line widths: 8 points on, 8 off.
        pen.setDashPattern({8.0 / 4, 8.0 / 4});
        pen.setDashOffset(0);
    }
    p.setPen(pen);
    p.drawRect(emptyFrameRect());
}

void QVELayersOutlineView::resizeEvent(QResizeEvent* event) {
    QVEOutlineView::resizeEvent(event);
    placeLabel();
}

// In a 150-wide viewport a 180-wide label gets w = 150 at x = 0, and a 100-wide one sits at x =
// 25.
void QVELayersOutlineView::placeLabel() {
    messageLabel_->sizeToFit();
    // Never wider than the view; centred both ways.
    const int w = std::min(messageLabel_->width(), viewport()->width());
    messageLabel_->setGeometry((viewport()->width() - w) / 2, (viewport()->height() - messageLabel_->height()) / 2, w,
                               messageLabel_->height());
}

void QVELayersOutlineView::dragMoveEvent(QDragMoveEvent* event) {
    QVEOutlineView::dragMoveEvent(event);
    const int row = rowAtPoint(event->position().toPoint());
    if (feedback_ == FeedbackNone) setDropTargetRow(-1);
    if (event->isAccepted()) setDropItem(itemAtRow(row), -1);
}

void QVELayersOutlineView::dragLeaveEvent(QDragLeaveEvent* event) {
    QVEOutlineView::dragLeaveEvent(event);
    draggingExited();
}

void QVELayersOutlineView::dropEvent(QDropEvent* event) {
    QVEOutlineView::dropEvent(event);
    setIsDragging(false);
}
