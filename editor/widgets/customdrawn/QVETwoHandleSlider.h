#pragma once

// A range control: a track with two round handles, a lower and an upper whole-number
// field under it and a caption under each field, reporting the pair as one value. The
// lower value stays at or below the upper one and both inside the range. Dragging a
// handle reports as it goes and once more when the mouse is released; typing reports
// when the field's editing ends. Where the two handles overlap, the first movement
// picks the one that can go that way (right: the upper, left: the lower), so two
// handles that met can always be parted again. The multiple-values flag is only stored.

#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QWidget>

#include <optional>
#include <utility>

class QVELabelTextField;
class QVENumberTextField;

class QVETwoHandleSlider : public appkit::View<QWidget>, public QVEObservableControl, public QVEControlObserver {
    Q_OBJECT
public:
    static constexpr double Height = 63;
    // The track's centre line, from the bottom edge.
    static constexpr double TrackY = 53;
    static constexpr double HandleSize = 9;

    explicit QVETwoHandleSlider(QWidget* parent = nullptr);

    QVENumberTextField* minField() const { return minField_; }
    QVENumberTextField* maxField() const { return maxField_; }
    QVELabelTextField* minSubtitleLabel() const { return minSubtitleLabel_; }
    QVELabelTextField* maxSubtitleLabel() const { return maxSubtitleLabel_; }

    int numberOfTickMarks() const { return numberOfTickMarks_; }
    void setNumberOfTickMarks(int count);
    // The lower and upper values; setting one clamps it (range first, then the other
    // handle), shows it and redraws, without a report.
    double leftValue() const;
    void setLeftValue(double value);
    double rightValue() const;
    void setRightValue(double value);
    QString unit() const;
    void setUnit(const QString& unit);
    QString minSubtitle() const;
    void setMinSubtitle(const QString& text);
    QString maxSubtitle() const;
    void setMaxSubtitle(const QString& text);
    // The range; stored only.
    double minValue() const { return minValue_; }
    void setMinValue(double value) { minValue_ = value; }
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }
    // Only the width counts: the height is always Height.
    QSizeF preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(const QSizeF& size);
    QSizeF intrinsicContentSize() const override;
    // -1 the lower handle, 1 the upper, nothing while no drag is under way.
    std::optional<int> activeHandle() const { return activeHandle_; }

    // In the control's own coordinates (y up): a handle's square for a value, the x of
    // each tick mark, the track's two ends.
    QRectF handleRect(double value) const;
    QList<double> tickMarkPositions() const;
    QLineF trackLine() const;

    // Shows a pair of numbers as given, clamped to the range with the lower value at or
    // below the upper; anything else is ignored. No report.
    void setStandardizedValue(const QVariant& value) override;
    QVariant standardizedValue() const override;
    QWidget* controlView() override { return this; }
    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;

protected:
    void multipleValuesChanged() override {}
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The value whose handle centre lies at x (own coordinates); the inverse of handleRect.
    double valueAt(double x) const;
    void dragTo(double x);
    void giveActiveSide(double value);

    QVENumberTextField* minField_;
    QVENumberTextField* maxField_;
    QVELabelTextField* minSubtitleLabel_;
    QVELabelTextField* maxSubtitleLabel_;
    int numberOfTickMarks_ = 0;
    double minValue_ = 0;
    double maxValue_ = 1;
    QSizeF preferredContentSize_{-1, -1};
    std::optional<int> activeHandle_;
    // A press on both handles at once waits for the first movement to pick one.
    std::optional<double> undecidedPressX_;
    std::pair<double, double> pressedPair_;
};
