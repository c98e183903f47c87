/*
 * Puts a lock at the left, centred in height, and gives its neighbour the remaining width. The
 * constructor adopts both and takes a size that fits them; each resize places them again.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEStackWrapperView.h>

#include <algorithm>

namespace {
constexpr double kSpacing = 8;
}

QVEStackWrapperView::QVEStackWrapperView(QWidget* lock, QWidget* view, QWidget* parent)
    : appkit::View<QWidget>(parent), lock_(lock), view_(view) {
    lock_->setParent(this);
    view_->setParent(this);
    const QRectF l = appkit::frame(lock_), v = appkit::frame(view_);
    appkit::setFrameSize(this, {l.width() + kSpacing + v.width(), std::max(l.height(), v.height())});
}

void QVEStackWrapperView::resizeEvent(QResizeEvent* event) {
    appkit::View<QWidget>::resizeEvent(event);
    const QSize l = lock_->size();
    lock_->move(0, (height() - l.height()) / 2);
    const int x = l.width() + int(kSpacing);
    // Width stops at zero when the lock fills the wrapper, and a view taller than the wrapper
    // keeps its height.
    view_->setGeometry(x, 0, std::max(0, width() - x), std::max(view_->height(), height()));
}
