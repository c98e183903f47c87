#pragma once

// Keyframes of keyframe animations: a key time, the value reached then and the
// cubic timing curve that shapes the motion towards the next keyframe.

#include <platform/foundation/object.h>
#include <platform/foundation/values.h>

#include <QStringList>
#include <QVariantList>

#include <memory>

class QFNAnimation;

// Control points of a cubic timing function whose ends are fixed at (0, 0) and (1, 1).
struct QFNTimingCurve {
    foundation::Point start;
    foundation::Point end;
    bool operator==(const QFNTimingCurve&) const = default;
};

extern const QFNTimingCurve QFNTimingCurveDefault;
extern const QFNTimingCurve QFNTimingCurveEaseIn;
extern const QFNTimingCurve QFNTimingCurveEaseOut;
extern const QFNTimingCurve QFNTimingCurveEaseInEaseOut;
extern const QFNTimingCurve QFNTimingCurveLinear;

// Archive keys and property names.
extern const QString QFNAnimationKeyframeKeyTimeKey;
extern const QString QFNAnimationKeyframeStartTimingControlPointKey;
extern const QString QFNAnimationKeyframeStartTimingControlPointXKey;
extern const QString QFNAnimationKeyframeStartTimingControlPointYKey;
extern const QString QFNAnimationKeyframeEndTimingControlPointKey;
extern const QString QFNAnimationKeyframeEndTimingControlPointXKey;
extern const QString QFNAnimationKeyframeEndTimingControlPointYKey;
extern const QString QFNAnimationKeyframeTimingControlPointsKey;
extern const QString QFNAnimationKeyframeNameKey;
extern const QString QFNAnimationKeyframeAlphaKey;
extern const QString QFNAnimationKeyframePositionKey;
extern const QString QFNAnimationKeyframePositionXKey;
extern const QString QFNAnimationKeyframePositionYKey;
extern const QString QFNAnimationKeyframePositionPhoneKey;
extern const QString QFNAnimationKeyframePositionPhoneXKey;
extern const QString QFNAnimationKeyframePositionPhoneXActiveKey;
extern const QString QFNAnimationKeyframePositionPhoneYKey;
extern const QString QFNAnimationKeyframePositionPhoneYActiveKey;
extern const QString QFNAnimationKeyframePositionTVKey;
extern const QString QFNAnimationKeyframePositionTVXKey;
extern const QString QFNAnimationKeyframePositionTVXActiveKey;
extern const QString QFNAnimationKeyframePositionTVYKey;
extern const QString QFNAnimationKeyframePositionTVYActiveKey;
extern const QString QFNAnimationKeyframePreviousControlPointKey;
extern const QString QFNAnimationKeyframePreviousControlPointXKey;
extern const QString QFNAnimationKeyframePreviousControlPointYKey;
extern const QString QFNAnimationKeyframeNextControlPointKey;
extern const QString QFNAnimationKeyframeNextControlPointXKey;
extern const QString QFNAnimationKeyframeNextControlPointYKey;
extern const QString QFNAnimationKeyframeRotationKey;
extern const QString QFNAnimationKeyframeScaleKey;

class QFNAnimationKeyframe : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(double keyTime READ keyTime WRITE setKeyTime)
    Q_PROPERTY(QPointF startTimingControlPoint READ startTimingControlPoint WRITE setStartTimingControlPoint)
    Q_PROPERTY(double startTimingControlPointX READ startTimingControlPointX WRITE setStartTimingControlPointX)
    Q_PROPERTY(double startTimingControlPointY READ startTimingControlPointY WRITE setStartTimingControlPointY)
    Q_PROPERTY(QPointF endTimingControlPoint READ endTimingControlPoint WRITE setEndTimingControlPoint)
    Q_PROPERTY(double endTimingControlPointX READ endTimingControlPointX WRITE setEndTimingControlPointX)
    Q_PROPERTY(double endTimingControlPointY READ endTimingControlPointY WRITE setEndTimingControlPointY)
    Q_PROPERTY(QVariant timingControlPoints READ timingControlPoints WRITE setTimingControlPoints)
    Q_PROPERTY(QString name READ name)
