#pragma once

// A round navigation button showing a chevron that points up, down, left or right; it
// tints while the pointer is over it. Disabled, it shows the chevron cut out of the
// disc and ignores the mouse entirely: no hover, no report, nothing passed on.
// Unlike other click views its origin is at the bottom left.

#include <platform/graphics/path.h>
#include <editor/widgets/clickview/QVEClickView.h>

#include <QColor>

#include <cstdint>

class QVEMenuNavigationClickView : public QVEClickView {
    Q_OBJECT
public:
    enum class NavigationArrowDirection : std::uint8_t { up = 0, down = 1, left = 2, right = 3 };

    explicit QVEMenuNavigationClickView(QWidget* parent = nullptr);

    bool isFlipped() const override { return false; }

    // Only stored: shown at the next redraw.
    NavigationArrowDirection arrowDirection() const { return arrowDirection_; }
    void setArrowDirection(NavigationArrowDirection d) { arrowDirection_ = d; }
    // Invalid colours mean none; only stored.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& c) { backgroundColor_ = c; }
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& c) { highlightColor_ = c; }
    bool isHighlighted() const { return isHighlighted_; }

    // The six-point outline for the bounds, in the view's own (unflipped) coordinates.
    graphics::Path chevronPath() const;

    void viewDidMoveToWindow() override;
    void mouseDown(const appkit::MouseEvent& event) override;
    void mouseDragged(const appkit::MouseEvent& event) override;
    void mouseUp(const appkit::MouseEvent& event) override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    NavigationArrowDirection arrowDirection_ = NavigationArrowDirection::up;
    QColor backgroundColor_;
    QColor highlightColor_;
    bool isHighlighted_ = false;
};
