/*
 * Maps between pointer positions and picture points for the handles laid over an image.
 * contentRect() is the shared geometry: painting, handle placement and valueForPoint() read it, so
 * they agree on where the picture lies. A drag goes from the handle into didDragHandle(), which
 * stores the new value and places the handle; a release repeats that step and then reports.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEImageControl.h>
#include <editor/widgets/theme/ColorAdditions.h>

#include <QPainter>

#include <algorithm>

QVEImageControl::QVEImageControl(QWidget* parent) : QVEImageControl(QRectF(0, 0, 75, 75), parent) {}

QVEImageControl::QVEImageControl(const QRectF& frame, QWidget* parent) : appkit::View<QWidget>(parent) {
    appkit::setFrame(this, frame);
}

QRectF QVEImageControl::canvasRect(const QRectF& rect) const {
    const double m = drawMargin();
    return rect.adjusted(m, m, -m, -m);
}

// A 200 by 100 picture in the 59 by 59 canvas of a 75-point control gets k = 0.295 and is drawn 59
// by 29.5, starting at y = 22.75. Without a picture the whole canvas serves, so handles can still
// be placed.
QRectF QVEImageControl::contentRect() const {
    const QRectF canvas = canvasRect();
    if (image_.isNull() || image_.width() <= 0 || image_.height() <= 0) return canvas;
    const QSizeF size = image_.deviceIndependentSize();
    const double k = std::min(canvas.width() / size.width(), canvas.height() / size.height());
    const QSizeF fit(k * size.width(), k * size.height());
    return {QPointF(canvas.x() + (canvas.width() - fit.width()) / 2, canvas.y() + (canvas.height() - fit.height()) / 2),
            fit};
}

void QVEImageControl::addHandle(QVEImageControlHandle* handle) {
    if (!handle || handles_.contains(handle)) return;
    handles_ << handle;
    // place() does nothing without a delegate, so this has to come before it.
    handle->setDelegate(this);
    handle->setParent(this);
    handle->raise();
    // setParent() hides a widget, so it must be shown again.
    handle->show();
    handle->place();
}

QPointF QVEImageControl::valueForPoint(QPointF point) const {
    const QRectF c = contentRect();
    if (c.width() <= 0 || c.height() <= 0) return {};
    const double fx = std::clamp((point.x() - c.x()) / c.width(), 0.0, 1.0);
    const double fy = std::clamp((point.y() - c.y()) / c.height(), 0.0, 1.0);
    return {fx - 0.5, fy - 0.5};
}

void QVEImageControl::setStandardizedValue(const QVariant& value) {
    image_ = value.typeId() == QMetaType::QImage ? value.value<QImage>() : QImage();
    for (QVEImageControlHandle* handle : handles_) handle->place();
    update();
}

QPointF QVEImageControl::inControl(QVEImageControlHandle* handle, QPointF point) const {
    return appkit::convertPoint(point, handle, this);
}

void QVEImageControl::didDragHandle(QVEImageControlHandle* handle, QPointF point) {
    if (!handle || !handles_.contains(handle)) return;
    // The point is relative to the handle's present frame, so it is converted before place() moves
    // the handle.
    handle->setBoundedPointValue(valueForPoint(inControl(handle, point)));
    handle->place();
}

void QVEImageControl::didReleaseHandle(QVEImageControlHandle* handle, QPointF point) {
    if (!handle || !handles_.contains(handle)) return;
    didDragHandle(handle, point);
    handle->report();
}

void QVEImageControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF content = appkit::toQt(this, contentRect());
    p.fillRect(content, emptyCheckeredBackgroundPattern());
    if (!image_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(content, image_);
    }
}