public:
    using Ref = std::shared_ptr<QFNAnimationKeyframe>;

    Q_INVOKABLE QFNAnimationKeyframe();

    // Takes the key time and timing curve of another keyframe of any class; value
    // classes also take what they share with it. Call on a newly made keyframe.
    virtual void initWithKeyframe(const QFNAnimationKeyframe& other);
    // A keyframe of the same class with the same key time, curve and value, in no animation.
    virtual Ref copy() const;
    template <class T> std::shared_ptr<T> copyAs() const { return std::dynamic_pointer_cast<T>(copy()); }

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;
    // The names of the stored values that are NaN or infinite (such a keyframe cannot be played).
    virtual QStringList nonFiniteValues() const;
    // In the editor's form the owning animation then hears of the change.
    void setValueForKey(const QVariant& value, const QString& key) override;

    void didAddToAnimation(const std::shared_ptr<QFNAnimation>& animation);
    void didRemoveFromAnimation(const std::shared_ptr<QFNAnimation>& animation);
    std::shared_ptr<QFNAnimation> animation() const { return animation_.lock(); }

    // "<animation name> Keyframe <position from 1>", or empty outside an animation.
    QString name() const;

    // Two boxed points (start, end), or none for the last keyframe of an animation.
    QVariant timingControlPoints() const;
    // Uses only a list of exactly two elements; an element that is no boxed point is skipped.
    void setTimingControlPoints(const QVariant& points);
    QFNTimingCurve timingCurve() const { return {start_, end_}; }
    void setTimingCurve(const QFNTimingCurve& curve);

    double keyTime() const { return keyTime_; }
    void setKeyTime(double keyTime) { keyTime_ = keyTime; }
    foundation::Point startTimingControlPoint() const { return start_; }
    void setStartTimingControlPoint(const foundation::Point& p) { start_ = p; }
    foundation::Point endTimingControlPoint() const { return end_; }
    void setEndTimingControlPoint(const foundation::Point& p) { end_ = p; }
    double startTimingControlPointX() const { return start_.x(); }
    void setStartTimingControlPointX(double x) { start_.setX(x); }
    double startTimingControlPointY() const { return start_.y(); }
    void setStartTimingControlPointY(double y) { start_.setY(y); }
    double endTimingControlPointX() const { return end_.x(); }
    void setEndTimingControlPointX(double x) { end_.setX(x); }
    double endTimingControlPointY() const { return end_.y(); }
    void setEndTimingControlPointY(double y) { end_.setY(y); }

protected:
    // A fresh keyframe of the receiver's class (its "init").
    virtual Ref makeNew() const;

private:
    double keyTime_ = 0.0;
    std::weak_ptr<QFNAnimation> animation_;
    foundation::Point start_;
    foundation::Point end_;
};

// Declares the fresh-instance factory every concrete keyframe class needs.
#define QFN_KEYFRAME_CLASS(Class)                                                                                      \
protected:                                                                                                             \
    Ref makeNew() const override { return std::make_shared<Class>(); }

class QFNAnimationAlphaKeyframe : public QFNAnimationKeyframe {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    QFN_KEYFRAME_CLASS(QFNAnimationAlphaKeyframe)
public:
    Q_INVOKABLE QFNAnimationAlphaKeyframe() = default;
    Ref copy() const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;
    QStringList nonFiniteValues() const override;

    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }

private:
    double alpha_ = 1.0;
};

