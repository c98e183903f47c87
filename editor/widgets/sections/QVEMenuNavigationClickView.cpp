/*
 * Draws a round button with a chevron and passes presses on to the click view only while enabled.
 * Hover events set isHighlighted_ and ask for a repaint; paintEvent then combines that flag, the
 * enabled state and the outline from chevronPath. Enabled, the chevron is a bright shape over the
 * disc; disabled, it is a hole in it.
 */
#include <platform/appkit/painter.h>
#include <editor/widgets/sections/QVEMenuNavigationClickView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QEvent>

#include <cmath>
#include <numbers>

QVEMenuNavigationClickView::QVEMenuNavigationClickView(QWidget* parent)
    : QVEClickView(parent), backgroundColor_(QVEStyle::transparentButtonColor()),
      highlightColor_(QVEStyle::selectionColor()) {
    // A tenth of full opacity, because this colour is laid over the disc and has to let it show
    // through.
    highlightColor_.setAlphaF(0.1f);
    // A disabled button swallows the mouse: nothing reaches the views beneath it.
    setAttribute(Qt::WA_NoMousePropagation);
    // Qt tells of no move for a widget made inside its parent.
    QVEMenuNavigationClickView::viewDidMoveToWindow();
}

void QVEMenuNavigationClickView::viewDidMoveToWindow() {
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
    update();
}

// Qt delivers no button events to a disabled widget; the checks keep calls made in
// code to the same rule.
void QVEMenuNavigationClickView::mouseDown(const appkit::MouseEvent& event) {
    if (isEnabled()) QVEClickView::mouseDown(event);
}

void QVEMenuNavigationClickView::mouseDragged(const appkit::MouseEvent& event) {
    if (isEnabled()) QVEClickView::mouseDragged(event);
}

void QVEMenuNavigationClickView::mouseUp(const appkit::MouseEvent& event) {
    if (isEnabled()) QVEClickView::mouseUp(event);
}

void QVEMenuNavigationClickView::mouseEntered(const appkit::MouseEvent&) {
    if (!isEnabled()) return;
    isHighlighted_ = true;
    update();
}

void QVEMenuNavigationClickView::mouseExited(const appkit::MouseEvent&) {
    if (!isEnabled()) return;
    isHighlighted_ = false;
    update();
}

void QVEMenuNavigationClickView::changeEvent(QEvent* event) {
    QVEClickView::changeEvent(event);
    // The two states paint the chevron differently, so a switch needs a redraw.
    if (event->type() == QEvent::EnabledChange) update();
}

// Points 0 to 2 run along the tip side and 3 to 5 come back along the inner side, shifted by k on
// both axes at the ends, which makes arms 2 points thick. The size follows the height alone. At 30
// by 30, s is 12, h is 6 and o is 1.4, so up has its ends at (9, 13.6) and (21, 13.6) and its tip
// at (15, 19.6).
graphics::Path QVEMenuNavigationClickView::chevronPath() const {
    const double cx = width() / 2.0;
    const double cy = height() / 2.0;
    const double s = std::ceil(0.4 * height());
    const double h = s / 2;
    const double o = s / 5 - 1;
    const double k = std::numbers::sqrt2;
    // These start as zero points, so a new direction needs a case of its own or the shape
    // collapses to nothing.
    QPointF pts[6];
    switch (arrowDirection_) {
    // The tip has the greater y, so it points up where y grows upwards.
    case NavigationArrowDirection::up: {
        const double y0 = cy - o;
        pts[0] = {cx - h, y0}, pts[1] = {cx, y0 + h}, pts[2] = {cx + h, y0};
        pts[3] = {cx + h - k, y0 - k}, pts[4] = {cx, y0 + h - 2 * k}, pts[5] = {cx - h + k, y0 - k};
        break;
    }
    case NavigationArrowDirection::down: {
        const double y0 = cy + o;
        pts[0] = {cx - h, y0}, pts[1] = {cx, y0 - h}, pts[2] = {cx + h, y0};
        pts[3] = {cx + h - k, y0 + k}, pts[4] = {cx, y0 - h + 2 * k}, pts[5] = {cx - h + k, y0 + k};
        break;
    }
    case NavigationArrowDirection::left: {
        const double x0 = cx + o;
        pts[0] = {x0, cy - h}, pts[1] = {x0 - h, cy}, pts[2] = {x0, cy + h};
        pts[3] = {x0 + k, cy + h - k}, pts[4] = {x0 - h + 2 * k, cy}, pts[5] = {x0 + k, cy - h + k};
        break;
    }
    case NavigationArrowDirection::right: {
        const double x0 = cx - o;
        pts[0] = {x0, cy - h}, pts[1] = {x0 + h, cy}, pts[2] = {x0, cy + h};
        pts[3] = {x0 - k, cy + h - k}, pts[4] = {x0 + h - 2 * k, cy}, pts[5] = {x0 - k, cy - h + k};
        break;
    }
    }
    graphics::Path path;
    path.moveTo(pts[0]);
    for (int i = 1; i < 6; ++i) path.lineTo(pts[i]);
    path.close();
    return path;
}

void QVEMenuNavigationClickView::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const graphics::Path chevron = chevronPath();
    const bool enabled = isEnabled();
    if (backgroundColor_.isValid()) {
        graphics::Path disc = graphics::Path::ellipse(p.bounds());
        if (!enabled) {
            // Under even-odd filling the area inside both outlines counts as outside, so the
            // chevron stays unpainted and what lies beneath shows through.
            disc.addPath(chevron);
            disc.setUsesEvenOddFill(true);
        }
        p.fillPath(disc, backgroundColor_);
        // The tint depends on the background: with no valid background colour, hovering changes
        // nothing in the picture.
        if (enabled && highlightColor_.isValid() && isHighlighted_)
            p.fillPath(graphics::Path::ellipse(p.bounds()), highlightColor_);
    }
    if (enabled) {
        // Set after the disc is filled, so only the chevron casts the shadow.
        p.setShadow(QVEStyle::outerShadow());
        p.fillPath(chevron, QVEStyle::brightestColor());
    }
}
