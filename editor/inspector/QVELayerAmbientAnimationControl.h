/*
 * Declares a container that arranges its child controls and names them by key; the values stay in
 * the children. A caller reaches the input controls either through keyedReceivers() or through the
 * accessors, and both give the same objects. resizeInSize() only moves and sizes children the
 * constructor has made, so it can run again for a new width.
 */
#pragma once

// The ambient motion a layer plays by itself in a loop: duration, change of scale,
// movement, rotation, the timing curve and the offset against other layers' loops.

#include <editor/inspector/QVEResizingContainer.h>

class QVECurveEditor;
class QLabel;
class QVELabelTextField;
class QVELinkedFieldControl;
class QVENumberTextField;
class QVESlider;
class QVESliderWithFieldControl;
class QVEToolTip;

class QVELayerAmbientAnimationControl : public QVEResizingContainer {
    Q_OBJECT
public:
    // resizeInSize() gives the curve editor this size whatever width it is passed.
    static constexpr double timeCurveEditorWidth = 250;
    static constexpr double timeCurveEditorHeight = 180;

    explicit QVELayerAmbientAnimationControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;

    QVESliderWithFieldControl* durationSlider() const { return durationSlider_; }
    QVELinkedFieldControl* scaleControl() const { return scaleControl_; }
    QVENumberTextField* translateX() const { return translateX_; }
    QVENumberTextField* translateY() const { return translateY_; }
    QVESliderWithFieldControl* rotationSlider() const { return rotationSlider_; }
    QVECurveEditor* timeCurveEditor() const { return timeCurveEditor_; }
    QVESlider* offsetSlider() const { return offsetSlider_; }

private:
    // The constructor creates these with this control as parent, so Qt deletes them along with it.
    // The pointers have no initial value and must be assigned there.
    QVELabelTextField* durationLabel_;
    QVEToolTip* durationTip_;
    QVESliderWithFieldControl* durationSlider_;
    QVELabelTextField* durationMinSubtitle_;
    QVELabelTextField* durationMaxSubtitle_;
    QVELabelTextField* scaleLabel_;
    QVELinkedFieldControl* scaleControl_;
    QVELabelTextField* translateLabel_;
    QVEToolTip* translateTip_;
    QVENumberTextField* translateX_;
    QVENumberTextField* translateY_;
    QVELabelTextField* subtitleX_;
    QVELabelTextField* subtitleY_;
    QVELabelTextField* rotationLabel_;
    QVESliderWithFieldControl* rotationSlider_;
    QVELabelTextField* rotationMinSubtitle_;
    QVELabelTextField* rotationMaxSubtitle_;
    QVELabelTextField* timeCurveLabel_;
    QVECurveEditor* timeCurveEditor_;
    // A plain QLabel, unlike the other captions, because its text takes two lines.
    QLabel* offsetLabel_;
    QVEToolTip* offsetTip_;
    QVESlider* offsetSlider_;
    QVELabelTextField* offsetMinSubtitle_;
    QVELabelTextField* offsetMaxSubtitle_;
};
