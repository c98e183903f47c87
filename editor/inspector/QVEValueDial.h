#pragma once

// A round dial for an angle (the hand) and a symmetric range of angles around it (two
// handles), with optional "Angle" and "Range" degree fields at its left. Angles are in
// radians: 0 points up, positive turns counter-clockwise. The value is [angle, range];
// one report per mouse gesture (at mouse-up) and one per field edit. Not flipped.

#include <platform/graphics/path.h>
#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QWidget>

#include <optional>

class QVELabelTextField;
class QVENumberTextField;

class QVEValueDial : public appkit::View<QWidget>, public QVEObservableControl, public QVEControlObserver {
    Q_OBJECT
public:
    static constexpr double dialMargin = 20.0;
    static constexpr double lineWidth = 1.0;

    explicit QVEValueDial(QWidget* parent = nullptr);

    // Setters normalise (angle to [-pi, pi], range to [0, 2 pi]) and never report.
    // Infinite or NaN input is ignored: it has no angle to show. A dial that keeps turns
    // holds its angle as typed or turned (720 degrees is two turns); only the hand wraps.
    bool keepsTurns() const { return keepsTurns_; }
    void setKeepsTurns(bool on) { keepsTurns_ = on; }
    double value() const { return value_; }
    void setValue(double radians);
    double valueAsDegrees() const;
    void setValueAsDegrees(double degrees);
    double range() const { return range_; }
    void setRange(double radians);
    double rangeAsDegrees() const;
    void setRangeAsDegrees(double degrees);

    bool showFields() const { return showFields_; }
    void setShowFields(bool on);
    bool showRange() const { return showRange_; }
    void setShowRange(bool on);
    double radius() const { return radius_; }
    double handleRadius() const { return handleRadius_; }

    QVENumberTextField* valueField() const { return valueField_; }
    QVELabelTextField* valueSubtitle() const { return valueSubtitle_; }
    QVENumberTextField* rangeField() const { return rangeField_; }
    QVELabelTextField* rangeSubtitle() const { return rangeSubtitle_; }
    // What the current gesture moves: 0 the hand, -1 the handle at value + range / 2,
    // 1 the one at value - range / 2.
    std::optional<int> activeHandle() const { return activeHandle_; }

    // Geometry in the dial's own (y-up) coordinates.
    QPointF center() const;
    QSizeF dialSize() const;
    QPointF handlePoint(int handle) const;
    graphics::Path handPath() const;
    QSizeF intrinsicContentSize() const override { return dialSize(); }
    QSize sizeHint() const override;

    // The gesture, at points in the dial's own coordinates.
    void mouseDownAt(const QPointF& point);
    void mouseDraggedTo(const QPointF& point);
    void mouseUpAt(const QPointF& point);

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;

    // Degrees as the fields are given them: 15 significant digits in the C locale, ".0"
    // added to a plain integer ("90.0", "nan").
    static QString degreeText(double degrees);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void multipleValuesChanged() override {}

private:
    void valueChanged();
    void rangeChanged();
    void applyPoint(const QPointF& point);
    void applyFieldVisibility();
    void placeFields();

    double value_ = 0;
    double range_;
    bool keepsTurns_ = false;
    bool showFields_ = false;
    bool showRange_ = true;
    double radius_ = 72.0;
    double handleRadius_ = 5.0;
    QVENumberTextField* valueField_;
    QVELabelTextField* valueSubtitle_;
    QVENumberTextField* rangeField_;
    QVELabelTextField* rangeSubtitle_;
    std::optional<int> activeHandle_;
};
