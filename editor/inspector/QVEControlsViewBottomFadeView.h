#pragma once

// A gradient over the bottom of the inspector: the darkest colour at the bottom edge,
// clear at the top. It only draws; the panel sets its opacity.

#include <QWidget>

class QVEControlsViewBottomFadeView : public QWidget {
    Q_OBJECT
public:
    explicit QVEControlsViewBottomFadeView(QWidget* parent = nullptr);
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double alpha_ = 1;
};
