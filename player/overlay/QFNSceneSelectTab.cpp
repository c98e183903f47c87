/*
 * Keeps the arrow upright while the tab is selected and half a turn round otherwise, and cuts the
 * touch area along a diagonal.
 */
#include <player/overlay/QFNSceneSelectTab.h>

void QFNSceneSelectTab::setIndicator(const QImage& image) {
    indicator_ = image;
    if (!indicatorView_) {
        indicatorView_ = std::make_shared<ui::ImageView>();
        indicatorView_->setUserInteractionEnabled(false);
        addSubview(indicatorView_);
        // Centred at a quarter of the tab's width and height.
        indicatorView_->setProportions(ui::View::Proportions{{}, {}, {}, {}, 0.25, 0.25});
        // setSelected skips a missing view, so a view made later must take the current state here.
        indicatorView_->setTransform(isSelected() ? QTransform() : QTransform().rotateRadians(UnselectedTurn));
    }
    indicatorView_->setImage(image);
    indicatorView_->sizeToFit();
    setNeedsLayout();
}

void QFNSceneSelectTab::setSelected(bool s) {
    Button::setSelected(s);
    if (indicatorView_) indicatorView_->setTransform(s ? QTransform() : QTransform().rotateRadians(UnselectedTurn));
}

// With a height of 100 and bounds starting at zero, (30, 60) counts as inside and (60, 60) does
// not.
bool QFNSceneSelectTab::pointInside(const QPointF& p) const {
    return Button::pointInside(p) && p.x() + p.y() <= bounds().bottom();
}
