#pragma once

// A push button with a 20 x 20 badge holding the upload icon in its bottom right corner;
// the badge changes colour as the pointer enters, presses and leaves.

#include <editor/widgets/controls/QVEButton.h>

class QVECornerIconButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVECornerIconButton(QWidget* parent = nullptr);
    QVECornerIconButton(const QRectF& frame, QWidget* parent);

    // The badge; it keeps the frame it had at setup when the button is resized.
    QWidget* imageContainer() const { return imageContainer_; }
    QColor badgeColor() const;

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setup();
    void setBadgeColor(const QColor& color);

    QWidget* imageContainer_ = nullptr;
};
