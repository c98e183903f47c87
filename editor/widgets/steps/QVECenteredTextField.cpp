#include <platform/graphics/fonts.h>
#include <editor/widgets/steps/QVECenteredTextField.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QVECenteredTextField::QVECenteredTextField(QWidget* parent) : View(parent) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setBackgroundColor(QVEStyle::entryFieldBackgroundColor());
    setThemeFont(fontWithConditionalName(QStringLiteral("Gotham-Book"), 19));
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QVEStyle::entryFieldTextColor());
    pal.setColor(QPalette::Disabled, QPalette::Text, disabledMarkColor(QVEStyle::entryFieldTextColor()));
    pal.setColor(QPalette::Base, Qt::transparent);
    useThemeTextSelection(pal);
    setPalette(pal);
    setReadOnly(false);
}

QRectF QVECenteredTextField::centeredRectForRect(const QRectF& frame, double inset, double pointSize) {
    return {frame.x() + inset, (frame.height() - pointSize) / 2, frame.width() - inset, pointSize};
}

QRectF QVECenteredTextField::textRect() const {
    return centeredRectForRect(QRectF(rect()), textInset_, themeFont_.pointSizeF());
}

void QVECenteredTextField::setTextInset(double inset) {
    textInset_ = inset;
    const bool editing = hasFocus();
    if (editing) clearFocus();
    placeText();
    update();
    if (editing) setFocus(Qt::OtherFocusReason);
}

void QVECenteredTextField::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void QVECenteredTextField::setThemeFont(const QFont& font) {
    themeFont_ = font;
    setFont(graphics::layoutFont(font));
    placeText();
}

// The line edit draws and edits its text inside the margins, centred vertically in
// them: a left margin of the inset puts it in textRect.
void QVECenteredTextField::placeText() {
    setTextMargins(int(std::lround(textRect().left())), 0, 0, 0);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void QVECenteredTextField::resizeEvent(QResizeEvent* event) {
    placeText();
    QLineEdit::resizeEvent(event);
}

void QVECenteredTextField::paintEvent(QPaintEvent* event) {
    if (backgroundColor_.isValid()) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 3, 3);
        p.fillPath(path, isEnabled() ? backgroundColor_ : disabledFaceColor(backgroundColor_));
    }
    QLineEdit::paintEvent(event);
}
