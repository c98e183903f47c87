#pragma once

// The 30-point bar across the top of the canvas: from the left the parallax recentre
// button, the mouse-function control (focal point, move layers, select) and the device
// control (tablet, phone), and in the middle the scene's name, which a double click
// opens for renaming. The title stays centred while there is room and is pushed right,
// never over the device control, when the bar is narrow. The canvas wires the controls.

#include <platform/appkit/view.h>

#include <QWidget>

class QVECanvasButton;
class QVEDoubleClickEditTextField;
class QVESegmentedControl;

class QVESceneTitleView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    static constexpr double Height = 30;
    static constexpr double MinimumTitleWidth = 250;

    explicit QVESceneTitleView(QWidget* parent = nullptr);

    QVEDoubleClickEditTextField* textField() const { return textField_; }
    QVESegmentedControl* deviceControl() const { return deviceControl_; }
    QVESegmentedControl* mouseFunctionControl() const { return mouseFunctionControl_; }
    QVECanvasButton* centerParallaxButton() const { return centerParallaxButton_; }

    // Places the controls for the bar's width.
    void layoutControls();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setup();

    QVEDoubleClickEditTextField* textField_;
    QVESegmentedControl* deviceControl_;
    QVESegmentedControl* mouseFunctionControl_;
    QVECanvasButton* centerParallaxButton_;
};
