#pragma once

// The three parallax depths of the selected layers (point, line, plane), used in that
// order: each row has its synced colour, a magnitude and an add or trash button, and a
// row shows only while the row before it is active. The depth viewer shows one anchor
// handle per depth on the layer's thumbnail.

#include <editor/inspector/QVEImageControlHandle.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVEResizingWrapper.h>
#include <editor/widgets/controls/QVEObservableControl.h>
#include <editor/widgets/theme/QVEColorsSpace.h>

#include <QPointer>

class QVEColorSyncedView;
class QVEIconButton;
class QVELabelTextField;
class QVENumberTextField;
class QVEParallaxAnchorControl;
class QVEToolTip;

// One depth row; its value is the depth's active flag.
class QVEEnablingAndCollapsingParallaxView : public QVEResizingWrapper,
                                             public QVEObservableControl,
                                             public QVEFirstNextKey {
    Q_OBJECT
public:
    QVEEnablingAndCollapsingParallaxView(QVEColorsSpace space, const QString& label, const QString& toolTip,
                                         QWidget* parent = nullptr);

    QVEColorSyncedView* colorIndicator() const { return colorIndicator_; }
    QVELabelTextField* label() const { return label_; }
    QVENumberTextField* field() const { return field_; }
    QVEIconButton* enableButton() const { return enableButton_; }
    QVEIconButton* disableButton() const { return disableButton_; }
    QVEImageControlHandle* previewHandle() const { return previewHandle_; }
    void setPreviewHandle(QVEImageControlHandle* handle);
    QVEEnablingAndCollapsingParallaxView* nextParallaxView() const { return next_; }
    void setNextParallaxView(QVEEnablingAndCollapsingParallaxView* next);
    QVEEnablingAndCollapsingParallaxView* previousParallaxView() const { return previous_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // The add and trash buttons.
    void toggleEnabled(QObject* sender = nullptr);
    void updateCollapsedState();

    QVariant standardizedValue() const override { return enabled_; }
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }
    bool respondsToDependentControls() const override { return true; }
    QSet<QVEObservableControl*> dependentControls() const override { return dependents_; }
    void setDependentControls(const QSet<QVEObservableControl*>& controls) override { dependents_ = controls; }
    QWidget* firstKeyView() const override;
    void wrapSubviews() override;

protected:
    void multipleValuesChanged() override { setStandardizedValue(enabled_); }

private:
    void updateAppearance();
    void applyToggle();
    // This row's index in the chain: 0 point, 1 line, 2 plane.
    int depthIndex() const;

    QVEColorSyncedView* colorIndicator_;
    QVELabelTextField* label_;
    QVENumberTextField* field_;
    QVELabelTextField* subtitle_;
    QVEToolTip* toolTipButton_;
    QVEIconButton* disableButton_;
    QVEIconButton* enableButton_;
    QPointer<QVEImageControlHandle> previewHandle_;
    QPointer<QVEEnablingAndCollapsingParallaxView> previous_;
    QPointer<QVEEnablingAndCollapsingParallaxView> next_;
    QSet<QVEObservableControl*> dependents_;
    bool enabled_ = false;
};

class QVELayerParallaxControl : public QVEResizingContainer {
    Q_OBJECT
public:
    explicit QVELayerParallaxControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    bool respondsToThumbnailDisplayingControls() const override { return true; }
    QVEControlList thumbnailDisplayingControls() const override;

    QVEParallaxAnchorControl* depthViewer() const { return depthViewer_; }
    QVEEnablingAndCollapsingParallaxView* pointDepth() const { return pointDepth_; }
    QVEEnablingAndCollapsingParallaxView* lineDepth() const { return lineDepth_; }
    QVEEnablingAndCollapsingParallaxView* planeDepth() const { return planeDepth_; }

    // The model keys of a depth (0 point, 1 line, 2 plane).
    static QString activeKey(int depth);
    static QString anchorKey(int depth);
    static QString magnitudeKey(int depth);

private:
    QVELabelTextField* depthLabel_;
    QVEToolTip* parallaxTip_;
    QVEParallaxAnchorControl* depthViewer_;
    QVEEnablingAndCollapsingParallaxView* pointDepth_;
    QVEEnablingAndCollapsingParallaxView* lineDepth_;
    QVEEnablingAndCollapsingParallaxView* planeDepth_;
};
