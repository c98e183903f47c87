/*
 * Copies, names and archives keyframes, and turns stored positions, angles and scales into the
 * values callers read. copy() builds on the virtual makeNew(): the base class makes an object of
 * the right class and fills the shared part, then the subclass casts it and adds its own values.
 * Encoding, decoding and the check for non-finite numbers walk one field table per class, base
 * table first. A weak link to the owning animation, set and cleared by the two did... calls,
 * decides the name, whether timing points are given out and who hears of changes made by key.
 */
#include <platform/foundation/archiver.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNLibraryVariant.h>
#include <library/model/QFNTypes.h>

#include <cmath>
#include <numbers>

using foundation::Point;
using foundation::Size;

// New keyframes start with this curve, and the archive table names the same two points, so a
// change here affects both.
const QFNTimingCurve QFNTimingCurveDefault{{0.25, 0.1}, {0.25, 1.0}};
// Slow start: halfway along the curve's parameter, x is 0.6575 and y is 0.5, so about 66% of the
// time has gone when half the change is done.
const QFNTimingCurve QFNTimingCurveEaseIn{{0.42, 0.0}, {1.0, 1.0}};
// Mirror image of the ease-in curve: half the change is done when x is 0.3425, about 34% of the
// time.
const QFNTimingCurve QFNTimingCurveEaseOut{{0.0, 0.0}, {0.58, 1.0}};
const QFNTimingCurve QFNTimingCurveEaseInEaseOut{{0.42, 0.0}, {0.58, 1.0}};
// With the control points on the fixed ends, x equals y all along the curve, so progress matches
// elapsed time.
const QFNTimingCurve QFNTimingCurveLinear{{0.0, 0.0}, {1.0, 1.0}};

// The strings serve as archive keys, as property names, or as both. Changing the text of one used
// in a field table makes existing archives unreadable for that field, and property names must
// match the Q_PROPERTY declarations exactly.
const QString QFNAnimationKeyframeKeyTimeKey = QStringLiteral("keyTime");
const QString QFNAnimationKeyframeStartTimingControlPointKey = QStringLiteral("startTimingControlPoint");
// The separate X and Y names appear in no field table; an archive holds the whole point under the
// key without the suffix.
const QString QFNAnimationKeyframeStartTimingControlPointXKey = QStringLiteral("startTimingControlPointX");
const QString QFNAnimationKeyframeStartTimingControlPointYKey = QStringLiteral("startTimingControlPointY");
const QString QFNAnimationKeyframeEndTimingControlPointKey = QStringLiteral("endTimingControlPoint");
const QString QFNAnimationKeyframeEndTimingControlPointXKey = QStringLiteral("endTimingControlPointX");
const QString QFNAnimationKeyframeEndTimingControlPointYKey = QStringLiteral("endTimingControlPointY");
const QString QFNAnimationKeyframeTimingControlPointsKey = QStringLiteral("timingControlPoints");
const QString QFNAnimationKeyframeNameKey = QStringLiteral("name");
const QString QFNAnimationKeyframeAlphaKey = QStringLiteral("alpha");
// As a property this is the position resolved for the device and scaled; in an archive the same
// key holds the raw tablet position.
const QString QFNAnimationKeyframePositionKey = QStringLiteral("position");
const QString QFNAnimationKeyframePositionXKey = QStringLiteral("positionX");
const QString QFNAnimationKeyframePositionYKey = QStringLiteral("positionY");
const QString QFNAnimationKeyframePositionPhoneKey = QStringLiteral("positionPhone");
const QString QFNAnimationKeyframePositionPhoneXKey = QStringLiteral("positionPhoneX");
const QString QFNAnimationKeyframePositionPhoneXActiveKey = QStringLiteral("positionPhoneXActive");
const QString QFNAnimationKeyframePositionPhoneYKey = QStringLiteral("positionPhoneY");
const QString QFNAnimationKeyframePositionPhoneYActiveKey = QStringLiteral("positionPhoneYActive");
const QString QFNAnimationKeyframePositionTVKey = QStringLiteral("positionTV");
const QString QFNAnimationKeyframePositionTVXKey = QStringLiteral("positionTVX");
const QString QFNAnimationKeyframePositionTVXActiveKey = QStringLiteral("positionTVXActive");
const QString QFNAnimationKeyframePositionTVYKey = QStringLiteral("positionTVY");
const QString QFNAnimationKeyframePositionTVYActiveKey = QStringLiteral("positionTVYActive");
// The archive and the property differ under this key: the archive holds an offset from the
// position, the property an absolute point. The next control point follows the same rule.
const QString QFNAnimationKeyframePreviousControlPointKey = QStringLiteral("previousControlPoint");
const QString QFNAnimationKeyframePreviousControlPointXKey = QStringLiteral("previousControlPointX");
const QString QFNAnimationKeyframePreviousControlPointYKey = QStringLiteral("previousControlPointY");
const QString QFNAnimationKeyframeNextControlPointKey = QStringLiteral("nextControlPoint");
const QString QFNAnimationKeyframeNextControlPointXKey = QStringLiteral("nextControlPointX");
const QString QFNAnimationKeyframeNextControlPointYKey = QStringLiteral("nextControlPointY");
const QString QFNAnimationKeyframeRotationKey = QStringLiteral("rotation");
const QString QFNAnimationKeyframeScaleKey = QStringLiteral("scale");

