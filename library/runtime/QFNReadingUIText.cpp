/*
 * Shows a text as a stack of line labels and moves the stack so that the line holding the
 * highlighted range comes into focus. setText drives it: a changed string goes through
 * setAttributedText, which rebuilds the labels and the character range of each, and the
 * highlight's location is then turned into a line number. Lines fade and move only when that
 * number differs from the last one, which is kept in a variable shared by all instances.
 * Background pictures are put in place on the main queue, after the call that asked for them.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/graphics/fonts.h>
#include <platform/graphics/textlayout.h>
#include <library/runtime/QFNReadingUIText.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Holds the number of the line setText last focused, not a glyph's index; the maximum value means
// none, as no line number equals it.
quint64 sharedPreviousGlyphIndex = std::numeric_limits<quint64>::max();
constexpr double kLineMoveDuration = 0.4;
// The usual panel picture's size: a text without its picture still has room for lines of words.
constexpr QSizeF kDefaultSize(780, 150);

scene::TextureRef textureOfImage(const graphics::Image& image) {
    if (image.isNull()) return nullptr;
    QImage pixels = image.qimage();
    // The image's scale travels as the device pixel ratio, so a picture 1560 pixels wide at scale
    // 2 measures 780 in device-independent units.
    pixels.setDevicePixelRatio(image.scale());
    return scene::Texture::withImage(pixels);
}
} // namespace

QSizeF QFNReadingUIText::defaultSize() { return kDefaultSize; }

const QString QFNReadingUIText::FadeActionKey = QStringLiteral("QFNReadingUIText.fade");
const QString QFNReadingUIText::MoveActionKey = QStringLiteral("QFNReadingUIText.move");

QFNReadingUIText::QFNReadingUIText(const QSizeF& size) {
    setColor(Qt::transparent);
    // A size with either side zero or negative counts as empty, so 780 by 0 is replaced as a whole
    // and not just in its height.
    setSize(size.isEmpty() ? kDefaultSize : size);
    setUserInteractionEnabled(false);
}

QFNReadingUITextRef QFNReadingUIText::readingText(const QSizeF& size, const graphics::Image& backgroundImage) {
    auto text = std::make_shared<QFNReadingUIText>(size);
    std::weak_ptr<QFNReadingUIText> weak = text;
    // The weak pointer keeps the queued block from prolonging the text's life. Until the block
    // runs background_ is unset, which is why setBackgroundImage tests it.
    foundation::dispatchAsyncMain([weak, backgroundImage] {
        auto self = weak.lock();
        if (!self) return;
        auto background = std::make_shared<scene::SpriteNode>(textureOfImage(backgroundImage));
        background->setName(QStringLiteral("Text Background"));
        self->background_ = background;
        self->addChild(background);
    });
    return text;
}

void QFNReadingUIText::setBackgroundImage(const graphics::Image& image) {
    std::weak_ptr<QFNReadingUIText> weak = std::static_pointer_cast<QFNReadingUIText>(ref());
    foundation::dispatchAsyncMain([weak, image] {
        auto self = weak.lock();
        if (!self) return;
        scene::TextureRef texture = textureOfImage(image);
        // Without a picture the text keeps its size rather than collapse to nothing.
        const QSizeF size = texture ? texture->size() : self->size();
        if (self->background_) {
            self->background_->setTexture(texture);
            // The background keeps its size when its picture changes, but one made without
            // a picture has none and would never show.
            if (self->background_->size().isEmpty()) self->background_->setSize(size);
        }
        // This does not wrap the lines again: the new width is used the next time
        // setAttributedText runs.
        self->setSize(size);
    });
}

quint64 QFNReadingUIText::previousGlyphIndex() { return sharedPreviousGlyphIndex; }
void QFNReadingUIText::setPreviousGlyphIndex(quint64 index) { sharedPreviousGlyphIndex = index; }

// Cuts the width to a whole number, 412.7 to 412. The clamp must come before the cast, because
// converting a double outside qint32 is undefined; an infinite or NaN width gives 0.
double QFNReadingUIText::paragraphWidth() const {
    const double w = size().width();
    if (!std::isfinite(w)) return 0;
    return double(
        qint32(std::clamp(w, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max()))));
}

void QFNReadingUIText::emitLine(const QString& string, const QSizeF& size) {
    lines_.append(
        std::make_shared<QFNLabelNode>(size, graphics::AttributedText(string, QFNLabelNode::textAttributesNormal())));
}

void QFNReadingUIText::setAttributedText(const graphics::AttributedText& text) {
    text_ = text;
    // The labels are children of this node as well, so clearing lines_ alone would leave the old
    // ones attached.
    for (const QFNLabelNodeRef& line : lines_) line->removeFromParent();
    lines_.clear();
    ranges_.clear();

    // Words are split at every white space character and joined by one space, so the
    // text is laid out once with every separator a space. Lines break only between words,
    // each taking its separator, and are drawn as they were laid out. A word wider than
    // the width wraps inside its line, which takes the words that fit the wrapped height.
    QString joined = text.string();
    // Each character is replaced by exactly one space, so offsets into joined are also offsets
    // into text_, which the line ranges rely on.
    for (QChar& c : joined)
        if (c.isSpace()) c = u' ';
    const graphics::TextAttributes attributes = QFNLabelNode::textAttributesNormal();
    // The inset is taken from both sides: 780 with an inset of 20 leaves 740. The floor of 1 keeps
    // a large inset from giving a zero or negative width.
    const double width =
        horizontalInset_ > 0 ? std::max(paragraphWidth() - 2 * horizontalInset_, 1.0) : paragraphWidth();
    const graphics::TextLayout layout =
        graphics::TextLayout::brokenAtSpaces(graphics::AttributedText(joined, attributes), width);
    const std::vector<graphics::TextLine>& wrapped = layout.lines();
    // One empty label stands in when the layout has no lines, so lines_ and ranges_ still get an
    // entry.
    if (wrapped.empty()) emitLine(QString(), QSizeF(0, 0));
    for (size_t first = 0; first < wrapped.size();) {
        size_t last = first;
        QSizeF size = wrapped[first].rect.size();
        auto endOf = [&](size_t k) { return wrapped[k].range.location + wrapped[k].range.length; };
        // A wrapped line that does not end in a space was broken inside a word, so the next one
        // joins the same label. If "abcdefgh ij" wraps as "abcde", "fgh " and "ij", the first two
        // become one label, as wide as the wider and as high as both together.
        while (last + 1 < wrapped.size() && joined.at(endOf(last) - 1) != u' ') {
            ++last;
            size =
                QSizeF(std::max(size.width(), wrapped[last].rect.width()), size.height() + wrapped[last].rect.height());
        }
        const qsizetype location = wrapped[first].range.location;
        qsizetype length = endOf(last) - location;
        // In that example the length drops from 9 to 8. makeGlyphRangeAndLineFragmentVectors adds
        // the 1 back, so the two must change together or the ranges drift from the text.
        if (last + 1 < wrapped.size() && length > 0) --length; // the separator
        const graphics::AttributedText string(joined.mid(location, length), attributes);
        if (first == last)
            lines_.append(std::make_shared<QFNLabelNode>(size, string, layout.lineLayout(int(first))));
        else
            lines_.append(std::make_shared<QFNLabelNode>(size, string));
        first = last + 1;
    }

    for (const QFNLabelNodeRef& line : lines_) {
        // Labels start invisible; setText fades in the ones that fit.
        line->setAlpha(0);
        addChild(line);
    }
    makeGlyphRangeAndLineFragmentVectors();
}

void QFNReadingUIText::makeGlyphRangeAndLineFragmentVectors() {
    if (lines_.isEmpty()) return;
    ranges_.clear();
    qint64 location = 0;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        // The added 1 is the separator cut from the label: "one two" split into two lines gives
        // the ranges {0, 4} and {4, 4}. The last range therefore ends one past the text.
        const qint64 length = lines_.at(i)->attributedText()->length() + 1;
        ranges_.append(foundation::Range{location, length});
        location += length;
        lines_.at(i)->setPosition(i == 0 ? QPointF(0, 0)
                                         : QPointF(0, lines_.at(i - 1)->position().y() - QFNLabelNode::lineHeight()));
    }
}

quint64 QFNReadingUIText::arrayIndexForGlyphAtIndex(quint64 index) const {
    const quint64 length = text_ ? quint64(text_->length()) : 0;
    if (length == 0 || ranges_.isEmpty()) return 0;
    if (index >= length) return quint64(ranges_.size() - 1);
    // Ranges are contiguous from 0: the first whose end lies past the index holds it.
    const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), index, [](quint64 i, const foundation::Range& r) {
        return i < quint64(r.location + r.length);
    });
    if (it == ranges_.end()) return quint64(ranges_.size() - 1);
    return quint64(it - ranges_.begin());
}

// Adds up the leading lines that fit whole, then centres that block. At height 150 with lines of
// 40, three fit, so y is (120 - 40) / 2 = 40. The lower bound matters when little or nothing fits:
// a single line of 200 gives -50 instead of -100.
QPointF QFNReadingUIText::focusedLinePositionForIndex(quint64 index) const {
    double sum = 0;
    for (const QFNLabelNodeRef& line : lines_) {
        if (sum + line->size().height() > size().height()) break;
        sum += line->size().height();
    }
    const double hk = index < quint64(lines_.size()) ? lines_.at(qsizetype(index))->size().height() : 0;
    return QPointF(0, std::max((sum - hk) / 2, -hk / 4));
}

double QFNReadingUIText::centerHeightForTextNode(const scene::SpriteNode& node, double height) {
    return (height - node.size().height()) / 2;
}

void QFNReadingUIText::setText(const QString& text, foundation::Range highlightedRange, bool, double) {
    if (!text_ || text != text_->string()) {
        setAttributedText(graphics::AttributedText(text, QFNLabelNode::textAttributesNormal()));
        // The new labels are at alpha 0. Without this reset, a new text focused on the same line
        // number would skip the block below and stay invisible.
        sharedPreviousGlyphIndex = std::numeric_limits<quint64>::max();
    }
    const quint64 k = arrayIndexForGlyphAtIndex(quint64(std::max<qint64>(highlightedRange.location, 0)));
    if (k >= quint64(lines_.size())) return;
    const QFNLabelNodeRef focused = lines_.at(qsizetype(k));

    if (k != sharedPreviousGlyphIndex) {
        double remaining = size().height();
        const QPointF focus = focusedLinePositionForIndex(k);
        const QPointF focusedPosition = focused->position();
        const double fadeDuration = QFNSubtitleTheme::current()->subtitleUpdateAnimationDuration();
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const QFNLabelNodeRef& line = lines_.at(i);
            if (quint64(i) >= k) {
                // The height is spent from the focused line downwards. At height 100 with lines of
                // 40, the focused line leaves 60, the next leaves 20 and is shown, and the third
                // falls to -20 and fades out. The focused line shows even when it is too tall;
                // lines before it keep their alpha and only move.
                remaining -= line->size().height();
                const bool shown = quint64(i) == k || remaining >= 0;
                line->runAction(scene::OverlayAction::fadeAlphaTo(shown ? 1 : 0, fadeDuration), FadeActionKey);
            }
            // Every line shifts by the same amount, focus minus focusedPosition, so the spacing
            // holds: with the focused line at -30 and the focus at 40, all move up by 70.
            line->runAction(scene::OverlayAction::moveTo(focus + line->position() - focusedPosition, kLineMoveDuration),
                            MoveActionKey);
        }
        sharedPreviousGlyphIndex = k;
    }

    if (QFNLabelNode::highlightColor()) {
        // Runs on each call, so the highlight also follows words within one line. The label counts
        // from its own start: location 5 in the range {4, 4} becomes 1.
        const foundation::Range r = ranges_.at(qsizetype(k));
        focused->highlightForRange(foundation::Range{highlightedRange.location - r.location, highlightedRange.length});
    }
}
