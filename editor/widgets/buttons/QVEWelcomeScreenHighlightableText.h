#pragma once

// A welcome-window text button: a rounded button whose title brightens while the
// pointer is over it and that can swap in two ready-made titles, one at rest and one
// under the pointer.

#include <editor/widgets/buttons/QVERoundedButton.h>

class QVEWelcomeScreenHighlightableText : public QVERoundedButton {
    Q_OBJECT
public:
    explicit QVEWelcomeScreenHighlightableText(QWidget* parent = nullptr);

    bool needsAttributedString() const { return needsAttributedString_; }
    void setNeedsAttributedString(bool on) { needsAttributedString_ = on; }
    const AttributedTitle& customAttribtuedText() const { return customAttribtuedText_; }
    void setCustomAttribtuedText(const AttributedTitle& title) { customAttribtuedText_ = title; }
    const AttributedTitle& customAttribtuedHighlightedText() const { return customAttribtuedHighlightedText_; }
    void setCustomAttribtuedHighlightedText(const AttributedTitle& title) { customAttribtuedHighlightedText_ = title; }

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

private:
    void hoverChanged(const QColor& color, const AttributedTitle& custom);

    bool needsAttributedString_ = false;
    AttributedTitle customAttribtuedText_;
    AttributedTitle customAttribtuedHighlightedText_;
};
