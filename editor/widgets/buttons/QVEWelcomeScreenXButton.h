#pragma once

// The welcome window's round close button: a dark disc that turns blue under the
// pointer, with the 20 x 20 close icon on top. Its owner decides what a click does.

#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/theme/QVEButtonPalette.h>

class QVEWelcomeScreenXButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVEWelcomeScreenXButton(QWidget* parent = nullptr);

    // Loads the icon and makes the button borderless; safe to run again.
    void setup();

    bool isInHoverMode() const { return isInHoverMode_; }
    void setIsInHoverMode(bool on) { isInHoverMode_ = on; }
    // Read at the next redraw.
    bool isInDownState() const { return isInDownState_; }
    void setIsInDownState(bool on) { isInDownState_ = on; }
    // Kept for the owner; the body is drawn from the hover and down flags.
    const QVEButtonPalette& cell() const { return cell_; }
    QVEButtonPalette& cell() { return cell_; }

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    void drawBezel(appkit::Painter& p) override;

private:
    bool isInHoverMode_ = false;
    bool isInDownState_ = false;
    QVEButtonPalette cell_ = QVEButtonPalette::standard();
};
