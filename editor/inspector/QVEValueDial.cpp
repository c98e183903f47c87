/*
 * Turns mouse gestures and typed degrees into one pair of radians, and draws that pair as a hand
 * and a wedge. Both kinds of input end in setValue and setRange, whose follow-ups normalise the
 * number, refresh its degree field and ask for a repaint. A gesture runs from mouseDownAt, which
 * picks the grabbed part, through mouseDraggedTo to mouseUpAt, and activeHandle_ carries the
 * choice between them. Drawing and hit testing share center, handlePoint and handPath, so the two
 * stay aligned.
 */
#include <platform/foundation/numbers.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVEValueDial.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLocale>
#include <QMouseEvent>

#include <cmath>
#include <numbers>

namespace {

const QColor kWedgeColor(87, 92, 210);

// fmod keeps huge values from spinning the loop of repeated 2 pi steps.
double normalisedAngle(double a) {
    // Both ends count as inside, so pi and -pi are each left as given.
    if (a < -std::numbers::pi || a > std::numbers::pi) {
        a = std::fmod(a, 2 * std::numbers::pi);
        // fmod keeps the sign of its first argument and stays within one turn, so a single
        // correction is enough: 270 degrees becomes -90, and -270 becomes 90.
        if (a < -std::numbers::pi) a += 2 * std::numbers::pi;
        if (a > std::numbers::pi) a -= 2 * std::numbers::pi;
    }
    return a;
}

double normalisedRange(double r) {
    // A full circle must not collapse to nothing: 360 degrees stays 360 and 720 becomes 360, while
    // 450 becomes 90. A negative range is brought up by a turn, so -90 becomes 270.
    if (r > 2 * std::numbers::pi) {
        r = std::fmod(r, 2 * std::numbers::pi);
        if (r == 0) r = 2 * std::numbers::pi; // an exact multiple lands on the full circle, as stepping would
    } else if (r < 0) {
        r = std::fmod(r, 2 * std::numbers::pi);
        if (r < 0) r += 2 * std::numbers::pi;
        if (r == 0) r = 0; // no negative zero
    }
    return r;
}

QPointF rotated(const QPointF& p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {p.x() * c - p.y() * s, p.x() * s + p.y() * c};
}

// The field shows the degrees as written to 15 digits, in its own format (unit, digits).
void showDegrees(QVENumberTextField* field, double degrees) {
    // Going through the text drops the noise of the trip to radians and back beyond the 15th
    // digit.
    field->setStandardizedValue(QLocale::c().toDouble(QVEValueDial::degreeText(degrees)));
}

} // namespace

QVEValueDial::QVEValueDial(QWidget* parent)
    : View(parent), range_(2 * std::numbers::pi),
      valueField_(inspector_views::numberField(QVEResizingContainer::mediumFieldSize(), this)),
      valueSubtitle_(inspector_views::caption(QStringLiteral("Angle"), QVEStyle::smallFont(), this)),
      rangeField_(inspector_views::numberField(QVEResizingContainer::mediumFieldSize(), this)),
      rangeSubtitle_(inspector_views::caption(QStringLiteral("Range"), QVEStyle::smallFont(), this)) {
    // The keys are how updatedControl tells which of the two fields was edited.
    for (auto [field, fieldKey] : {std::pair{valueField_, "value"}, std::pair{rangeField_, "range"}}) {
        field->setControlDelegate(static_cast<QVEControlObserver*>(this));
        field->setKey(QString::fromLatin1(fieldKey));
        field->setUnit(QStringLiteral("°"));
        field->setMaximumFractionDigits(1);
    }
    QWidget::setTabOrder(valueField_, rangeField_);
    // The size must be set before placeFields, which spaces the fields by the dial's height.
    appkit::setFrameSize(this, dialSize());
    valueChanged();
    rangeChanged();
    applyFieldVisibility();
    placeFields();
}

double QVEValueDial::valueAsDegrees() const { return value_ * 180 / std::numbers::pi; }
double QVEValueDial::rangeAsDegrees() const { return range_ * 180 / std::numbers::pi; }

void QVEValueDial::setValue(double radians) {
    if (!std::isfinite(radians)) return;
    value_ = radians;
    valueChanged();
}

void QVEValueDial::setValueAsDegrees(double degrees) { setValue(degrees * std::numbers::pi / 180); }

void QVEValueDial::setRange(double radians) {
    if (!std::isfinite(radians)) return;
    range_ = radians;
    rangeChanged();
}

void QVEValueDial::setRangeAsDegrees(double degrees) { setRange(degrees * std::numbers::pi / 180); }

void QVEValueDial::valueChanged() {
    // An angle that keeps its turns is stored unbounded; sine and cosine wrap the drawn hand by
    // themselves.
    if (!keepsTurns_) value_ = normalisedAngle(value_);
    showDegrees(valueField_, valueAsDegrees());
    update();
}

void QVEValueDial::rangeChanged() {
    range_ = normalisedRange(range_);
    showDegrees(rangeField_, rangeAsDegrees());
    update();
}

