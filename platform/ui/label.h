#pragma once

// A label: attributed text laid out by graphics::TextLayout within its width, at most
// numberOfLines lines (0: any), centred vertically in its bounds as a label is.

#include <platform/graphics/text.h>
#include <platform/graphics/textlayout.h>
#include <platform/ui/view.h>

#include <QFont>

namespace ui {

class Label : public View {
public:
    Label() = default;
    explicit Label(const QString& text);

    QString text() const { return attributed_.string(); }
    // Plain text takes the label's font, colour, alignment and line-break mode.
    void setText(const QString& text);
    const graphics::AttributedText& attributedText() const { return attributed_; }
    void setAttributedText(const graphics::AttributedText& text);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor textColor() const { return color_; }
    void setTextColor(const QColor& color);
    graphics::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(graphics::TextAlignment a);
    graphics::LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(graphics::LineBreakMode m);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n);
    // The width sizeToFit wraps at (0: the current width, or none when that is 0).
    double preferredMaxLayoutWidth() const { return preferredWidth_; }
    void setPreferredMaxLayoutWidth(double w) { preferredWidth_ = w; }

    // The size the text needs within size.width (0 or less: unlimited), ceil'd to points.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) const override;

private:
    void restyle();
    graphics::AttributedText attributed_;
    bool plain_ = true;
    QFont font_ = graphics::defaultTextFont();
    QColor color_ = Qt::black;
    graphics::TextAlignment alignment_ = graphics::TextAlignment::Natural;
    graphics::LineBreakMode lineBreak_ = graphics::LineBreakMode::TruncateTail;
    int lines_ = 1;
    double preferredWidth_ = 0;
};

} // namespace ui