// Base keyframe

QFNAnimationKeyframe::QFNAnimationKeyframe() : start_(QFNTimingCurveDefault.start), end_(QFNTimingCurveDefault.end) {}

// Subclasses override this through QFN_KEYFRAME_CLASS. One that did not would get a plain base
// object from the base copy(), and the static cast in its own copy() would then be undefined
// behaviour.
QFNAnimationKeyframe::Ref QFNAnimationKeyframe::makeNew() const { return std::make_shared<QFNAnimationKeyframe>(); }

void QFNAnimationKeyframe::initWithKeyframe(const QFNAnimationKeyframe& other) {
    keyTime_ = other.keyTime();
    // The curve travels through timingControlPoints(), which is empty when the other keyframe is
    // the last of its animation. The setter ignores an empty value, so this keyframe then keeps
    // its own curve, the default one if newly made.
    setTimingControlPoints(other.timingControlPoints());
}

QFNAnimationKeyframe::Ref QFNAnimationKeyframe::copy() const {
    Ref k = makeNew();
    // Members are copied directly because timingControlPoints() would hide the curve of an
    // animation's last keyframe. The animation link is left unset.
    k->start_ = start_;
    k->end_ = end_;
    k->keyTime_ = keyTime_;
    return k;
}

// The link is held weakly, so a keyframe does not keep its animation alive, and lock() gives null
// once the animation is gone.
void QFNAnimationKeyframe::didAddToAnimation(const std::shared_ptr<QFNAnimation>& animation) { animation_ = animation; }

void QFNAnimationKeyframe::didRemoveFromAnimation(const std::shared_ptr<QFNAnimation>& animation) {
    // The comparison protects a keyframe that has already moved on: if it was added to B before A
    // reports the removal, the link to B stays.
    if (animation_.lock() == animation) animation_.reset();
}

QString QFNAnimationKeyframe::name() const {
    const auto owner = animation_.lock();
    if (!owner) return {};
    // A null name is shown as "(null)", while an empty but non-null name stays empty. The index is
    // raised by one, so the first keyframe of an animation called Fade is "Fade Keyframe 1".
    const QString animationName = owner->name().isNull() ? QStringLiteral("(null)") : owner->name();
    return QStringLiteral("%1 Keyframe %2").arg(animationName).arg(owner->indexOfKeyframe(this) + 1);
}

QVariant QFNAnimationKeyframe::timingControlPoints() const {
    if (const auto owner = animation_.lock()) {
        const auto& frames = owner->sortedKeyframes();
        // The last keyframe has no following one to move towards, so its curve is not handed out.
        // The points remain stored, and timingCurve() and the archive still give them. Outside an
        // animation the list is returned as usual.
        if (!frames.isEmpty() && frames.last().get() == this) return {};
    }
    return QVariantList{QVariant::fromValue(start_), QVariant::fromValue(end_)};
}

