#pragma once

// The player's motion input: a parallax angle from the device's tilt, a rotation force
// for layer physics and a shake state, all corrected for the screen's orientation.

#include <platform/foundation/values.h>
#include <platform/motion/motion.h>
#include <platform/ui/view.h>

#include <QPointF>

#include <memory>
#include <optional>

class QFNInputManager {
public:
    static QFNInputManager& mainInstance();
    QFNInputManager();

    // The motion source read (desktop: a simulated tilt; tests: a scripted one).
    const std::shared_ptr<motion::MotionSource>& motionSource() const { return source_; }
    void setMotionSource(std::shared_ptr<motion::MotionSource> source);
    void startDeviceMotionUpdates();
    void stopDeviceMotionUpdates();
    bool isDeviceMotionActive() const;
    std::optional<motion::DeviceMotion> deviceMotion() const;
    double deviceMotionUpdateInterval() const { return interval_; }

    // Sets the orientation factors from the device's orientation; an undetermined one
    // (or face up / down) keeps them.
    void updateDeviceOrientation();
    int parallaxOrientationFactor() const { return parallaxFactor_; }
    foundation::Vector3 tiltOrientationFactors() const { return tiltFactors_; }

    // 0 none, 1 light, 2 strong; changes only when a new sample has arrived.
    unsigned shakeState();
    unsigned lastShakeState() const { return lastShakeState_; }
    foundation::Vector3 rawParallaxAngle() const;
    foundation::Vector3 parallaxAngle() const;
    // (magnitude, angle in radians, 0).
    foundation::Vector3 rotationForce() const { return rotationForceWithYRotationOffset(0); }
    foundation::Vector3 rotationForceWithYRotationOffset(double offset) const;

    // The remote-control cursor path answers zeros here.
    foundation::Vector3 remoteUserAcceleration() const { return {}; }
    QPointF cursorPositionInView(const ui::View*) const { return {}; }
    QPointF cursorTranslationInView(const ui::View*) const { return {}; }
    QPointF cursorVelocityInView(const ui::View*) const { return {}; }
    void pauseCursorUpdates(bool) {}

private:
    std::shared_ptr<motion::MotionSource> source_;
    double interval_ = 1.0 / 30.0;
    unsigned lastShakeState_ = 0;
    std::optional<motion::DeviceMotion> lastDeviceMotion_;
    int parallaxFactor_ = 0;
    foundation::Vector3 tiltFactors_;
};
