/*
 * Paints a picture, or its title when there is none, on a checkerboard inside a border. The
 * setters store their value and ask for a repaint, and paintEvent() works everything out from that
 * state. A click does not change chosen_ here; the owner calls setChosen().
 */
#include <editor/overview/QVEOverviewChoiceButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>

QVEOverviewChoiceButton::QVEOverviewChoiceButton(const QString& identifier, const QSize& size, QWidget* parent)
    : QAbstractButton(parent), identifier_(identifier), size_(size) {
    setObjectName(identifier);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
}

void QVEOverviewChoiceButton::setImage(const QImage& image) {
    image_ = image;
    update();
}

void QVEOverviewChoiceButton::setChosen(bool on) {
    chosen_ = on;
    update();
}

void QVEOverviewChoiceButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Ten-point squares, as behind every transparent picture of the editor.
    for (int y = 0; y < height(); y += 10)
        for (int x = 0; x < width(); x += 10)
            p.fillRect(x, y, 10, 10, ((x + y) / 10) % 2 == 0 ? QColor(0x39, 0x3A, 0x40) : QColor(0x33, 0x34, 0x3B));
    const QRectF inner = QRectF(rect()).adjusted(6, 6, -6, -6);
    if (!image_.isNull()) {
        // Keeps the picture's proportions, enlarging small ones too. A button of 112 by 72 leaves
        // 100 by 60 inside, so a 200 by 200 picture is drawn 60 by 60 in the centre.
        QSizeF fitted = image_.size().scaled(inner.size().toSize(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), image_);
    } else {
        p.setPen(QVEStyle::secondaryTextColor());
        p.setFont(QVEStyle::smallFont());
        p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
    const double width = borderWidth();
    p.setPen(QPen(chosen_ ? QVEStyle::selectionColor() : QColor(0x78, 0x79, 0x82), width));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the rectangle moves in by half the width: 1.5 for the
    // chosen border of 3. Without that the outer half would be cut off.
    p.drawRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
}
