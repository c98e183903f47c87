/*
 * Declares an inspector control that joins two roles: as a resizing container it lays out its
 * widgets and maps keys to them, and as a selection dependent it adjusts the opacity widgets to
 * the selected items. The widgets are created once in the constructor and reached through plain
 * accessors.
 */
#pragma once

// Size (a linked width/height pair of scale factors), default rotation in degrees,
// horizontal and vertical mirror buttons and opacity of the selected layers. Opacity
// is editable only while every selected item is an image layer.

#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVESelectionDependent.h>

class QVEFlipButton;
class QVELabelTextField;
class QVELinkedFieldControl;
class QVENumberTextField;
class QVESliderWithFieldControl;
class QVEToolTip;

class QVELayerTransformControl : public QVEResizingContainer, public QVESelectionDependent {
    Q_OBJECT
public:
    static constexpr double maxCenterWidth = 190;

    explicit QVELayerTransformControl(QWidget* parent = nullptr);

    // Only the width of the size is used; the height follows from the content and is part of the
    // answer.
    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    // Works from the items alone; the data source is not consulted.
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    // Focus changes nothing here, since the opacity state depends on the selection only.
    void focusUpdated(const QVEItemList&, QVEEditorChildViewDataSource*) override {}

    // The accessors lend the widgets out. They are children of this control, which deletes them,
    // so callers must not.
    QVELabelTextField* sizeLabel() const { return sizeLabel_; }
    QVELinkedFieldControl* scaleControl() const { return scaleControl_; }
    QVELabelTextField* transformLabel() const { return transformLabel_; }
    QVENumberTextField* rotationField() const { return rotationField_; }
    QVELabelTextField* rotationSubtitle() const { return rotationSubtitle_; }
    QVEFlipButton* flipLeft() const { return flipLeft_; }
    QWidget* flipDivideLine() const { return flipDivideLine_; }
    QVEFlipButton* flipRight() const { return flipRight_; }
    QVELabelTextField* flipSubtitle() const { return flipSubtitle_; }
    QVELabelTextField* opacityLabel() const { return opacityLabel_; }
    QVESliderWithFieldControl* opacitySlider() const { return opacitySlider_; }
    QVEToolTip* opacityToolTip() const { return opacityToolTip_; }
    QVELabelTextField* opacityMinSubtitle() const { return opacityMinSubtitle_; }
    QVELabelTextField* opacityMaxSubtitle() const { return opacityMaxSubtitle_; }

private:
    // Without initializers here, these pointers are valid only once the constructor body has
    // assigned them.
    QVELabelTextField* sizeLabel_;
    QVELinkedFieldControl* scaleControl_;
    QVELabelTextField* transformLabel_;
    QVENumberTextField* rotationField_;
    QVELabelTextField* rotationSubtitle_;
    // Left and right name the button's place in the pair, not a direction: this one edits
    // "flipHorizontal", flipRight_ edits "flipVertical".
    QVEFlipButton* flipLeft_;
    QWidget* flipDivideLine_;
    QVEFlipButton* flipRight_;
    QVELabelTextField* flipSubtitle_;
    QVELabelTextField* opacityLabel_;
    QVESliderWithFieldControl* opacitySlider_;
    QVEToolTip* opacityToolTip_;
    QVELabelTextField* opacityMinSubtitle_;
    QVELabelTextField* opacityMaxSubtitle_;
};
