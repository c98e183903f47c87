#include <platform/graphics/context.h>
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/shadowskirt.h>
#include <platform/appkit/view.h>

#include <QWidget>

#include <cmath>
#include <numbers>

namespace appkit {

QPainter::CompositionMode qtCompositionMode(Compositing op) {
    switch (op) {
    case Compositing::Clear:
        return QPainter::CompositionMode_Clear;
    case Compositing::Copy:
        return QPainter::CompositionMode_Source;
    case Compositing::SourceOver:
        return QPainter::CompositionMode_SourceOver;
    case Compositing::SourceIn:
        return QPainter::CompositionMode_SourceIn;
    case Compositing::SourceOut:
        return QPainter::CompositionMode_SourceOut;
    case Compositing::SourceAtop:
        return QPainter::CompositionMode_SourceAtop;
    case Compositing::DestinationOver:
        return QPainter::CompositionMode_DestinationOver;
    case Compositing::DestinationIn:
        return QPainter::CompositionMode_DestinationIn;
    case Compositing::DestinationOut:
        return QPainter::CompositionMode_DestinationOut;
    case Compositing::DestinationAtop:
        return QPainter::CompositionMode_DestinationAtop;
    case Compositing::Xor:
        return QPainter::CompositionMode_Xor;
    case Compositing::PlusLighter:
        return QPainter::CompositionMode_Plus;
    }
    return QPainter::CompositionMode_SourceOver;
}

namespace {

QImage transparentImage(QSize pixels) {
    QImage img(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The shape's alpha, blurred, in the colour: pixel for pixel, at the shape's pixel ratio.
QImage shadowOf(const QImage& shape, const Shadow& shadow, double scale) {
    QImage alpha = shape.convertToFormat(QImage::Format_Alpha8);
    // Drawn at ratio 1 into a ratio-1 result; a ratio-2 shape would land half size.
    alpha.setDevicePixelRatio(1);
    graphics::blurAlpha(alpha, shadow.blurRadius * scale / 2.0);
    QImage result = transparentImage(shape.size());
    QPainter p(&result);
    p.drawImage(0, 0, alpha);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(result.rect(), shadow.color);
    p.end();
    result.setDevicePixelRatio(shape.devicePixelRatio());
    return result;
}

} // namespace

Painter::Painter(QWidget* view) : view_(view) {
    const double scale = view->devicePixelRatioF();
    const ViewHooks* h = hooks(view);
    if (h && h->isOpaque() && !h->shadow()) {
        // Nothing beneath shows through an opaque view: its pixels can be the window's.
        direct_ = true;
        begin(view, QSizeF(view->size()), appkit::isFlipped(view), 1.0);
        return;
    }
    layer_ = transparentImage(QSize(int(std::ceil(view->width() * scale)), int(std::ceil(view->height() * scale))));
    begin(&layer_, QSizeF(view->size()), appkit::isFlipped(view), scale);
}

Painter::Painter(QImage* target, const QSizeF& sizeInPoints, bool flipped) {
    const double scale = sizeInPoints.width() > 0 ? target->width() / sizeInPoints.width() : 1.0;
    begin(target, sizeInPoints, flipped, scale);
}

void Painter::begin(QPaintDevice* target, const QSizeF& size, bool flipped, double scale) {
    target_ = target;
    size_ = size;
    flipped_ = flipped;
    scale_ = scale > 0 ? scale : 1.0;
    states_.push_back({});
    painter_.begin(target_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.scale(scale_, scale_);
    if (!flipped_) {
        painter_.translate(0, size_.height());
        painter_.scale(1, -1);
    }
}

Painter::~Painter() { end(); }

void Painter::end() {
    if (ended_) return;
    ended_ = true;
    painter_.end();
    if (!view_ || direct_) return;
    QPainter window(view_);
    layer_.setDevicePixelRatio(scale_);
    const ViewHooks* h = hooks(view_);
    if (h && h->shadow() && h->shadow()->color.alpha() > 0) {
        const Shadow& shadow = *h->shadow();
        // The blur spreads about three sigmas (half the radius each) past the shape.
        const int margin = int(std::ceil(1.5 * shadow.blurRadius +
                                         std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y())))) +
                           1;
        const int pad = int(std::ceil(margin * scale_));
        QImage shape = transparentImage(layer_.size() + QSize(2 * pad, 2 * pad));
        {
            QImage plain = layer_;
            plain.setDevicePixelRatio(1);
            QPainter p(&shape);
            p.drawImage(pad, pad, plain);
        }
        QImage sh = shadowOf(shape, shadow, scale_);
        sh.setDevicePixelRatio(scale_);
        const QPointF offset(shadow.offset.x() - pad / scale_, -shadow.offset.y() - pad / scale_);
        window.drawImage(offset, sh);
        ShadowSkirt::cast(view_, sh, margin, offset);
    }
    window.drawImage(QPointF(0, 0), layer_);
}

void Painter::save() {
    painter_.save();
    states_.push_back(state());
}

void Painter::restore() {
    if (states_.size() <= 1) return;
    states_.pop_back();
    painter_.restore();
}

void Painter::translate(double dx, double dy) { painter_.translate(dx, dy); }
void Painter::scale(double sx, double sy) { painter_.scale(sx, sy); }
void Painter::rotate(double degrees) { painter_.rotate(degrees); }
void Painter::clipToRect(const QRectF& r) { painter_.setClipRect(r, Qt::IntersectClip); }
void Painter::clipToPath(const graphics::Path& p) { painter_.setClipPath(p.qpath(), Qt::IntersectClip); }
void Painter::setShadow(std::optional<Shadow> shadow) { state().shadow = std::move(shadow); }
void Painter::setAlpha(double alpha) { painter_.setOpacity(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0); }
void Painter::setCompositing(Compositing op) { state().op = op; }
void Painter::setAntialiasing(bool on) { painter_.setRenderHint(QPainter::Antialiasing, on); }

void Painter::castShadow(const std::function<void(QPainter&)>& paint) {
    const Shadow& sh = *state().shadow;
    const double deviceScale = target_->devicePixelRatioF();
    QImage shape = transparentImage(
        QSize(int(std::ceil(target_->width() * deviceScale)), int(std::ceil(target_->height() * deviceScale))));
    shape.setDevicePixelRatio(deviceScale);
    {
        QPainter p(&shape);
        p.setRenderHints(painter_.renderHints());
        p.setTransform(painter_.transform());
        p.setOpacity(painter_.opacity());
        paint(p);
    }
    // Blur in device pixels: the layer's scale, or the window's ratio when drawing direct.
    QImage cast = shadowOf(shape, sh, scale_ * deviceScale);
    cast.setDevicePixelRatio(deviceScale);
    painter_.save();
    const QTransform t = painter_.transform();
    painter_.resetTransform();
    // The clip was set in the old transform; keep it by mapping it along.
    if (painter_.hasClipping()) painter_.setClipPath(t.map(painter_.clipPath()));
    painter_.setOpacity(1);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Base coordinates are y up: a negative y offset falls downwards on screen.
    painter_.drawImage(QPointF(sh.offset.x() * scale_, -sh.offset.y() * scale_), cast);
    painter_.restore();
}

template <class Op> void Painter::draw(Compositing op, Op&& paint) {
    if (ended_) return;
    if (state().shadow && state().shadow->color.alpha() > 0) castShadow(paint);
    painter_.setCompositionMode(qtCompositionMode(op));
    paint(painter_);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Painter::fillRect(const QRectF& r, const QColor& color, Compositing op) {
    draw(op, [&](QPainter& p) {
        const bool aa = p.testRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(r.normalized(), color);
        p.setRenderHint(QPainter::Antialiasing, aa);
    });
}

void Painter::fillPath(const graphics::Path& path, const QColor& color) { fillPath(path, QBrush(color)); }

void Painter::fillPath(const graphics::Path& path, const QBrush& brush) {
    draw(state().op, [&](QPainter& p) { p.fillPath(path.qpath(), brush); });
}

namespace {

QPen penFor(const graphics::Path& path, const QColor& color) {
    QPen pen(color);
    pen.setWidthF(path.lineWidth());
    pen.setCapStyle(path.lineCap() == graphics::LineCap::Round    ? Qt::RoundCap
                    : path.lineCap() == graphics::LineCap::Square ? Qt::SquareCap
                                                                  : Qt::FlatCap);
    pen.setJoinStyle(path.lineJoin() == graphics::LineJoin::Round   ? Qt::RoundJoin
                     : path.lineJoin() == graphics::LineJoin::Bevel ? Qt::BevelJoin
                                                                    : Qt::MiterJoin);
    pen.setMiterLimit(path.miterLimit() / 2.0);
    return pen;
}

} // namespace

void Painter::strokePath(const graphics::Path& path, const QColor& color) {
    const QPen pen = penFor(path, color);
    draw(state().op, [&](QPainter& p) { p.strokePath(path.qpath(), pen); });
}

void Painter::strokeRect(const QRectF& r, const QColor& color, double lineWidth) {
    graphics::Path path = graphics::Path::rect(r);
    path.setLineWidth(lineWidth);
    strokePath(path, color);
}

void Painter::fillGradient(const graphics::Path& path, const graphics::Gradient& gradient, double angleDegrees) {
    if (gradient.isEmpty()) return;
    const QRectF b = path.bounds();
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const QPointF d(std::cos(a), std::sin(a));
    // The gradient spans the bounds' projection on its direction.
    const double half = (std::abs(d.x()) * b.width() + std::abs(d.y()) * b.height()) / 2.0;
    const QPointF c = b.center();
    QLinearGradient brush(c - d * half, c + d * half);
    brush.setStops(gradient.stops());
    draw(state().op, [&](QPainter& p) { p.fillPath(path.qpath(), brush); });
}

void Painter::fillGradient(const QRectF& r, const graphics::Gradient& gradient, double angleDegrees) {
    fillGradient(graphics::Path::rect(r), gradient, angleDegrees);
}

void Painter::drawImage(const Image& image, const QRectF& rect, Compositing op, double fraction) {
    drawImage(image.pixels(), rect, op, fraction);
}

void Painter::drawImage(const QImage& image, const QRectF& rect, Compositing op, double fraction) {
    if (image.isNull()) return;
    draw(op, [&](QPainter& p) {
        p.save();
        p.setOpacity(p.opacity() * std::clamp(fraction, 0.0, 1.0));
        if (!flipped_) {
            // Upright: flip the y axis back inside the rectangle.
            p.translate(0, rect.y() * 2 + rect.height());
            p.scale(1, -1);
        }
        p.drawImage(rect, image);
        p.restore();
    });
}

void Painter::drawText(const QString& text, const QFont& font, const QColor& color, const QPointF& baselineStart) {
    const QFont f = graphics::layoutFont(font);
    draw(state().op, [&](QPainter& p) {
        p.save();
        p.translate(baselineStart);
        if (!flipped_) p.scale(1, -1);
        p.setFont(f);
        p.setPen(color);
        p.drawText(QPointF(0, 0), text);
        p.restore();
    });
}

void Painter::drawText(const QString& text, const QFont& font, const QColor& color, const QRectF& rect, int flags) {
    const QFont f = graphics::layoutFont(font);
    draw(state().op, [&](QPainter& p) {
        p.save();
        if (!flipped_) {
            p.translate(0, rect.y() * 2 + rect.height());
            p.scale(1, -1);
        }
        p.setFont(f);
        p.setPen(color);
        p.drawText(rect, flags, text);
        p.restore();
    });
}

} // namespace appkit
