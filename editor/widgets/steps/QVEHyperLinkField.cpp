/*
 * Each paint and each click builds a new text layout through layOut, so hit testing follows the
 * geometry that is drawn. resetLink turns the stored address and phrase into a character range;
 * style_ marks the text as styled and linkLength_ above zero marks a link. Setting new text clears
 * both, so the link has to be applied again afterwards.
 */
#include <platform/graphics/fonts.h>
#include <editor/widgets/steps/QVEHyperLinkField.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

QVEHyperLinkField::QVEHyperLinkField(QWidget* parent)
    : View(parent), textColor_(QVESystemMetrics::controlTextColor()), font_(QVEStyle::mediumFont()),
      linkStyle_(TextStyle{QVEStyle::secondaryBrightColor(), QVEStyle::largeBoldFont(), true}),
      opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

void QVEHyperLinkField::setStringValue(const QString& text) {
    text_ = text;
    style_.reset();
    url_ = QUrl();
    linkLength_ = 0;
    update();
}

// With no style the range looks like the text around it, yet linkAt still answers for it and a
// click still opens the address.
void QVEHyperLinkField::setLinkStyle(std::optional<TextStyle> style) {
    linkStyle_ = std::move(style);
    resetLink();
}

void QVEHyperLinkField::resetLink() {
    if (!link_) return;
    const QUrl url(*link_, QUrl::StrictMode);
    // A string such as "page/one" parses as a valid relative URL, so validity alone is not enough
    // and a scheme is required too.
    if (!url.isValid() || url.scheme().isEmpty()) return;
    if (!linkString_ || linkString_->isEmpty()) return;
    // For the text "See the guide" and the phrase "guide", start is 8 and the length 5, so the
    // link covers characters 8 to 12.
    const int start = int(text_.indexOf(*linkString_));
    if (start < 0) return;
    setHyperlinkInRange(url, start, int(linkString_->size()));
}

void QVEHyperLinkField::setHyperlinkInRange(const QUrl& url, int start, int length) {
    // Copies the text colour and font as they are now; a later setTextColor or setFont does not
    // reach styled text until the link is applied again.
    style_ = TextStyle{textColor_, font_, false};
    url_ = url;
    linkStart_ = start;
    linkLength_ = length;
    update();
}

QUrl QVEHyperLinkField::linkAt(int index) const {
    if (linkLength_ > 0 && index >= linkStart_ && index < linkStart_ + linkLength_) return url_;
    return {};
}

QVEHyperLinkField::TextStyle QVEHyperLinkField::styleAt(int index) const {
    TextStyle base = style_.value_or(TextStyle{textColor_, font_, false});
    // Index -1 lies before any range resetLink can set, which is how layOut and paintEvent ask for
    // the base style.
    if (!style_ || !linkStyle_ || linkAt(index).isEmpty()) return base;
    // An unset link colour or font keeps the base one, while the underline is always taken from
    // the link style.
    if (linkStyle_->color) base.color = linkStyle_->color;
    if (linkStyle_->font) base.font = linkStyle_->font;
    base.underline = linkStyle_->underline;
    return base;
}

void QVEHyperLinkField::layOut(QTextLayout& layout) const {
    const TextStyle base = styleAt(-1);
    layout.setText(text_);
    layout.setFont(graphics::layoutFont(base.font.value_or(font_)));
    if (style_ && linkStyle_ && linkLength_ > 0) {
        const TextStyle styled = styleAt(linkStart_);
        QTextLayout::FormatRange range;
        range.start = linkStart_;
        range.length = linkLength_;
        if (styled.font) range.format.setFont(graphics::layoutFont(*styled.font));
        if (styled.color) range.format.setForeground(*styled.color);
        range.format.setFontUnderline(styled.underline);
        layout.setFormats({range});
    }
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

int QVEHyperLinkField::characterIndexAt(const QPointF& qtPoint) const {
    QTextLayout layout;
    layOut(layout);
    if (layout.lineCount() == 0) return -1;
    return layout.lineAt(0).xToCursor(qtPoint.x(), QTextLine::CursorBetweenCharacters);
}

void QVEHyperLinkField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // layOut gives the layout a base font but no base colour, so the pen colours the text outside
    // the link range.
    p.setPen(styleAt(-1).color.value_or(textColor_));
    QTextLayout layout;
    layOut(layout);
    layout.draw(&p, QPointF(0, 0));
}

void QVEHyperLinkField::mousePressEvent(QMouseEvent* event) {
    const int index = characterIndexAt(event->position());
    // An insertion point can equal the text's size, after the last character, so the upper bound
    // is checked too.
    const QUrl url = index >= 0 && index < text_.size() ? linkAt(index) : QUrl();
    if (!url.isEmpty()) {
        // The opener runs first, and the event is logged only if it reports success.
        if (opener_ && opener_(url)) {
            auto logger = logger_ ? logger_ : QFNActivityLogger::mainInstance();
            logger->logEvent(QFNActivityEventTypeNavigation, QStringLiteral("Navigation"), QString(), QString(),
                             {{QStringLiteral("Activity"), QStringLiteral("Follow Link")},
                              {QStringLiteral("Destination"), linkEventName_.value_or(QString())},
                              {QStringLiteral("URL"), url.toString(QUrl::FullyEncoded)}});
        } else {
            QTextStream(stdout) << "Unable to open hyperlink, \"" << url.toString() << "\", in text, \"" << text_
                                << "\"\n";
            std::fflush(stdout);
        }
    }
    View::mousePressEvent(event);
}
