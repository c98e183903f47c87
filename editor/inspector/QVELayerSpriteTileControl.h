#pragma once

// The control of a sprite-sheet layer: the sheet with its tile grid, tile and row
// counts, the playthrough choice (automatic with a choreography, or manual) and the
// frame speed.

#include <editor/inspector/QVEResizingContainer.h>

class QLabel;
class QVELabelTextField;
class QVENumberTextField;
class QVEPopUpButton;
class QVERadioButton;
class QVESliderWithFieldControl;
class QVESpriteTilePreview;

class QVELayerSpriteTileControl : public QVEResizingContainer {
    Q_OBJECT
public:
    explicit QVELayerSpriteTileControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    // "spriteTiles" to the preview, "frameInterval" to the frame-speed slider.
    QVEKeyedReceivers keyedReceivers() const override;
    bool respondsToLinkedImageDisplayingControls() const override { return true; }
    QVEControlList linkedImageDisplayingControls() const override;

    // The radio buttons' action: the clicked one turns the other off; the pop-up is
    // enabled with "Auto", the manual field with "Manual".
    void updatePlaythroughStates(QObject* sender);

    QVESpriteTilePreview* tilePreview() const { return tilePreview_; }
    QVELabelTextField* tileLabel() const { return tileLabel_; }
    QVELabelTextField* rowLabel() const { return rowLabel_; }
    QVENumberTextField* tileField() const { return tileField_; }
    QVENumberTextField* rowField() const { return rowField_; }
    QVERadioButton* autoRadio() const { return autoRadio_; }
    QLabel* autoLabel() const { return autoLabel_; }
    QVEPopUpButton* autoChoreography() const { return autoChoreography_; }
    QVERadioButton* manualRadio() const { return manualRadio_; }
    QLabel* manualLabel() const { return manualLabel_; }
    QVENumberTextField* manualField() const { return manualField_; }
    QVELabelTextField* intervalLabel() const { return intervalLabel_; }
    QVESliderWithFieldControl* intervalControl() const { return intervalControl_; }

private:
    QVESpriteTilePreview* tilePreview_;
    QVELabelTextField* tileLabel_;
    QVELabelTextField* rowLabel_;
    QVENumberTextField* tileField_;
    QVENumberTextField* rowField_;
    QVERadioButton* autoRadio_;
    QLabel* autoLabel_;
    QVEPopUpButton* autoChoreography_;
    QVERadioButton* manualRadio_;
    QLabel* manualLabel_;
    QVENumberTextField* manualField_;
    QVELabelTextField* intervalLabel_;
    QVESliderWithFieldControl* intervalControl_;
};
