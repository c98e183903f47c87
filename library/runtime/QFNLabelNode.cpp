/*
 * Draws a line of text into a bitmap and shows it as the node's texture, with fonts and colours
 * taken from a subtitle theme shared by the whole process. New text and highlights both pass
 * through setAttributedText, which redraws only on a change. The bitmap takes the node's size, so
 * the size must be set before the text. textAttributesNormal also updates the shared line height
 * and paragraph style that the static getters return.
 */
#include <platform/graphics/context.h>
#include <platform/graphics/fonts.h>
#include <platform/graphics/textlayout.h>
#include <library/runtime/QFNLabelNode.h>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <mutex>

namespace {
// Guards the shared theme pointer; installedTheme must only be called with it held.
std::mutex themeMutex;
std::shared_ptr<const QFNSubtitleTheme>& installedTheme() {
    static std::shared_ptr<const QFNSubtitleTheme> theme = std::make_shared<QFNSubtitleTheme>();
    return theme;
}

double labelLineHeight = 0;
std::optional<graphics::ParagraphStyle> labelParagraphStyle;

double screenScale() {
    // Without a GUI application there is no screen to ask, and the scale falls back to 1.
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return std::max(screen ? screen->devicePixelRatio() : 1.0, 1.0);
}
} // namespace

std::shared_ptr<const QFNSubtitleTheme> QFNSubtitleTheme::current() {
    std::lock_guard lock(themeMutex);
    // Returns a copy of the pointer, so a caller's theme stays alive if another is installed
    // meanwhile.
    return installedTheme();
}

void QFNSubtitleTheme::setCurrent(std::shared_ptr<const QFNSubtitleTheme> theme) {
    std::lock_guard lock(themeMutex);
    // Null installs a default theme, so current() never returns null and callers use it unchecked.
    installedTheme() = theme ? std::move(theme) : std::make_shared<QFNSubtitleTheme>();
}

QFNLabelNode::QFNLabelNode(const QSizeF& size, const graphics::AttributedText& text) {
    setColor(Qt::transparent);
    setSize(size);
    setUserInteractionEnabled(false);
    setAttributedText(text);
}

QFNLabelNode::QFNLabelNode(const QSizeF& size, const graphics::AttributedText& text,
                           const graphics::TextLayout& laidOut) {
    setColor(Qt::transparent);
    setSize(size);
    setUserInteractionEnabled(false);
    // Stored directly, because setAttributedText would lay the text out again; draw still needs it
    // for the fallback font.
    text_ = text;
    if (text.isEmpty())
        setTexture(nullptr);
    else
        draw(laidOut);
}

std::optional<QFont> QFNLabelNode::font() { return QFNSubtitleTheme::current()->subtitleFont(); }
std::optional<graphics::Color> QFNLabelNode::normalColor() {
    return QFNSubtitleTheme::current()->subtitleNormalColor();
}
std::optional<graphics::Color> QFNLabelNode::highlightColor() {
    return QFNSubtitleTheme::current()->subtitleHighlightColor();
}

double QFNLabelNode::lineHeight() { return labelLineHeight; }
void QFNLabelNode::setLineHeight(double height) { labelLineHeight = height; }
std::optional<graphics::ParagraphStyle> QFNLabelNode::textParagraphStyle() { return labelParagraphStyle; }

double QFNLabelNode::pointSizeOfFont(const std::optional<QFont>& font) {
    if (!font) return 0;
    if (font->pointSizeF() > 0) return font->pointSizeF();
    // A QFont sized in pixels reports a point size of -1, so its pixel size is used instead.
    return std::max(font->pixelSize(), 0);
}

graphics::TextAttributes QFNLabelNode::textAttributesNormal() {
    const auto theme = QFNSubtitleTheme::current();
    const std::optional<QFont> font = theme->subtitleFont();
    const double pointSize = pointSizeOfFont(font);
    // The golden ratio of the size, rounded to an even number of points.
    labelLineHeight = 2 * std::round(pointSize * 1.618033988749895 * 0.5);
    graphics::ParagraphStyle style;
    style.lineBreakMode = graphics::LineBreakMode::WordWrap;
    style.minimumLineHeight = labelLineHeight;
    style.maximumLineHeight = labelLineHeight;
    labelParagraphStyle = style;

    graphics::TextAttributes attributes;
    // The shared line height and style are already updated here, even though the attributes go
    // back empty.
    if (!font) return attributes;
    attributes.font = *font;
    attributes.paragraphStyle = style;
    const std::optional<graphics::Color> color = theme->subtitleNormalColor();
    if (!color) return attributes;
    attributes.color = *color;
    // With size 20 and line height 32 this is floor(12 * 0.25) = 3. A theme without a normal
    // colour returns earlier and gets no offset.
    attributes.baselineOffset = std::floor((labelLineHeight - pointSize) * 0.25);
    return attributes;
}

void QFNLabelNode::setAttributedText(const graphics::AttributedText& text) {
    if (text_ && *text_ == text) return;
    text_ = text;
    draw();
}

void QFNLabelNode::draw() {
    if (!text_ || text_->isEmpty()) {
        setTexture(nullptr);
        return;
    }
    draw(graphics::TextLayout::singleLine(*text_));
}

void QFNLabelNode::draw(const graphics::TextLayout& line) {
    const double scale = screenScale();
    graphics::BitmapContext context(size(), scale, graphics::Origin::BottomLeft);
    if (!context.isValid()) {
        setTexture(nullptr);
        return;
    }
    // The theme's font comes first, then that of the first character, then the default.
    std::optional<QFont> font = QFNLabelNode::font();
    if (!font) font = text_->attributesAt(0).font;
    const double descender = graphics::fontMetrics(font ? *font : graphics::defaultTextFont()).descender;
    context.drawTextLine(line, QPointF(0, -descender));
    QImage image = context.qimage();
    // Marks the pixels as scaled, so the image keeps the node's size in logical units.
    image.setDevicePixelRatio(scale);
    setTexture(scene::Texture::withImage(image));
}

void QFNLabelNode::highlightForRange(foundation::Range range) {
    if (!text_) return;
    // Rebuilt from the bare string, which drops any earlier highlight and custom attributes.
    graphics::AttributedText highlighted(text_->string(), textAttributesNormal());
    const std::optional<graphics::Color> color = highlightColor();
    const qint64 length = highlighted.length();
    // Subtracting avoids the overflow that location + length could cause. In a text of 10,
    // location 8 accepts length 2 but not 3; a range that does not fit leaves the text
    // unhighlighted.
    if (color && range.location >= 0 && range.length >= 0 && range.location <= length &&
        range.length <= length - range.location)
        highlighted.setColor(range, *color);
    setAttributedText(highlighted);
}
