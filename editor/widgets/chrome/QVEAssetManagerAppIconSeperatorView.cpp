/*
 * Strokes one horizontal line through the middle of the rectangle being repainted, after
 * converting that rectangle from Qt's coordinates.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/chrome/QVEAssetManagerAppIconSeperatorView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPaintEvent>

void QVEAssetManagerAppIconSeperatorView::paintEvent(QPaintEvent* event) {
    appkit::Painter p(this);
    const QRectF r = appkit::fromQt(this, QRectF(event->rect()));
    // The half centres the 1-wide stroke on a single row: a centre of 4.5 rounds to 5, and the
    // line at 5.5 covers 5 to 6.
    const double y = appkit::roundHalfAway(r.center().y()) + 0.5;
    graphics::Path line =
        graphics::Path::line({appkit::roundHalfAway(r.left()), y}, {appkit::roundHalfAway(r.right()), y});
    line.setLineWidth(1);
    p.strokePath(line, QVEStyle::secondaryTextColor());
}
