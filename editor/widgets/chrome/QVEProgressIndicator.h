#pragma once

// A rounded bar that fills a fraction of its inner width with a gradient over its
// track colour. The fill is never narrower than 1 point.

#include <platform/graphics/gradient.h>
#include <platform/appkit/view.h>

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>

class QVEProgressIndicator : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEProgressIndicator(QWidget* parent = nullptr);

    // Setting any of these redraws.
    double fractionComplete() const { return fractionComplete_; }
    void setFractionComplete(double fraction);
    const std::optional<graphics::Gradient>& gradient() const { return gradient_; }
    void setGradient(std::optional<graphics::Gradient> gradient);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    double margin() const { return margin_; }
    void setMargin(double margin);
    double borderRadius() const { return borderRadius_; }
    void setBorderRadius(double radius);

    // The geometry of a draw in the bounds: the track's radius, the fill's rectangle
    // and radius.
    double trackRadius() const;
    QRectF fillRect() const;
    double fillRadius() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fractionComplete_ = 0;
    std::optional<graphics::Gradient> gradient_;
    QColor backgroundColor_;
    double margin_ = 1.0;
    double borderRadius_ = 0;
};
