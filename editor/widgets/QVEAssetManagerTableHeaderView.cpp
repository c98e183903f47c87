/*
 * Paints the header's background as one closed strip, square at the top() edge and rounded by 3
 * points at the bottom() edge, filled with a gradient between two style colours.
 */
#include <platform/appkit/painter.h>
#include <editor/widgets/QVEAssetManagerTableHeaderView.h>
#include <editor/widgets/QVEStyle.h>

void QVEAssetManagerTableHeaderView::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF b = p.bounds();
    const double r = 3;
    graphics::Path strip;
    strip.moveTo({b.left() + r, b.bottom()}).lineTo({b.right() - r, b.bottom()});
    // For bounds of 100 by 20 this turns about (97, 17), from (97, 20) to (100, 17).
    strip.arc({b.right() - r, b.bottom() - r}, r, 90, 0, true);
    strip.lineTo({b.right(), b.top()}).lineTo({b.left(), b.top()}).lineTo({b.left(), b.bottom() - r});
    strip.arc({b.left() + r, b.bottom() - r}, r, 180, 90, true);
    strip.close();
    const graphics::Gradient gradient({graphics::Color::fromQColor(QVEStyle::secondaryBrightColor()),
                                       graphics::Color::fromQColor(QVEStyle::dialogueHeaderColor())},
                                      {0, 1});
    p.fillGradient(strip, gradient, -90);
}
