/*
 * Converts between the toolkit's y-up frames and Qt's y-down geometry, and passes size changes
 * down the widget tree. The frame setters end in setFrameAsIs, which rounds, flips against the
 * superview's height and hands the result to applyQtGeometry. A changed size there leads to the
 * subviews being placed again, also through setFrameAsIs. A superview is settled before its height
 * is used for a flip. Point and rectangle conversions go through the window's Qt coordinates.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/view.h>

#include <QWidget>

#include <cmath>

namespace appkit {

namespace {

// The frame of a view whose superview has the given height.
QRectF frameIn(const QWidget* view, double superviewHeight, bool superviewFlipped) {
    const QRectF g = view->geometry();
    if (superviewFlipped) return g;
    // Measures from the bottom edge: in a superview 100 high, Qt y 70 with height 20 gives y 10.
    return {g.x(), superviewHeight - g.y() - g.height(), g.width(), g.height()};
}

// The default subview resizing, for kit views and plain widgets alike.
void resizeSubviews(QWidget* view, const QSizeF& oldSize) {
    for (QObject* child : view->children()) {
        auto* sub = qobject_cast<QWidget*>(child);
        // Child windows such as dialogs are not placed in the parent's coordinates, so they are
        // left alone.
        if (!sub || sub->isWindow()) continue;
        // The view already has its new size here, so the plain-widget branch reads the frame with
        // the old height. When 100 grows to 150, a widget at Qt y 70, height 20 has frame y 10 and
        // moves to Qt y 120.
        if (ViewHooks* h = hooks(sub)) {
            h->resizeWithOldSuperviewSize(oldSize);
        } else if (!isFlipped(view)) {
            // A plain widget keeps its frame, measured from the bottom edge.
            setFrameAsIs(sub, frameIn(sub, oldSize.height(), false));
        }
    }
}

int toInt(double v) {
    // NaN and infinities become 0, and the clamp comes before the cast because converting an
    // out-of-range double to int is undefined.
    if (!std::isfinite(v)) return 0;
    return int(std::clamp(roundHalfAway(v), -1e9, 1e9));
}

} // namespace

double roundHalfAway(double v) { return std::round(v); }

bool isFlipped(const QWidget* view) {
    if (!view) return false;
    if (const ViewHooks* h = hooks(view)) return h->isFlipped();
    return true;
}

namespace {

// The superview's size as its subviews were last placed against.
void settle(const QWidget* superview) {
    if (ViewHooks* h = superview ? hooks(superview) : nullptr) h->settleSize();
}

} // namespace

QRectF frame(const QWidget* view) {
    if (!view) return {};
    const QWidget* superview = view->isWindow() ? nullptr : view->parentWidget();
    // A top-level or parentless widget has nothing to flip against; its frame is its Qt geometry,
    // y down.
    if (!superview) return view->geometry();
    settle(superview);
    return frameIn(view, superview->height(), isFlipped(superview));
}

void applyQtGeometry(QWidget* view, const QRect& g);

void setFrameAsIs(QWidget* view, const QRectF& f) {
    if (!view) return;
    const int x = toInt(f.x()), y = toInt(f.y());
    // Position and size are rounded separately, and a negative size becomes 0.
    const int w = std::max(0, toInt(f.width())), h = std::max(0, toInt(f.height()));
    const QWidget* superview = view->isWindow() ? nullptr : view->parentWidget();
    settle(superview);
    const int qtY = (!superview || isFlipped(superview)) ? y : superview->height() - y - h;
    applyQtGeometry(view, QRect(x, qtY, w, h));
}

void setFrame(QWidget* view, const QRectF& f) {
    if (!view) return;
    const ViewHooks* h = hooks(view);
    // Only views with hooks adjust the requested frame; plain widgets take it as given.
    setFrameAsIs(view, h ? h->placedFrame(f) : f);
}

void setQtGeometry(QWidget* view, const QRect& g) {
    if (!view) return;
    if (!hooks(view)) {
        applyQtGeometry(view, g);
        return;
    }
    const QWidget* superview = view->isWindow() ? nullptr : view->parentWidget();
    settle(superview);
    const bool flipped = !superview || isFlipped(superview);
    // Flips into the superview's y-up frame because placedFrame works on frames. setFrameAsIs
    // flips back, so a frame left unadjusted lands on g again.
    setFrame(view,
             flipped ? QRectF(g) : QRectF(g.x(), superview->height() - g.y() - g.height(), g.width(), g.height()));
}

void applyQtGeometry(QWidget* view, const QRect& g) {
    // Must be read before setGeometry, which overwrites it.
    const QSize oldSize = view->size();
    view->setGeometry(g);
    if (ViewHooks* hk = hooks(view)) {
        // Compares with the size the hooks last recorded, not with oldSize, so a size change made
        // outside this function is still reported here.
        if (hk->lastSize_ != QSizeF(g.size())) hk->sizeChanged(hk->lastSize_);
    } else if (oldSize != g.size()) {
        resizeSubviews(view, oldSize);
    }
}

void setFrameOrigin(QWidget* view, const QPointF& origin) {
    if (!view) return;
    setFrameAsIs(view, QRectF(origin, frame(view).size()));
}

void setFrameSize(QWidget* view, const QSizeF& size) {
    if (!view) return;
    // In a y-up superview topLeft() holds the lowest y, so the bottom edge stays put and the view
    // grows upwards.
    setFrameAsIs(view, QRectF(frame(view).topLeft(), size));
}

QRectF bounds(const QWidget* view) { return view ? QRectF(0, 0, view->width(), view->height()) : QRectF(); }

QPointF toQt(const QWidget* view, const QPointF& p) {
    if (!view || isFlipped(view)) return p;
    // The flip is its own inverse, height - (height - y) = y, which is why fromQt simply calls
    // toQt.
    return {p.x(), view->height() - p.y()};
}

QPointF fromQt(const QWidget* view, const QPointF& q) { return toQt(view, q); }

QRectF toQt(const QWidget* view, const QRectF& r) {
    if (!view || isFlipped(view)) return r;
    return QRectF(r.x(), view->height() - r.y() - r.height(), r.width(), r.height()).normalized();
}

QRectF fromQt(const QWidget* view, const QRectF& q) { return toQt(view, q); }

QPointF windowLocation(const QWidget* view, const QPointF& qtLocal) {
    // The view must not be null. The result is y-up even when the window's widget is itself
    // flipped.
    const QWidget* window = view->window();
    const QPointF q = view->mapTo(window, qtLocal);
    return {q.x(), window->height() - q.y()};
}

QPointF convertPoint(const QPointF& p, const QWidget* from, const QWidget* to) {
    if (!from && !to) return p;
    const QWidget* window = from ? from->window() : to->window();
    // Into the window's Qt coordinates.
    QPointF q;
    if (from) {
        q = from->mapTo(window, toQt(from, p));
    } else {
        q = QPointF(p.x(), window->height() - p.y());
    }
    if (!to) return {q.x(), window->height() - q.y()};
    // Views in different windows share only the screen, so the point goes through global
    // coordinates.
    if (to->window() != window) {
        const QPointF global = window->mapToGlobal(q);
        return fromQt(to, to->mapFromGlobal(global));
    }
    return fromQt(to, to->mapFrom(window, q));
}

QRectF convertRect(const QRectF& r, const QWidget* from, const QWidget* to) {
    const QPointF a = convertPoint(r.topLeft(), from, to);
    const QPointF b = convertPoint(r.bottomRight(), from, to);
    // A flip swaps the corners: y 10 to 30 in a view 100 high becomes 90 to 70, a height of -20,
    // which normalizes to y 70, height 20.
    return QRectF(a, b).normalized();
}

// Hooks that need the conversions above.

void ViewHooks::resizeSubviewsWithOldSize(const QSizeF& oldSize) {
    if (autoresizesSubviews_) resizeSubviews(widget_, oldSize);
}

namespace {

// One axis of autoresizing: the old start margin, size and end margin grow by delta,
// shared among the flexible ones in proportion to their sizes (evenly when all are 0).
void resizeAxis(double& origin, double& size, double superOld, double delta, bool minFlex, bool sizeFlex,
                bool maxFlex) {
    // With origin 20, size 30 and an old length of 100, the parts are 20, 30 and 50. If size and
    // end margin flex and delta is 40, size gets 40 * 30 / 80 = 15 and becomes 45.
    const double parts[3] = {origin, size, superOld - origin - size};
    const bool flex[3] = {minFlex, sizeFlex, maxFlex};
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flex[i]) {
            // A part that is negative, such as the margin of a view reaching past the edge, weighs
            // 0.
            total += std::max(0.0, parts[i]);
            ++count;
        }
    // With nothing flexible, origin and size stay, and the end margin takes the whole change.
    if (count == 0) return;
    double share[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (flex[i]) share[i] = total > 0 ? delta * std::max(0.0, parts[i]) / total : delta / count;
    origin += share[0];
    size = std::max(0.0, size + share[1]);
}

} // namespace

void ViewHooks::resizeWithOldSuperviewSize(const QSizeF& oldSuperviewSize) {
    QWidget* superview = widget_->parentWidget();
    if (!superview) return;
    // The superview already has its new size while this widget's geometry dates from the old one,
    // so the frame is rebuilt with the old height.
    QRectF f = frameIn(widget_, oldSuperviewSize.height(), appkit::isFlipped(superview));
    const unsigned m = autoresizingMask_;
    double x = f.x(), w = f.width(), y = f.y(), h = f.height();
    resizeAxis(x, w, oldSuperviewSize.width(), superview->width() - oldSuperviewSize.width(), m & ViewMinXMargin,
               m & ViewWidthSizable, m & ViewMaxXMargin);
    // The minimum y margin is the bottom one in a y-up superview and the top one in a flipped one.
    resizeAxis(y, h, oldSuperviewSize.height(), superview->height() - oldSuperviewSize.height(), m & ViewMinYMargin,
               m & ViewHeightSizable, m & ViewMaxYMargin);
    setFrameAsIs(widget_, QRectF(x, y, w, h));
}

} // namespace appkit
