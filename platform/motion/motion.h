#pragma once

// Device motion: gravity and user acceleration (in g, device axes), attitude
// (radians) and a timestamp (seconds of the foundation clock). A source answers its
// latest sample while updates run; tests script samples, desktop play simulates a
// tilt from the mouse position or the arrow keys.

#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

namespace motion {

struct Vector {
    double x = 0, y = 0, z = 0;
    bool operator==(const Vector&) const = default;
};

struct Attitude {
    double roll = 0, pitch = 0, yaw = 0;
    bool operator==(const Attitude&) const = default;
};

struct DeviceMotion {
    Vector gravity{0, 0, -1};
    Vector userAcceleration;
    Attitude attitude;
    double timestamp = 0;
};

class MotionSource {
public:
    virtual ~MotionSource() = default;
    // Whether this machine has such a sensor at all.
    virtual bool isDeviceMotionAvailable() const { return true; }
    bool isDeviceMotionActive() const { return active_; }
    void startDeviceMotionUpdates() { active_ = isDeviceMotionAvailable(); }
    void stopDeviceMotionUpdates() { active_ = false; }
    double deviceMotionUpdateInterval() const { return interval_; }
    void setDeviceMotionUpdateInterval(double s) { interval_ = s; }
    // The latest sample; none while updates are stopped.
    std::optional<DeviceMotion> deviceMotion() const;

protected:
    virtual std::optional<DeviceMotion> currentSample() const = 0;

private:
    bool active_ = false;
    double interval_ = 0.01;
};

// Samples given by hand; the latest one given is current.
class ScriptedMotionSource : public MotionSource {
public:
    void push(const DeviceMotion& sample) { samples_.push_back(sample); }
    // A sample with these values stamped with the clock's now.
    void pushGravity(const Vector& gravity, const Vector& userAcceleration = {});
    void clear() { samples_.clear(); }
    const std::vector<DeviceMotion>& samples() const { return samples_; }

protected:
    std::optional<DeviceMotion> currentSample() const override;

private:
    std::vector<DeviceMotion> samples_;
};

// A tilted device for desktop play, held in landscape: the pointer's place in the window
// (centre: tipped back by restingRoll, the angle a reader usually holds a tablet at, where
// pages show no parallax; edges: tilted by up to maxTilt from there) or the arrow keys turn
// the gravity vector; a shake gives a burst of user acceleration.
class SimulatedMotionSource : public MotionSource {
public:
    double maxTilt = 0.6;         // radians
    double restingRoll = -0.5646; // radians about the device's y axis
    double keyStep = 0.05;
    // pointer in window points.
    void pointerMoved(const QPointF& pointer, const QSizeF& windowSize);
    enum class Key { Left, Right, Up, Down };
    void keyPressed(Key key);
    void shake(double strength = 2.0);
    double roll() const { return roll_; }
    double pitch() const { return pitch_; }

protected:
    std::optional<DeviceMotion> currentSample() const override;

private:
    void stamp();
    double roll_ = -0.5646, pitch_ = 0;
    Vector burst_;
    double timestamp_ = 0;
};

} // namespace motion