void QFNAnimationKeyframe::setTimingControlPoints(const QVariant& points) {
    if (points.typeId() != QMetaType::QVariantList) return;
    const QVariantList list = points.toList();
    if (list.size() != 2) return;
    // Each element is checked by itself, so a list with a valid point and something else changes
    // one control point and keeps the other.
    if (list[0].typeId() == QMetaType::QPointF) start_ = list[0].toPointF();
    if (list[1].typeId() == QMetaType::QPointF) end_ = list[1].toPointF();
}

void QFNAnimationKeyframe::setTimingCurve(const QFNTimingCurve& curve) {
    start_ = curve.start;
    end_ = curve.end;
}

// Alpha

QFNAnimationKeyframe::Ref QFNAnimationAlphaKeyframe::copy() const {
    auto k = std::static_pointer_cast<QFNAnimationAlphaKeyframe>(QFNAnimationKeyframe::copy());
    k->alpha_ = alpha_;
    return k;
}

// Position

QFNAnimationPositionKeyframe::QFNAnimationPositionKeyframe()
    : previousOffset_(QFNLibraryVariant::current().initialPreviousControlPointOffset()),
      nextOffset_(QFNLibraryVariant::current().initialNextControlPointOffset()) {}

// Meant for a new keyframe, whose device is tablet and whose axis flags are off, so both
// coordinates land in position_. The value taken is the other's resolved and scaled position. The
// phone and TV points are taken as stored, without their flags, and the offsets stay unscaled.
// Another keyframe class gives just the key time and curve.
void QFNAnimationPositionKeyframe::initWithKeyframe(const QFNAnimationKeyframe& other) {
    QFNAnimationKeyframe::initWithKeyframe(other);
    if (const auto* p = qobject_cast<const QFNAnimationPositionKeyframe*>(&other)) {
        setPosition(p->position());
        positionPhone_ = p->positionPhone_;
        positionTV_ = p->positionTV_;
        previousOffset_ = p->previousOffset_;
        nextOffset_ = p->nextOffset_;
    }
}

// Unlike initWithKeyframe(), this takes the raw tablet position and the flags, so the device
// overrides keep working in the copy. The device and scale start afresh at tablet and 1.
QFNAnimationKeyframe::Ref QFNAnimationPositionKeyframe::copy() const {
    auto k = std::static_pointer_cast<QFNAnimationPositionKeyframe>(QFNAnimationKeyframe::copy());
    k->phoneXActive_ = phoneXActive_;
    k->phoneYActive_ = phoneYActive_;
    k->tvXActive_ = tvXActive_;
    k->tvYActive_ = tvYActive_;
    k->position_ = position_;
    k->previousOffset_ = previousOffset_;
    k->nextOffset_ = nextOffset_;
    k->positionPhone_ = positionPhone_;
    k->positionTV_ = positionTV_;
    return k;
}

// Each axis is chosen separately. With position (100, 50), phone position (40, 60) and just the
// phone's x flag on, the phone gets (40, 50). A device that is neither phone nor TV gets the
// stored position unchanged.
Point QFNAnimationPositionKeyframe::positionForDevice(quint64 deviceSpecification) const {
    Point p = position_;
    if (deviceSpecification == QFNDeviceSpecificationPhone) {
        if (phoneXActive_) p.setX(positionPhone_.x());
        if (phoneYActive_) p.setY(positionPhone_.y());
    } else if (deviceSpecification == QFNDeviceSpecificationTV) {
        if (tvXActive_) p.setX(positionTV_.x());
        if (tvYActive_) p.setY(positionTV_.y());
    }
    return p;
}

// The scale applies after the device's axes are chosen, so it multiplies overrides as well: a
// phone x of 40 at scale 0.5 reads as 20.
Point QFNAnimationPositionKeyframe::position() const { return positionForDevice(deviceSpecification_) * deviceScale_; }

// The flag and the device decide the target at the moment of the call, so set both before writing.
// On a phone with the x flag off, the write changes the tablet value that other devices share.
void QFNAnimationPositionKeyframe::setPositionX(double x) {
    if (phoneXActive_ && deviceSpecification_ == QFNDeviceSpecificationPhone)
        positionPhone_.setX(x);
    else if (tvXActive_ && deviceSpecification_ == QFNDeviceSpecificationTV)
        positionTV_.setX(x);
    else
        position_.setX(x);
}

