/*
 * Maps a double to a knob position and back. Painting and mouse tracking share one span, so a
 * pressed point and the knob's centre agree. Model values enter through setStandardizedValue and
 * are not reported; mouse and keys go through changeByAuthor, which sends the target action, and
 * the slider as its own target then reports to the observer. The geometry is worked out from the
 * bounds at each use, so there is no stored layout to refresh after a resize.
 */
#include <platform/foundation/numbers.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/controls/QVESlider.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kTrackColor(0x63, 0x66, 0x6E);
const QColor kKnobColor(0xD8, 0xD8, 0xD8);
constexpr double kIntrinsicHeight = 20;
constexpr double kDefaultWidth = 96;

} // namespace

QVESlider::QVESlider(QWidget* parent) : View(parent) {
    configure();
    sizeToFit();
}

QVESlider::QVESlider(const QRectF& frame, QWidget* parent) : View(parent) {
    // configure() resets the preferred size, so it has to run before the frame's size is stored.
    configure();
    appkit::setFrame(this, frame);
    setPreferredContentSize(frame.size());
}

void QVESlider::configure() {
    setFocusPolicy(Qt::TabFocus);
    targetAction_.set(this, &QVESlider::controlDidUpdate);
    // A width or height of -1 means no preference in that direction.
    preferredContentSize_ = {-1, -1};
}

void QVESlider::controlDidUpdate(QObject*) { reportUpdate(); }

QVariant QVESlider::standardizedValue() const { return value_; }

void QVESlider::setStandardizedValue(const QVariant& value) {
    if (hasMultipleValues()) {
        // Clamping still applies: in a range from 2 to 8 the knob goes to 2, not 0.
        setDoubleValue(0);
        return;
    }
    if (!foundation::isNumber(value)) return;
    const double v = value.toDouble();
    setDoubleValue(allowsTickMarkValuesOnly_ ? closestTickMarkValue(v) : v);
}

void QVESlider::setMinValue(double value) {
    minValue_ = value;
    // Setting the value again pulls it into the new range: a value of 0.2 rises to 0.5 when the
    // minimum becomes 0.5.
    setDoubleValue(value_);
}

void QVESlider::setMaxValue(double value) {
    maxValue_ = value;
    setDoubleValue(value_);
}

void QVESlider::setDoubleValue(double value) {
    // std::clamp is undefined when its bounds are reversed, which can happen for a moment while
    // minimum and maximum are set one after the other; the minimum stands in then. NaN would pass
    // through the clamp, so the next line drops it.
    const double clamped = maxValue_ >= minValue_ ? std::clamp(value, minValue_, maxValue_) : minValue_;
    if (std::isnan(value) || clamped == value_) return;
    value_ = clamped;
    update();
}

void QVESlider::setNumberOfTickMarks(int count) {
    numberOfTickMarks_ = std::max(0, count);
    update();
}

double QVESlider::tickMarkValue(int index) const {
    if (numberOfTickMarks_ <= 1) return (minValue_ + maxValue_) / 2;
    return minValue_ + index * (maxValue_ - minValue_) / (numberOfTickMarks_ - 1);
}

double QVESlider::closestTickMarkValue(double value) const {
    // Without ticks the value passes unchanged. A single tick, or an empty range that would make
    // the step zero, gives the first tick's value.
    if (numberOfTickMarks_ <= 1 || maxValue_ <= minValue_) return numberOfTickMarks_ == 0 ? value : tickMarkValue(0);
    const double step = (maxValue_ - minValue_) / (numberOfTickMarks_ - 1);
    // Five ticks over 0 to 10 make a step of 2.5: the value 6 lies at 2.4 steps, rounds to 2 and
    // becomes 5. The clamp keeps values outside the range on the end ticks.
    const double k = std::clamp(std::round((value - minValue_) / step), 0.0, double(numberOfTickMarks_ - 1));
    return tickMarkValue(int(k));
}

void QVESlider::setFrame(const QRectF& frame) { appkit::setFrame(this, frame); }

QRectF QVESlider::placedFrame(const QRectF& given) const {
    // A given frame at x 0 with width 100 becomes x 8 with width 84.
    return {given.x() + 8, given.y(), given.width() - 16, given.height()};
}

void QVESlider::setPreferredContentSize(const QSizeF& size) {
    preferredContentSize_ = size;
    const QSizeF current = appkit::frame(this).size();
    appkit::setFrameSize(this, QSizeF(size.width() != -1 ? size.width() : current.width(),
                                      size.height() != -1 ? size.height() : current.height() + 2));
    invalidateIntrinsicContentSize();
}

QSizeF QVESlider::intrinsicContentSize() const { return {-1, kIntrinsicHeight}; }

QSize QVESlider::sizeHint() const { return QSize(int(kDefaultWidth), int(kIntrinsicHeight)); }

void QVESlider::sizeToFit() { appkit::setFrameSize(this, QSizeF(kDefaultWidth, kIntrinsicHeight)); }

