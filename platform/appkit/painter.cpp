/*
 * Draws in view coordinates through QPainter, either straight onto a target or by recording each
 * call as a closure until it is known whether the view needs a layer. Public calls pass through
 * apply, which runs or records a step; fills, strokes, images and text first go through draw,
 * which adds the shadow and the compositing operation. takeLayer replays the record into a
 * transparent image, while end replays it onto the window if no layer was taken, or else
 * composites the layer there with the view's shadow beneath. After end, steps are dropped.
 */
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

// The switch has no default, so a compiler can warn when an enumerator is left out. A number cast
// from outside the enum, such as 11, falls through to source-over.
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

// QPainter cannot paint on a null image, and a QImage with a zero side is null, hence the minimum
// of one pixel each way. The fill is needed because a new QImage starts with undefined contents.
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
    // The blur takes a sigma in pixels, which is half the radius: a radius of 4 points at scale 2
    // gives 4 * 2 / 2 = 4.
    graphics::blurAlpha(alpha, shadow.blurRadius * scale / 2.0);
    QImage result = transparentImage(shape.size());
    QPainter p(&result);
    p.drawImage(0, 0, alpha);
    // Source-in keeps the blurred alpha already in the result and replaces only its colour, so the
    // shadow colour's own alpha multiplies the blur.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(result.rect(), shadow.color);
    p.end();
    result.setDevicePixelRatio(shape.devicePixelRatio());
    return result;
}

} // namespace

Painter::Painter(QWidget* view) : view_(view) {
    const ViewHooks* h = hooks(view);
    // The window's painter knows its pixel ratio; only a layer needs it from us.
    setUp(QSizeF(view->size()), appkit::isFlipped(view), 1.0);
    // The shadow is tested before opacity: an opaque view with a shadow still needs a layer, since
    // the shadow is made from the layer's alpha. A view without hooks starts out holding.
    if (h && h->shadow()) {
        takeLayer(); // the view's shadow is cast from its layer
    } else if (h && h->isOpaque()) {
        // Nothing beneath shows through an opaque view: its pixels can be the window's.
        begin(view);
    } else {
        holding_ = true;
    }
}

Painter::Painter(QImage* target, const QSizeF& sizeInPoints, bool flipped) {
    // A target 200 pixels wide for 100 points gives scale 2. A zero width gives 1 instead of
    // dividing by zero.
    setUp(sizeInPoints, flipped, sizeInPoints.width() > 0 ? target->width() / sizeInPoints.width() : 1.0);
    begin(target);
}

void Painter::setUp(const QSizeF& size, bool flipped, double scale) {
    size_ = size;
    flipped_ = flipped;
    scale_ = scale > 0 ? scale : 1.0;
    states_.push_back({});
}

void Painter::begin(QPaintDevice* target) {
    target_ = target;
    painter_.begin(target_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    // Points are scaled to pixels first, so the flip below works in points. In an unflipped view
    // 100 points high, y = 0 maps to 100, the bottom edge, and y = 100 maps to 0, the top.
    painter_.scale(scale_, scale_);
    if (!flipped_) {
        painter_.translate(0, size_.height());
        painter_.scale(1, -1);
    }
}

// Changes from holding to painting, once at most per painter. The scale moves from 1 to the
// window's ratio before begin uses it, because the layer is a plain image without a ratio of its
// own. A width of 33 points at ratio 1.5 gives 49.5, rounded up to 50 pixels so the last column is
// not cut off.
void Painter::takeLayer() {
    const double ratio = view_->devicePixelRatioF();
    scale_ = ratio > 0 ? ratio : 1.0;
    layer_ = transparentImage(QSize(int(std::ceil(size_.width() * scale_)), int(std::ceil(size_.height() * scale_))));
    begin(&layer_);
    holding_ = false;
    // The steps run in call order, since each depends on the transform, clip and opacity left by
    // those before it.
    for (auto& step : held_) step(painter_);
    held_.clear();
}

// A held step outlives the call that made it, so closures passed here must capture their arguments
// by value. Capturing this is fine: the painter cannot be copied and owns the list.
template <class Step> void Painter::apply(Step&& step) {
    if (ended_) return;
    if (holding_) {
        held_.emplace_back(std::forward<Step>(step));
    } else {
        step(painter_);
    }
}

void Painter::textNeedsLayer() {
    // Glyph edges blend differently onto opaque pixels (gamma-corrected) than onto
    // transparent ones, so text onto the window would look lighter than in the layer.
    if (holding_ && !ended_) takeLayer();
}

QPainter& Painter::qt() {
    // The caller may draw anything at once, so the earlier held steps must already be on the
    // painter when it is handed out.
    if (holding_) takeLayer();
    return painter_;
}

Painter::~Painter() { end(); }

void Painter::end() {
    if (ended_) return;
    if (holding_) {
        // Nothing needed a layer: the held drawing goes straight onto the window.
        holding_ = false;
        // No layer was taken, so the scale is still the 1 set in the constructor, and the widget's
        // own painter applies the window's ratio.
        begin(view_);
        for (auto& step : held_) step(painter_);
        held_.clear();
        ended_ = true;
        painter_.end();
        return;
    }
    ended_ = true;
    // The painter must let go of the layer before its pixels are read below. For an image target
    // or an opaque view there is no layer, and the work ends here.
    painter_.end();
    if (!view_ || layer_.isNull()) return;
    QPainter window(view_);
    layer_.setDevicePixelRatio(scale_);
    const ViewHooks* h = hooks(view_);
    if (h && h->shadow() && h->shadow()->color.alpha() > 0) {
        const Shadow& shadow = *h->shadow();
        // The blur spreads about three sigmas (half the radius each) past the shape.
        const int margin = int(std::ceil(1.5 * shadow.blurRadius +
                                         std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y())))) +
                           1;
        // With blur radius 4 and offset (0, -2), the margin is 6 + 2 + 1 = 9 points, so at scale 2
        // the pad is 18 pixels. Without it the blur would be cut off at the layer's edge.
        const int pad = int(std::ceil(margin * scale_));
        QImage shape = transparentImage(layer_.size() + QSize(2 * pad, 2 * pad));
        {
            QImage plain = layer_;
            // The copy gets ratio 1 so that it lands pixel for pixel in the padded image. The
            // layer keeps its ratio for the final draw.
            plain.setDevicePixelRatio(1);
            QPainter p(&shape);
            p.drawImage(pad, pad, plain);
        }
        QImage sh = shadowOf(shape, shadow, scale_);
        sh.setDevicePixelRatio(scale_);
        // The padded image starts one pad to the left of and above the layer. In the same example
        // the offset is (0 - 9, 2 - 9) = (-9, -7): the shadow falls 2 points downwards, because
        // the window's y runs down.
        const QPointF offset(shadow.offset.x() - pad / scale_, -shadow.offset.y() - pad / scale_);
        window.drawImage(offset, sh);
        ShadowSkirt::cast(view_, sh, margin, offset);
    }
    window.drawImage(QPointF(0, 0), layer_);
}

