#pragma once

// A cubic timing curve from (0, 0) to (1, 1) with two free control points held
// in single precision, with value equality.

#include <platform/foundation/object.h>
#include <platform/animation/timingfunction.h>

#include <QPointF>

#include <memory>

class QFNMediaTimingFunction : public foundation::Object {
    Q_OBJECT
public:
    // The linear curve: control points (0, 0) and (1, 1).
    QFNMediaTimingFunction();
    QFNMediaTimingFunction(float c1x, float c1y, float c2x, float c2y);

    static std::shared_ptr<QFNMediaTimingFunction> functionWithControlPoints(float c1x, float c1y, float c2x,
                                                                             float c2y);

    // Points 0 to 3: (0, 0), the two free points, (1, 1); (0, 0) past the end.
    QPointF controlPointAtIndex(int index) const;
    float c1x() const { return c1x_; }
    float c1y() const { return c1y_; }
    float c2x() const { return c2x_; }
    float c2y() const { return c2y_; }
    // The same curve for the animation layer.
    animation::TimingFunction curve() const { return animation::TimingFunction(c1x_, c1y_, c2x_, c2y_); }

    size_t hash() const override;
    // Compares the control points themselves (hashes may collide).
    bool isEqual(const foundation::Object* other) const override;
    QString description() const override;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    // Fails (no object) when the entry holds none of the control values, so a
    // reader keeps its own default curve instead of taking a linear one.
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    float c1x_ = 0.0f, c1y_ = 0.0f, c2x_ = 1.0f, c2y_ = 1.0f;
};

using QFNMediaTimingFunctionRef = std::shared_ptr<QFNMediaTimingFunction>;

// The platform number hash of a single-precision value: equal numbers hash equally.
size_t qfnNumberHash(double value);
