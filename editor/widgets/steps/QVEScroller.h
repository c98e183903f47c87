#pragma once

// The inspector's overlay scroll bar: its slot painted in the side-panel colour, or
// left unpainted so the content shows through, and a rounded knob.

#include <QScrollBar>

class QVEScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit QVEScroller(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    static bool isCompatibleWithOverlayScrollers() { return true; }
    // The overlay style, as the original toolkit numbers it.
    static int preferredScrollerStyle() { return 1; }

    bool showsBackground() const { return showsBackground_; }
    // Shows at the next redraw.
    void setShowsBackground(bool on) { showsBackground_ = on; }
    // The knob's rectangle in Qt's coordinates.
    QRect knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsBackground_ = true;
};