void Painter::save() {
    apply([](QPainter& p) { p.save(); });
    State copy = state(); // not a reference into the array it grows
    states_.push_back(std::move(copy));
}

void Painter::restore() {
    // The first state is never popped, as state() needs one to refer to. A surplus restore is
    // therefore ignored here and not passed to QPainter, which keeps the two stacks in step.
    if (states_.size() <= 1) return;
    states_.pop_back();
    apply([](QPainter& p) { p.restore(); });
}

void Painter::translate(double dx, double dy) {
    apply([=](QPainter& p) { p.translate(dx, dy); });
}
void Painter::scale(double sx, double sy) {
    apply([=](QPainter& p) { p.scale(sx, sy); });
}
void Painter::rotate(double degrees) {
    apply([=](QPainter& p) { p.rotate(degrees); });
}
void Painter::clipToRect(const QRectF& r) {
    apply([=](QPainter& p) { p.setClipRect(r, Qt::IntersectClip); });
}
void Painter::clipToPath(const graphics::Path& path) {
    apply([q = path.qpath()](QPainter& p) { p.setClipPath(q, Qt::IntersectClip); });
}
void Painter::setShadow(std::optional<Shadow> shadow) { state().shadow = std::move(shadow); }
void Painter::setAlpha(double alpha) {
    // NaN and infinity count as fully opaque, while finite values are clamped, so 1.5 becomes 1.
    // The value is kept in the state as well because draw must know it while the QPainter call is
    // still held.
    state().alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    apply([a = state().alpha](QPainter& p) { p.setOpacity(a); });
}
void Painter::setCompositing(Compositing op) { state().op = op; }
void Painter::setAntialiasing(bool on) {
    apply([=](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, on); });
}

