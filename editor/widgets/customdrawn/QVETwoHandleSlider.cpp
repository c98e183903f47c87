/*
 * Lets two handles on a track pick a lower and an upper value, which are stored in the two number
 * fields. Painting and hit testing read the values back from the fields, and the setters clamp
 * before writing to them. A press picks a handle, moves pass through dragTo to the matching
 * setter, and the release reports once if the pair changed. Typed edits arrive in updatedControl,
 * which clamps them through the same setters and reports.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/controls/NumberList.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/customdrawn/QVETwoHandleSlider.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLineF>
#include <QMouseEvent>

#include <cmath>

namespace {

const QColor kTrackColor(0x63, 0x66, 0x6E);
const QColor kHandleColor(0xD8, 0xD8, 0xD8);
const QSizeF kFieldSize(50, 20);
// The handle's centre keeps this far from either end of the bounds.
constexpr double kHandleInset = 7.5;
// Range bounds are tested before the other handle.
double bound(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

} // namespace

QVETwoHandleSlider::QVETwoHandleSlider(QWidget* parent)
    : View(parent), minField_(new QVENumberTextField(this)), maxField_(new QVENumberTextField(this)),
      minSubtitleLabel_(new QVELabelTextField(this)), maxSubtitleLabel_(new QVELabelTextField(this)) {
    using appkit::LayoutConstraint;
    using A = appkit::LayoutAttribute;
    // Making the slider each field's delegate is what brings typed edits to updatedControl. The
    // cast names the observer base that is meant.
    for (QVENumberTextField* field : {minField_, maxField_}) {
        field->setThemeFont(QVEStyle::mediumFont());
        field->setTextColor(QVEStyle::secondaryTextColor());
        field->setBackgroundColor(QVEStyle::primaryTextBoxColor());
        field->setPreferredContentSize(kFieldSize);
        field->setControlDelegate(static_cast<QVEControlObserver*>(this));
        field->setMaximumFractionDigits(0);
    }
    minField_->setKey(QStringLiteral("minField"));
    maxField_->setKey(QStringLiteral("maxField"));
    QWidget::setTabOrder(minField_, maxField_);
    for (QVELabelTextField* caption : {minSubtitleLabel_, maxSubtitleLabel_}) {
        caption->setThemeFont(QVEStyle::smallFont());
        caption->setTextColor(QVEStyle::secondaryTextColor());
        caption->setBackgroundColor(Qt::transparent);
    }
    // The control keeps the frame its owner gives it; only its parts follow constraints.
    appkit::setFrameSize(this, {0, 0});
    for (QWidget* part : {static_cast<QWidget*>(minField_), static_cast<QWidget*>(maxField_),
                          static_cast<QWidget*>(minSubtitleLabel_), static_cast<QWidget*>(maxSubtitleLabel_)})
        appkit::setTranslatesAutoresizingMaskIntoConstraints(part, false);
    // Reads as a.aa = b.bb + c, the multiplier being fixed at 1.
    const auto eq = [](QWidget* a, A aa, QWidget* b, A bb, double c) {
        return LayoutConstraint::make(a, aa, appkit::LayoutRelation::Equal, b, bb, 1, c);
    };
    // The lower field's right edge 7 left of the centre line, the upper's left edge on it.
    const double width = kFieldSize.width();
    // The fields end 14 points above the control's bottom edge, and the captions hang from the
    // fields into that strip. Only the lower field is tied to the control; the upper field and
    // both captions are placed from it, so moving it moves them all.
    LayoutConstraint::activate({
        eq(minField_, A::Bottom, this, A::Bottom, -14),
        eq(maxField_, A::Bottom, minField_, A::Bottom, 0),
        eq(minField_, A::CenterX, this, A::CenterX, -width / 2 - 7),
        eq(maxField_, A::CenterX, minField_, A::CenterX, width + 7),
        eq(minSubtitleLabel_, A::Top, minField_, A::Bottom, 0),
        eq(minSubtitleLabel_, A::CenterX, minField_, A::CenterX, 0),
        eq(maxSubtitleLabel_, A::Top, maxField_, A::Bottom, 0),
        eq(maxSubtitleLabel_, A::CenterX, maxField_, A::CenterX, 0),
    });
}

// Ticks are only drawn: dragging does not snap to them. Zero or a negative count draws none.
void QVETwoHandleSlider::setNumberOfTickMarks(int count) {
    numberOfTickMarks_ = count;
    update();
}

double QVETwoHandleSlider::leftValue() const { return minField_->standardizedValue().toDouble(); }

// Clamps between the range's minimum and the upper handle: in a range of 0 to 100 with the upper
// value at 40, 55 becomes 40 and -5 becomes 0. NaN is turned away first because it fails both
// comparisons in bound and would come through unchanged.
void QVETwoHandleSlider::setLeftValue(double value) {
    if (std::isnan(value)) return;
    minField_->setStandardizedValue(bound(value, minValue_, rightValue()));
    update();
}

double QVETwoHandleSlider::rightValue() const { return maxField_->standardizedValue().toDouble(); }

// The lower value serves as the floor here: in a range of 0 to 100 with the lower at 30, 120
// becomes 100 and 10 becomes 30. NaN leaves the old value in place.
void QVETwoHandleSlider::setRightValue(double value) {
    if (std::isnan(value)) return;
    // Above the range first, then below the lower handle.
    const double upper = value > maxValue_ ? maxValue_ : (value < leftValue() ? leftValue() : value);
    maxField_->setStandardizedValue(upper);
    update();
}

// Reading one field is enough, as setUnit gives both the same unit.
QString QVETwoHandleSlider::unit() const { return minField_->unit(); }

void QVETwoHandleSlider::setUnit(const QString& unit) {
    minField_->setUnit(unit);
    maxField_->setUnit(unit);
}

QString QVETwoHandleSlider::minSubtitle() const { return minSubtitleLabel_->text(); }

void QVETwoHandleSlider::setMinSubtitle(const QString& text) {
    minSubtitleLabel_->setText(text);
    minSubtitleLabel_->sizeToFit();
}

QString QVETwoHandleSlider::maxSubtitle() const { return maxSubtitleLabel_->text(); }

void QVETwoHandleSlider::setMaxSubtitle(const QString& text) {
    maxSubtitleLabel_->setText(text);
    maxSubtitleLabel_->sizeToFit();
}

// A width of -1 means no preference: the frame keeps its present width. The height passed in is
// not used for layout, since the control is always Height tall.
void QVETwoHandleSlider::setPreferredContentSize(const QSizeF& size) {
    preferredContentSize_ = size;
    const double width = size.width() != -1 ? size.width() : appkit::frame(this).width();
    appkit::setFrameSize(this, {width, Height});
    invalidateIntrinsicContentSize();
}

QSizeF QVETwoHandleSlider::intrinsicContentSize() const { return {preferredContentSize_.width(), Height}; }

// Maps a value to its handle's rectangle; valueAt is the inverse for the centre. With bounds 115
// wide and a range of 0 to 100, 100 points are usable, so value 25 has its centre at 32.5. An
// empty range would divide by zero, so both handles then sit at the left end.
QRectF QVETwoHandleSlider::handleRect(double value) const {
    const QRectF b = appkit::bounds(this);
    const double range = maxValue_ - minValue_;
    const double f = range != 0 ? (value - minValue_) / range : 0;
    return {b.left() + f * (b.width() - 2 * kHandleInset) + kHandleInset - HandleSize / 2, TrackY - HandleSize / 2,
            HandleSize, HandleSize};
}

// With bounds 115 wide and a range of 0 to 100, x = 32.5 gives 25, while x = 0 gives -7.5. Results
// outside the range are left as they are, because the setters that receive them clamp.
double QVETwoHandleSlider::valueAt(double x) const {
    const QRectF b = appkit::bounds(this);
    const double usable = b.width() - 2 * kHandleInset;
    // A control no wider than the two insets has no run to divide by.
    if (usable <= 0) return minValue_;
    return minValue_ + (x - b.left() - kHandleInset) * (maxValue_ - minValue_) / usable;
}

// At a width of 111 the span is 100, so three ticks fall at 5.5, 55.5 and 105.5 and a single one
// at 55.5. The loop's count test also keeps the division by count - 1 away from zero.
QList<double> QVETwoHandleSlider::tickMarkPositions() const {
    const QRectF b = appkit::bounds(this);
    const double span = b.right() - 11;
    QList<double> xs;
    // A single tick sits in the middle of the run the ticks would span.
    if (numberOfTickMarks_ == 1) xs << b.left() + 5.5 + span / 2;
    for (int i = 0; numberOfTickMarks_ > 1 && i < numberOfTickMarks_; ++i)
        xs << b.left() + 5.5 + i * span / (numberOfTickMarks_ - 1);
    return xs;
}

QLineF QVETwoHandleSlider::trackLine() const {
    const QRectF b = appkit::bounds(this);
    return {b.left() + 4.5, TrackY, b.right() - 4.5, TrackY};
}

void QVETwoHandleSlider::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const bool enabled = isEnabled();
    // Disabled, as the one-handle slider: a dim track and flat dim handles over it.
    const QColor track = enabled ? kTrackColor : disabledMarkColor(kTrackColor);
    const QLineF trackCentre = trackLine();
    graphics::Path line = graphics::Path::line(trackCentre.p1(), trackCentre.p2());
    line.setLineWidth(2);
    p.strokePath(line, track);
    for (double x : tickMarkPositions()) {
        graphics::Path tick = graphics::Path::line(QPointF(x, TrackY + 5), QPointF(x, TrackY - 5));
        tick.setLineWidth(2);
        p.strokePath(tick, track);
    }
    if (!enabled) {
        // Copy replaces the pixels beneath instead of blending, so the track does not show through
        // a dim handle even if its colour is translucent.
        p.setCompositing(appkit::Compositing::Copy);
        for (double value : {leftValue(), rightValue()})
            p.fillPath(graphics::Path::ellipse(handleRect(value)), disabledMarkColor(kHandleColor));
        return;
    }
    // The shadow, once set, stays for the rest of the pass: the upper outline casts it too.
    for (double value : {leftValue(), rightValue()}) {
        // The upper handle is painted second and lies on top where the two overlap.
        graphics::Path handle = graphics::Path::ellipse(handleRect(value));
        handle.setLineWidth(1);
        p.strokePath(handle, kHandleColor);
        p.setShadow(QVEStyle::outerShadow());
        p.fillPath(handle, kHandleColor);
    }
}

// An empty activeHandle_ equals neither number, so nothing is set. The setters stop a handle at
// the other one; the two never swap roles during a drag.
void QVETwoHandleSlider::giveActiveSide(double value) {
    if (activeHandle_ == -1)
        setLeftValue(value);
    else if (activeHandle_ == 1)
        setRightValue(value);
}

// The chosen handle's centre goes straight to x, without keeping the offset at which it was
// grabbed. Callers pass x in the view's own coordinates.
void QVETwoHandleSlider::dragTo(double x) {
    if (undecidedPressX_) {
        // Both handles were under the press: the first movement says which one goes.
        if (x == *undecidedPressX_) return;
        // With the press at x = 50, a first move to 52 picks the upper handle and one to 48 the
        // lower. The choice then holds for the rest of the gesture.
        activeHandle_ = x > *undecidedPressX_ ? 1 : -1;
        undecidedPressX_.reset();
    }
    if (!activeHandle_) return;
    giveActiveSide(valueAt(x));
}

void QVETwoHandleSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mousePressEvent(event);
    event->accept();
    const QPointF at = appkit::fromQt(this, event->position());
    const bool onLower = handleRect(leftValue()).contains(at);
    const bool onUpper = handleRect(rightValue()).contains(at);
    // State from an earlier gesture must go before the new handle is chosen. The pair is saved
    // before dragTo runs, since a press off the handle's centre already moves the value and has to
    // count as a change at release.
    activeHandle_.reset();
    undecidedPressX_.reset();
    pressedPair_ = {leftValue(), rightValue()};
    if (onLower && onUpper) {
        undecidedPressX_ = at.x();
        return;
    }
    if (onLower) activeHandle_ = -1;
    if (onUpper) activeHandle_ = 1;
    if (!activeHandle_) return;
    dragTo(at.x());
}

// A move event names no single button, so the set of held buttons is tested instead.
void QVETwoHandleSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return View::mouseMoveEvent(event);
    event->accept();
    // The press missed both handles, so the movement is swallowed without effect.
    if (!activeHandle_ && !undecidedPressX_) return;
    // The view follows every move; the observer hears of the gesture once, at its end.
    dragTo(appkit::fromQt(this, event->position()).x());
}

void QVETwoHandleSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mouseReleaseEvent(event);
    event->accept();
    // Read before the two resets below, which erase whether the gesture ever held a handle.
    const bool onHandle = activeHandle_ || undecidedPressX_;
    // Applies the release position too, in case no move event came for it. A handle dragged away
    // and back to its old value leaves the pair equal, so no report follows.
    dragTo(appkit::fromQt(this, event->position()).x());
    activeHandle_.reset();
    undecidedPressX_.reset();
    // One report, one undoable edit, per gesture; a click that moved nothing makes none.
    if (onHandle && std::make_pair(leftValue(), rightValue()) != pressedPair_) reportUpdate();
}

// The field already holds the typed number; passing it back through the setter clamps it. With the
// upper value at 60, typing 80 in the lower field leaves 60. The report then carries the slider's
// pair, not the single field.
void QVETwoHandleSlider::updatedControl(QVEObservableControl* control, const QVariant&, const QString&) {
    if (control == minField_)
        setLeftValue(leftValue());
    else if (control == maxField_)
        setRightValue(rightValue());
    else
        return;
    reportUpdate();
}

// Anything but a list of exactly two numbers leaves the slider as it was. No report is made from
// here.
void QVETwoHandleSlider::setStandardizedValue(const QVariant& value) {
    const auto numbers = numberList(value);
    if (!numbers || numbers->size() != 2) return;
    // Both as given, each inside the range, the lower never above the upper.
    const double upper = bound(numbers->at(1), minValue_, maxValue_);
    // The upper value is settled first and then caps the lower: 70 and 40 in a range of 0 to 100
    // become 40 and 40.
    const double lower = bound(numbers->at(0), minValue_, upper);
    // Bound lets NaN through, so one test after clamping covers both inputs, before either field
    // is touched.
    if (std::isnan(lower) || std::isnan(upper)) return;
    // Written straight to the fields because setLeftValue and setRightValue clamp against the
    // other handle's old value. Going from 10 and 20 to 50 and 80, setting the left first would
    // stop it at 20; going from 60 and 90 to 10 and 30, setting the right first would stop it at
    // 60.
    maxField_->setStandardizedValue(upper);
    minField_->setStandardizedValue(lower);
    update();
}

// Lower first, then upper, the order setStandardizedValue expects.
QVariant QVETwoHandleSlider::standardizedValue() const {
    return QVariantList{minField_->standardizedValue(), maxField_->standardizedValue()};
}
