#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/sections/QVEShapeView.h>

#include <cmath>

namespace {

// How far a shadow cast left or down pushes the path right or up.
QPointF shadowShift(const appkit::Shadow& s) {
    return {s.offset.x() < 0 ? -s.offset.x() : 0.0, s.offset.y() < 0 ? -s.offset.y() : 0.0};
}

} // namespace

QVEShapeView::QVEShapeView(QWidget* parent) : View(parent) {}

void QVEShapeView::setPath(std::shared_ptr<graphics::Path> path) {
    path_ = std::move(path);
    if (path_) path_->translate(path_->lineWidth(), path_->lineWidth());
    update();
    if (pathShadow_ && path_) {
        const QPointF shift = shadowShift(*pathShadow_);
        path_->translate(shift.x(), shift.y());
    }
}

void QVEShapeView::setPathShadow(std::optional<appkit::Shadow> shadow) {
    if (pathShadow_ && path_) {
        const QPointF shift = shadowShift(*pathShadow_);
        path_->translate(-shift.x(), -shift.y());
    }
    pathShadow_ = std::move(shadow);
    update();
    if (pathShadow_ && path_) {
        const QPointF shift = shadowShift(*pathShadow_);
        path_->translate(shift.x(), shift.y());
    }
}

void QVEShapeView::sizeToFit() {
    QSizeF size(0, 0);
    if (path_) {
        const double w = path_->lineWidth();
        const QRectF b = path_->bounds();
        size = {b.width() + 2 * w, b.height() + 2 * w};
    }
    if (pathShadow_) {
        size += QSizeF(pathShadow_->blurRadius + std::abs(pathShadow_->offset.x()),
                       pathShadow_->blurRadius + std::abs(pathShadow_->offset.y()));
    }
    appkit::setFrameSize(this, size);
}

void QVEShapeView::paintEvent(QPaintEvent*) {
    if (!path_) return;
    appkit::Painter p(this);
    if (pathShadow_) p.setShadow(*pathShadow_);
    // Without a colour of its own the stroke takes the painter's default, black.
    p.strokePath(*path_, strokeColor_.isValid() ? strokeColor_ : QColor(Qt::black));
}