// Runs the paint step a second time, into a transparent image as large as the target, then blurs
// that image's alpha and draws it. It must run after begin, since it reads the target and the live
// painter; draw ensures this by calling it from inside a step.
void Painter::castShadow(const Shadow& sh, const std::function<void(QPainter&)>& paint) {
    const double deviceScale = target_->devicePixelRatioF();
    QImage shape = transparentImage(
        QSize(int(std::ceil(target_->width() * deviceScale)), int(std::ceil(target_->height() * deviceScale))));
    shape.setDevicePixelRatio(deviceScale);
    {
        QPainter p(&shape);
        p.setRenderHints(painter_.renderHints());
        // The same transform puts the shape where the real drawing will land. The clip is not
        // copied, so parts outside it still add to the blur; the clip then limits the finished
        // shadow.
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
    // The shape was already painted with the current opacity. Applying it again would turn a
    // half-transparent shadow into a quarter.
    painter_.setOpacity(1);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Base coordinates are y up: a negative y offset falls downwards on screen.
    painter_.drawImage(QPointF(sh.offset.x() * scale_, -sh.offset.y() * scale_), cast);
    painter_.restore();
}

template <class Op> void Painter::draw(Compositing op, bool opaqueSource, Op&& paint) {
    if (ended_) return;
    // Onto the window, anything but a source-over would reach the pixels beneath the view.
    // An opaque copy is one: it lerps by coverage as source-over does.
    if (holding_ && op != Compositing::SourceOver && !(op == Compositing::Copy && opaqueSource && state().alpha >= 1))
        takeLayer();
    // The shadow is copied at call time because a held step may run after setShadow has changed
    // the state. A fully transparent shadow is dropped, which saves the extra image and blur.
    std::optional<Shadow> shadow;
    if (state().shadow && state().shadow->color.alpha() > 0) shadow = state().shadow;
    apply([this, op, shadow = std::move(shadow), paint = std::forward<Op>(paint)](QPainter& p) {
        if (shadow) castShadow(*shadow, paint);
        p.setCompositionMode(qtCompositionMode(op));
        paint(p);
        // Restoring source-over keeps one call's operation from leaking into later drawing,
        // including what a caller does through qt().
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    });
}

void Painter::fillRect(const QRectF& r, const QColor& color, Compositing op) {
    // The operation comes from the argument, not from setCompositing. A rectangle of x 10 and
    // width -4 is normalized to x 6 and width 4. Antialiasing is off for this fill alone, so edges
    // fall on whole pixels and adjoining fills leave no blended seam.
    draw(op, color.alpha() == 255, [r = r.normalized(), color](QPainter& p) {
        const bool aa = p.testRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(r, color);
        p.setRenderHint(QPainter::Antialiasing, aa);
    });
}

void Painter::fillPath(const graphics::Path& path, const QColor& color) { fillPath(path, QBrush(color)); }

void Painter::fillPath(const graphics::Path& path, const QBrush& brush) {
    draw(state().op, brush.isOpaque(), [q = path.qpath(), brush](QPainter& p) { p.fillPath(q, brush); });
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
    // Qt measures the limit from the join point in pen widths, while the path's value covers the
    // full miter length, hence the half: 10 becomes 5.
    pen.setMiterLimit(path.miterLimit() / 2.0);
    return pen;
}

} // namespace

void Painter::strokePath(const graphics::Path& path, const QColor& color) {
    const QPen pen = penFor(path, color);
    draw(state().op, color.alpha() == 255, [q = path.qpath(), pen](QPainter& p) { p.strokePath(q, pen); });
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
    // For bounds of 100 by 50, angle 0 gives a half length of 50, so the stops run from the left
    // edge to the right. Angle 90 gives 25, from one horizontal edge to the other.
    QLinearGradient brush(c - d * half, c + d * half);
    brush.setStops(gradient.stops());
    const QBrush fill(brush);
    draw(state().op, fill.isOpaque(), [q = path.qpath(), fill](QPainter& p) { p.fillPath(q, fill); });
}

void Painter::fillGradient(const QRectF& r, const graphics::Gradient& gradient, double angleDegrees) {
    fillGradient(graphics::Path::rect(r), gradient, angleDegrees);
}

void Painter::drawImage(const Image& image, const QRectF& rect, Compositing op, double fraction) {
    drawImage(image.pixels(), rect, op, fraction);
}

void Painter::drawImage(const QImage& image, const QRectF& rect, Compositing op, double fraction) {
    if (image.isNull()) return;
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 1.0;
    // Only an image without an alpha channel, drawn at full fraction, counts as opaque; one that
    // has the channel does not, even if its pixels are all solid.
    draw(op, !image.hasAlphaChannel() && f >= 1, [this, image, rect, f](QPainter& p) {
        p.save();
        // The fraction multiplies the alpha from setAlpha: 0.5 of 0.5 draws at 0.25.
        p.setOpacity(p.opacity() * f);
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
    textNeedsLayer();
    const QFont f = graphics::layoutFont(font);
    draw(state().op, color.alpha() == 255, [this, text, f, color, baselineStart](QPainter& p) {
        p.save();
        // Moving the origin to the baseline first makes the flip turn about that point, so the
        // text stays in place and only its direction changes.
        p.translate(baselineStart);
        if (!flipped_) p.scale(1, -1);
        p.setFont(f);
        p.setPen(color);
        p.drawText(QPointF(0, 0), text);
        p.restore();
    });
}

void Painter::drawText(const QString& text, const QFont& font, const QColor& color, const QRectF& rect, int flags) {
    textNeedsLayer();
    const QFont f = graphics::layoutFont(font);
    draw(state().op, color.alpha() == 255, [this, text, f, color, rect, flags](QPainter& p) {
        p.save();
        if (!flipped_) {
            // Mirrors y about the rectangle's middle: for y 10 and height 20 the shift is 40, so
            // 10 maps to 30 and 30 to 10. The rectangle covers the same area, and Qt's top
            // alignment means the visual top.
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
