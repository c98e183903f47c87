/*
 * Fills one half of a pill and, unless it is held down, adds an inner shadow. drawBezel gets its
 * outline from bodyPath, which chooses the rounded corners by side_. The same outline serves the
 * fill and the shadow, so the two share an edge.
 */
#include <platform/graphics/path.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVEFlipButton.h>
#include <editor/widgets/theme/InnerShadow.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

constexpr double kRadius = 5;

} // namespace

QVEFlipButton::QVEFlipButton(QWidget* parent) : QVEButton(parent) {}

QVEFlipButton::QVEFlipButton(const QRectF& frame, QWidget* parent) : QVEButton(frame, parent) {}

graphics::Path QVEFlipButton::bodyPath(const QRectF& b) const {
    const double r = kRadius;
    graphics::Path path;
    if (side_ == right) {
        path.moveTo({b.left(), b.bottom()});
        // For right, with bounds of 40 x 20 at (0, 0), the bottom edge stops at (35, 20); the arc
        // about (35, 15) then turns from 90 to 0 degrees and ends at (40, 15).
        path.lineTo({b.right() - r, b.bottom()});
        path.arc({b.right() - r, b.bottom() - r}, r, 90, 0, true);
        path.lineTo({b.right(), b.top() + r});
        path.arc({b.right() - r, b.top() + r}, r, 0, -90, true);
        path.lineTo({b.left(), b.top()});
        path.lineTo({b.left(), b.bottom()});
    } else {
        path.moveTo({b.left() + r, b.bottom()});
        path.lineTo({b.right(), b.bottom()});
        path.lineTo({b.right(), b.top()});
        path.lineTo({b.left() + r, b.top()});
        path.arc({b.left() + r, b.top() + r}, r, -90, -180, true);
        path.lineTo({b.left(), b.bottom() - r});
        // This arc ends at the starting point, (left + r, bottom), so the outline needs no closing
        // line.
        path.arc({b.left() + r, b.bottom() - r}, r, 180, 90, true);
    }
    return path;
}

void QVEFlipButton::drawBezel(appkit::Painter& p) {
    const QRectF b = p.bounds();
    const graphics::Path body = bodyPath(b);
    const QColor fill = isHighlighted() ? QVEStyle::mainButtonDownstateColor() : QVEStyle::mainButtonColor();
    p.fillPath(body, fill);
    if (isHighlighted()) return;
    // Only the shadow of a slightly enlarged outline falls inside the body: an inner
    // shadow along its edges.
    strokeInnerShadow(p, body, b.width(), 1.05, fill);
}
