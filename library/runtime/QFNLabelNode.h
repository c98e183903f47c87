#pragma once

// One line of subtitle text drawn into a sprite's texture, with a character range
// that can be coloured as the word being spoken. The font and colours come from the
// player's theme, read anew on every use; the class's own setters are inert so that
// a story cannot override the theme line by line.

#include <platform/foundation/values.h>
#include <platform/graphics/color.h>
#include <platform/graphics/text.h>
#include <platform/graphics/textlayout.h>
#include <platform/scene/overlay.h>

#include <QFont>
#include <QSizeF>

#include <memory>
#include <optional>

// What text sprites read of the player's theme. The player's settings store
// installs its own; until then there is no font, no colour and no animation time.
class QFNSubtitleTheme {
public:
    virtual ~QFNSubtitleTheme() = default;
    virtual std::optional<QFont> subtitleFont() const { return std::nullopt; }
    virtual std::optional<graphics::Color> subtitleNormalColor() const { return std::nullopt; }
    // None turns word highlighting off.
    virtual std::optional<graphics::Color> subtitleHighlightColor() const { return std::nullopt; }
    virtual double subtitleUpdateAnimationDuration() const { return 0; }

    // Never null. Main thread.
    static std::shared_ptr<const QFNSubtitleTheme> current();
    // Null puts back the empty theme.
    static void setCurrent(std::shared_ptr<const QFNSubtitleTheme> theme);
};

class QFNLabelNode : public scene::SpriteNode {
    Q_OBJECT
public:
    // A clear sprite of the size without interaction, showing the text.
    QFNLabelNode(const QSizeF& size, const graphics::AttributedText& text);
    // The same, drawing the text as it was laid out already (one line of a layout of it).
    QFNLabelNode(const QSizeF& size, const graphics::AttributedText& text, const graphics::TextLayout& laidOut);

    // The font, paragraph style (word wrap, every line lineHeight() high), normal
    // colour and baseline offset of subtitle text, stopping at the first missing
    // value: without a font the attributes are empty. Also sets lineHeight() and
    // textParagraphStyle() from the font's size.
    static graphics::TextAttributes textAttributesNormal();
    static double lineHeight();
    static void setLineHeight(double height);
    static std::optional<graphics::ParagraphStyle> textParagraphStyle();
    static std::optional<QFont> font();
    static std::optional<graphics::Color> normalColor();
    static std::optional<graphics::Color> highlightColor();
    static void setFont(const std::optional<QFont>&) {}
    static void setNormalColor(const std::optional<graphics::Color>&) {}
    static void setHighlightColor(const std::optional<graphics::Color>&) {}
    // The point size the attributes are built for (0 without a font).
    static double pointSizeOfFont(const std::optional<QFont>& font);

    const std::optional<graphics::AttributedText>& attributedText() const { return text_; }
    // An equal text changes nothing (no redraw).
    void setAttributedText(const graphics::AttributedText& text);
    // Renders the text as one unwrapped line into the texture, at the screen's scale;
    // an empty text leaves no texture. The node's size stays.
    void draw();
    // Redraws the line in normal colours with the range in the highlight colour; a
    // range reaching past the line's end, or no highlight colour, leaves it all normal.
    void highlightForRange(foundation::Range range);

    double paragraphWidth() const { return paragraphWidth_; }
    void setParagraphWidth(double width) { paragraphWidth_ = width; }

private:
    void draw(const graphics::TextLayout& line);

    std::optional<graphics::AttributedText> text_;
    double paragraphWidth_ = 0;
};

using QFNLabelNodeRef = std::shared_ptr<QFNLabelNode>;
