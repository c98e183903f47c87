/*
 * Supplies the shared frame fitting, the panel background and a cache that lets a subclass skip an
 * unchanged layout. keepLayout snapshots the geometry and hidden flag of each placed view, and
 * keptLayout walks the views in the same order and gives the old size only if all of them match.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVEResizingWrapper.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPaintEvent>
#include <QPainter>

QVEResizingContainer::QVEResizingContainer(QWidget* parent) : appkit::View<QWidget>(parent) {}

QSizeF QVEResizingContainer::resizeInSize(const QSizeF& size) { return fitFrameToSubviews(size.width()); }

namespace {

using Frames = std::vector<std::pair<QRect, bool>>;

// Calls `visit` with every subview the layout places: the subviews, and those of the
// wrappers among them (placed in the container's coordinates, then wrapped).
template <typename Visit> bool eachPlacedView(const QWidget* container, Visit&& visit) {
    for (QObject* child : container->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || view->isWindow()) continue;
        // A false answer ends the walk at once, also from inside a wrapper.
        if (!visit(view)) return false;
        if (qobject_cast<QVEResizingWrapper*>(view) && !eachPlacedView(view, visit)) return false;
    }
    return true;
}

// The hidden flag is kept too, as hiding a view need not change its geometry.
std::pair<QRect, bool> keyOf(const QWidget* view) { return {view->geometry(), view->isHidden()}; }

} // namespace

std::optional<QSizeF> QVEResizingContainer::keptLayout(double width, quint64 state) const {
    if (!kept_ || kept_->width != width || kept_->state != state) return std::nullopt;
    // A resize Qt has not told the hooks about yet would move the subviews.
    if (appkit::ViewHooks* h = appkit::hooks(this)) h->settleSize();
    if (geometry() != kept_->own) return std::nullopt;
    std::size_t i = 0;
    const Frames& frames = kept_->subviews;
    const bool same =
        eachPlacedView(this, [&](const QWidget* view) { return i < frames.size() && frames[i++] == keyOf(view); });
    // The count check catches removed views, where all remaining ones matched but the snapshot
    // holds more.
    if (!same || i != frames.size()) return std::nullopt;
    return kept_->size;
}

QSizeF QVEResizingContainer::keepLayout(const QSizeF& size, double width, quint64 state) {
    Kept kept{width, state, size, geometry(), {}};
    eachPlacedView(this, [&](const QWidget* view) {
        kept.subviews.push_back(keyOf(view));
        return true;
    });
    kept_ = std::move(kept);
    return size;
}

// Hidden subviews count too. For width 300 and one subview at (14, 20) sized 50 x 20 the answer is
// 300 x 40. A subview beyond the width, or at a negative position, enlarges the frame.
QSizeF QVEResizingContainer::fitFrameToSubviews(double width) {
    QRectF united(0, 0, width, 0);
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || view->isWindow()) continue;
        united = united.united(appkit::frame(view));
    }
    appkit::setFrame(this, united);
    return united.size();
}

void QVEResizingContainer::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QVEStyle::sidePanelColor());
}
