/*
 * Breaks attributed text into positioned lines and drawable pieces with Qt's QTextLayout, one
 * paragraph at a time. The TextLayout constructor cuts the text at paragraph breaks and hands each
 * part to a LayoutBuilder, which creates the lines, shortens the last permitted one in the
 * truncating modes, and appends the results to the layout while its y moves down. Drawing only
 * replays the stored pieces, so no QTextLayout outlives the construction. lines_ and firstPieces_
 * must grow together, since lineLayout uses one index for both.
 */
#include <platform/graphics/fonts.h>
#include <platform/graphics/textlayout.h>

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace graphics {

namespace {

constexpr double kWideLine = 1.0e6; // Qt's fixed-point widths must stay finite
const QString kEllipsis = QStringLiteral("\u2026");

bool isParagraphBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(QChar::ParagraphSeparator); }

// Underlines and empty lines take their metrics from this font; shaping uses runFont, which adds
// the kerning and passes the result through layoutFont.
QFont givenFont(const TextAttributes& a) {
    QFont f = a.font ? *a.font : defaultTextFont();
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The run's font as Qt's layout needs it, kerning included.
QFont runFont(const TextAttributes& a) {
    QFont f = givenFont(a);
    if (a.kern && *a.kern != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, *a.kern);
    return layoutFont(f);
}

ParagraphStyle styleOf(const TextAttributes& a) { return a.paragraphStyle.value_or(ParagraphStyle{}); }

// A layout of one paragraph with the runs' fonts.
std::unique_ptr<QTextLayout> makeLayout(const AttributedText& para, QTextOption::WrapMode wrap, bool justify) {
    // The first character's font is only the base; the formats below override it run by run.
    // Callers pass at least one character.
    auto layout = std::make_unique<QTextLayout>(para.string(), runFont(para.attributesAt(0)));
    QTextOption option;
    option.setWrapMode(wrap);
    // Only left and justified reach Qt. Centre and right are worked out in LayoutBuilder::place,
    // so giving them to Qt as well would shift the line twice.
    option.setAlignment(justify ? Qt::AlignJustify : Qt::AlignLeft);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (const auto& run : para.runs()) {
        QTextLayout::FormatRange f;
        f.start = int(run.start);
        f.length = int(run.length);
        f.format.setFont(runFont(run.attributes));
        formats.append(f);
    }
    layout->setFormats(formats);
    return layout;
}

double naturalWidth(const AttributedText& para) {
    auto layout = makeLayout(para, QTextOption::NoWrap, false);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    double w = 0;
    if (line.isValid()) {
        line.setLineWidth(kWideLine);
        w = line.naturalTextWidth();
    }
    layout->endLayout();
    return w;
}

// The longest shortening of text with an ellipsis that fits the width.
AttributedText elided(const AttributedText& text, LineBreakMode mode, double width) {
    const qsizetype n = text.length();
    // Builds the text with keep characters left and the ellipsis where the mode wants it.
    auto candidate = [&](qsizetype keep) {
        AttributedText out;
        auto ellipsis = [&](qsizetype at) {
            // The ellipsis looks like the character next to it. The clamp is needed at the ends:
            // with nothing kept, head mode asks for index n and tail mode for -1.
            return AttributedText(kEllipsis, text.attributesAt(std::clamp<qsizetype>(at, 0, n - 1)));
        };
        if (mode == LineBreakMode::TruncateHead) {
            out = ellipsis(n - keep);
            out.append(text.substring({n - keep, keep}));
        } else if (mode == LineBreakMode::TruncateMiddle) {
            // An odd character goes to the head: keep 5 of 10 gives characters 0 to 2, the
            // ellipsis, then 8 and 9.
            const qsizetype head = (keep + 1) / 2, tail = keep - head;
            out = text.substring({0, head});
            out.append(ellipsis(head));
            out.append(text.substring({n - tail, tail}));
        } else {
            // White space before the ellipsis is dropped, so keeping 4 of "one two" gives "one…"
            // and not "one …".
            QString kept = text.string().left(keep);
            while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
            out = text.substring({0, kept.size()});
            out.append(ellipsis(kept.size() - 1));
        }
        return out;
    };
    // Binary search for the largest keep that fits. hi starts at n because the whole text plus an
    // ellipsis is a valid result when only later paragraphs are left out. If nothing fits, lo
    // stays 0 and the ellipsis stands alone, whatever its width.
    qsizetype lo = 0, hi = n;
    while (lo < hi) {
        // Rounded up so the range shrinks each time: with lo 0 and hi 1, rounding down would test
        // 0 and set lo to 0 for ever.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (naturalWidth(candidate(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return candidate(lo);
}

} // namespace

QFont defaultTextFont() { return systemFont(12); }

// Working state for one TextLayout construction. It writes straight into the layout's private
// vectors; y and widest become the layout's size at the end.
struct LayoutBuilder {
    TextLayout& out;
    double width;
    int maximumLines;
    bool spacesOnly = false;
    double y = 0;
    double widest = 0;

    bool full() const { return maximumLines > 0 && int(out.lines_.size()) >= maximumLines; }

    // Places a laid-out line and collects its glyphs.
    void place(QTextLine& line, const AttributedText& para, foundation::Range range, const ParagraphStyle& style) {
        const double ascent = line.ascent(), descent = line.descent();
        const double leading = std::max(0.0, double(line.leading()));
        const double natural = ascent + descent + leading;
        double height = natural;
        if (style.minimumLineHeight > 0) height = std::max(height, style.minimumLineHeight);
        // Applied after the minimum, so the maximum wins when the two contradict each other.
        if (style.maximumLineHeight > 0) height = std::min(height, style.maximumLineHeight);
        // Extra or missing height goes above the glyphs. With ascent 12, descent 4 and no leading,
        // a minimum of 20 puts the baseline at y + 16, and a maximum of 10 puts it at y + 6.
        const double baseline = y + (height - natural) + ascent;
        const double glyphWidth = line.naturalTextWidth();
        double x = 0;
        // Without a finite width there is nothing to align against, and x would become infinite.
        if (std::isfinite(width)) {
            if (style.alignment == TextAlignment::Center)
                x = (width - glyphWidth) / 2;
            else if (style.alignment == TextAlignment::Right)
                x = width - glyphWidth;
        }
        // Qt wants the line's top, hence baseline minus ascent. This must come before the glyph
        // runs and cursorToX are read below, as both report coordinates that include the position.
        line.setPosition(QPointF(x, baseline - ascent));
        out.lines_.push_back({range, QRectF(x, y, glyphWidth, height), baseline, ascent, descent});
        // Recorded before the line's pieces are added, so a line without pieces gets an empty
        // span.
        out.firstPieces_.push_back(out.pieces_.size());
        y += height;
        widest = std::max(widest, glyphWidth);

        const int from = line.textStart(), to = line.textStart() + line.textLength();
        for (const auto& run : para.runs()) {
            const int s = std::max<int>(from, int(run.start));
            const int e = std::min<int>(to, int(run.start + run.length));
            if (s >= e) continue;
            const TextAttributes& a = run.attributes;
            const double raise = a.baselineOffset.value_or(0);
            QRectF underline;
            const int underlineStyle = a.underline.value_or(0);
            if (underlineStyle != UnderlineNone) {
                const FontMetrics m = fontMetrics(givenFont(a));
                // cursorToX() already counts the line's own x.
                const double x0 = line.cursorToX(s);
                const double x1 = line.cursorToX(e);
                const double thickness =
                    std::max(0.5, m.underlineThickness) * (underlineStyle == UnderlineThick ? 2 : 1);
                underline = QRectF(x0, baseline + m.underlinePosition - thickness / 2, x1 - x0, thickness);
            }
            const Color color = a.color.value_or(Color::black());
            for (const QGlyphRun& glyphs : line.glyphRuns(s, e - s))
                out.pieces_.push_back({glyphs, color, raise, UnderlineNone, {}});
            // The underline is a piece of its own without glyphs, so it is drawn once per run even
            // when Qt splits the run into several glyph runs.
            if (underlineStyle != UnderlineNone)
                out.pieces_.push_back({QGlyphRun(), color, raise, underlineStyle, underline});
        }
    }

    // Moves a break that falls inside a word back to the white space before it; a line
    // without white space keeps its break (the word is wider than the line).
    static void keepWordsWhole(QTextLine& line, const QString& s) {
        const int start = line.textStart(), end = start + line.textLength();
        // Nothing to move when the line ends the paragraph, is empty or already breaks after white
        // space.
        if (end >= s.size() || end <= start || s.at(end - 1).isSpace()) return;
        // For "hello wonderful" cut after "hello wo", end is 8, cut walks back from 7 to the space
        // at 5, and spaces becomes 6, so the line is laid out again as "hello ".
        int cut = end - 1;
        while (cut > start && !s.at(cut).isSpace()) --cut;
        if (!s.at(cut).isSpace()) return;
        int spaces = cut;
        while (spaces < s.size() && s.at(spaces).isSpace()) ++spaces;
        // Qt counts the columns in glyphs: a ligature leaves room for more characters.
        for (int columns = spaces - start; columns > 0; --columns) {
            line.setNumColumns(columns);
            if (line.textStart() + line.textLength() <= spaces) break;
        }
    }

    // There are no glyphs to measure, so the height comes from the font's metrics, under the same
    // limits as in place. The line has a zero-length range and no pieces, but still gets its
    // firstPieces_ entry. The descender is negated because TextLine stores a positive descent.
    void emptyLine(const TextAttributes& a, qsizetype at) {
        const FontMetrics m = fontMetrics(givenFont(a));
        const ParagraphStyle style = styleOf(a);
        const double natural = m.lineHeight;
        double height = natural;
        if (style.minimumLineHeight > 0) height = std::max(height, style.minimumLineHeight);
        if (style.maximumLineHeight > 0) height = std::min(height, style.maximumLineHeight);
        const double baseline = y + (height - natural) + m.ascender;
        out.lines_.push_back({{at, 0}, QRectF(0, y, 0, height), baseline, m.ascender, -m.descender});
        out.firstPieces_.push_back(out.pieces_.size());
        y += height;
    }

    // Lays out one paragraph; textLeftAfter tells whether more text follows it.
    void paragraph(const AttributedText& para, qsizetype offset, const TextAttributes& around, bool textLeftAfter) {
        if (full()) return;
        if (para.isEmpty()) {
            emptyLine(around, offset);
            return;
        }
        // The first character's style governs the whole paragraph.
        const ParagraphStyle style = styleOf(para.attributesAt(0));
        const bool wraps = std::isfinite(width);
        const QTextOption::WrapMode wrap = !wraps ? QTextOption::NoWrap
                                           : style.lineBreakMode == LineBreakMode::CharWrap
                                               ? QTextOption::WrapAnywhere
                                               : QTextOption::WrapAtWordBoundaryOrAnywhere;
        auto layout = makeLayout(para, wrap, style.alignment == TextAlignment::Justified && wraps);
        layout->beginLayout();
        // Lines are collected first and placed later, because only then is it known which one is
        // last. A QTextLine is just a handle into layout, which therefore has to live until the
        // last place call.
        std::vector<QTextLine> made;
        while (maximumLines == 0 || int(out.lines_.size() + made.size()) < maximumLines) {
            QTextLine line = layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(wraps ? std::max(0.0, width) : kWideLine);
            // Must happen before the next createLine, which starts where this line ends.
            if (wraps && spacesOnly) keepWordsWhole(line, para.string());
            made.push_back(line);
        }
        layout->endLayout();

        for (size_t i = 0; i < made.size(); ++i) {
            QTextLine& line = made[i];
            const qsizetype start = line.textStart();
            const bool last = i + 1 == made.size();
            // The lines placed so far include earlier paragraphs. With a limit of 2 and one line
            // placed, the last line made here is cut if this paragraph or the text after it goes
            // on.
            const bool cut = last && (start + line.textLength() < para.length() || textLeftAfter) && maximumLines > 0 &&
                             int(out.lines_.size()) + 1 >= maximumLines;
            const bool truncating = style.lineBreakMode == LineBreakMode::TruncateHead ||
                                    style.lineBreakMode == LineBreakMode::TruncateTail ||
                                    style.lineBreakMode == LineBreakMode::TruncateMiddle;
            if (cut && truncating && wraps) {
                // Everything from the line's start to the paragraph's end, not just what fitted,
                // so that head and middle truncation can show the paragraph's last characters.
                const AttributedText rest = para.substring({start, para.length() - start});
                const AttributedText shortened = elided(rest, style.lineBreakMode, width);
                auto single = makeLayout(shortened, QTextOption::NoWrap, false);
                single->beginLayout();
                QTextLine only = single->createLine();
                if (only.isValid()) only.setLineWidth(kWideLine);
                single->endLayout();
                // The range covers the hidden characters too, so lineIndexForCharacter finds this
                // line for them.
                if (only.isValid()) place(only, shortened, {offset + start, para.length() - start}, style);
                continue;
            }
            place(line, para, {offset + start, line.textLength()}, style);
        }
    }
};

TextLayout::TextLayout(const AttributedText& text, double width, int maximumLines)
    : TextLayout(text, width, maximumLines, false) {}

TextLayout::TextLayout(const AttributedText& text, double width, int maximumLines, bool spacesOnly)
    : text_(text), width_(std::isnan(width) ? Unlimited : width) {
    // A negative limit becomes 0, which means no limit.
    LayoutBuilder b{*this, width_, std::max(0, maximumLines), spacesOnly};
    const QString& s = text.string();
    qsizetype start = 0;
    // Empty text makes no lines, and a break at the very end adds none: "a\n" gives one line,
    // "a\n\nb" three, the middle one empty.
    while (start < s.size() && !b.full()) {
        qsizetype end = start;
        while (end < s.size() && !isParagraphBreak(s.at(end))) ++end;
        qsizetype next = end;
        // CR LF counts as one break: in "a\r\nb" end is 1 and next is 3.
        if (next < s.size()) next += (s.at(next) == u'\r' && next + 1 < s.size() && s.at(next + 1) == u'\n') ? 2 : 1;
        // The break character's own attributes, or the last character's at the end of the text; an
        // empty paragraph has no others to take its font from.
        const TextAttributes around = text.attributesAt(std::min(end, s.size() - 1));
        b.paragraph(text.substring({start, end - start}), start, around, next < s.size());
        start = next;
    }
    size_ = QSizeF(b.widest, b.y);
}

TextLayout TextLayout::singleLine(const AttributedText& text) {
    AttributedText flat = text;
    QString s = flat.string();
    // One line: paragraph breaks show as nothing, as a single typeset line has them.
    bool changed = false;
    for (QChar& c : s)
        if (isParagraphBreak(c)) {
            // A zero-width space replaces each break one for one, so the length and the run ranges
            // still match the original text.
            c = QChar(0x200B);
            changed = true;
        }
    if (changed) {
        AttributedText replaced(s);
        for (const auto& run : text.runs()) replaced.setAttributes({run.start, run.length}, run.attributes);
        flat = replaced;
    }
    TextLayout layout(flat, Unlimited, 1);
    // The caller gets back the text as given, breaks included; the line's range fits it because no
    // index moved.
    layout.text_ = text;
    return layout;
}

TextLayout TextLayout::brokenAtSpaces(const AttributedText& text, double width) {
    return TextLayout(text, width, 0, true);
}

TextLayout TextLayout::lineLayout(int k) const {
    TextLayout one;
    if (k < 0 || k >= lineCount()) return one;
    const TextLine& line = lines_[size_t(k)];
    one.text_ = text_.substring(line.range);
    one.width_ = width_;
    one.size_ = line.rect.size();
    // Copied unchanged: its rect and range still count from the whole layout's origin and the
    // whole text's start, while text_ holds only this line's characters.
    one.lines_.push_back(line);
    one.firstPieces_.push_back(0);
    const size_t from = firstPieces_[size_t(k)];
    const size_t to = size_t(k) + 1 < firstPieces_.size() ? firstPieces_[size_t(k) + 1] : pieces_.size();
    one.pieces_.assign(pieces_.begin() + qsizetype(from), pieces_.begin() + qsizetype(to));
    return one;
}

int TextLayout::lineIndexForCharacter(qsizetype index) const {
    if (lines_.empty()) return -1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto& r = lines_[i].range;
        if (index < r.location + r.length) return int(i);
    }
    return int(lines_.size()) - 1;
}

void TextLayout::draw(QPainter& painter, const QPointF& topLeft) const {
    painter.save();
    painter.translate(topLeft);
    for (const Piece& p : pieces_) {
        const QColor c = p.color.toQColor();
        if (!p.glyphs.glyphIndexes().isEmpty()) {
            painter.setPen(c);
            // y points down, so a positive raise is subtracted to lift the glyphs; the underline
            // below moves with them.
            painter.drawGlyphRun(QPointF(0, -p.raise), p.glyphs);
        }
        if (p.underline != UnderlineNone && !p.underlineBox.isEmpty()) {
            const QRectF box = p.underlineBox.translated(0, -p.raise);
            painter.fillRect(box, c);
            // Two thicknesses down leaves a gap of one: a bar from 10 to 11 gets its twin from 12
            // to 13.
            if (p.underline == UnderlineDouble) painter.fillRect(box.translated(0, box.height() * 2), c);
        }
    }
    painter.restore();
}

QSizeF boundingSize(const AttributedText& text, double width, int maximumLines) {
    return TextLayout(text, width, maximumLines).size();
}

double measureHeight(const AttributedText& text, double width) { return boundingSize(text, width).height(); }

} // namespace graphics