void QFNAnimationPositionKeyframe::setPositionY(double y) {
    if (phoneYActive_ && deviceSpecification_ == QFNDeviceSpecificationPhone)
        positionPhone_.setY(y);
    else if (tvYActive_ && deviceSpecification_ == QFNDeviceSpecificationTV)
        positionTV_.setY(y);
    else
        position_.setY(y);
}

// Replaces the stored tablet position but leaves the overrides and flags in place. Repeating it
// for the same device changes nothing; resolving for a second device starts from the first result,
// so an axis the second does not override keeps the first device's value. The control point
// offsets are untouched, so the handles move along.
void QFNAnimationPositionKeyframe::resolveForDevice(unsigned long long deviceSpecification) {
    position_ = positionForDevice(deviceSpecification);
}

// Rotation

QFNAnimationKeyframe::Ref QFNAnimationRotationKeyframe::copy() const {
    auto k = std::static_pointer_cast<QFNAnimationRotationKeyframe>(QFNAnimationKeyframe::copy());
    k->rotation_ = rotation_;
    return k;
}

// Writes the whole vector, so a custom axis set through setRotation() is replaced by z.
void QFNAnimationRotationKeyframe::setAngle(double radians) { rotation_ = {0, 0, 1, float(radians)}; }

// Reads the angle alone and ignores the axis. It is stored as a float in radians, so 90 degrees
// comes back as about 90.0000025; compare with a tolerance.
double QFNAnimationRotationKeyframe::angleAsDegrees() const { return double(rotation_.w) * 180.0 / std::numbers::pi; }

void QFNAnimationRotationKeyframe::setAngleAsDegrees(double degrees) {
    rotation_ = {0, 0, 1, float(degrees * std::numbers::pi / 180.0)};
}

// Scale

QFNAnimationKeyframe::Ref QFNAnimationScaleKeyframe::copy() const {
    auto k = std::static_pointer_cast<QFNAnimationScaleKeyframe>(QFNAnimationKeyframe::copy());
    k->scale_ = scale_;
    return k;
}

// Leaves z as it was, which is 0 on a new keyframe.
void QFNAnimationScaleKeyframe::setScale2D(const Size& s) {
    scale_.x = float(s.width());
    scale_.y = float(s.height());
}

// Transform

QFNAnimationTransformKeyframe::QFNAnimationTransformKeyframe()
    : scaleKeyFrame_(std::make_shared<QFNAnimationScaleKeyframe>()),
      rotationKeyFrame_(std::make_shared<QFNAnimationRotationKeyframe>()) {}

// The new object's constructor has already made its own inner keyframes, and just the values are
// written into them, so copy and source share nothing. The key times and curves of the inner
// keyframes are not carried over. A missing inner keyframe in the source reads as zero scale or
// zero rotation.
QFNAnimationKeyframe::Ref QFNAnimationTransformKeyframe::copy() const {
    auto k = std::static_pointer_cast<QFNAnimationTransformKeyframe>(QFNAnimationKeyframe::copy());
    k->setScale(scale());
    k->setRotation(rotation());
    return k;
}

double QFNAnimationTransformKeyframe::rotation() const {
    return rotationKeyFrame_ ? rotationKeyFrame_->angleAsDegrees() : 0.0;
}

void QFNAnimationTransformKeyframe::setRotation(double degrees) {
    // Without an inner keyframe the value is dropped silently, as in setScale().
    if (rotationKeyFrame_) rotationKeyFrame_->setAngleAsDegrees(degrees);
}

Size QFNAnimationTransformKeyframe::scale() const { return scaleKeyFrame_ ? scaleKeyFrame_->scale2D() : Size(0, 0); }

void QFNAnimationTransformKeyframe::setScale(const Size& s) {
    if (scaleKeyFrame_) scaleKeyFrame_->setScale2D(s);
}

// The inner keyframe is written as a pair, so the other dimension is read back first and passed
// along unchanged.
void QFNAnimationTransformKeyframe::setScaleWidth(double w) { setScale({w, scaleHeight()}); }

