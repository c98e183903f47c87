/*
 * Paints the button by hand as nested squares, each fill covering the middle of the one before, so
 * the order frame, face, mark has to stay.
 */
#include <platform/graphics/path.h>
#include <editor/widgets/controls/QVESwitchButton.h>

// While the base constructor runs, a virtual call cannot reach this override, so the setup is
// started here.
QVESwitchButton::QVESwitchButton(QWidget* parent) : QVEButton(parent) { QVESwitchButton::configureButton(); }

void QVESwitchButton::configureButton() {
    // The mixed-state setting stays what it was (an owner may have allowed it).
    QVEButton::configureButton();
    setButtonType(Switch);
    setImagePosition(ImageOnly);
    setBordered(false);
}

void QVESwitchButton::drawMixedBar(appkit::Painter& p, const QRectF& mark, const QColor& color) {
    const double y = mark.center().y();
    graphics::Path bar = graphics::Path::line(QPointF(mark.left(), y), QPointF(mark.right(), y));
    bar.setLineWidth(2);
    bar.setLineCap(graphics::LineCap::Round);
    p.strokePath(bar, color);
}

void QVESwitchButton::drawImage(appkit::Painter& p, const QRectF& frame) {
    const bool enabled = isEnabled();
    // For a 16 by 16 frame the outer square is 10 wide, the face 8 and the mark 4, which leaves a
    // 1-point black rim.
    p.fillRect(frameSquare(frame), enabled ? QColor(Qt::black) : QColor::fromRgbF(0.5, 0.5, 0.5));
    const bool light = isHighlighted() || !enabled;
    p.fillRect(faceSquare(frame), light ? QColor::fromRgbF(0.9, 0.9, 0.9) : QColor(Qt::white));
    if (state() == On) p.fillRect(markSquare(frame), Qt::black);
    if (state() == Mixed) drawMixedBar(p, markSquare(frame), Qt::black);
}
