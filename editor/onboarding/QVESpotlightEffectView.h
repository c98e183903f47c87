#pragma once

// Dims its whole bounds except a clear circle. Coordinates are y up from the bottom edge.

#include <QColor>
#include <QPointF>
#include <QWidget>

class QVESpotlightEffectView : public QWidget {
    Q_OBJECT
public:
    explicit QVESpotlightEffectView(QWidget* parent = nullptr);

    double radius() const { return radius_; }
    void setRadius(double radius);
    QPointF focus() const { return focus_; }
    void setFocus(const QPointF& focus);
    QColor shadowColor() const { return shadowColor_; }
    // Only stored: shows at the next redraw.
    void setShadowColor(const QColor& color) { shadowColor_ = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radius_ = 100;
    QPointF focus_;
    QColor shadowColor_ = QColor::fromRgbF(0, 0, 0, 0.25);
};
