#include <editor/widgets/buttons/QVEWelcomeScreenHighlightableText.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEWelcomeScreenHighlightableText::QVEWelcomeScreenHighlightableText(QWidget* parent) : QVERoundedButton(parent) {
    // Qt tells of no move for a widget made inside its parent.
    QVEWelcomeScreenHighlightableText::viewDidMoveToWindow();
}

void QVEWelcomeScreenHighlightableText::viewDidMoveToWindow() {
    // One area per view: moving again replaces it rather than adding another.
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
    setAlignment(Qt::AlignHCenter);
    if (needsAttributedString_) setAttributedTitle(customAttribtuedText_);
    update();
}

void QVEWelcomeScreenHighlightableText::mouseEntered(const appkit::MouseEvent&) {
    hoverChanged(QVEStyle::brightestColorText(), customAttribtuedHighlightedText_);
}

void QVEWelcomeScreenHighlightableText::mouseExited(const appkit::MouseEvent&) {
    hoverChanged(QVEStyle::secondaryBrightColor(), customAttribtuedText_);
}

void QVEWelcomeScreenHighlightableText::hoverChanged(const QColor& color, const AttributedTitle& custom) {
    setTextColor(color);
    setTitle(title());
    if (needsAttributedString_) setAttributedTitle(custom);
    update();
}
