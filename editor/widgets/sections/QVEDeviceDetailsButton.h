#pragma once

// One segment of a row of tab-like buttons: a flat body in the theme's button colours
// with one rounded corner on the first or last segment, one-point separators between
// segments and a one-point base line that the down look leaves out. The title and
// image are the plain borderless button's, drawn on top.

#include <editor/widgets/controls/QVEButton.h>

#include <QColor>

enum class QVEDeviceDetailsButtonLocation : int { middle = 0, left = 1, right = 2 };

class QVEDeviceDetailsButton : public QVEButton {
    Q_OBJECT
public:
    // The cell's highlight and state-display masks; only the push-in bit is read.
    enum CellMask : unsigned { NoCellMask = 0, PushInCellMask = 1 };

    explicit QVEDeviceDetailsButton(QWidget* parent = nullptr);
    QVEDeviceDetailsButton(const QRectF& frame, QWidget* parent);

    void setup();

    // Only stored: the next redraw uses it. Values other than left and right draw as middle.
    QVEDeviceDetailsButtonLocation buttonLocation() const { return buttonLocation_; }
    void setButtonLocation(QVEDeviceDetailsButtonLocation location) { buttonLocation_ = location; }
    double radius() const { return 8; }

    unsigned highlightsBy() const { return highlightsBy_; }
    void setHighlightsBy(unsigned mask) { highlightsBy_ = mask; }
    unsigned showsStateBy() const { return showsStateBy_; }
    void setShowsStateBy(unsigned mask) { showsStateBy_ = mask; }

    // Pressed with push-in highlighting, or on with push-in state display.
    bool showsDownLook() const;
    graphics::Path bodyPath(const QRectF& bounds) const;

protected:
    void drawBezel(appkit::Painter& p) override;

private:
    QVEDeviceDetailsButtonLocation buttonLocation_ = QVEDeviceDetailsButtonLocation::middle;
    // What the momentary-change type gives: the contents change, nothing pushes in.
    unsigned highlightsBy_ = NoCellMask;
    unsigned showsStateBy_ = NoCellMask;
};
