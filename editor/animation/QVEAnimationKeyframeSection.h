#pragma once

// The inspector block of one keyframe: its kind's value (screen position, size,
// rotation or opacity), its time, for a position keyframe the motion-path handles, the
// timing curve towards the next keyframe and "Delete Keyframe". Each edit names the
// keyframe (or, for the second handle, the next keyframe) and its property, and goes
// to the observer as an edit of that object, so the editor applies it as one
// undoable step; a delete goes up as "keyframeDeleted" for the animation.

#include <library/model/QFNAnimationKeyframe.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <memory>

class QVEAnimationAdvancedDetailsSection;
class QVEButton;
class QVECurveEditor;
class QVELabelTextField;
class QVELinkedFieldControl;
class QVENumberTextField;
class QVESliderWithFieldControl;
class QVEToolTip;
class QVEValueDial;

class QVEAnimationKeyframeSection : public QVEControlStackSection,
                                    public QVEObservableControl,
                                    public QVEControlObserver {
    Q_OBJECT
public:
    static constexpr double timeCurveEditorWidth = 250;
    static constexpr double timeCurveEditorHeight = 180;

    explicit QVEAnimationKeyframeSection(QWidget* parent = nullptr);

    QFNAnimationKeyframe::Ref keyframe() const { return keyframe_.lock(); }
    // Stores the keyframe (weakly) and shows its values.
    void setKeyframe(const QFNAnimationKeyframe::Ref& keyframe);
    void reloadFromKeyframe();
    // The neighbours in the animation, when they are position keyframes.
    std::shared_ptr<QFNAnimationPositionKeyframe> nextKeyframe() const;
    std::shared_ptr<QFNAnimationPositionKeyframe> previousKeyframe() const;
    // Whether the keyframe is the last of its animation (no curve to shape).
    bool isLast() const;

    QVEButton* deleteKeyframeButton() const { return deleteButton_; }
    QVENumberTextField* pointInTimeTextField() const { return timeField_; }
    QVELabelTextField* timeCurveLabel() const { return timingLabel_; }
    QVECurveEditor* timeCurveEditor() const { return curveEditor_; }
    QVEAnimationAdvancedDetailsSection* detailsSection() const { return details_; }
    QVELabelTextField* positionLabel() const { return positionLabel_; }
    QVENumberTextField* positionXNumberField() const { return positionX_; }
    QVENumberTextField* positionYNumberField() const { return positionY_; }
    QVELinkedFieldControl* scaleLinkedFieldControl() const { return scale_; }
    QVEValueDial* rotationAngleDial() const { return dial_; }
    QVESliderWithFieldControl* opacitySlider() const { return opacity_; }

    QVariant standardizedValue() const override { return {}; }
    void setStandardizedValue(const QVariant&) override {}
    QWidget* controlView() override { return this; }
    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;

    // Places the controls for the width; answers the height (the delete button's bottom + 5).
    double layoutForWidth(double width);

protected:
    void multipleValuesChanged() override {}

private:
    enum class Kind { None, Position, Rotation, Scale, Alpha };

    void hideKindControls();
    // Hands one property edit of an object to the observer.
    void edit(const foundation::ObjectRef& target, const QString& key, const QVariant& value);

    std::weak_ptr<QFNAnimationKeyframe> keyframe_;
    Kind kind_ = Kind::None;
    QVELabelTextField* timeLabel_;
    QVEToolTip* timeToolTip_;
    QVENumberTextField* timeField_;
    QVELabelTextField* timingLabel_;
    QVECurveEditor* curveEditor_;
    QVEAnimationAdvancedDetailsSection* details_;
    QVELabelTextField* positionLabel_;
    QVENumberTextField* positionX_;
    QVENumberTextField* positionY_;
    QVELabelTextField* positionXSubtitle_;
    QVELabelTextField* positionYSubtitle_;
    QVELinkedFieldControl* scale_;
    QVELabelTextField* scaleLabel_;
    QVEValueDial* dial_;
    QVELabelTextField* opacityLabel_;
    QVESliderWithFieldControl* opacity_;
    QVEButton* deleteButton_;
};