QString QVEValueDial::degreeText(double degrees) {
    QString text = QString::number(degrees, 'g', 15);
    // A point or a letter marks text that needs no suffix, so 90 gives "90.0", while 22.5, 1e+20
    // and nan stay as they are.
    bool plain = true;
    for (QChar c : text)
        if (c == u'.' || c.isLetter()) plain = false;
    if (plain) text += QStringLiteral(".0");
    return text;
}

void QVEValueDial::setShowFields(bool on) {
    showFields_ = on;
    // Showing the fields moves the centre to the right, so the dial's size has to follow before
    // the fields are placed.
    appkit::setFrameSize(this, dialSize());
    invalidateIntrinsicContentSize();
    updateGeometry();
    applyFieldVisibility();
    placeFields();
    update();
}

void QVEValueDial::setShowRange(bool on) {
    showRange_ = on;
    applyFieldVisibility();
}

void QVEValueDial::applyFieldVisibility() {
    valueField_->setVisible(showFields_);
    valueSubtitle_->setVisible(showFields_);
    // The range field needs both switches: it is hidden with the other field as well as with the
    // handles.
    rangeField_->setVisible(showFields_ && showRange_);
    rangeSubtitle_->setVisible(showFields_ && showRange_);
}

// The value field a third of the way down, the range field two thirds, each with its
// caption centred under it.
void QVEValueDial::placeFields() {
    // These are Qt widget positions, counted downwards from the top, unlike the y-up geometry of
    // the hand and handles.
    const double h = height();
    const QSizeF field = valueField_->preferredContentSize();
    const double x = dialMargin;
    auto place = [&](QVENumberTextField* f, QVELabelTextField* caption, double centreY) {
        f->setGeometry(QRectF(QPointF(x, centreY - field.height() / 2), field).toRect());
        const QSizeF c = appkit::frame(caption).size();
        caption->setGeometry(QRectF(QPointF(x + field.width() / 2 - c.width() / 2,
                                            centreY + field.height() / 2 + QVEResizingContainer::smallMargin),
                                    c)
                                 .toAlignedRect());
    };
    place(valueField_, valueSubtitle_, h / 3);
    place(rangeField_, rangeSubtitle_, h * 2 / 3);
}

void QVEValueDial::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    placeFields();
}

QPointF QVEValueDial::center() const {
    // Hidden fields take no room: the centre is then 20 + 72 = 92 points from each edge, and the
    // dial is 184 by 184.
    const double fw = showFields_ ? valueField_->preferredContentSize().width() + QVEResizingContainer::mediumMargin +
                                        QVEResizingContainer::largeMargin
                                  : 0;
    return {dialMargin + fw + radius_, dialMargin + radius_};
}

QSizeF QVEValueDial::dialSize() const { return {center().x() + radius_ + dialMargin, 2 * (radius_ + dialMargin)}; }

QSize QVEValueDial::sizeHint() const { return dialSize().toSize(); }

QPointF QVEValueDial::handlePoint(int handle) const {
    // The quarter turn makes 0 point up. With an angle of 0 and a range of 90 degrees, handle -1
    // sits at 135 degrees and handle 1 at 45, measured from the x axis.
    const double a = value_ + std::numbers::pi / 2 - handle * range_ / 2;
    return center() + QPointF(std::cos(a), std::sin(a)) * radius_;
}

graphics::Path QVEValueDial::handPath() const {
    // The arrow's tip lies 10 points beyond this length. With a radius of 72 the length is 81 and
    // the tip is at 91, one line width inside the dial's edge at 92.
    const double length = radius_ + dialMargin - lineWidth - 10;
    const double turn = value_ + std::numbers::pi / 2;
    const QPointF c = center();
    // The arrow is described lying along the x axis from the centre, then each corner is turned to
    // the hand's direction.
    const QPointF shape[] = {{0, -2}, {length, -2}, {length, -10}, {length + 10, 0}, {length, 10}, {length, 2}, {0, 2}};
    graphics::Path hand = graphics::Path::ellipse(QRectF(c - QPointF(5, 5), QSizeF(10, 10)));
    graphics::Path arrow;
    arrow.moveTo(c + rotated(shape[0], turn));
    for (size_t i = 1; i < std::size(shape); ++i) arrow.lineTo(c + rotated(shape[i], turn));
    arrow.close();
    hand.addPath(arrow);
    return hand;
}

