#pragma once

// The kit's horizontal slider: a thin track, short tick marks and a round knob in
// fixed colours, reporting its value as a double on every change the author makes.
// With tick-mark values only, values land on the drawn ticks: a model value snaps to
// the nearest one, so what is shown is what the next nudge starts from.

#include <platform/appkit/targetaction.h>
#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QWidget>

namespace appkit {
class Painter;
}

class QVESlider : public appkit::View<QWidget>, public QVEObservableControl {
    Q_OBJECT
public:
    explicit QVESlider(QWidget* parent = nullptr);
    // Lays itself out in the frame (see setFrame); the frame's size is the preferred size.
    QVESlider(const QRectF& frame, QWidget* parent);

    void configure();

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    double minValue() const { return minValue_; }
    void setMinValue(double value);
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value);
    double doubleValue() const { return value_; }
    // Clamped to the range; no report.
    void setDoubleValue(double value);
    int numberOfTickMarks() const { return numberOfTickMarks_; }
    void setNumberOfTickMarks(int count);
    bool allowsTickMarkValuesOnly() const { return allowsTickMarkValuesOnly_; }
    void setAllowsTickMarkValuesOnly(bool on) { allowsTickMarkValuesOnly_ = on; }
    // The value of a tick (the only one of a single tick sits in the middle), and the
    // tick nearest a value.
    double tickMarkValue(int index) const;
    double closestTickMarkValue(double value) const;

    // Placed by any means (this, appkit::setFrame, a layout pass), the slider takes the
    // frame narrowed by 8 on each side, so the knob never overhangs its owner's frame;
    // moving, resizing or autoresizing it keeps its width.
    void setFrame(const QRectF& frame);
    QRectF placedFrame(const QRectF& given) const override;
    QSizeF preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(const QSizeF& size);
    // Height always 20.
    QSizeF intrinsicContentSize() const override;
    QSize sizeHint() const override;
    void sizeToFit();

    // Geometry computed from the track rectangle (the bounds): where the track starts
    // and ends, the y of its centre line (y up), the ticks' x positions, the knob's rect.
    struct TrackGeometry {
        int minBounds = 0;
        int maxBounds = 0;
        int knobTrackPosition = 0;
    };
    static TrackGeometry trackGeometry(const QRectF& track);
    static QList<double> tickMarkPositions(const TrackGeometry& track, int count);
    QRectF knobRect() const;

    // Sent on every change by the author; the slider's own target reports (controlDidUpdate).
    appkit::TargetAction& targetAction() { return targetAction_; }
    void controlDidUpdate(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The track and its ticks, under the knob.
    virtual void drawBarInside(appkit::Painter& p, const TrackGeometry& track);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The knob's centre line runs from the first to the last tick position.
    double knobSpanStart() const;
    double knobSpanEnd() const;
    void trackTo(double qtX);
    void changeByAuthor(double value);

    double minValue_ = 0;
    double maxValue_ = 1;
    double value_ = 0;
    int numberOfTickMarks_ = 0;
    bool allowsTickMarkValuesOnly_ = false;
    QSizeF preferredContentSize_{-1, -1};
    appkit::TargetAction targetAction_;
};
