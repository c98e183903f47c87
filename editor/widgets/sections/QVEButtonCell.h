#pragma once

// A button cell that paints a flat background chosen by the button's condition
// (disabled, pressed, on, normal; no colour paints nothing) and places the image and
// the title with their own edge insets. The window header button always draws
// through one.

#include <editor/widgets/controls/QVEButton.h>

#include <QColor>

struct QVEEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

class QVEButtonCell {
public:
    // Writes are only stored: the next redraw uses them.
    QVEEdgeInsets imageInsets;
    QVEEdgeInsets titleInsets;
    QColor normalColor;
    QColor highlightedColor = QColor(Qt::black);
    QColor selectedColor;
    QColor disabledColor;

    // From the rectangles the plain button gives for its bounds.
    QRectF titleRectForBounds(const QRectF& base, QVEButton::ImagePosition position) const;
    QRectF imageRectForBounds(const QRectF& base, QVEButton::ImagePosition position) const;
    // First match wins: disabled, pressed, on, otherwise.
    QColor backgroundColor(bool enabled, bool pressed, int state) const;
};

class QVEWindowHeaderButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVEWindowHeaderButton(QWidget* parent = nullptr);
    QVEWindowHeaderButton(const QRectF& frame, QWidget* parent);

    QVEButtonCell* buttonCell() { return &cell_; }
    const QVEButtonCell* buttonCell() const { return &cell_; }

    QRectF cellTitleRect() const { return cell_.titleRectForBounds(titleRect(), imagePosition()); }
    QRectF cellImageRect() const { return cell_.imageRectForBounds(imageRect(), imagePosition()); }

protected:
    void drawBezel(appkit::Painter& p) override;
    void drawImage(appkit::Painter& p, const QRectF& frame) override;
    void drawTitle(appkit::Painter& p, const QRectF& frame) override;

private:
    QVEButtonCell cell_;
};
