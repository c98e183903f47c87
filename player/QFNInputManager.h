#pragma once

// The player's motion input: a parallax angle from the device's tilt, a rotation force
// for layer physics and a shake state, all corrected for the screen's orientation;
// and recognizers that follow one input (a touch, the cursor) on a layer node.

#include <foundation/values.h>
#include <motion/motion.h>
#include <ui/view.h>

#include <QPointF>

#include <memory>
#include <optional>

class QFNNode;

using QFNScreenInputting = ui::ScreenInput;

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

class QFNInputRecognizer {
public:
    QFNInputRecognizer() = default;
    QFNInputRecognizer(const std::shared_ptr<QFNScreenInputting>& input, const std::shared_ptr<QFNNode>& node);

    std::shared_ptr<QFNNode> node() const { return node_.lock(); }
    std::shared_ptr<QFNScreenInputting> input() const { return input_.lock(); }
    double previousTime() const { return previousTime_; }
    void setPreviousTime(double t) { previousTime_ = t; }
    QPointF initialTouchLocation() const { return initial_; }

    // Remembers the input's time stamp for the next velocity.
    void touchDidUpdate();
    QPointF locationInView(const ui::View* view) const;
    // From where the input was when the recognizer was made, in view's coordinates now.
    QPointF translationInView(const ui::View* view) const;
    // Points per second since the last touchDidUpdate; zero for a zero interval.
    QPointF velocityInView(const ui::View* view) const;

private:
    std::weak_ptr<QFNNode> node_;
    std::weak_ptr<QFNScreenInputting> input_;
    double previousTime_ = 0;
    QPointF initial_;
};
