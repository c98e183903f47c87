#pragma once

// One half of a two-button pill: a body rounded on its own side, with an inner shadow
// while not held down, and its icon on top. Two placed edge to edge make one pill.

#include <editor/widgets/controls/QVEButton.h>

class QVEFlipButton : public QVEButton {
    Q_OBJECT
public:
    enum QVEFlipButtonSide { left = 0, right = 1 };

    explicit QVEFlipButton(QWidget* parent = nullptr);
    QVEFlipButton(const QRectF& frame, QWidget* parent);

    // Read at the next redraw; writing it does not redraw.
    QVEFlipButtonSide side() const { return side_; }
    void setSide(QVEFlipButtonSide side) { side_ = side; }

    // The body for the bounds, rounded on the side's two corners.
    graphics::Path bodyPath(const QRectF& bounds) const;

protected:
    void drawBezel(appkit::Painter& p) override;

private:
    QVEFlipButtonSide side_ = left;
};
