/*
 * Draws the picture 4 pixels in and the title from x 24 up to 4 pixels before the right edge, cut
 * short with an ellipsis.
 */
#include <editor/dialogue/views/QVEDiscourseTopicTriggerTableCellView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFontMetrics>
#include <QPainter>

QVEDiscourseTopicTriggerTableCellView::QVEDiscourseTopicTriggerTableCellView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QVEDiscourseTopicTriggerTableCellView"));
    // Presses go through to the row view behind, which does not handle them either, so they travel
    // on to its parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVEDiscourseTopicTriggerTableCellView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect imageRect(4, (height() - 16) / 2, 16, 16);
    if (!image_.isNull()) p.drawImage(imageRect, image_);
    const QFont font = QVEStyle::mediumBoldFont();
    p.setFont(font);
    p.setPen(QVEStyle::brightestColorText());
    const QRect textRect(24, 0, std::max(0, width() - 28), height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font).elidedText(title_, Qt::ElideRight, textRect.width()));
}
