#pragma once

// A small borderless canvas button: whatever image it is given, it shows a copy in dark
// grey #4F5058, and its background follows the pointer (light under it, darker once
// pressed, the bright colour after it leaves).

#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/theme/QVEButtonPalette.h>

class QVECanvasButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVECanvasButton(QWidget* parent = nullptr);
    QVECanvasButton(const QRectF& frame, QWidget* parent);

    // Installs the look and recolours the present image; safe to run again.
    void setup();

    // Shows (and afterwards answers) a recoloured copy of the image.
    void setImage(std::shared_ptr<appkit::Image> image) override;
    // A new recoloured copy of the present image; empty (0 x 0) without one.
    std::shared_ptr<appkit::Image> newImage() const;

    // Stored only.
    bool toggle() const { return toggle_; }
    void setToggle(bool on) { toggle_ = on; }
    // The state colours the pointer moves the background through.
    const QVEButtonPalette& cell() const { return cell_; }
    // The resting colour from the start: the dark glyph needs it to be seen, and the
    // look must not change once the pointer has passed.
    QColor backgroundColor() const { return background_; }

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    void drawBezel(appkit::Painter& p) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setBackground(const QColor& color);

    QVEButtonPalette cell_ = QVEButtonPalette::standard();
    bool toggle_ = false;
    QColor background_ = cell_.buttonBackgroundColor;
};
