#include <platform/graphics/path.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/sections/QVEMenuButton.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEMenuButton::QVEMenuButton(QWidget* parent)
    : QVEClickView(parent), backgroundColor_(QVEStyle::transparentButtonColor()),
      highlightColor_(QVEStyle::selectionColor()) {
    highlightColor_.setAlphaF(0.1f);
    // Qt tells of no move for a widget made inside its parent.
    QVEMenuButton::viewDidMoveToWindow();
}

void QVEMenuButton::viewDidMoveToWindow() {
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
    update();
}

void QVEMenuButton::mouseEntered(const appkit::MouseEvent&) {
    isHighlighted_ = true;
    update();
}

void QVEMenuButton::mouseExited(const appkit::MouseEvent&) {
    isHighlighted_ = false;
    update();
}

// Everything is drawn inside the rounded outline; shapes are cut to it rather than
// clipped, so the outline's corners stay smooth.
void QVEMenuButton::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF b = p.bounds();
    const graphics::Path outline = graphics::Path::roundedRect(b, cornerRadius_);
    if (backgroundColor_.isValid()) p.fillPath(outline, backgroundColor_);
    if (highlightColor_.isValid() && isHighlighted_) {
        // The tint covers only what the background painted.
        p.save();
        p.setCompositing(appkit::Compositing::SourceAtop);
        p.fillPath(outline, highlightColor_);
        p.restore();
    }
    if (accentColor_.isValid()) {
        const QPainterPath bar = graphics::Path::rect({0, 0, accentWidth_, b.height()}).qpath();
        p.fillPath(graphics::Path(outline.qpath().intersected(bar)), accentColor_);
    }
}