void QFNAnimationTransformKeyframe::setScaleHeight(double h) { setScale({scaleWidth(), h}); }

// Writes the upper-left 2 x 2 block and leaves the other entries as Transform3D creates them. For
// 90 degrees and scale (2, 3), m[1] is 3, m[4] is -2, and m[0] and m[5] are almost 0.
foundation::Transform3D QFNAnimationTransformKeyframe::transform() const {
    // Rotation about z concatenated with diag(sx, sy, 1, 1), in row-vector form.
    const float sx = float(scaleWidth()), sy = float(scaleHeight());
    const float angle = float(rotation() * std::numbers::pi / 180.0);
    const float c = std::cos(angle), s = std::sin(angle);
    foundation::Transform3D m;
    m.m[0] = c * sx;
    m.m[1] = s * sy;
    m.m[4] = -s * sx;
    m.m[5] = c * sy;
    return m;
}

// With scale (2, 2) at 60 degrees, m11 is 1 and m12 about 1.732, so theta is 60 degrees, c is 0.5,
// and both 1 / 0.5 divisions give 2. An all-zero block gives theta 0 and scale (0, 0).
void QFNAnimationTransformKeyframe::setTransform(const foundation::Transform3D& m) {
    const float m11 = float(m.m[0]), m12 = float(m.m[1]), m21 = float(m.m[4]), m22 = float(m.m[5]);
    const float theta = std::atan2(m12, m11);
    const float c = std::cos(theta);
    float width, height;
    // In floats the cosine of a quarter turn is about 4e-8 in size rather than 0, so a test
    // against zero would let through a division of rounding noise by rounding noise.
    if (std::fabs(c) > 1e-6f) {
        width = m11 / c;
        height = m22 / c;
    } else {
        // A quarter turn leaves the scale only in the off-diagonal terms.
        const float s = std::sin(theta);
        width = -m21 / s;
        height = m12 / s;
    }
    // atan2 keeps the angle between -180 and 180 degrees, so a rotation of 270 is read back as
    // about -90 and full turns are lost.
    setRotation(double(theta) * 180.0 / std::numbers::pi);
    setScale({width, height});
}

// Archives

