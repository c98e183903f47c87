/*
 * Shows a value as text and hands it back when an edit ends. setStandardizedValue turns the value
 * into text and remembers a list beside its joined form; standardizedValue compares the current
 * text with that form to choose between the kept list and the typed pieces. Typing raises
 * editing_, and Return or loss of focus lowers it through endEditing, which calls the overridable
 * controlTextDidEndEditing once per edit. Painting puts the background beneath the line edit's own
 * drawing and the border above it.
 */
#include <platform/foundation/numbers.h>
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/controls/QVETextCell.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace {

const QString kMultipleValues = QStringLiteral("Multiple Values");

// The elements 1 and 2 become "1,2,", and an empty list becomes an empty string.
QString joinedList(const QVariantList& list) {
    QString text;
    for (const QVariant& element : list) text += element.toString() + u',';
    return text;
}

// hasFocus walks up to the window; while no widget holds the keyboard the answer is plain.
bool holdsKeyboard(const QWidget* field) { return QApplication::focusWidget() && field->hasFocus(); }

} // namespace

QVETextField::QVETextField(QWidget* parent) : View(parent) { configure(); }

QVETextField::QVETextField(const std::optional<QFont>& font, const std::optional<QColor>& textColor,
                           const std::optional<QColor>& backgroundColor, QWidget* parent)
    : QVETextField(parent) {
    if (font) setThemeFont(*font);
    if (textColor) setTextColor(*textColor);
    setBackgroundColor(backgroundColor.value_or(QColor(Qt::transparent)));
}

QVETextField::QVETextField(const QSizeF& size, const std::optional<QFont>& font, const std::optional<QColor>& textColor,
                           const std::optional<QColor>& backgroundColor, QWidget* parent)
    : QVETextField(font, textColor, backgroundColor, parent) {
    setPreferredContentSize(size);
}

void QVETextField::configure() {
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    setThemeFont(QVEStyle::mediumFont());
    setTextColor(QVESystemMetrics::controlTextColor());
    setBackgroundColor(Qt::transparent);
    QPalette pal = palette();
    useThemeTextSelection(pal);
    setPalette(pal);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // textEdited fires for the user's typing but not for setText, so showing a value never starts
    // an edit.
    connect(this, &QLineEdit::textEdited, this, [this] { editing_ = true; });
    connect(this, &QLineEdit::returnPressed, this, &QVETextField::endEditing);
}

QColor QVETextField::textColor() const { return palette().color(QPalette::Active, QPalette::Text); }

void QVETextField::setTextColor(const QColor& color) {
    QPalette pal = palette();
    // This overload writes the colour into all palette groups, so the disabled entries have to be
    // set after it.
    pal.setColor(QPalette::Text, color);
    QColor placeholder = color;
    // Half the text's own opacity: a text alpha of 0.8 gives a placeholder alpha of 0.4.
    placeholder.setAlphaF(color.alphaF() * 0.5);
    pal.setColor(QPalette::PlaceholderText, placeholder);
    // The line edit draws a disabled field's text from the disabled group.
    pal.setColor(QPalette::Disabled, QPalette::Text, disabledMarkColor(color));
    pal.setColor(QPalette::Disabled, QPalette::PlaceholderText, disabledMarkColor(placeholder));
    setPalette(pal);
}

void QVETextField::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    QPalette pal = palette();
    // The line edit's base stays transparent whatever the colour, since it would otherwise cover
    // the background that paintEvent fills first.
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    update();
}

void QVETextField::setThemeFont(const QFont& font) {
    themeFont_ = font;
    setFont(graphics::layoutFont(font));
}

void QVETextField::setPreferredContentSize(const QSizeF& size) {
    const QSizeF current = appkit::frame(this).size();
    // A dimension of -1 means no preference: {120, -1} sets the width to 120 and leaves the height
    // as it is.
    appkit::setFrameSize(this, QSizeF(size.width() != -1 ? size.width() : current.width(),
                                      size.height() != -1 ? size.height() : current.height()));
    preferredContentSize_ = size;
    invalidateIntrinsicContentSize();
}

