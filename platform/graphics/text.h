#pragma once

// Attributed text: a string with runs of font, colour, paragraph style, kerning,
// baseline offset and underline. Ranges are in UTF-16 code units, as QString's.

#include <platform/foundation/values.h>
#include <platform/graphics/color.h>

#include <QFont>
#include <QString>

#include <optional>
#include <vector>

namespace graphics {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// Values as the original platform numbers them.
enum class LineBreakMode {
    WordWrap = 0,
    CharWrap = 1,
    Clip = 2,
    TruncateHead = 3,
    TruncateTail = 4,
    TruncateMiddle = 5,
};

enum UnderlineStyle : int { UnderlineNone = 0, UnderlineSingle = 1, UnderlineThick = 2, UnderlineDouble = 9 };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    // 0 means no bound. With both equal every line is exactly that high and the
    // text sits on its bottom (baseline = line top + height - descent).
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    bool operator==(const ParagraphStyle&) const = default;
};

struct TextAttributes {
    std::optional<QFont> font;
    std::optional<Color> color; // default black
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<double> kern;           // extra points after each character
    std::optional<double> baselineOffset; // points, positive raises the glyphs
    std::optional<int> underline;         // UnderlineStyle

    bool operator==(const TextAttributes&) const = default;
    bool isEmpty() const { return *this == TextAttributes{}; }
    // The fields set in other replace these.
    void merge(const TextAttributes& other);
};

class AttributedText {
public:
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedText() = default;
    explicit AttributedText(QString text, const TextAttributes& attributes = {});

    const QString& string() const { return text_; }
    qsizetype length() const { return text_.size(); }
    bool isEmpty() const { return text_.isEmpty(); }
    // Runs cover the whole string in order; neighbours differ.
    const std::vector<Run>& runs() const { return runs_; }
    TextAttributes attributesAt(qsizetype index) const;

    // Ranges are cut to the string.
    void setAttributes(foundation::Range range, const TextAttributes& attributes);
    void addAttributes(foundation::Range range, const TextAttributes& attributes);
    void setColor(foundation::Range range, const Color& color);
    void append(const AttributedText& other);
    AttributedText substring(foundation::Range range) const;

    bool operator==(const AttributedText&) const = default;

private:
    void apply(foundation::Range range, const TextAttributes& attributes, bool merge);
    void splitAt(qsizetype index);
    void coalesce();

    QString text_;
    std::vector<Run> runs_;
};

} // namespace graphics