void QVEValueDial::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    p.setAntialiasing(true);
    const QPointF c = center();
    const QRectF disc(c - QPointF(radius_, radius_), QSizeF(2 * radius_, 2 * radius_));

    p.save();
    p.fillPath(graphics::Path::ellipse(disc), QVEStyle::brighterButtonColor());
    if (showRange_) {
        p.clipToPath(graphics::Path::ellipse(disc));
        // The wedge is in degrees, unlike the handles, and needs the same quarter turn to agree
        // with them.
        const double mid = valueAsDegrees() + 90;
        graphics::Path wedge;
        wedge.moveTo(c);
        wedge.arc(c, radius_, mid - rangeAsDegrees() / 2, mid + rangeAsDegrees() / 2, false);
        wedge.close();
        p.setShadow(QVEStyle::outerShadow());
        p.fillPath(wedge, kWedgeColor);
        p.setShadow(QVEStyle::innerShadow());
        // Clipping to the wedge keeps the stroke and its shadow on the inner side of the outline.
        p.clipToPath(wedge);
        p.strokePath(wedge, kWedgeColor);
    }
    // The clips must end here, because the hand and the handles reach outside the disc.
    p.restore();

    p.save();
    p.setShadow(QVEStyle::outerShadow());
    p.fillPath(handPath(), QVEStyle::brightestColor());
    if (showRange_) {
        for (int handle : {-1, 1}) {
            const QPointF at = handlePoint(handle);
            graphics::Path knob = graphics::Path::ellipse(
                QRectF(at - QPointF(handleRadius_, handleRadius_), QSizeF(2 * handleRadius_, 2 * handleRadius_)));
            knob.setLineWidth(lineWidth);
            p.fillPath(knob, QVEStyle::brightestColor());
            p.strokePath(knob, QVEStyle::secondaryTextColor());
        }
    }
    p.restore();
}

void QVEValueDial::mouseDownAt(const QPointF& point) {
    // A press that hits nothing leaves this empty, and applyPoint then ignores the rest of the
    // gesture.
    activeHandle_.reset();
    // Hidden handles are not there to grab.
    if (showRange_) {
        // Handles are tried before the hand, so they win where they overlap. At a range of 0 both
        // lie on one point, and -1 is the one taken.
        for (int handle : {-1, 1}) {
            const QPointF at = handlePoint(handle);
            const QRectF square(at - QPointF(handleRadius_, handleRadius_),
                                QSizeF(2 * handleRadius_, 2 * handleRadius_));
            if (square.contains(point)) {
                activeHandle_ = handle;
                break;
            }
        }
    }
    if (!activeHandle_ && handPath().contains(point)) activeHandle_ = 0;
    // The press already counts as a move: the grabbed part jumps to the pointer.
    applyPoint(point);
}

void QVEValueDial::mouseDraggedTo(const QPointF& point) { applyPoint(point); }

void QVEValueDial::mouseUpAt(const QPointF& point) {
    applyPoint(point);
    // The report needs the active handle, so it comes after the last move and before the reset. A
    // gesture that grabbed nothing reports nothing.
    if (activeHandle_) reportUpdate();
    activeHandle_.reset();
}

void QVEValueDial::applyPoint(const QPointF& point) {
    if (!activeHandle_) return;
    const QPointF c = center();
    const double a = std::atan2(point.y() - c.y(), point.x() - c.x());
    if (*activeHandle_ == 0) {
        // Turned past the bottom, a dial that keeps turns goes on counting.
        const double pointed = a - std::numbers::pi / 2;
        // The remainder is the shortest way from the old angle to the pointed one. From 350
        // degrees to a pointer at 10 it is 20, which gives 370 instead of falling back to 10.
        setValue(keepsTurns_ ? value_ + std::remainder(pointed - value_, 2 * std::numbers::pi) : pointed);
        return;
    }
    // The range is twice the pointer's distance from the hand, on whichever side it lies, so both
    // handles move together. A pointer 45 degrees off the hand gives a range of 90.
    setRange(2 * std::abs(normalisedAngle(a - value_ - std::numbers::pi / 2)));
}

void QVEValueDial::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mousePressEvent(event);
    // The gesture works in the dial's y-up coordinates, so the Qt position is converted first.
    mouseDownAt(appkit::fromQt(this, event->position()));
}

void QVEValueDial::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return View::mouseMoveEvent(event);
    mouseDraggedTo(appkit::fromQt(this, event->position()));
}

void QVEValueDial::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mouseReleaseEvent(event);
    mouseUpAt(appkit::fromQt(this, event->position()));
}

QVariant QVEValueDial::standardizedValue() const { return QVariantList{value_, range_}; }

void QVEValueDial::setStandardizedValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) return;
    const QVariantList pair = value.toList();
    // Both entries are checked before either is stored, so a malformed pair changes nothing.
    if (pair.size() != 2 || !foundation::isNumber(pair[0]) || !foundation::isNumber(pair[1])) return;
    setValue(pair[0].toDouble());
    setRange(pair[1].toDouble());
}

void QVEValueDial::updatedControl(QVEObservableControl*, const QVariant& value, const QString& key) {
    // The setter writes the normalised number back into the field: 270 typed as the angle shows as
    // -90 unless turns are kept. Setters are silent, so the edit is reported here.
    if (!foundation::isNumber(value)) return;
    if (key == QLatin1String("value"))
        setValueAsDegrees(value.toDouble());
    else if (key == QLatin1String("range"))
        setRangeAsDegrees(value.toDouble());
    reportUpdate();
}