namespace {

using QFNCoding::Kind;

// One table drives encoding, decoding and the finite check, so a field added here takes part in
// all three. The getters used read the members directly, which means the curve of a last keyframe
// is archived too.
const QFNCoding::FieldTable<QFNAnimationKeyframe>& keyframeFields() {
    using K = QFNAnimationKeyframe;
    // Built on the first call and never deleted, so it can still be used while static objects are
    // being destroyed at exit. The other tables are made the same way.
    static const auto& fields = *new QFNCoding::FieldTable<K>{
        {QFNAnimationKeyframeKeyTimeKey, Kind::Double, &K::keyTime, &K::setKeyTime, 0.0},
        {QFNAnimationKeyframeStartTimingControlPointKey, Kind::Point, &K::startTimingControlPoint,
         &K::setStartTimingControlPoint, QFNTimingCurveDefault.start},
        {QFNAnimationKeyframeEndTimingControlPointKey, Kind::Point, &K::endTimingControlPoint,
         &K::setEndTimingControlPoint, QFNTimingCurveDefault.end},
    };
    return fields;
}

const QFNCoding::FieldTable<QFNAnimationAlphaKeyframe>& alphaFields() {
    using K = QFNAnimationAlphaKeyframe;
    static const auto& fields = *new QFNCoding::FieldTable<K>{
        {QFNAnimationKeyframeAlphaKey, Kind::Double, &K::alpha, &K::setAlpha, 0.0},
    };
    return fields;
}

// The control points are stored as offsets from the position.
const QFNCoding::FieldTable<QFNAnimationPositionKeyframe>& positionFields() {
    using K = QFNAnimationPositionKeyframe;
    // The rows use the raw position and the raw offsets, so what is written does not depend on the
    // device or scale set at the moment. Offsets also make the order of decoding harmless, whereas
    // setPreviousControlPoint() would subtract whatever position was loaded so far.
    static const auto& fields = *new QFNCoding::FieldTable<K>{
        {QFNAnimationKeyframePositionKey, Kind::Point, &K::standardizedPosition, &K::setStandardizedPosition, Point()},
        {QFNAnimationKeyframePositionPhoneKey, Kind::Point, &K::positionPhone, &K::setPositionPhone, Point()},
        {QFNAnimationKeyframePositionTVKey, Kind::Point, &K::positionTV, &K::setPositionTV, Point()},
        {QFNAnimationKeyframePreviousControlPointKey, Kind::Point, &K::previousControlPointOffset,
         &K::setPreviousControlPointOffset, Point()},
        {QFNAnimationKeyframeNextControlPointKey, Kind::Point, &K::nextControlPointOffset,
         &K::setNextControlPointOffset, Point()},
        {QFNAnimationKeyframePositionPhoneXActiveKey, Kind::Bool, &K::positionPhoneXActive, &K::setPositionPhoneXActive,
         QFNCoding::current},
        {QFNAnimationKeyframePositionPhoneYActiveKey, Kind::Bool, &K::positionPhoneYActive, &K::setPositionPhoneYActive,
         QFNCoding::current},
        {QFNAnimationKeyframePositionTVXActiveKey, Kind::Bool, &K::positionTVXActive, &K::setPositionTVXActive,
         QFNCoding::current},
        {QFNAnimationKeyframePositionTVYActiveKey, Kind::Bool, &K::positionTVYActive, &K::setPositionTVYActive,
         QFNCoding::current},
    };
    return fields;
}

const QFNCoding::FieldTable<QFNAnimationRotationKeyframe>& rotationFields() {
    using K = QFNAnimationRotationKeyframe;
    // The axis is stored along with the angle, so a rotation about an axis other than z survives
    // archiving.
    static const auto& fields = *new QFNCoding::FieldTable<K>{
        {QFNAnimationKeyframeRotationKey, Kind::Vector4, &K::rotation, &K::setRotation, QFNVector4{0, 0, 1, 0}},
    };
    return fields;
}

const QFNCoding::FieldTable<QFNAnimationScaleKeyframe>& scaleFields() {
    using K = QFNAnimationScaleKeyframe;
    static const auto& fields = *new QFNCoding::FieldTable<K>{
        {QFNAnimationKeyframeScaleKey, Kind::Vector3, &K::scale, &K::setScale, QFNVector3{0, 0, 0}},
    };
    return fields;
}

// A size is archived in its string form "{w, h}".
QString scaleArchiveForm(const QFNAnimationTransformKeyframe& keyframe) {
    return foundation::stringFromSize(keyframe.scale());
}

void setScaleFromArchive(QFNAnimationTransformKeyframe& keyframe, const QString& stored) {
    keyframe.setScale(foundation::sizeFromString(stored));
}

const QFNCoding::FieldTable<QFNAnimationTransformKeyframe>& transformFields() {
    using K = QFNAnimationTransformKeyframe;
    // The keys are those of the rotation and scale keyframes, but the forms differ: here rotation
    // is one number in degrees and scale a string, there they are a vector with radians and a
    // three-part vector. Scale goes through free functions because its getter and setter deal in
    // sizes, not strings.
    static const auto& fields = *new QFNCoding::FieldTable<K>{
        {QFNAnimationKeyframeRotationKey, Kind::Double, &K::rotation, &K::setRotation, 0.0},
        {QFNAnimationKeyframeScaleKey, Kind::String, scaleArchiveForm, setScaleFromArchive, QString()},
    };
    return fields;
}

} // namespace

void QFNAnimationKeyframe::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encode(keyframeFields(), *this, coder);
}

// The animation link is in no table, so a decoded keyframe belongs to no animation until
// didAddToAnimation() is called.
bool QFNAnimationKeyframe::initWithCoder(foundation::KeyedUnarchiver& coder) {
    QFNCoding::decode(keyframeFields(), *this, coder);
    return true;
}

QStringList QFNAnimationKeyframe::nonFiniteValues() const {
    return QFNCoding::nonFiniteFields(keyframeFields(), *this);
}

QStringList QFNAnimationAlphaKeyframe::nonFiniteValues() const {
    return QFNAnimationKeyframe::nonFiniteValues() + QFNCoding::nonFiniteFields(alphaFields(), *this);
}

