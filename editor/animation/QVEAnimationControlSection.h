#pragma once

// The working block of the animation inspector. For animations: the affected layers,
// "Begin at Current State", "Infinite" -OR- "Repeat Count", "Autoreverses" and the
// keyframes; for action groups the repeat settings (the other rows greyed). Each row
// is the control of one model key, bound and applied by the inspector; the block only
// decides which rows are shown, enabled and where they sit for the selection.

#include <editor/inspector/QVEControlStackSection.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QMap>
#include <QSet>

class QVEAnimationAffectedLayersControl;
class QVEAnimationKeyframeStackView;
class QVELabelTextField;
class QVENumberTextField;
class QVESwitchButton;
class QVEToolTip;

class QVEAnimationControlSection : public QVEControlStackSection, public QVEObservableControl {
    Q_OBJECT
public:
    explicit QVEAnimationControlSection(bool forGroup = false, QWidget* parent = nullptr);

    bool showAsGroup() const { return showAsGroup_; }
    void setShowAsGroup(bool on) { showAsGroup_ = on; }
    QSet<QString> animationKeys() const { return animationKeys_; }
    QSet<QString> groupKeys() const { return groupKeys_; }
    // Model key to control, for every key either mode binds.
    QMap<QString, QVEObservableControl*> controls() const;

    QVEKeyedReceivers keyedReceivers() const override;
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    // Opens that keyframe's block in the list.
    void setSelectedKeyframeIndex(qsizetype index);

    QVENumberTextField* repeatCountNumberField() const { return repeatCount_; }
    QVESwitchButton* infiniteCheckbox() const { return infinite_; }
    QVESwitchButton* additiveCheckbox() const { return additive_; }
    QVELabelTextField* additiveCheckboxLabel() const { return additiveLabel_; }
    QVESwitchButton* autoreversesCheckbox() const { return autoreverses_; }
    QVELabelTextField* autoreversesCheckboxLabel() const { return autoreversesLabel_; }
    QVELabelTextField* affectedLayersComboBoxLabel() const { return affectedLabel_; }
    QVEToolTip* affectedLayerToolTipButton() const { return affectedToolTip_; }
    QVEAnimationAffectedLayersControl* affectedLayersControl() const { return affected_; }
    QVEAnimationKeyframeStackView* keyframeControl() const { return keyframes_; }

    // The "animationType" receiver shows nothing.
    QVariant standardizedValue() const override { return {}; }
    void setStandardizedValue(const QVariant&) override {}
    QWidget* controlView() override { return this; }

    double layoutForWidth(double width);

protected:
    void multipleValuesChanged() override {}

private:
    QVENumberTextField* repeatCount_;
    QVELabelTextField* repeatCountLabel_;
    QVESwitchButton* infinite_;
    QVELabelTextField* infiniteLabel_;
    QVELabelTextField* orLabel_;
    QVESwitchButton* additive_;
    QVELabelTextField* additiveLabel_;
    QVEToolTip* additiveToolTip_;
    QVESwitchButton* autoreverses_;
    QVELabelTextField* autoreversesLabel_;
    QVEToolTip* autoreverseToolTip_;
    QVELabelTextField* affectedLabel_;
    QVEAnimationAffectedLayersControl* affected_;
    QVEToolTip* affectedToolTip_;
    QVEAnimationKeyframeStackView* keyframes_;
    QSet<QString> animationKeys_;
    QSet<QString> groupKeys_;
    bool showAsGroup_ = false;
};
