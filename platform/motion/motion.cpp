/*
 * Turns scripted samples or desktop input into device motion readings. Input handlers only change
 * the stored angles and burst and stamp the time; the gravity vector is worked out when a sample
 * is asked for, and the base class withholds it while updates are stopped.
 */
#include <platform/foundation/clock.h>
#include <platform/motion/motion.h>

#include <algorithm>
#include <cmath>

namespace motion {

std::optional<DeviceMotion> MotionSource::deviceMotion() const {
    if (!active_) return std::nullopt;
    return currentSample();
}

void ScriptedMotionSource::pushGravity(const Vector& gravity, const Vector& userAcceleration) {
    DeviceMotion m;
    m.gravity = gravity;
    m.userAcceleration = userAcceleration;
    m.timestamp = foundation::clock().now();
    push(m);
}

std::optional<DeviceMotion> ScriptedMotionSource::currentSample() const {
    if (samples_.empty()) return std::nullopt;
    return samples_.back();
}

void SimulatedMotionSource::stamp() { timestamp_ = foundation::clock().now(); }

void SimulatedMotionSource::pointerMoved(const QPointF& p, const QSizeF& size) {
    // An empty window would make the divisions below meaningless, so the last tilt stays.
    if (size.width() <= 0 || size.height() <= 0) return;
    // Maps 0..width to -1..1: in a window 800 wide, x = 600 gives 0.5 and, with maxTilt 0.6, a
    // pitch of 0.3.
    const double fx = std::clamp(p.x() / size.width() * 2 - 1, -1.0, 1.0);
    const double fy = std::clamp(p.y() / size.height() * 2 - 1, -1.0, 1.0);
    // In landscape the screen's x runs along the device's y axis (pitch) and its y along x (roll).
    pitch_ = fx * maxTilt;
    roll_ = restingRoll - fy * maxTilt;
    burst_ = {};
    stamp();
}

void SimulatedMotionSource::keyPressed(Key key) {
    switch (key) {
    case Key::Left:
        pitch_ -= keyStep;
        break;
    case Key::Right:
        pitch_ += keyStep;
        break;
    case Key::Up:
        roll_ += keyStep;
        break;
    case Key::Down:
        roll_ -= keyStep;
        break;
    }
    roll_ = std::clamp(roll_, restingRoll - maxTilt, restingRoll + maxTilt);
    pitch_ = std::clamp(pitch_, -maxTilt, maxTilt);
    burst_ = {};
    stamp();
}

void SimulatedMotionSource::shake(double strength) {
    // Repeated shakes alternate in sign. The burst stays in the samples until the pointer or a key
    // clears it.
    burst_ = {burst_.x > 0 ? -strength : strength, 0, 0};
    stamp();
}

std::optional<DeviceMotion> SimulatedMotionSource::currentSample() const {
    // Lying flat the gravity is (0, 0, -1); rolling tips it along x, pitching along y.
    DeviceMotion m;
    // The vector has length 1 at any tilt; at roll -0.5646 and pitch 0 it is about (-0.535, 0,
    // -0.845).
    m.gravity = {std::sin(roll_) * std::cos(pitch_), -std::sin(pitch_), -std::cos(roll_) * std::cos(pitch_)};
    m.userAcceleration = burst_;
    m.attitude = {roll_, pitch_, 0};
    m.timestamp = timestamp_;
    return m;
}

} // namespace motion