class QFNAnimationPositionKeyframe : public QFNAnimationKeyframe {
    Q_OBJECT
    Q_PROPERTY(bool positionPhoneXActive READ positionPhoneXActive WRITE setPositionPhoneXActive)
    Q_PROPERTY(bool positionPhoneYActive READ positionPhoneYActive WRITE setPositionPhoneYActive)
    Q_PROPERTY(bool positionTVXActive READ positionTVXActive WRITE setPositionTVXActive)
    Q_PROPERTY(bool positionTVYActive READ positionTVYActive WRITE setPositionTVYActive)
    Q_PROPERTY(QPointF position READ position WRITE setPosition)
    Q_PROPERTY(double positionX READ positionX WRITE setPositionX)
    Q_PROPERTY(double positionY READ positionY WRITE setPositionY)
    Q_PROPERTY(QPointF previousControlPoint READ previousControlPoint WRITE setPreviousControlPoint)
    Q_PROPERTY(double previousControlPointX READ previousControlPointX WRITE setPreviousControlPointX)
    Q_PROPERTY(double previousControlPointY READ previousControlPointY WRITE setPreviousControlPointY)
    Q_PROPERTY(QPointF nextControlPoint READ nextControlPoint WRITE setNextControlPoint)
    Q_PROPERTY(double nextControlPointX READ nextControlPointX WRITE setNextControlPointX)
    Q_PROPERTY(double nextControlPointY READ nextControlPointY WRITE setNextControlPointY)
    Q_PROPERTY(QPointF positionPhone READ positionPhone WRITE setPositionPhone)
    Q_PROPERTY(double positionPhoneX READ positionPhoneX WRITE setPositionPhoneX)
    Q_PROPERTY(double positionPhoneY READ positionPhoneY WRITE setPositionPhoneY)
    Q_PROPERTY(QPointF positionTV READ positionTV WRITE setPositionTV)
    Q_PROPERTY(QPointF standardizedPosition READ standardizedPosition WRITE setStandardizedPosition)
    Q_PROPERTY(double standardizedPositionX READ standardizedPositionX WRITE setStandardizedPositionX)
    Q_PROPERTY(double standardizedPositionY READ standardizedPositionY WRITE setStandardizedPositionY)
    Q_PROPERTY(double positionTVX READ positionTVX WRITE setPositionTVX)
    Q_PROPERTY(double positionTVY READ positionTVY WRITE setPositionTVY)
    QFN_KEYFRAME_CLASS(QFNAnimationPositionKeyframe)
public:
    // The control points start at the installed library form's offsets.
    Q_INVOKABLE QFNAnimationPositionKeyframe();
    void initWithKeyframe(const QFNAnimationKeyframe& other) override;
    Ref copy() const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;
    QStringList nonFiniteValues() const override;

    // The position for the device set on the keyframe (an axis the author switched
    // on takes the phone's or TV's value), times the device scale.
    foundation::Point position() const;
    // Each axis goes to the override of the keyframe's device when that axis is on,
    // else to the tablet position; never divided by the scale.
    void setPosition(const foundation::Point& p) {
        setPositionX(p.x());
        setPositionY(p.y());
    }
    double positionX() const { return position().x(); }
    void setPositionX(double x);
    double positionY() const { return position().y(); }
    void setPositionY(double y);
    // The stored tablet position, unresolved.
    foundation::Point standardizedPosition() const { return position_; }
    void setStandardizedPosition(const foundation::Point& p) { position_ = p; }
    double standardizedPositionX() const { return position_.x(); }
    void setStandardizedPositionX(double x) { position_.setX(x); }
    double standardizedPositionY() const { return position_.y(); }
    void setStandardizedPositionY(double y) { position_.setY(y); }