// The phone and TV points are listed whatever their flags say, so a bad override counts even while
// its axis is off.
QStringList QFNAnimationPositionKeyframe::nonFiniteValues() const {
    return QFNAnimationKeyframe::nonFiniteValues() + QFNCoding::nonFiniteFields(positionFields(), *this);
}

QStringList QFNAnimationRotationKeyframe::nonFiniteValues() const {
    return QFNAnimationKeyframe::nonFiniteValues() + QFNCoding::nonFiniteFields(rotationFields(), *this);
}

QStringList QFNAnimationScaleKeyframe::nonFiniteValues() const {
    return QFNAnimationKeyframe::nonFiniteValues() + QFNCoding::nonFiniteFields(scaleFields(), *this);
}

QStringList QFNAnimationTransformKeyframe::nonFiniteValues() const {
    QStringList keys = QFNAnimationKeyframe::nonFiniteValues() + QFNCoding::nonFiniteFields(transformFields(), *this);
    // The table holds the scale as text, so its two numbers are tested here. The key is added once
    // even if both are bad.
    if (!std::isfinite(scale().width()) || !std::isfinite(scale().height())) keys << QFNAnimationKeyframeScaleKey;
    return keys;
}

// The value is stored first, so the animation already sees the new one when it is told. Calling a
// setter such as setKeyTime() directly bypasses this report.
void QFNAnimationKeyframe::setValueForKey(const QVariant& value, const QString& key) {
    foundation::Object::setValueForKey(value, key);
    if (!QFNLibraryVariant::current().keyframesReportChanges()) return;
    if (const auto owner = animation())
        owner->keyframeUpdated(std::static_pointer_cast<QFNAnimationKeyframe>(ref()), key);
}

void QFNAnimationAlphaKeyframe::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAnimationKeyframe::encodeWithCoder(coder);
    QFNCoding::encode(alphaFields(), *this, coder);
}

bool QFNAnimationAlphaKeyframe::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAnimationKeyframe::initWithCoder(coder)) return false;
    QFNCoding::decode(alphaFields(), *this, coder);
    return true;
}

void QFNAnimationPositionKeyframe::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAnimationKeyframe::encodeWithCoder(coder);
    QFNCoding::encode(positionFields(), *this, coder);
}

bool QFNAnimationPositionKeyframe::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAnimationKeyframe::initWithCoder(coder)) return false;
    QFNCoding::decode(positionFields(), *this, coder);
    // The editor keeps every device's position and resolves it on each read.
    if (QFNLibraryVariant::current().resolvesKeyframesWhenRead()) resolveForDevice(QFNRunningDeviceSpecification());
    return true;
}

void QFNAnimationRotationKeyframe::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAnimationKeyframe::encodeWithCoder(coder);
    QFNCoding::encode(rotationFields(), *this, coder);
}

bool QFNAnimationRotationKeyframe::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAnimationKeyframe::initWithCoder(coder)) return false;
    QFNCoding::decode(rotationFields(), *this, coder);
    return true;
}

void QFNAnimationScaleKeyframe::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAnimationKeyframe::encodeWithCoder(coder);
    QFNCoding::encode(scaleFields(), *this, coder);
}

bool QFNAnimationScaleKeyframe::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAnimationKeyframe::initWithCoder(coder)) return false;
    QFNCoding::decode(scaleFields(), *this, coder);
    return true;
}

void QFNAnimationTransformKeyframe::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAnimationKeyframe::encodeWithCoder(coder);
    QFNCoding::encode(transformFields(), *this, coder);
}

bool QFNAnimationTransformKeyframe::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAnimationKeyframe::initWithCoder(coder)) return false;
    // Fresh inner keyframes come before decoding because the setters drop values when there is
    // none, and because one handed out earlier by scaleKeyFrame() or rotationKeyFrame() must not
    // change under its holder.
    scaleKeyFrame_ = std::make_shared<QFNAnimationScaleKeyframe>();
    rotationKeyFrame_ = std::make_shared<QFNAnimationRotationKeyframe>();
    QFNCoding::decode(transformFields(), *this, coder);
    return true;
}
