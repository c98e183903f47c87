#pragma once

// A label whose text turns one phrase (its first occurrence) into a link: the phrase
// takes the link style (by default the bright secondary colour, large bold, underlined)
// and a click on it opens the address and records a "Navigation" usage event. Link,
// phrase and event name take effect when the link is applied (resetLink,
// awakeFromNib, setLinkStyle). Opening and recording go through the opener and
// logger given; by default the desktop's and the main activity logger.

#include <platform/appkit/view.h>
#include <library/model/QFNActivityLogger.h>

#include <QColor>
#include <QFont>
#include <QTextLayout>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVEHyperLinkField : public appkit::View<QWidget> {
    Q_OBJECT
public:
    using URLOpener = std::function<bool(const QUrl& url)>;
    struct TextStyle {
        std::optional<QColor> color;
        std::optional<QFont> font;
        bool underline = false;
    };

    explicit QVEHyperLinkField(QWidget* parent = nullptr);

    QString stringValue() const { return text_; }
    // Plain text: any link is gone until it is applied again.
    void setStringValue(const QString& text);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    QFont font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }

    std::optional<QString> link() const { return link_; }
    void setLink(std::optional<QString> link) { link_ = std::move(link); }
    std::optional<QString> linkString() const { return linkString_; }
    void setLinkString(std::optional<QString> phrase) { linkString_ = std::move(phrase); }
    std::optional<QString> linkEventName() const { return linkEventName_; }
    void setLinkEventName(std::optional<QString> name) { linkEventName_ = std::move(name); }
    const std::optional<TextStyle>& linkStyle() const { return linkStyle_; }
    // Stores the style (none allowed), then applies the link.
    void setLinkStyle(std::optional<TextStyle> style);

    void awakeFromNib() { resetLink(); }
    void resetLink();
    // The styled text: the base style over all of it, the link style and address over the range.
    void setHyperlinkInRange(const QUrl& url, int start, int length);

    // The address at a character of the styled text, if any.
    QUrl linkAt(int index) const;
    // The style of a character as shown.
    TextStyle styleAt(int index) const;
    // The nearest insertion point to a point of Qt's coordinates.
    int characterIndexAt(const QPointF& qtPoint) const;

    void setURLOpener(URLOpener opener) { opener_ = std::move(opener); }
    void setActivityLogger(std::shared_ptr<QFNActivityLogger> logger) { logger_ = std::move(logger); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layOut(QTextLayout& layout) const;

    QString text_;
    QColor textColor_;
    QFont font_;
    std::optional<QString> link_;
    std::optional<QString> linkString_;
    std::optional<QString> linkEventName_;
    std::optional<TextStyle> linkStyle_;
    std::optional<TextStyle> style_;
    // The link of the styled text.
    QUrl url_;
    int linkStart_ = 0;
    int linkLength_ = 0;
    URLOpener opener_;
    std::shared_ptr<QFNActivityLogger> logger_;
};
