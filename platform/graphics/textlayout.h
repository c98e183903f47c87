#pragma once

// Line breaking, measuring and drawing of attributed text.
//
// Lines are laid out top-down in y-down coordinates from (0, 0). A paragraph style
// with a fixed line height makes every line exactly that high, with the glyphs on
// its bottom; otherwise a line is ascent + descent + leading of its largest font.
// Wrapping follows the paragraph style's line-break mode: word wrap (long words are
// broken where they must be), character wrap; clip and the truncating modes wrap by
// word too and only act on the last line allowed by a line limit, which then ends
// in an ellipsis ("…") when text is left over (truncating modes).

#include <platform/graphics/text.h>

#include <QGlyphRun>
#include <QRectF>
#include <QSizeF>

#include <limits>
#include <vector>

class QPainter;

namespace graphics {

struct TextLine {
    foundation::Range range; // characters of the text, trailing white space included
    QRectF rect;             // the line's fragment: top, height, and its glyphs' x extent
    double baseline = 0;     // y of the baseline
    double ascent = 0;
    double descent = 0; // positive
};

class TextLayout {
public:
    static constexpr double Unlimited = std::numeric_limits<double>::infinity();

    TextLayout() = default;
    // Lays the text out in lines no wider than width (Unlimited: no wrapping), keeping
    // at most maximumLines lines (0: all).
    explicit TextLayout(const AttributedText& text, double width = Unlimited, int maximumLines = 0);
    // The whole text as one line, without wrapping.
    static TextLayout singleLine(const AttributedText& text);
    // Lines no wider than width that break only after white space, but inside a word
    // wider than the width.
    static TextLayout brokenAtSpaces(const AttributedText& text, double width);
    // Line k alone, its text that line's characters; its line and glyphs keep the place
    // they had in this layout.
    TextLayout lineLayout(int k) const;

    const AttributedText& text() const { return text_; }
    double width() const { return width_; }
    // Width of the widest line's glyphs and the sum of the line heights.
    QSizeF size() const { return size_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    int lineCount() const { return int(lines_.size()); }
    // The line holding the character; the last line for indexes past the end; -1 without lines.
    int lineIndexForCharacter(qsizetype index) const;

    // Draws the lines with the layout's top-left at the point, in the painter's
    // (y-down) coordinates.
    void draw(QPainter& painter, const QPointF& topLeft) const;

private:
    struct Piece {
        QGlyphRun glyphs;
        Color color;
        double raise = 0;
        int underline = 0;
        QRectF underlineBox; // x extent and baseline-relative position of the underline
    };
    friend struct LayoutBuilder;
    TextLayout(const AttributedText& text, double width, int maximumLines, bool spacesOnly);

    AttributedText text_;
    double width_ = Unlimited;
    QSizeF size_;
    std::vector<TextLine> lines_;
    std::vector<Piece> pieces_;
    std::vector<size_t> firstPieces_; // per line, its first piece
};

// The size the text needs within the width and an unlimited height.
QSizeF boundingSize(const AttributedText& text, double width, int maximumLines = 0);
double measureHeight(const AttributedText& text, double width);

// The font used for text without a font attribute: the system font at 12 points.
QFont defaultTextFont();

} // namespace graphics
