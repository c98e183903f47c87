#pragma once

// The inspector for selected interactions: the trigger, a sentence for the rules'
// common kind ("When tapped", "When pressed for 1 s", "When device is Tilted in the
// direction: Up", "When <action> Ends"), then "Play:" with the effects and "Play More".
// Each control stands for one rule key, so every edit goes through the editor to each
// selected rule under undo; the stack only shows and hides rows for the selection.

#include <editor/inspector/QVEControlStackView.h>
#include <editor/interaction/QVEEventType.h>

class QVEAddButton;
class QVEMetaDataComboBox;
class QVEValueDial;
class QVEEventBackgroundView;
class QVEEventEffectsTableView;
class QVELabelTextField;
class QVENumberTextField;
class QVEPopUpButton;
class QVESegmentedControl;

class QVEEventStackView : public QVEControlStackView {
    Q_OBJECT
public:
    static QString triggerKey() { return QStringLiteral("triggerID"); }

    explicit QVEEventStackView(QWidget* parent = nullptr);

    QVEKeyedReceivers keyedReceivers() const override;
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;

    // The kind every selected rule has; none when they differ.
    static QVEEventType commonEventType(const QVEItemList& items);
    // "Trigger Layer :", "Trigger Action :", ... and "Trigger :" without a common kind.
    static QString triggerLabelText(QVEEventType kind);
    // The sentence's first words for a kind; empty when the kind has no sentence.
    static QString preambleText(QVEEventType kind, const QString& triggerName);

    QVELabelTextField* sourceLabel() const { return sourceLabel_; }
    QVELabelTextField* sourceName() const { return sourceName_; }
    QVEMetaDataComboBox* sourceSelection() const { return sourceSelection_; }
    QVEMetaDataComboBox* targetElement() const { return target_; }
    QVEValueDial* dial() const { return dial_; }
    // Layer, dialogue, action and video rules choose their trigger; device rules cannot.
    static bool hasTriggerSource(QVEEventType kind);
    QVELabelTextField* preambleLabel() const { return preamble_; }
    QVENumberTextField* durationField() const { return duration_; }
    QVESegmentedControl* stateSelector() const { return state_; }
    QVESegmentedControl* deviceMotionSelector() const { return motion_; }
    QVEPopUpButton* optionSelection() const { return option_; }
    QVEEventEffectsTableView* effectList() const { return effects_; }
    QVEAddButton* addEffectButton() const { return add_; }
    QVEEventBackgroundView* triggerBackground() const { return triggerBackground_; }

private:
    QVELabelTextField* sourceLabel_;
    QVELabelTextField* sourceName_;
    QVEMetaDataComboBox* sourceSelection_;
    QVEMetaDataComboBox* target_;
    QVEValueDial* dial_;
    QVELabelTextField* preamble_;
    QVENumberTextField* duration_;
    QVESegmentedControl* state_;
    QVESegmentedControl* motion_;
    QVEEventBackgroundView* triggerBackground_;
    QWidget* directionRow_;
    QVELabelTextField* optionLabel_;
    QVEPopUpButton* option_;
    QVELabelTextField* effectLabel_;
    QVEEventEffectsTableView* effects_;
    QVEAddButton* add_;
};
