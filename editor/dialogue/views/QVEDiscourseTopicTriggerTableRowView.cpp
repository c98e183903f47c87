/*
 * Fills the row with its background, paints the optional colour band over its lower part and keeps
 * the cell exactly on that band.
 */
#include <editor/dialogue/views/QVEDiscourseTopicTriggerTableCellView.h>
#include <editor/dialogue/views/QVEDiscourseTopicTriggerTableRowView.h>

#include <QPainter>

QVEDiscourseTopicTriggerTableRowView::QVEDiscourseTopicTriggerTableRowView(QWidget* parent)
    : QWidget(parent), cell_(new QVEDiscourseTopicTriggerTableCellView(this)) {
    setObjectName(QStringLiteral("QVEDiscourseTopicTriggerTableRowView"));
}

void QVEDiscourseTopicTriggerTableRowView::setRowHeight(double height) {
    rowHeight_ = height;
    // The band moves although the widget keeps its size, so the cell is placed by hand; the
    // handler ignores its argument.
    resizeEvent(nullptr);
    update();
}

QRect QVEDiscourseTopicTriggerTableRowView::bandRect() const {
    // A row 30 high with a band of 20 gives top 10; a row of 16 gives 0.
    const int top = std::max(0, int(height() - rowHeight_));
    return QRect(0, top, width(), height() - top);
}

void QVEDiscourseTopicTriggerTableRowView::resizeEvent(QResizeEvent*) { cell_->setGeometry(bandRect()); }

void QVEDiscourseTopicTriggerTableRowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    if (rowColor_) p.fillRect(bandRect(), *rowColor_);
}
