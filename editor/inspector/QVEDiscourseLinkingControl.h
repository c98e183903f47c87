#pragma once

// A dialogue line's links: the layer whose trigger plays it, the layer that speaks it,
// and its voice recording. The two layer boxes are refilled from the scene whenever the
// selection changes; layers inside an active talking character cannot trigger a line.

#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVESelectionDependent.h>

class QVELabelTextField;
class QVELayerLinkingControl;
class QVEMetaDataComboBox;
class QVEToolTip;

class QVEDiscourseLinkingControl : public QVEResizingContainer, public QVESelectionDependent {
    Q_OBJECT
public:
    explicit QVEDiscourseLinkingControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    // "triggerID", "speakingID", "linkedName".
    QVEKeyedReceivers keyedReceivers() const override;
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    void focusUpdated(const QVEItemList&, QVEEditorChildViewDataSource*) override {}
    // Whether a layer may trigger a line: none of its ancestors is an active character.
    static bool mayTrigger(const foundation::ObjectRef& item);

    QVELabelTextField* triggerLabel() const { return triggerLabel_; }
    QVEMetaDataComboBox* triggerPopUpButton() const { return trigger_; }
    QVELabelTextField* speakerLabel() const { return speakerLabel_; }
    QVEMetaDataComboBox* speakerPopUpButton() const { return speaker_; }
    QVELabelTextField* audioFileLabel() const { return audioLabel_; }
    QVELayerLinkingControl* linkedSection() const { return linked_; }
    QVEToolTip* triggerToolTip() const { return toolTip_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVELabelTextField* triggerLabel_;
    QVEMetaDataComboBox* trigger_;
    QVELabelTextField* speakerLabel_;
    QVEMetaDataComboBox* speaker_;
    QVELabelTextField* audioLabel_;
    QVELayerLinkingControl* linked_;
    QVEToolTip* toolTip_;
};