    // Control points: stored as offsets from the stored tablet position (so moving the
    // keyframe moves its handles with it), read back from the resolved position with
    // the offset times the device scale.
    foundation::Point previousControlPoint() const { return position() + previousOffset_ * deviceScale_; }
    void setPreviousControlPoint(const foundation::Point& p) { previousOffset_ = p - position_; }
    double previousControlPointX() const { return previousControlPoint().x(); }
    void setPreviousControlPointX(double x) { previousOffset_.setX(x - position_.x()); }
    double previousControlPointY() const { return previousControlPoint().y(); }
    void setPreviousControlPointY(double y) { previousOffset_.setY(y - position_.y()); }
    foundation::Point nextControlPoint() const { return position() + nextOffset_ * deviceScale_; }
    void setNextControlPoint(const foundation::Point& p) { nextOffset_ = p - position_; }
    double nextControlPointX() const { return nextControlPoint().x(); }
    void setNextControlPointX(double x) { nextOffset_.setX(x - position_.x()); }
    double nextControlPointY() const { return nextControlPoint().y(); }
    void setNextControlPointY(double y) { nextOffset_.setY(y - position_.y()); }
    // The stored offsets themselves.
    foundation::Point previousControlPointOffset() const { return previousOffset_; }
    void setPreviousControlPointOffset(const foundation::Point& offset) { previousOffset_ = offset; }
    foundation::Point nextControlPointOffset() const { return nextOffset_; }
    void setNextControlPointOffset(const foundation::Point& offset) { nextOffset_ = offset; }

    // What the positions are resolved for: 0 tablet, 1 phone, 2 TV, and the factor
    // they are multiplied by. Neither is archived or copied. The player resolves once
    // when reading and keeps these at tablet and 1; the editor's canvas sets them.
    quint64 deviceSpecification() const { return deviceSpecification_; }
    void setDeviceSpecification(quint64 device) { deviceSpecification_ = device; }
    double deviceScale() const { return deviceScale_; }
    void setDeviceScale(double scale) { deviceScale_ = scale; }

    foundation::Point positionPhone() const { return positionPhone_; }
    void setPositionPhone(const foundation::Point& p) { positionPhone_ = p; }
    double positionPhoneX() const { return positionPhone_.x(); }
    void setPositionPhoneX(double x) { positionPhone_.setX(x); }
    double positionPhoneY() const { return positionPhone_.y(); }
    void setPositionPhoneY(double y) { positionPhone_.setY(y); }
    foundation::Point positionTV() const { return positionTV_; }
    void setPositionTV(const foundation::Point& p) { positionTV_ = p; }
    double positionTVX() const { return positionTV_.x(); }
    void setPositionTVX(double x) { positionTV_.setX(x); }
    double positionTVY() const { return positionTV_.y(); }
    void setPositionTVY(double y) { positionTV_.setY(y); }

    bool positionPhoneXActive() const { return phoneXActive_; }
    void setPositionPhoneXActive(bool on) { phoneXActive_ = on; }
    bool positionPhoneYActive() const { return phoneYActive_; }
    void setPositionPhoneYActive(bool on) { phoneYActive_ = on; }
    bool positionTVXActive() const { return tvXActive_; }
    void setPositionTVXActive(bool on) { tvXActive_ = on; }
    bool positionTVYActive() const { return tvYActive_; }
    void setPositionTVYActive(bool on) { tvYActive_ = on; }

    // Takes the running device's position on each axis the author switched on.
    void resolveForDevice(unsigned long long deviceSpecification);
    // The stored position with the device's switched-on axes, unscaled.
    foundation::Point positionForDevice(quint64 deviceSpecification) const;

private:
    bool phoneXActive_ = false, phoneYActive_ = false, tvXActive_ = false, tvYActive_ = false;
    foundation::Point position_, previousOffset_, nextOffset_, positionPhone_, positionTV_;
    quint64 deviceSpecification_ = 0;
    double deviceScale_ = 1.0;
};

class QFNAnimationRotationKeyframe : public QFNAnimationKeyframe {
    Q_OBJECT
    Q_PROPERTY(foundation::Vector4 rotation READ rotation WRITE setRotation)
    Q_PROPERTY(double angle READ angle WRITE setAngle)
    Q_PROPERTY(double angleAsDegrees READ angleAsDegrees WRITE setAngleAsDegrees)
    QFN_KEYFRAME_CLASS(QFNAnimationRotationKeyframe)
public:
    Q_INVOKABLE QFNAnimationRotationKeyframe() = default;
    Ref copy() const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;
    QStringList nonFiniteValues() const override;

