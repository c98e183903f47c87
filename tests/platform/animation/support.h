#pragma once

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>

#include <gtest/gtest.h>

#include <QHash>

#include <tests/support/clockedtest.h>

#include <memory>

// A keyframe animation of one number from one value to another.
inline std::shared_ptr<animation::KeyframeAnimation> ramp(const QString& keyPath, double from, double to,
                                                          double duration) {
    auto a = animation::KeyframeAnimation::animationWithKeyPath(keyPath);
    a->setValues({from, to});
    a->setDuration(duration);
    return a;
}

// A target holding model values by key path and recording what the animations show.
class TestTarget : public animation::Animatable {
public:
    QHash<QString, QVariant> model;
    QHash<QString, QVariant> shown;
    int clears = 0;

    QVariant modelValueForKeyPath(const QString& keyPath) const override { return model.value(keyPath); }
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override { shown[keyPath] = value; }
    void presentationValueCleared(const QString& keyPath) override {
        ++clears;
        shown.remove(keyPath);
    }
    // A setter as a scene node writes one: the change may become an implicit animation.
    void set(const QString& keyPath, const QVariant& value) {
        willChangeValueForKeyPath(keyPath);
        model[keyPath] = value;
        didChangeValueForKeyPath(keyPath);
    }
    double scalar(const QString& keyPath) const { return presentationValue(keyPath).toDouble(); }
    QPointF point(const QString& keyPath) const { return presentationValue(keyPath).toPointF(); }
};

// Counts the reports of the animations it is the delegate of.
class Recorder : public animation::AnimationDelegate {
public:
    int starts = 0;
    int stops = 0;
    int finished = 0;
    void animationDidStart(const animation::AnimationRef&) override { ++starts; }
    void animationDidStop(const animation::AnimationRef&, bool f) override {
        ++stops;
        if (f) ++finished;
    }
};

class AnimationTest : public testsupport::ManualClockTest {
protected:
    // Steps the clock and draws a frame, leaving what the frame posted on the main
    // queue: these tests count it with drain().
    void step(double seconds) {
        clock->advance(seconds);
        animation::Animator::shared().sample();
    }
};
