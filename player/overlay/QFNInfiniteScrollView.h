#pragma once

// A paging scroll view for a row (or column) of pages, each placed by its centre one
// scroll-view size apart. It sits centred in its superview without clipping, so the
// neighbours show beside it; pages shrink away from the centre. With enough pages to
// fill the superview it scrolls endlessly: pages wrap around, only those covering the
// visible span are placed (reused on the other side), and the offset quietly returns
// to the middle of the content when it has drifted.

#include <platform/ui/scrollview.h>

#include <vector>

extern const double QFNInfiniteScrollViewAnimationDuration;

class QFNInfiniteScrollView : public ui::ScrollView {
public:
    explicit QFNInfiniteScrollView(unsigned orientation = 0);
    explicit QFNInfiniteScrollView(const QRectF&) : QFNInfiniteScrollView(0u) {}

    unsigned orientation() const { return orientation_; }
    const std::vector<ui::ViewRef>& views() const { return views_; }
    const std::vector<ui::ViewRef>& visibleViews() const { return visible_; }
    void appendView(const ui::ViewRef& view);
    void prependView(const ui::ViewRef& view);
    // Pages on, one at a time, until the view is shown; nothing for a view that is no page.
    void scrollToView(const ui::ViewRef& view);
    void updateContentSize();

    double viewPrimaryDimensionRadius() const;
    double viewSecondaryDimensionRadius() const;
    double superviewPrimaryDimensionRadius() const;
    double primaryDimensionMargin() const;
    double viewVisibleLeadingEdge() const;
    double viewVisibleTrailingEdge() const;
    double viewCenterCoordinate() const;
    double viewContentOffsetCenterCoordinate() const;
    qint64 minimumInfiniteScrollingViewCount() const;
    bool isInfiniteScrolling() const;

    void setFrame(const QRectF& rect) override;
    void setContentOffset(const QPointF& offset) override;
    using ui::ScrollView::setContentOffset;
    void layoutSubviews() override;
    void willMoveToSuperview(ui::View* newSuperview) override;

private:
    double primary(const QPointF& p) const { return orientation_ == 1 ? p.y() : p.x(); }
    double centreOf(const ui::View* v) const { return v ? primary(v->center()) : 0; }
    double leadingOf(const ui::View* v) const { return v ? centreOf(v) - viewPrimaryDimensionRadius() : 0; }
    double trailingOf(const ui::View* v) const { return v ? centreOf(v) + viewPrimaryDimensionRadius() : 0; }
    void place(const ui::ViewRef& v, double primaryCentre);
    qint64 indexOf(const ui::View* v) const;
    void placeEndless();
    void placeFinite();

    unsigned orientation_;
    std::vector<ui::ViewRef> views_;
    std::vector<ui::ViewRef> visible_;
};

// Takes no touches and fills its superview whenever it enters a window.
class _QFNResizingView : public ui::View {
public:
    _QFNResizingView() { setUserInteractionEnabled(false); }
    void willMoveToWindow(ui::Window* newWindow) override;
};