QSizeF QVETextField::intrinsicContentSize() const {
    const QFontMetricsF metrics(font());
    // A font height of 14.2 gives 15 + 4 = 19. The width of -1 means no natural width, and
    // sizeHint then falls back to the line edit's own.
    QSizeF natural(-1, std::ceil(metrics.height()) + 4);
    if (preferredContentSize_.width() != -1) natural.setWidth(preferredContentSize_.width());
    if (preferredContentSize_.height() != -1) natural.setHeight(preferredContentSize_.height());
    return natural;
}

QSize QVETextField::sizeHint() const {
    const QSizeF natural = intrinsicContentSize();
    const QSize base = QLineEdit::sizeHint();
    return {natural.width() >= 0 ? int(natural.width()) : base.width(), int(natural.height())};
}

QVariant QVETextField::standardizedValue() const {
    if (shownList_) {
        // While the text is unchanged the elements keep their original types; after an edit each
        // piece comes back as a string.
        if (text() == shownListText_) return *shownList_;
        // The elements as typed; the one empty piece after the last "," is no element.
        QStringList pieces = text().split(u',');
        // Both "a,b," and "a,b" give two elements. A cleared field splits into one empty piece,
        // which is dropped, so it reports an empty list.
        if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
        QVariantList typed;
        for (const QString& piece : pieces) typed.append(piece);
        return typed;
    }
    return text();
}

void QVETextField::setStandardizedValue(const QVariant& value) {
    // Dropped before anything else, because standardizedValue answers with a list for as long as
    // one is kept.
    shownList_.reset();
    if (hasMultipleValues()) {
        setPlaceholderText(kMultipleValues);
        showText(QString());
        return;
    }
    // A bool passes by the formatter and ends up as "true" or "false" through toString.
    if (formatter_ && foundation::isNumber(value) && value.typeId() != QMetaType::Bool) {
        showText(formatter_->stringFromNumber(value.toDouble()));
    } else if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        shownList_ = value.toList();
        shownListText_ = joinedList(*shownList_);
        showText(shownListText_);
    } else if (foundation::isNumber(value)) {
        showText(value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
                     ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                     : value.toString());
    } else {
        showText(value.toString());
    }
    showBeginning();
}

// A selection binds every field again, mostly to the text it already shows: laying the same
// text out anew is most of a field's cost there.
void QVETextField::showText(const QString& text) {
    // A modified or focused field is set even to equal text, because setText also clears the
    // modified flag, the selection and the undo history.
    if (text == this->text() && !isModified() && !holdsKeyboard(this)) return;
    setText(text);
}

void QVETextField::showBeginning() {
    // The line edit scrolls to keep its cursor in view; outside an edit the text reads from its start.
    if (!holdsKeyboard(this) && cursorPosition() != 0) setCursorPosition(0);
}

void QVETextField::endEditing() {
    // After Return the flag is already down, so the later loss of focus does not report the same
    // edit again. Without typing there is no report at all.
    if (!editing_) return;
    editing_ = false;
    controlTextDidEndEditing();
}

void QVETextField::controlTextDidEndEditing() {
    // Leaving "Multiple Values" empty keeps the items' differing values.
    if (hasMultipleValues() && text().isEmpty()) return;
    reportUpdate();
}

void QVETextField::focusOutEvent(QFocusEvent* event) {
    View::focusOutEvent(event);
    endEditing();
    showBeginning();
}

void QVETextField::paintEvent(QPaintEvent* event) {
    const QRectF frame(QPointF(0, 0), size());
    const graphics::Path border = QVETextCell::borderPath(borderRadius_, frame);
    const bool enabled = isEnabled();
    // A clear field draws no background: no layer to make and composite.
    if (backgroundColor_.alpha() > 0) {
        // The enclosing block ends this painter before the base class paints, as Qt allows one
        // active painter on a widget at a time.
        appkit::Painter p(this);
        if (borderRadius_ > 0) p.clipToPath(border);
        p.fillPath(graphics::Path::rect(frame), enabled ? backgroundColor_ : disabledFaceColor(backgroundColor_));
    }
    View::paintEvent(event);
    if (!borderColor_) return;
    // Stroked twice as wide as the border and clipped: the inner half shows, inside the frame.
    appkit::Painter p(this);
    p.clipToPath(border);
    graphics::Path stroke = border;
    stroke.setLineWidth(2 * borderWidth_);
    p.strokePath(stroke, enabled ? *borderColor_ : disabledMarkColor(*borderColor_));
}
