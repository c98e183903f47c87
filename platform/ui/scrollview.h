#pragma once

// A scroll view: its bounds origin is the content offset. A pan drags the content;
// lifted with speed it decelerates (or, paging, settles on the nearest page in the
// direction of the flick) in steps on the main queue, so tests step the clock.
// setContentOffset is the one way the offset changes, so subclasses can follow it.

#include <platform/ui/gesture.h>
#include <platform/ui/view.h>

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const QRectF& frame);
    ~ScrollView() override;

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& s) { contentSize_ = s; }
    QPointF contentOffset() const { return bounds().topLeft(); }
    virtual void setContentOffset(const QPointF& offset);
    // Animated: eases there over 0.3 s and tells scrollViewDidEndScrollingAnimation.
    void setContentOffset(const QPointF& offset, bool animated);
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e);
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    // Fraction of the speed kept per second while decelerating.
    double decelerationRate = 0.15;
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // The furthest offset the content allows.
    QPointF maximumContentOffset() const;

protected:
    void boundsDidChange(const QRectF& oldBounds) override;

private:
    void panned();
    void startStepping();
    void step();
    void stopMotion();
    QPointF clamped(const QPointF& p) const;

    QSizeF contentSize_;
    bool paging_ = false, bounces_ = true, scrollEnabled_ = true;
    bool dragging_ = false, decelerating_ = false, animating_ = false;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    QPointF lastTranslation_;
    QPointF velocity_;  // points per second, in offset terms
    QPointF from_, to_; // of a settling or animated move
    double moveStart_ = 0, moveDuration_ = 0;
    double lastStep_ = 0;
    unsigned long long timer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace ui
