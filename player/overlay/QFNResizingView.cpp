#include <player/overlay/QFNResizingView.h>

QFNResizingView::QFNResizingView() { setUserInteractionEnabled(false); }

void QFNResizingView::didMoveToWindow() {
    if (superview()) setFrame(superview()->bounds());
}

// Hosts that draw without a window (headless frames) still get the page's size.
void QFNResizingView::didMoveToSuperview() {
    if (superview()) setFrame(superview()->bounds());
}
