#pragma once

// A slider that doubles as a progress bar: a 2-point track in the slider track colour,
// the part left of the value in the bar colour, and the slider's knob.

#include <editor/widgets/controls/QVESlider.h>

#include <QRectF>

class QVEProgressSliderCell : public QVESlider {
    Q_OBJECT
public:
    using QVESlider::QVESlider;

    // The bar for the platform's bar rectangle: 2 points high on its middle line.
    static QRectF barRect(const QRectF& platformBar);
    // The filled width: the control's width less the bar's inset on both sides is the
    // full scale; nothing when the range is empty.
    static double filledWidth(const QRectF& bar, double value, double minValue, double maxValue, double controlWidth);

protected:
    void drawBarInside(appkit::Painter& p, const TrackGeometry& track) override;
};