    // Axis x, y, z and the angle w in radians.
    foundation::Vector4 rotation() const { return rotation_; }
    void setRotation(const foundation::Vector4& r) { rotation_ = r; }
    double angle() const { return rotation_.w; }
    // Both angle setters turn about the z axis.
    void setAngle(double radians);
    double angleAsDegrees() const;
    void setAngleAsDegrees(double degrees);

private:
    foundation::Vector4 rotation_{0, 0, 1, 0};
};

class QFNAnimationScaleKeyframe : public QFNAnimationKeyframe {
    Q_OBJECT
    Q_PROPERTY(foundation::Vector3 scale READ scale WRITE setScale)
    Q_PROPERTY(QSizeF scale2D READ scale2D WRITE setScale2D)
    Q_PROPERTY(double scaleX READ scaleX WRITE setScaleX)
    Q_PROPERTY(double scaleY READ scaleY WRITE setScaleY)
    QFN_KEYFRAME_CLASS(QFNAnimationScaleKeyframe)
public:
    Q_INVOKABLE QFNAnimationScaleKeyframe() = default;
    Ref copy() const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;
    QStringList nonFiniteValues() const override;

    foundation::Vector3 scale() const { return scale_; }
    void setScale(const foundation::Vector3& s) { scale_ = s; }
    foundation::Size scale2D() const { return {scale_.x, scale_.y}; }
    void setScale2D(const foundation::Size& s);
    double scaleX() const { return scale_.x; }
    void setScaleX(double x) { scale_.x = float(x); }
    double scaleY() const { return scale_.y; }
    void setScaleY(double y) { scale_.y = float(y); }

private:
    foundation::Vector3 scale_{0, 0, 0};
};

// Rotation in degrees and a 2D scale, kept in an inner rotation and scale keyframe.
class QFNAnimationTransformKeyframe : public QFNAnimationKeyframe {
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
    Q_PROPERTY(QSizeF scale READ scale WRITE setScale)
    Q_PROPERTY(double scaleWidth READ scaleWidth WRITE setScaleWidth)
    Q_PROPERTY(double scaleHeight READ scaleHeight WRITE setScaleHeight)
    Q_PROPERTY(foundation::Transform3D transform READ transform WRITE setTransform)
    QFN_KEYFRAME_CLASS(QFNAnimationTransformKeyframe)
public:
    Q_INVOKABLE QFNAnimationTransformKeyframe();
    Ref copy() const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;
    QStringList nonFiniteValues() const override;

    double rotation() const;
    void setRotation(double degrees);
    foundation::Size scale() const;
    void setScale(const foundation::Size& s);
    double scaleWidth() const { return scale().width(); }
    void setScaleWidth(double w);
    double scaleHeight() const { return scale().height(); }
    void setScaleHeight(double h);

    // Scale then rotation about z, as a 4 x 4 matrix (single-precision arithmetic).
    foundation::Transform3D transform() const;
    // Reads rotation and scale back from a matrix; shear, translation and depth are ignored.
    void setTransform(const foundation::Transform3D& m);

    std::shared_ptr<QFNAnimationScaleKeyframe> scaleKeyFrame() const { return scaleKeyFrame_; }
    void setScaleKeyFrame(std::shared_ptr<QFNAnimationScaleKeyframe> k) { scaleKeyFrame_ = std::move(k); }
    std::shared_ptr<QFNAnimationRotationKeyframe> rotationKeyFrame() const { return rotationKeyFrame_; }
    void setRotationKeyFrame(std::shared_ptr<QFNAnimationRotationKeyframe> k) { rotationKeyFrame_ = std::move(k); }

private:
    std::shared_ptr<QFNAnimationScaleKeyframe> scaleKeyFrame_;
    std::shared_ptr<QFNAnimationRotationKeyframe> rotationKeyFrame_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNAnimationKeyframe)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNAnimationScaleKeyframe)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNAnimationRotationKeyframe)
