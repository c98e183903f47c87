/*
 * Lays pages out along one primary axis, vertical for orientation 1 and horizontal otherwise,
 * measuring in radii, that is, half a page. The page count sets the content size and decides
 * between finite and endless scrolling. Each layout pass then places pages around the current
 * bounds and scales them by their distance from the middle. views_ holds the paging order and
 * visible_ the pages placed at present; setContentOffset must move the latter together with the
 * offset when it recentres.
 */
#include <player/overlay/QFNInfiniteScrollView.h>

#include <algorithm>
#include <cmath>

const double QFNInfiniteScrollViewAnimationDuration = 0.25;

QFNInfiniteScrollView::QFNInfiniteScrollView(unsigned orientation) : orientation_(orientation) {
    setClipsToBounds(false);
    setBounces(false);
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    setPagingEnabled(true);
}

// Null views and pages already in the list are ignored. Neighbours are found by looking a page up
// by pointer, so a page listed twice would lead the wrap-around back to its first place.
void QFNInfiniteScrollView::appendView(const ui::ViewRef& view) {
    if (!view || indexOf(view.get()) >= 0) return;
    views_.push_back(view);
    updateContentSize();
    setNeedsLayout();
}

void QFNInfiniteScrollView::prependView(const ui::ViewRef& view) {
    if (!view || indexOf(view.get()) >= 0) return;
    views_.insert(views_.begin(), view);
    updateContentSize();
    setNeedsLayout();
}

qint64 QFNInfiniteScrollView::indexOf(const ui::View* v) const {
    for (size_t i = 0; i < views_.size(); ++i)
        if (views_[i].get() == v) return qint64(i);
    return -1;
}

double QFNInfiniteScrollView::viewPrimaryDimensionRadius() const {
    return (orientation_ == 1 ? bounds().height() : bounds().width()) / 2;
}

double QFNInfiniteScrollView::viewSecondaryDimensionRadius() const {
    return (orientation_ == 1 ? bounds().width() : bounds().height()) / 2;
}

double QFNInfiniteScrollView::superviewPrimaryDimensionRadius() const {
    if (!superview()) return 0;
    const QRectF b = superview()->bounds();
    return (orientation_ == 1 ? b.height() : b.width()) / 2;
}

// The part of the superview on either side of this view: 500 - 200 = 300 for a superview 1000 long
// and pages of 400. The visible edges below widen the bounds by it, which matches the superview's
// span only while this view is centred there.
double QFNInfiniteScrollView::primaryDimensionMargin() const {
    return superviewPrimaryDimensionRadius() - viewPrimaryDimensionRadius();
}

double QFNInfiniteScrollView::viewVisibleLeadingEdge() const {
    return (orientation_ == 1 ? bounds().top() : bounds().left()) - primaryDimensionMargin();
}

double QFNInfiniteScrollView::viewVisibleTrailingEdge() const {
    return (orientation_ == 1 ? bounds().bottom() : bounds().right()) + primaryDimensionMargin();
}

double QFNInfiniteScrollView::viewCenterCoordinate() const { return primary(bounds().center()); }

// The offset that shows the middle page. Five pages of 400 give 2000 / 2 - 200 = 800, the start of
// the third page; an even count would give an offset halfway between two pages, 600 for four.
double QFNInfiniteScrollView::viewContentOffsetCenterCoordinate() const {
    if (!isInfiniteScrolling()) return 0;
    const double size = orientation_ == 1 ? contentSize().height() : contentSize().width();
    return size / 2 - viewPrimaryDimensionRadius();
}

// Pages needed to cover the superview while scrolling: with radii 500 and 200, ceil(2.5) + 1 = 4.
// A view without length yields 0, which makes isInfiniteScrolling true even for an empty list, so
// code that goes on to place or page must check the radius as well.
qint64 QFNInfiniteScrollView::minimumInfiniteScrollingViewCount() const {
    const double r = viewPrimaryDimensionRadius();
    if (r <= 0) return 0;
    return qint64(std::ceil(superviewPrimaryDimensionRadius() / r)) + 1;
}

bool QFNInfiniteScrollView::isInfiniteScrolling() const {
    return qint64(views_.size()) >= minimumInfiniteScrollingViewCount();
}

void QFNInfiniteScrollView::updateContentSize() {
    qint64 n = qint64(views_.size());
    if (isInfiniteScrolling() && n % 2 == 0) n += 1; // an odd count keeps a middle page
    const double length = 2 * viewPrimaryDimensionRadius() * double(n);
    setContentSize(orientation_ == 1 ? QSizeF(0, length) : QSizeF(length, 0));
}

// The page length is the view's own length, so a new frame needs a new content size.
void QFNInfiniteScrollView::setFrame(const QRectF& rect) {
    ui::ScrollView::setFrame(rect);
    updateContentSize();
}

void QFNInfiniteScrollView::setContentOffset(const QPointF& offset) {
    ui::ScrollView::setContentOffset(offset);
    if (!isInfiniteScrolling()) return;
    const double page = 2 * viewPrimaryDimensionRadius();
    const double p = primary(offset);
    const double c = viewContentOffsetCenterCoordinate();
    // Recentres only from an exact page boundary, so an offset in mid-drag is left alone, and only
    // when more than half the centre offset away. With five pages of 400 the centre is 800: offset
    // 400 stays, while 0 and 1600 jump to 800.
    if (page <= 0 || !(std::abs(c - p) > c / 2) || std::fmod(p, page) != 0) return;
    // Back to the middle page; the pages move along, so nothing visibly changes.
    const QPointF moved = orientation_ == 1 ? QPointF(offset.x(), c) : QPointF(c, offset.y());
    const QPointF by = orientation_ == 1 ? QPointF(0, c - p) : QPointF(c - p, 0);
    // Calls the base class so that the jump does not run this method's check again.
    ui::ScrollView::setContentOffset(moved);
    for (auto& v : visible_) v->setCenter(v->center() + by);
}

void QFNInfiniteScrollView::willMoveToSuperview(ui::View* newSuperview) {
    ui::ScrollView::willMoveToSuperview(newSuperview);
    if (newSuperview) setCenter(newSuperview->bounds().center());
}

void QFNInfiniteScrollView::place(const ui::ViewRef& v, double primaryCentre) {
    const double s = viewSecondaryDimensionRadius();
    v->setCenter(orientation_ == 1 ? QPointF(s, primaryCentre) : QPointF(primaryCentre, s));
    if (v->superview() != this) addSubview(v);
}

// Gives each page a fixed slot in list order, centred at 200, 600, 1000 and so on for a radius of
// 200. No page is taken out here, so visible_ only gains those it lacks.
void QFNInfiniteScrollView::placeFinite() {
    const double r = viewPrimaryDimensionRadius();
    for (size_t i = 0; i < views_.size(); ++i) {
        place(views_[i], double(i) * 2 * r + r);
        if (std::find(visible_.begin(), visible_.end(), views_[i]) == visible_.end()) visible_.push_back(views_[i]);
    }
}

