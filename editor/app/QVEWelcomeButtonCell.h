#pragma once

// A recent project's button on the welcome window: no body, only its title, which
// switches to the highlighted title while the button is pressed.

#include <editor/widgets/buttons/QVEWelcomeScreenHighlightableText.h>

class QVEWelcomeButtonCell : public QVEWelcomeScreenHighlightableText {
    Q_OBJECT
public:
    using QVEWelcomeScreenHighlightableText::QVEWelcomeScreenHighlightableText;

    const AttributedTitle& highlightedAttributedString() const { return highlightedAttributedString_; }
    void setHighlightedAttributedString(const AttributedTitle& title) { highlightedAttributedString_ = title; }
    // The title this draws in its present state.
    const AttributedTitle& drawnTitle() const;

protected:
    void drawBezel(appkit::Painter&) override {}
    void drawTitle(appkit::Painter& p, const QRectF& frame) override;

private:
    AttributedTitle highlightedAttributedString_;
};
