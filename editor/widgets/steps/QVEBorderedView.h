#pragma once

// A gradient view that paints only a rounded ring of lineWidth with its gradient,
// leaving its middle unpainted. Made in code, it takes the theme's window-border
// gradient at 45 degrees.

#include <platform/graphics/path.h>
#include <editor/widgets/steps/QVEGradientView.h>

class QVEBorderedView : public QVEGradientView {
    Q_OBJECT
public:
    explicit QVEBorderedView(QWidget* parent = nullptr);

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    // The ring: both outlines, filled even-odd.
    graphics::Path borderPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_ = 4.0;
    double lineWidth_ = 2.0;
};