// Fills the visible span from the pages already placed, first towards the trailing edge, then the
// leading one, and finally drops pages wholly outside. The caller must ensure a non-empty list and
// a positive radius. Five pages of 400 at offset 800 in a superview of 1000 see 500 to 1500: from
// nothing placed, pages 0 to 3 go in up to 1600, then page 0 is dropped since it ends at 400.
void QFNInfiniteScrollView::placeEndless() {
    const double r = viewPrimaryDimensionRadius();
    const qint64 n = qint64(views_.size());
    auto listed = [&](const ui::ViewRef& v) {
        return std::find(visible_.begin(), visible_.end(), v) != visible_.end();
    };
    // However the sizes came out, never more rounds than the pages could need.
    const qint64 cap = 4 * n + 8;

    ui::ViewRef last = visible_.empty() ? nullptr : visible_.back();
    for (qint64 guard = 0; trailingOf(last.get()) <= viewVisibleTrailingEdge() && guard < cap; ++guard) {
        const qint64 i = last ? indexOf(last.get()) : -1;
        ui::ViewRef next = views_[size_t(i < 0 ? 0 : (i + 1) % n)];
        // With nothing placed yet trailingOf gives 0, so the first page starts at the content's
        // origin.
        place(next, trailingOf(last.get()) + r);
        if (!listed(next)) visible_.push_back(next);
        last = next;
    }
    ui::ViewRef first = visible_.front();
    for (qint64 guard = 0; leadingOf(first.get()) >= viewVisibleLeadingEdge() && guard < cap; ++guard) {
        const qint64 i = indexOf(first.get());
        // Adding n before the remainder keeps the index from going negative: before page 0 of five
        // comes (0 - 1 + 5) % 5 = 4.
        ui::ViewRef prev = views_[size_t(i < 0 ? 0 : (i - 1 + n) % n)];
        place(prev, leadingOf(first.get()) - r);
        if (!listed(prev)) visible_.insert(visible_.begin(), prev);
        first = prev;
    }
    auto unplace = [&](const ui::ViewRef& v) {
        v->removeFromSuperview();
        visible_.erase(std::find(visible_.begin(), visible_.end(), v));
    };
    while (last && listed(last) && leadingOf(last.get()) > viewVisibleTrailingEdge()) {
        unplace(last);
        last = visible_.empty() ? nullptr : visible_.back();
    }
    // The loop above may already have taken this page out, and erasing one that is not listed
    // would pass the end iterator to erase; hence the listed test.
    while (first && listed(first) && trailingOf(first.get()) < viewVisibleLeadingEdge()) {
        unplace(first);
        first = visible_.empty() ? nullptr : visible_.front();
    }
}

void QFNInfiniteScrollView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    if (views_.empty() || viewPrimaryDimensionRadius() <= 0) return;
    if (isInfiniteScrolling())
        placeEndless();
    else
        placeFinite();
    const double R = superviewPrimaryDimensionRadius();
    const double middle = viewCenterCoordinate();
    for (auto& v : visible_) {
        const double d = std::abs(centreOf(v.get()) - middle);
        // Pages shrink in proportion to their distance, down to 0.8 at the superview's edge and
        // beyond. With R = 500 a neighbour 400 away gets 1 - 0.2 * 0.8 = 0.84. Placement works
        // from centres and the radius, not frames, so the scaling does not disturb it.
        const double fall = R > 0 ? std::min(d / R, 1.0) : (d > 0 ? 1.0 : 0.0);
        const double scale = 1 - 0.2 * fall;
        v->setTransform(QTransform::fromScale(scale, scale));
    }
}

// Lays out before each test, because an endless page has a meaningful centre only once it is
// placed; a dropped page keeps its old one, hence the superview check. Endless scrolling steps
// forward whatever the page, while the finite case compares centres to choose the direction.
void QFNInfiniteScrollView::scrollToView(const ui::ViewRef& view) {
    if (!view || indexOf(view.get()) < 0 || viewPrimaryDimensionRadius() <= 0) return;
    const double page = 2 * viewPrimaryDimensionRadius();
    // Each page step shows another page; twice the count has passed them all.
    for (size_t guard = 0; guard <= 2 * views_.size() + 2; ++guard) {
        setNeedsLayout();
        layoutIfNeeded();
        if (view->superview() == this && pointInside(view->center())) return;
        const bool forward = isInfiniteScrolling() || viewCenterCoordinate() < centreOf(view.get());
        QPointF offset = contentOffset();
        if (orientation_ == 1)
            offset.setY(offset.y() + (forward ? page : -page));
        else
            offset.setX(offset.x() + (forward ? page : -page));
        setContentOffset(offset);
    }
}

void _QFNResizingView::willMoveToWindow(ui::Window* newWindow) {
    ui::View::willMoveToWindow(newWindow);
    // Leaving a window passes null and keeps the frame as it is.
    if (newWindow && superview()) setFrame(superview()->bounds());
}
