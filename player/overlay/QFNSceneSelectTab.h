#pragma once

#include <platform/ui/control.h>
#include <platform/ui/imageview.h>

#include <QImage>

#include <memory>

// The scene picker's tab: touchable above its diagonal only, with an arrow turned by
// its state.
class QFNSceneSelectTab : public ui::Button {
public:
    using ui::Button::Button;

    static constexpr double UnselectedTurn = 3.141492653589793;

    const QImage& indicator() const { return indicator_; }
    void setIndicator(const QImage& image);
    const std::shared_ptr<ui::ImageView>& indicatorView() const { return indicatorView_; }
    void setSelected(bool s) override;
    bool pointInside(const QPointF& point) const override;

private:
    QImage indicator_;
    std::shared_ptr<ui::ImageView> indicatorView_;
};
