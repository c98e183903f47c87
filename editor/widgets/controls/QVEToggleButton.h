#pragma once

// An image-only toggle whose icon takes the hover cell's tints. The cell replaces the
// button's own target, so owners set theirs (section and link locks).

#include <editor/widgets/controls/QVEButton.h>

class QVEToggleButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVEToggleButton(QWidget* parent = nullptr);
    void configureButton() override;

    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;
};
