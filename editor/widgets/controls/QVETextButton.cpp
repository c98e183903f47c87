/*
 * Lets the button's title double as its value: a string is taken as it is, a number is turned into
 * text, and a value that is neither leaves the title unchanged.
 */
#include <platform/foundation/numbers.h>
#include <editor/widgets/controls/QVETextButton.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <QLocale>

QVETextButton::QVETextButton(QWidget* parent) : QVEButton(parent) { QVETextButton::configureButton(); }

void QVETextButton::configureButton() {
    // The base setup runs first so that the settings below have the last word.
    QVEButton::configureButton();
    setButtonType(MomentaryLight);
    setFont(fontWithConditionalName(QStringLiteral("Gotham-Book"), QVESystemMetrics::systemFontSize));
    setImagePosition(NoImage);
    setBordered(true);
    setBezelStyle(2);
}

QVariant QVETextButton::standardizedValue() const { return title(); }

// The multiple-values flag changes nothing here: the title is simply re-applied.
void QVETextButton::setStandardizedValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        setTitle(value.toString());
        return;
    }
    const auto number = foundation::numberFromVariant(value);
    if (!number) return;
    switch (number->kind) {
    case foundation::Number::Kind::Signed:
        setTitle(QString::number(number->i));
        break;
    case foundation::Number::Kind::Unsigned:
        setTitle(QString::number(number->u));
        break;
    case foundation::Number::Kind::Floating:
        // Writes the fewest digits that still read back as the same double, so 0.1 shows as "0.1"
        // and 2.0 as "2".
        setTitle(QString::number(number->d, 'g', QLocale::FloatingPointShortest));
        break;
    }
}
