#pragma once

// A strip of three captions under a tick-marked slider: its minimum, middle and maximum.

#include <platform/appkit/view.h>

#include <QWidget>

#include <functional>

class QVELabelTextField;
class QVESlider;

class QVESliderTickMarkLabels : public appkit::View<QWidget> {
    Q_OBJECT
public:
    using ValueStringConversion = std::function<QString(double)>;

    explicit QVESliderTickMarkLabels(QWidget* parent = nullptr);
    // The labels show conversion(minimum), conversion(middle) and conversion(maximum)
    // when the slider has a range, takes tick-mark values only and has a tick mark;
    // otherwise they stay empty. Without a conversion, the plain decimal string.
    QVESliderTickMarkLabels(const QVESlider& slider, ValueStringConversion conversion, QWidget* parent = nullptr);

    QVELabelTextField* minLabel() const { return minLabel_; }
    QVELabelTextField* midLabel() const { return midLabel_; }
    QVELabelTextField* maxLabel() const { return maxLabel_; }

    // Minimum at the left, middle centred, maximum at the right, each its own width.
    void setFrame(const QRectF& frame);

private:
    QVELabelTextField* minLabel_;
    QVELabelTextField* midLabel_;
    QVELabelTextField* maxLabel_;
};
