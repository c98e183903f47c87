/*
 * Turns the latest sample of one motion source into parallax, rotation force and shake values. The
 * source supplies gravity and user acceleration, and updateDeviceOrientation stores the signs that
 * fit them to the screen. The angle and force methods compute afresh on each call; only shakeState
 * remembers a sample, to compare the next one with. Without a source or a sample the methods fall
 * back to zeros or the last shake state.
 */
#include <platform/foundation/device.h>
#include <player/page/QFNInputManager.h>

#include <algorithm>
#include <cmath>
#include <numbers>

QFNInputManager& QFNInputManager::mainInstance() {
    static QFNInputManager instance;
    return instance;
}

QFNInputManager::QFNInputManager() : source_(std::make_shared<motion::SimulatedMotionSource>()) {
    source_->setDeviceMotionUpdateInterval(interval_);
    updateDeviceOrientation();
}

void QFNInputManager::setMotionSource(std::shared_ptr<motion::MotionSource> source) {
    // Read before the swap, so that a new source carries on if the old one was running. Passing
    // null drops that state, and a source set afterwards has to be started explicitly.
    const bool active = isDeviceMotionActive();
    source_ = std::move(source);
    if (!source_) return;
    source_->setDeviceMotionUpdateInterval(interval_);
    if (active) source_->startDeviceMotionUpdates();
}

void QFNInputManager::startDeviceMotionUpdates() {
    if (source_) source_->startDeviceMotionUpdates();
}
void QFNInputManager::stopDeviceMotionUpdates() {
    if (source_) source_->stopDeviceMotionUpdates();
}
bool QFNInputManager::isDeviceMotionActive() const { return source_ && source_->isDeviceMotionActive(); }

std::optional<motion::DeviceMotion> QFNInputManager::deviceMotion() const {
    return source_ ? source_->deviceMotion() : std::nullopt;
}

// Must run again after the screen turns: the angle and force methods use the stored factors. Until
// a known orientation has been seen the parallax factor is 0, which makes the raw parallax angle
// zero.
void QFNInputManager::updateDeviceOrientation() {
    using O = foundation::DeviceOrientation;
    switch (foundation::Device::orientation()) {
    case O::Portrait:
        parallaxFactor_ = 1;
        tiltFactors_.x = -1;
        tiltFactors_.y = 1;
        break;
    case O::PortraitUpsideDown:
        parallaxFactor_ = -1;
        tiltFactors_.x = 1;
        tiltFactors_.y = -1;
        break;
    case O::LandscapeLeft:
        parallaxFactor_ = 1;
        tiltFactors_.x = -1;
        tiltFactors_.y = -1;
        break;
    case O::LandscapeRight:
        parallaxFactor_ = -1;
        tiltFactors_.x = 1;
        tiltFactors_.y = 1;
        break;
    default:
        break;
    }
}

unsigned QFNInputManager::shakeState() {
    const auto current = deviceMotion();
    if (!current) return lastShakeState_;
    const double lastTime = lastDeviceMotion_ ? lastDeviceMotion_->timestamp : 0.0;
    // The same time stamp means the same sample, so repeated calls within one sample agree instead
    // of comparing it with itself and reporting 0.
    if (current->timestamp == lastTime) return lastShakeState_;
    const motion::Vector before = lastDeviceMotion_ ? lastDeviceMotion_->userAcceleration : motion::Vector{};
    const motion::Vector& now = current->userAcceleration;
    const float dx = float(now.x) - float(before.x);
    const float dy = float(now.y) - float(before.y);
    const float dz = float(now.z) - float(before.z);
    // Measures the change in acceleration between samples, not its size: going from x 0.3 to -1.1
    // gives 1.4 and state 2, while a steady push gives 0. The first sample is compared with zero
    // acceleration.
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    unsigned state = 0;
    if (double(d) > 1.3)
        state = 2;
    else if (double(d) > 0.5)
        state = 1;
    lastDeviceMotion_ = current;
    lastShakeState_ = state;
    return state;
}

namespace {
bool isLandscape() {
    const auto o = foundation::Device::orientation();
    return o == foundation::DeviceOrientation::LandscapeLeft || o == foundation::DeviceOrientation::LandscapeRight;
}
float clampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }
} // namespace

foundation::Vector3 QFNInputManager::rawParallaxAngle() const {
    const auto m = deviceMotion();
    if (!m) return {};
    const float gx = float(m->gravity.x), gy = float(m->gravity.y);
    const float f = float(parallaxFactor_);
    // In landscape the device's axes swap roles on screen. With factor 1, gravity (-0.9, 0.1)
    // gives (-0.1, -0.9) here, and (0.2, -0.9) in portrait gives (0.2, 0.9).
    if (isLandscape()) return {-gy * f, gx * f, 0};
    return {gx * f, -gy * f, 0};
}

foundation::Vector3 QFNInputManager::parallaxAngle() const {
    const foundation::Vector3 raw = rawParallaxAngle();
    const auto m = deviceMotion();
    const double gz = m ? m->gravity.z : 0.0;
    // The y axis turned by 0.5646 rad about x: the angle a reader usually holds a tablet at.
    const float t = float(double(raw.y) * 0.8448026991769595 + gz * -0.5350779377467583);
    // Doubling reaches full deflection at half of the range: 0.3 becomes 0.6, and 0.5 or more
    // stays at 1.
    return {clampUnit(2 * raw.x), clampUnit(2 * t), raw.z};
}

foundation::Vector3 QFNInputManager::rotationForceWithYRotationOffset(double offset) const {
    const auto m = deviceMotion();
    if (!m) return {};
    const float ax = float(m->userAcceleration.x), ay = float(m->userAcceleration.y);
    const float gx = float(m->gravity.x), gy = float(m->gravity.y);
    const double gz = m->gravity.z;
    // Gravity, with its signs corrected for the orientation, is added to the user's push. In
    // portrait at rest, gravity (0, -1, 0) and offset 0 give the force (0, -1), so magnitude 1 and
    // angle -pi/2. The offset is in radians and mixes in z gravity; at 0 that term vanishes.
    const float fx = ax + gx * tiltFactors_.x;
    const float fy = ay + float(double(gy) * tiltFactors_.y * std::cos(offset) - gz * std::sin(offset));
    const float magnitude = std::sqrt(fx * fx + fy * fy);
    const float angle = std::fmod(std::atan2(fy, fx), float(2 * std::numbers::pi));
    return {magnitude, angle, 0};
}
