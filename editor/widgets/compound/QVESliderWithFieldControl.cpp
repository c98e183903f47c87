/*
 * Keeps a slider and a number field on one number. Slider actions and field edits both end in
 * setValue, which writes the number to both parts through show and then reports.
 * setStandardizedValue goes through show as well but stops there, so a number pushed in from
 * outside is not reported back. The field is the one source for reading: value and
 * standardizedValue both ask it, not the slider. Geometry is set once in the constructor and again
 * on each resize that happens under a parent.
 */
#include <platform/foundation/numbers.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVESlider.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <algorithm>

namespace {

using Rule = QVEControlAlignmentRule;
// Own left edge on the slider's right edge.
constexpr Rule kBesideSlider = Rule::ViewMinX | Rule::ReferenceMaxX;
// Own bottom edge on the slider's vertical middle.
constexpr Rule kBottomOnMiddle = Rule::ViewMinY | Rule::ReferenceMidY;
// Beside the slider, centred on its middle.
constexpr Rule kBesideAndCentred = Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY;

} // namespace

QVESliderWithFieldControl::QVESliderWithFieldControl(const QSizeF& sliderSize, const QSizeF& fieldSize, double margin,
                                                     QWidget* parent)
    : View(nullptr), slider_(new QVESlider(this)), field_(new QVENumberTextField(this)), margin_(margin) {
    field_->setThemeFont(QVEStyle::mediumFont());
    field_->setTextColor(QVEStyle::secondaryTextColor());
    field_->setBackgroundColor(QVEStyle::primaryTextBoxColor());
    slider_->setPreferredContentSize(sliderSize);
    slider_->setNumberOfTickMarks(3);
    // Keyboard focus enters through the field only.
    slider_->setFocusPolicy(Qt::NoFocus);
    field_->setPreferredContentSize(fieldSize);
    // One decimal at most: a slider at 3.14159 makes the field show 3.1, and 3.1 is what gets
    // reported.
    field_->setMaximumFractionDigits(1);

    // The field is placed relative to the slider's frame, so the slider must have its size and
    // origin first.
    appkit::setFrameOrigin(slider_, {0, 0});
    QVEControlAligner::alignView(field_, slider_, kBesideSlider, margin_, 0);
    QVEControlAligner::alignView(field_, slider_, kBottomOnMiddle, 0, -7);
    const QRectF s = appkit::frame(slider_);
    const QRectF f = appkit::frame(field_);
    // Read only after both alignments, as the field's right edge includes the slider's width and
    // the margin. The height reaches down to whichever part ends lower.
    appkit::setFrameSize(this, QSizeF(f.right(), std::max(s.bottom(), f.bottom())));

    // Two ways in: the slider calls updatedValue through its action, the field calls
    // updatedControl as its observer.
    slider_->targetAction().set(this, &QVESliderWithFieldControl::updatedValue);
    field_->setControlDelegate(static_cast<QVEControlObserver*>(this));
    // Laid out before it joins its superview, so the construction geometry holds until
    // the superview first resizes it.
    if (parent) setParent(parent);
}

double QVESliderWithFieldControl::minValue() const { return slider_->minValue(); }
void QVESliderWithFieldControl::setMinValue(double value) { slider_->setMinValue(value); }
double QVESliderWithFieldControl::maxValue() const { return slider_->maxValue(); }
void QVESliderWithFieldControl::setMaxValue(double value) { slider_->setMaxValue(value); }
int QVESliderWithFieldControl::fieldNumberStyle() const { return field_->numberStyle(); }
// The int is cast unchecked, so it must be a value of QVENumberFormatter::NumberStyle.
void QVESliderWithFieldControl::setFieldNumberStyle(int style) {
    field_->setNumberStyle(QVENumberFormatter::NumberStyle(style));
}
QString QVESliderWithFieldControl::unit() const { return field_->unit(); }
void QVESliderWithFieldControl::setUnit(const QString& unit) { field_->setUnit(unit); }
QWidget* QVESliderWithFieldControl::firstKeyView() const { return field_; }

double QVESliderWithFieldControl::value() const { return field_->standardizedValue().toDouble(); }

void QVESliderWithFieldControl::setValue(double value) {
    show(value);
    // Read back from the field: the number as its formatter rounded it.
    reportUpdate();
}

QVariant QVESliderWithFieldControl::standardizedValue() const { return field_->standardizedValue(); }

void QVESliderWithFieldControl::setStandardizedValue(const QVariant& value) {
    if (!foundation::isNumber(value)) return;
    show(value.toDouble());
}

void QVESliderWithFieldControl::show(double number) {
    // With a maximum of 100 and the limit on, 150 becomes 100 before either part sees it; with the
    // limit off, both parts are handed 150.
    if (limitFieldValue_ && number > slider_->maxValue()) number = slider_->maxValue();
    field_->setStandardizedValue(number);
    slider_->setStandardizedValue(number);
}

// After a field edit the number is written back to the field too, so that a cut made in show
// becomes visible there. Other senders are ignored.
void QVESliderWithFieldControl::updatedValue(QObject* sender) {
    if (sender == slider_)
        setValue(slider_->doubleValue());
    else if (sender == field_)
        setValue(value());
}

// The value passed in is not used; the field is read again, so both routes work from the same
// number.
void QVESliderWithFieldControl::updatedControl(QVEObservableControl* control, const QVariant&, const QString&) {
    if (control == field_) setValue(value());
}

// The width spans both parts and the gap between them, from their current frames; the height is
// the slider's alone.
QSizeF QVESliderWithFieldControl::intrinsicContentSize() const {
    return {appkit::frame(field_).right() - appkit::frame(slider_).left(), slider_->intrinsicContentSize().height()};
}

void QVESliderWithFieldControl::resizeSubviewsWithOldSize(const QSizeF& oldSize) {
    View::resizeSubviewsWithOldSize(oldSize);
    // The constructor sizes the control while it has no parent, and this return keeps its
    // placement from being replaced then.
    if (!parentWidget()) return;
    appkit::setFrameOrigin(slider_, {0, -4});
    // margin_ is read here, so a margin changed by setMargin shows at the next resize.
    QVEControlAligner::alignView(field_, slider_, kBesideAndCentred, margin_, 4);
}
