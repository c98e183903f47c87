#pragma once

// A view that fills its bounds with a gradient at an angle (0 along +x, 90 along +y,
// y up). Nothing is drawn without a gradient. Setting either property does not redraw.

#include <platform/graphics/gradient.h>
#include <platform/appkit/view.h>

#include <QWidget>

#include <optional>

class QVEGradientView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEGradientView(QWidget* parent = nullptr) : View(parent) {}

    const std::optional<graphics::Gradient>& gradient() const { return gradient_; }
    void setGradient(std::optional<graphics::Gradient> gradient) { gradient_ = std::move(gradient); }
    double gradientAngle() const { return gradientAngle_; }
    void setGradientAngle(double degrees) { gradientAngle_ = degrees; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<graphics::Gradient> gradient_;
    double gradientAngle_ = 90.0;
};
