#pragma once

// The button that opens the asset library: its icon and text turn bright while the
// pointer is over it and quiet again when it leaves. One hover area, however often
// the button moves between windows.

#include <editor/widgets/buttons/QVERoundedRectButton.h>

class QVEAssetLibraryButton : public QVERoundedRectButton {
    Q_OBJECT
public:
    static constexpr double IconSize = 12;

    explicit QVEAssetLibraryButton(QWidget* parent = nullptr);

    // On the welcome screen the image stays whatever the pointer does.
    bool isInWelcomeScreen() const { return inWelcomeScreen_; }
    void setIsInWelcomeScreen(bool on) { inWelcomeScreen_ = on; }
    bool isHighlighted() const { return highlighted_; }

    // The icon recoloured, 12 x 12 points.
    static std::shared_ptr<appkit::Image> normalIcon();
    static std::shared_ptr<appkit::Image> highlightedIcon();

    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

private:
    void showLook(bool highlighted);

    bool inWelcomeScreen_ = false;
    bool highlighted_ = false;
};
