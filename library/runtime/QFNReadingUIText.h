#pragma once

// The text being read aloud: word-wrapped into one label per line, laid out top
// down, the line being read kept in view with the lines that fit below it faded in,
// and the spoken word coloured. Each line's character range covers its words and one
// separator, so ranges of the whole text map to lines character for character.

#include <platform/foundation/values.h>
#include <platform/graphics/image.h>
#include <platform/graphics/text.h>
#include <platform/scene/overlay.h>
#include <library/runtime/QFNLabelNode.h>

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

class QFNReadingUIText;
using QFNReadingUITextRef = std::shared_ptr<QFNReadingUIText>;

class QFNReadingUIText : public scene::SpriteNode {
    Q_OBJECT
public:
    // A text made without a size (its panel picture is missing) takes this one.
    static QSizeF defaultSize();
    // A clear sprite of the size (the default size when empty) without interaction. The background sprite (a child
    // named "Text Background") is made on the main queue's next turn.
    static QFNReadingUITextRef readingText(const QSizeF& size, const graphics::Image& backgroundImage);
    explicit QFNReadingUIText(const QSizeF& size);

    // On the main queue's next turn (after the background is made): the background
    // shows the image and this node takes the image's size (keeps its own without an image);
    // the background keeps its own.
    void setBackgroundImage(const graphics::Image& image);

    const std::optional<graphics::AttributedText>& attributedText() const { return text_; }
    // Rebuilds the lines: words (split at every white space character, so runs of
    // separators give empty words) are added to a line while its height stays, all
    // lines start transparent.
    void setAttributedText(const graphics::AttributedText& text);
    // Shows the text (rebuilt only when it differs) with the range's line in focus and
    // the range coloured. Moving to another line fades and moves the lines; staying on
    // the same line only moves the highlight. animated and duration are not used.
    void setText(const QString& text, foundation::Range highlightedRange, bool animated = true, double duration = 0);

    // The node's width as a whole number.
    double paragraphWidth() const;
    // Room kept clear at the left and the right of every line, so words never touch the
    // panel's border (0 by default); a change applies from the next text.
    double horizontalInset() const { return horizontalInset_; }
    void setHorizontalInset(double inset) { horizontalInset_ = std::isfinite(inset) ? std::max(inset, 0.0) : 0.0; }
    void makeGlyphRangeAndLineFragmentVectors();
    // The line holding the character; the last line for indexes at or past the end,
    // 0 for an empty text.
    quint64 arrayIndexForGlyphAtIndex(quint64 index) const;
    // Where line k goes so that it and the lines that fit below it sit in view.
    QPointF focusedLinePositionForIndex(quint64 index) const;
    static double centerHeightForTextNode(const scene::SpriteNode& node, double height);

    qint32 labelHeight() const { return labelHeight_; }
    void setLabelHeight(qint32 height) { labelHeight_ = height; }
    const QList<foundation::Range>& lineFragmentGlyphRanges() const { return ranges_; }
    const QList<QFNLabelNodeRef>& lineArray() const { return lines_; }
    const std::shared_ptr<scene::SpriteNode>& textBackground() const { return background_; }

    // The line last brought into focus, shared by every reading text (all bits set: none).
    static quint64 previousGlyphIndex();
    static void setPreviousGlyphIndex(quint64 index);

    // Keys of the line actions, one of each kind at a time.
    static const QString FadeActionKey;
    static const QString MoveActionKey;

private:
    void emitLine(const QString& string, const QSizeF& size);

    qint32 labelHeight_ = 0;
    double horizontalInset_ = 0;
    std::optional<graphics::AttributedText> text_;
    QList<foundation::Range> ranges_;
    QList<QFNLabelNodeRef> lines_;
    std::shared_ptr<scene::SpriteNode> background_;
};
