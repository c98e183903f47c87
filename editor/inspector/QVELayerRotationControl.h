#pragma once

// The rotation physics of the selected layers: the anchor point on the thumbnail, the
// angle limits (-180 ... 180 degrees), how heavy the layer moves and how much its
// swinging is damped.

#include <editor/inspector/QVEResizingContainer.h>
#include <editor/widgets/controls/QVESlider.h>

class QLabel;
class QVELabelTextField;
class QVESinglePointControl;
class QVEToolTip;
class QVETwoHandleSlider;

// The model stores the moment of inertia from 0 (light) to 2 (heavy) and the editor
// negates what this slider reports, so it shows the stored value as is and reports it
// negated: the knob stands where the stored value says on every reload.
class QVEMomentOfInertiaSlider : public QVESlider {
    Q_OBJECT
public:
    explicit QVEMomentOfInertiaSlider(QWidget* parent = nullptr);
    QVariant standardizedValue() const override;

protected:
    void multipleValuesChanged() override { setStandardizedValue(doubleValue()); }
};

class QVELayerRotationControl : public QVEResizingContainer {
    Q_OBJECT
public:
    explicit QVELayerRotationControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    bool respondsToThumbnailDisplayingControls() const override { return true; }
    QVEControlList thumbnailDisplayingControls() const override;

    QVESinglePointControl* anchorPoint() const { return anchorPoint_; }
    QVETwoHandleSlider* limitSlider() const { return limitSlider_; }
    QVEMomentOfInertiaSlider* momentSlider() const { return momentSlider_; }
    QVESlider* resistanceSlider() const { return resistanceSlider_; }

private:
    QVELabelTextField* anchorLabel_;
    QVESinglePointControl* anchorPoint_;
    QVEToolTip* anchorToolTip_;
    QVELabelTextField* limitLabel_;
    QVETwoHandleSlider* limitSlider_;
    QLabel* momentLabel_;
    QVEMomentOfInertiaSlider* momentSlider_;
    QVELabelTextField* momentMinSubtitle_;
    QVELabelTextField* momentMaxSubtitle_;
    QVELabelTextField* resistanceLabel_;
    QVESlider* resistanceSlider_;
    QVELabelTextField* resistanceMinSubtitle_;
    QVELabelTextField* resistanceMaxSubtitle_;
};