QVESlider::TrackGeometry QVESlider::trackGeometry(const QRectF& track) {
    // Bounds of 96 by 20 give a track from 5 to 86 with its centre line at 10; fractions are cut
    // off.
    return {int(track.x() + 5), int(track.x() + track.width() - 10), int(track.y() + track.height() / 2)};
}

QList<double> QVESlider::tickMarkPositions(const TrackGeometry& track, int count) {
    QList<double> positions;
    const double x0 = track.minBounds + 1; // half the line width
    const double span = track.maxBounds - 10;
    if (count == 1) positions << x0 + span / 2;
    // On that track x0 is 6 and the span 76, so five ticks stand at 6, 25, 44, 63 and 82.
    for (int i = 0; count > 1 && i < count; ++i) positions << x0 + i * span / (count - 1);
    return positions;
}

double QVESlider::knobSpanStart() const { return trackGeometry(appkit::bounds(this)).minBounds + 1; }

double QVESlider::knobSpanEnd() const {
    const TrackGeometry track = trackGeometry(appkit::bounds(this));
    // The same sum as the last tick in tickMarkPositions. Change both together, or the knob stands
    // beside the ticks.
    return track.minBounds + 1 + track.maxBounds - 10;
}

QRectF QVESlider::knobRect() const {
    const double range = maxValue_ - minValue_;
    // An empty range parks the knob at the start instead of dividing by zero. A value of 0.25 in 0
    // to 1 on a slider 96 wide puts the centre at 6 + 0.25 * 76 = 25, on the second of five ticks.
    const double f = range > 0 ? (value_ - minValue_) / range : 0;
    const double cx = knobSpanStart() + f * (knobSpanEnd() - knobSpanStart());
    const TrackGeometry track = trackGeometry(appkit::bounds(this));
    return {cx - 5, track.knobTrackPosition - 5.0, 10, 10};
}

void QVESlider::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    if (isEnabled()) {
        drawBarInside(p, trackGeometry(p.bounds()));
        // The saved state confines the shadow to the knob.
        p.save();
        p.setShadow(QVEStyle::outerShadow());
        p.fillPath(graphics::Path::ellipse(knobRect()), kKnobColor);
        p.restore();
        return;
    }
    // Disabled: the bar dims and the knob lies flat and dim; it replaces the bar beneath
    // it, so the bar never shows through.
    p.save();
    p.setAlpha(disabledMarkAlpha);
    drawBarInside(p, trackGeometry(p.bounds()));
    p.restore();
    p.save();
    p.setCompositing(appkit::Compositing::Copy);
    p.fillPath(graphics::Path::ellipse(knobRect()), disabledMarkColor(kKnobColor));
    p.restore();
}

void QVESlider::drawBarInside(appkit::Painter& p, const TrackGeometry& track) {
    graphics::Path bar = graphics::Path::line(QPointF(track.minBounds, track.knobTrackPosition),
                                              QPointF(track.maxBounds, track.knobTrackPosition));
    bar.setLineWidth(2);
    p.strokePath(bar, kTrackColor);
    for (double x : tickMarkPositions(track, numberOfTickMarks_)) {
        graphics::Path tick =
            graphics::Path::line(QPointF(x, track.knobTrackPosition + 5), QPointF(x, track.knobTrackPosition - 5));
        tick.setLineWidth(2);
        p.strokePath(tick, kTrackColor);
    }
}

void QVESlider::changeByAuthor(double value) {
    const double before = value_;
    setDoubleValue(allowsTickMarkValuesOnly_ ? closestTickMarkValue(value) : value);
    // Compared after clamping and snapping, so dragging within reach of the same tick or pushing
    // past an end sends nothing.
    if (value_ != before) targetAction_.send(this);
}

void QVESlider::trackTo(double qtX) {
    const double span = knobSpanEnd() - knobSpanStart();
    // Points beyond the span count as its ends, so a drag may leave the slider. At width 96, x 44
    // gives (44 - 6) / 76 = 0.5.
    const double f = span > 0 ? std::clamp((qtX - knobSpanStart()) / span, 0.0, 1.0) : 0;
    changeByAuthor(minValue_ + f * (maxValue_ - minValue_));
}

void QVESlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mousePressEvent(event);
    trackTo(event->position().x());
    event->accept();
}

void QVESlider::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return View::mouseMoveEvent(event);
    trackTo(event->position().x());
    event->accept();
}

void QVESlider::keyPressEvent(QKeyEvent* event) {
    const double range = maxValue_ - minValue_;
    // With tick values only, a key must move a whole tick: a twentieth of the range, 0.5 of 10,
    // would snap back to the same one of five ticks and the knob would never move.
    const double step =
        allowsTickMarkValuesOnly_ && numberOfTickMarks_ > 1 ? range / (numberOfTickMarks_ - 1) : range / 20;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        changeByAuthor(value_ - step);
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        changeByAuthor(value_ + step);
    else
        View::keyPressEvent(event);
}
