#include <platform/appkit/painter.h>
#include <editor/widgets/buttons/QVEWelcomScreenClickView.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEWelcomScreenClickView::QVEWelcomScreenClickView(QWidget* parent) : QVEClickView(parent) {
    // Qt tells of no move for a widget made inside its parent.
    QVEWelcomScreenClickView::viewDidMoveToWindow();
}

void QVEWelcomScreenClickView::viewDidMoveToWindow() {
    // One area per view: a later move replaces it rather than adding another.
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
    update();
}

void QVEWelcomScreenClickView::mouseEntered(const appkit::MouseEvent&) {
    isCurrentlyInHover_ = true;
    update();
}

void QVEWelcomScreenClickView::mouseExited(const appkit::MouseEvent&) {
    isCurrentlyInHover_ = false;
    update();
}

void QVEWelcomScreenClickView::paintEvent(QPaintEvent*) {
    if (!isCurrentlyInHover_) return;
    appkit::Painter p(this);
    QColor tint = QVEStyle::selectionColor();
    tint.setAlphaF(0.1f);
    p.fillRect(p.bounds(), tint);
}
