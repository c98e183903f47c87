/*
 * Declares the inspector section for a layer's position, which binds its fields, switch and
 * reference point to model keys and arranges them for a given width, with the accessors giving
 * access to the parts.
 */
#pragma once

// Where the selected layers stand: the reference point on the layer's thumbnail, the
// tablet location, and the phone location, whose row shows only while the "Same On:
// iPhone" switch is off.

#include <editor/inspector/QVEResizingContainer.h>

class QLabel;
class QVELabelTextField;
class QVENumberTextField;
class QVEResizingWrapper;
class QVESinglePointControl;
class QVESwitchButton;
class QVEToolTip;

class QVELayerPositionControl : public QVEResizingContainer {
    Q_OBJECT
public:
    explicit QVELayerPositionControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    bool respondsToThumbnailDisplayingControls() const override { return true; }
    QVEControlList thumbnailDisplayingControls() const override;

    QVESinglePointControl* referencePoint() const { return referencePoint_; }
    QVENumberTextField* scaledLocationX() const { return x_; }
    QVENumberTextField* scaledLocationY() const { return y_; }
    // On means the phone location is not in use, so the phone section is hidden at the next fresh
    // layout.
    QVESwitchButton* scaledLocationPhoneInactive() const { return sameOn_; }
    QVEResizingWrapper* phoneSection() const { return phoneSection_; }
    QVENumberTextField* scaledLocationPhoneX() const { return phoneX_; }
    QVENumberTextField* scaledLocationPhoneY() const { return phoneY_; }
    QLabel* positionLabel() const { return positionLabel_; }
    QLabel* phoneLabel() const { return phoneLabel_; }

private:
    // The constructor sets these pointers once, and the Qt parent owns the widgets. The phone
    // label, fields and subtitles are children of phoneSection_, the others of this control, so
    // deleting the section would leave the phone pointers dangling.
    QVELabelTextField* referenceLabel_;
    QVESinglePointControl* referencePoint_;
    QVEToolTip* referenceToolTip_;
    QLabel* positionLabel_;
    QVENumberTextField* x_;
    QVENumberTextField* y_;
    QVELabelTextField* xSubtitle_;
    QVELabelTextField* ySubtitle_;
    QVELabelTextField* switchLabel_;
    QVESwitchButton* sameOn_;
    QVELabelTextField* phoneSubtitle_;
    QVEResizingWrapper* phoneSection_;
    QLabel* phoneLabel_;
    QVENumberTextField* phoneX_;
    QVENumberTextField* phoneY_;
    QVELabelTextField* phoneXSubtitle_;
    QVELabelTextField* phoneYSubtitle_;
};
