#include <platform/graphics/context.h>
#include <platform/graphics/textlayout.h>

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace graphics {

namespace {

constexpr double kMaxPixels = 16384;

bool isNonSeparable(BlendMode m) {
    return m == BlendMode::Hue || m == BlendMode::Saturation || m == BlendMode::Color || m == BlendMode::Luminosity;
}

QPainter::CompositionMode qtMode(BlendMode m) {
    switch (m) {
    case BlendMode::Normal:
        return QPainter::CompositionMode_SourceOver;
    case BlendMode::Multiply:
        return QPainter::CompositionMode_Multiply;
    case BlendMode::Screen:
        return QPainter::CompositionMode_Screen;
    case BlendMode::Overlay:
        return QPainter::CompositionMode_Overlay;
    case BlendMode::Darken:
        return QPainter::CompositionMode_Darken;
    case BlendMode::Lighten:
        return QPainter::CompositionMode_Lighten;
    case BlendMode::Clear:
        return QPainter::CompositionMode_Clear;
    case BlendMode::Copy:
        return QPainter::CompositionMode_Source;
    case BlendMode::SourceIn:
        return QPainter::CompositionMode_SourceIn;
    case BlendMode::SourceOut:
        return QPainter::CompositionMode_SourceOut;
    case BlendMode::SourceAtop:
        return QPainter::CompositionMode_SourceAtop;
    case BlendMode::DestinationOver:
        return QPainter::CompositionMode_DestinationOver;
    case BlendMode::DestinationIn:
        return QPainter::CompositionMode_DestinationIn;
    case BlendMode::DestinationOut:
        return QPainter::CompositionMode_DestinationOut;
    case BlendMode::DestinationAtop:
        return QPainter::CompositionMode_DestinationAtop;
    case BlendMode::Xor:
        return QPainter::CompositionMode_Xor;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// Colours between stops mix as they are, not premultiplied: red to clear blue is
// purple half-way.
QLinearGradient linearBrush(const Gradient& g, const QPointF& start, const QPointF& end) {
    QLinearGradient brush(start, end);
    brush.setStops(g.stops());
    brush.setInterpolationMode(QGradient::ComponentInterpolation);
    return brush;
}

QImage transparentLike(const QImage& like, QImage::Format format) {
    QImage img(like.size(), format);
    img.fill(0);
    return img;
}

// dst = dst + (src - dst) * coverage, per premultiplied byte.
void lerpByCoverage(QImage& dst, const QImage& src, const QImage& coverage) {
    for (int y = 0; y < dst.height(); ++y) {
        uchar* d = dst.scanLine(y);
        const uchar* s = src.constScanLine(y);
        const uchar* c = coverage.constScanLine(y);
        for (int x = 0; x < dst.width(); ++x) {
            const int m = c[x];
            if (m == 0) continue;
            for (int k = 0; k < 4; ++k) {
                const int i = x * 4 + k;
                d[i] = m == 255 ? s[i] : uchar(d[i] + ((int(s[i]) - int(d[i])) * m + 127) / 255);
            }
        }
    }
}

// The operators whose result Qt's opacity changes otherwise than the original platform's
// alpha: there alpha scales the source before the operator (R = S'·Fa + D·Fb with S' = αS);
// Qt instead mixes the full-strength result with the destination. The others (source-over,
// source-atop, destination-out, xor, destination-over) come out the same either way.
enum class DestinationAlpha : uint8_t { Zero, One, Da, OneMinusDa };
struct SourceFactors {
    DestinationAlpha fa; // source factor, a function of the destination's alpha
    bool fbIsSa;         // destination factor: the source's alpha, else 0
};

std::optional<SourceFactors> sourceFactors(BlendMode m) {
    switch (m) {
    case BlendMode::Clear:
        return SourceFactors{DestinationAlpha::Zero, false};
    case BlendMode::Copy:
        return SourceFactors{DestinationAlpha::One, false};
    case BlendMode::SourceIn:
        return SourceFactors{DestinationAlpha::Da, false};
    case BlendMode::SourceOut:
        return SourceFactors{DestinationAlpha::OneMinusDa, false};
    case BlendMode::DestinationIn:
        return SourceFactors{DestinationAlpha::Zero, true};
    case BlendMode::DestinationAtop:
        return SourceFactors{DestinationAlpha::OneMinusDa, true};
    default:
        return std::nullopt;
    }
}

// Draws op with the operator, alpha scaling the source. op is drawn twice with Qt's Source
// operator at full strength, once onto transparent black and once onto opaque white:
// the first gives coverage × source (L), the difference of their alphas the coverage c.
// Then R = D·(1 − c) + α·L·Fa(Da) + D·α·La·[Fb = Sa], all premultiplied.
template <class SetUp>
void drawWithSourceAlpha(QImage& target, const std::function<void(QPainter&)>& op, const SetUp& setUp, SourceFactors f,
                         double alpha) {
    QImage onBlack = transparentLike(target, Image::PixelFormat);
    QImage onWhite(target.size(), Image::PixelFormat);
    onWhite.fill(Qt::white);
    for (QImage* layer : {&onBlack, &onWhite}) {
        QPainter painter(layer);
        setUp(painter);
        painter.setOpacity(1);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        op(painter);
    }
    for (int y = 0; y < target.height(); ++y) {
        uchar* d = target.scanLine(y);
        const uchar* l = onBlack.constScanLine(y);
        const uchar* w = onWhite.constScanLine(y);
        for (int x = 0; x < target.width(); ++x, d += 4, l += 4, w += 4) {
            const double c = std::clamp(1.0 - (w[3] - l[3]) / 255.0, 0.0, 1.0);
            if (c == 0) continue;
            const double da = d[3] / 255.0, la = alpha * l[3] / 255.0;
            const double fa = f.fa == DestinationAlpha::One          ? 1.0
                              : f.fa == DestinationAlpha::Da         ? da
                              : f.fa == DestinationAlpha::OneMinusDa ? 1.0 - da
                                                                     : 0.0;
            const double keep = 1.0 - c + (f.fbIsSa ? la : 0.0);
            for (int k = 0; k < 4; ++k)
                d[k] = uchar(std::lround(std::clamp(d[k] * keep + alpha * l[k] * fa, 0.0, 255.0)));
        }
    }
}

struct Rgb {
    double r, g, b;
};
double lum(Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }
Rgb clipColor(Rgb c) {
    const double l = lum(c);
    const double n = std::min({c.r, c.g, c.b});
    const double x = std::max({c.r, c.g, c.b});
    if (n < 0) c = {l + (c.r - l) * l / (l - n), l + (c.g - l) * l / (l - n), l + (c.b - l) * l / (l - n)};
    if (x > 1) {
        const double k = (1 - l) / (x - l);
        c = {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
    }
    return c;
}
Rgb setLum(Rgb c, double l) {
    const double d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}
double sat(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
Rgb setSat(Rgb c, double s) {
    double* v[3] = {&c.r, &c.g, &c.b};
    std::sort(v, v + 3, [](double* a, double* b) { return *a < *b; });
    if (*v[2] > *v[0]) {
        *v[1] = (*v[1] - *v[0]) * s / (*v[2] - *v[0]);
        *v[2] = s;
    } else {
        *v[1] = *v[2] = 0;
    }
    *v[0] = 0;
    return c;
}

} // namespace

void blurAlpha(QImage& img, double sigma) {
    if (!(sigma > 0.1)) return; // also NaN
    const int w = img.width(), h = img.height();
    // Box width for three passes approximating the Gaussian. Beyond 2^24 every box average
    // of a line (at most 16384 * 255) rounds to 0, as it does for any wider box; the bound
    // keeps the window an int.
    const double wanted = (std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) - 1.0) / 2.0;
    const int r = std::max(1, int(std::lround(std::min(wanted, double(1 << 24)))));
    std::vector<int> line(size_t(std::max(w, h)));
    auto pass = [&](uchar* base, int count, qsizetype stride) {
        for (int i = 0; i < count; ++i) line[size_t(i)] = base[i * stride];
        int sum = 0;
        const int window = 2 * r + 1;
        for (int i = 0; i <= r && i < count; ++i) sum += line[size_t(i)];
        for (int i = 0; i < count; ++i) {
            base[i * stride] = uchar((sum + window / 2) / window);
            const int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= line[size_t(out)];
            if (in < count) sum += line[size_t(in)];
        }
    };
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < h; ++y) pass(img.scanLine(y), w, 1);
        for (int x = 0; x < w; ++x) pass(img.bits() + x, h, img.bytesPerLine());
    }
}

void blendPixel(BlendMode mode, const uchar* s, uchar* d, double alpha) {
    const double sa = s[3] / 255.0, as = sa * alpha, ab = d[3] / 255.0;
    if (as <= 0) return;
    const Rgb cs{s[0] / 255.0 / sa, s[1] / 255.0 / sa, s[2] / 255.0 / sa};
    const Rgb cb = ab > 0 ? Rgb{d[0] / 255.0 / ab, d[1] / 255.0 / ab, d[2] / 255.0 / ab} : Rgb{0, 0, 0};
    Rgb b{};
    switch (mode) {
    case BlendMode::Hue:
        b = setLum(setSat(cs, sat(cb)), lum(cb));
        break;
    case BlendMode::Saturation:
        b = setLum(setSat(cb, sat(cs)), lum(cb));
        break;
    case BlendMode::Luminosity:
        b = setLum(cb, lum(cs));
        break;
    default:
        b = setLum(cs, lum(cb));
        break; // Color
    }
    auto channel = [&](double csv, double cbv, double bv) {
        const double premult = as * (1 - ab) * csv + as * ab * std::clamp(bv, 0.0, 1.0) + (1 - as) * ab * cbv;
        return uchar(std::lround(std::clamp(premult, 0.0, 1.0) * 255.0));
    };
    const uchar r = channel(cs.r, cb.r, b.r), g = channel(cs.g, cb.g, b.g), bl = channel(cs.b, cb.b, b.b);
    d[3] = uchar(std::lround(std::clamp(as + ab - as * ab, 0.0, 1.0) * 255.0));
    d[0] = std::min(r, d[3]);
    d[1] = std::min(g, d[3]);
    d[2] = std::min(bl, d[3]);
}

BitmapContext::BitmapContext(QSizeF sizeInPoints, double scale, Origin origin, bool opaque)
    : size_(sizeInPoints), scale_(scale > 0 && std::isfinite(scale) ? scale : 1.0), origin_(origin), opaque_(opaque) {
    states_.emplace_back();
    const double w = std::ceil(sizeInPoints.width() * scale_ - 1e-9);
    const double h = std::ceil(sizeInPoints.height() * scale_ - 1e-9);
    if (!(w >= 1 && h >= 1 && w <= kMaxPixels && h <= kMaxPixels)) return;
    buffer_ = QImage(int(w), int(h), Image::PixelFormat);
    if (buffer_.isNull()) return;
    buffer_.setDotsPerMeterX(2835);
    buffer_.setDotsPerMeterY(2835);
    buffer_.fill(opaque ? QColor(Qt::black) : QColor(Qt::transparent));
    if (origin_ == Origin::BottomLeft) state().user = QTransform(1, 0, 0, -1, 0, sizeInPoints.height());
}

BitmapContext::~BitmapContext() = default;

Image BitmapContext::image() const {
    if (buffer_.isNull()) return {};
    QImage copy = buffer_.copy();
    if (opaque_) {
        // Opaque contexts have no alpha of their own: what shows is the picture over black.
        for (int y = 0; y < copy.height(); ++y) {
            uchar* row = copy.scanLine(y);
            for (int x = 0; x < copy.width(); ++x) row[x * 4 + Image::AlphaOffset] = 255;
        }
    }
    return Image(copy, scale_);
}

void BitmapContext::save() { states_.push_back(state()); }

void BitmapContext::restore() {
    if (states_.size() > 1) states_.pop_back();
}

void BitmapContext::translate(double dx, double dy) { state().user = QTransform::fromTranslate(dx, dy) * state().user; }
void BitmapContext::scaleBy(double sx, double sy) { state().user = QTransform::fromScale(sx, sy) * state().user; }
void BitmapContext::rotate(double degrees) { state().user = QTransform().rotate(degrees) * state().user; }
void BitmapContext::concat(const QTransform& t) { state().user = t * state().user; }
void BitmapContext::setAlpha(double a) { state().alpha = std::clamp(std::isfinite(a) ? a : 1.0, 0.0, 1.0); }

QTransform BitmapContext::deviceTransform() const { return state().user * QTransform::fromScale(scale_, scale_); }

QTransform BitmapContext::uprightTransform(const QRectF& r) const {
    QTransform local;
    if (origin_ == Origin::BottomLeft)
        local = QTransform(1, 0, 0, -1, r.left(), r.bottom());
    else
        local = QTransform::fromTranslate(r.left(), r.top());
    // Only the y direction of the base matters: a user flip still mirrors, as it should.
    return local * deviceTransform();
}

QPolygonF BitmapContext::userSpaceBounds() const {
    bool invertible = false;
    const QTransform inv = deviceTransform().inverted(&invertible);
    if (!invertible) return {};
    return inv.map(QPolygonF(QRectF(-1, -1, buffer_.width() + 2, buffer_.height() + 2)));
}

void BitmapContext::intersectClip(const QImage& coverage) {
    if (!state().clip) {
        state().clip = std::make_shared<const QImage>(coverage);
        return;
    }
    QImage merged = coverage;
    const QImage& old = *state().clip;
    for (int y = 0; y < merged.height(); ++y) {
        uchar* m = merged.scanLine(y);
        const uchar* o = old.constScanLine(y);
        for (int x = 0; x < merged.width(); ++x) m[x] = uchar((int(m[x]) * o[x] + 127) / 255);
    }
    state().clip = std::make_shared<const QImage>(std::move(merged));
}

void BitmapContext::clipToRect(const QRectF& r) { clipToPath(Path::rect(r)); }

void BitmapContext::clipToPath(const Path& p) {
    if (!isValid()) return;
    QImage coverage = transparentLike(buffer_, QImage::Format_Alpha8);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, state().antialias);
        painter.setTransform(deviceTransform());
        painter.fillPath(p.qpath(), Qt::black);
    }
    intersectClip(coverage);
}

void BitmapContext::clipToMask(const QRectF& r, const Image& mask) {
    if (!isValid()) return;
    QImage coverage = transparentLike(buffer_, QImage::Format_Alpha8);
    if (!mask.isNull()) {
        QImage source = mask.qimage();
        if (!mask.hasAlphaChannel()) {
            source = source.convertToFormat(QImage::Format_Grayscale8);
            source.reinterpretAsFormat(QImage::Format_Alpha8);
        }
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setTransform(uprightTransform(r));
        painter.drawImage(QRectF(0, 0, r.width(), r.height()), source);
    }
    intersectClip(coverage);
}

void BitmapContext::drawLayer(QImage& target, const QImage& layer, QPoint offset, BlendMode mode, double alpha) const {
    if (isNonSeparable(mode)) {
        for (int y = 0; y < layer.height(); ++y) {
            const int ty = y + offset.y();
            if (ty < 0 || ty >= target.height()) continue;
            const uchar* s = layer.constScanLine(y);
            uchar* d = target.scanLine(ty);
            for (int x = 0; x < layer.width(); ++x) {
                const int tx = x + offset.x();
                if (tx < 0 || tx >= target.width() || s[x * 4 + 3] == 0) continue;
                blendPixel(mode, s + x * 4, d + tx * 4, alpha);
            }
        }
        return;
    }
    QPainter painter(&target);
    painter.setCompositionMode(qtMode(mode));
    painter.drawImage(offset, layer);
}

void BitmapContext::paint(const std::function<void(QPainter&)>& op) {
    if (!isValid() || !op) return;
    const State& st = state();
    auto setUp = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, st.antialias);
        painter.setRenderHint(QPainter::TextAntialiasing, st.antialias);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, st.interpolation != InterpolationQuality::None);
        painter.setTransform(deviceTransform());
        painter.setOpacity(st.alpha);
    };
    // With a clip, draw onto a copy and keep of it only what the clip covers.
    QImage clipped;
    if (st.clip) clipped = buffer_.copy();
    QImage& target = st.clip ? clipped : buffer_;

    const bool shadowed = st.shadow && st.shadow->color.alpha > 0;
    if (shadowed || isNonSeparable(st.mode)) {
        // Non-separable blends apply alpha themselves: an 8-bit layer drawn at alpha would
        // lose the precision of near-grey colours before the blend.
        const bool nonSeparable = isNonSeparable(st.mode);
        const double blendAlpha = nonSeparable ? st.alpha : 1.0;
        QImage layer = transparentLike(buffer_, Image::PixelFormat);
        {
            QPainter painter(&layer);
            setUp(painter);
            if (nonSeparable) painter.setOpacity(1);
            op(painter);
        }
        if (shadowed) {
            const Shadow& sh = *st.shadow;
            QImage alphaMask = layer.convertToFormat(QImage::Format_Alpha8);
            blurAlpha(alphaMask, sh.blur * scale_ / 2.0);
            QImage shadowLayer = transparentLike(buffer_, Image::PixelFormat);
            {
                QPainter painter(&shadowLayer);
                painter.drawImage(0, 0, alphaMask);
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                painter.fillRect(shadowLayer.rect(), sh.color.toQColor());
            }
            const double dy = origin_ == Origin::BottomLeft ? -sh.offset.y() : sh.offset.y();
            // Beyond the context's own size a shadow shows nothing; held there so the
            // pixel offset stays a valid int (and NaN means no offset).
            auto pixels = [&](double points, int limit) {
                const double v = points * scale_;
                return std::isfinite(v) ? int(std::lround(std::clamp(v, -double(limit), double(limit)))) : 0;
            };
            const QPoint offset(pixels(sh.offset.x(), buffer_.width()), pixels(dy, buffer_.height()));
            drawLayer(target, shadowLayer, offset, st.mode, blendAlpha);
        }
        drawLayer(target, layer, QPoint(0, 0), st.mode, blendAlpha);
    } else if (st.alpha < 1 && sourceFactors(st.mode)) {
        drawWithSourceAlpha(target, op, setUp, *sourceFactors(st.mode), st.alpha);
    } else {
        QPainter painter(&target);
        setUp(painter);
        painter.setCompositionMode(qtMode(st.mode));
        op(painter);
    }
    if (st.clip) lerpByCoverage(buffer_, clipped, *st.clip);
}

void BitmapContext::fillRect(const QRectF& r) { fillRect(r, state().fill); }

void BitmapContext::fillRect(const QRectF& r, const graphics::Color& c) {
    const QColor q = c.toQColor();
    paint([&](QPainter& p) { p.fillRect(r.normalized(), q); });
}

void BitmapContext::clearRect(const QRectF& r) {
    save();
    setShadow(std::nullopt);
    setAlpha(1);
    setBlendMode(BlendMode::Clear);
    paint([&](QPainter& p) { p.fillRect(r.normalized(), Qt::black); });
    restore();
}

void BitmapContext::fillPath(const Path& path) { fillPath(path, state().fill); }

void BitmapContext::fillPath(const Path& path, const graphics::Color& c) {
    const QColor q = c.toQColor();
    paint([&](QPainter& p) { p.fillPath(path.qpath(), q); });
}

void BitmapContext::strokePath(const Path& path) { strokePath(path, state().stroke); }

void BitmapContext::strokePath(const Path& path, const graphics::Color& c) {
    QPen pen(c.toQColor());
    pen.setWidthF(path.lineWidth());
    pen.setCapStyle(path.lineCap() == LineCap::Round    ? Qt::RoundCap
                    : path.lineCap() == LineCap::Square ? Qt::SquareCap
                                                        : Qt::FlatCap);
    pen.setJoinStyle(path.lineJoin() == LineJoin::Round   ? Qt::RoundJoin
                     : path.lineJoin() == LineJoin::Bevel ? Qt::BevelJoin
                                                          : Qt::SvgMiterJoin);
    pen.setMiterLimit(path.miterLimit());
    paint([&](QPainter& p) { p.strokePath(path.qpath(), pen); });
}

void BitmapContext::drawImage(const Image& image, const QRectF& r) {
    if (image.isNull() || r.isEmpty()) return;
    const QTransform upright = uprightTransform(r.normalized());
    const QRectF box(0, 0, std::abs(r.width()), std::abs(r.height()));
    paint([&](QPainter& p) {
        p.setTransform(upright);
        p.drawImage(box, image.qimage());
    });
}

void BitmapContext::drawLinearGradient(const Gradient& g, const QPointF& start, const QPointF& end, unsigned extend) {
    if (g.isEmpty()) return;
    const QLinearGradient brush = linearBrush(g, start, end);
    QPainterPath region;
    region.addPolygon(userSpaceBounds());
    const QPointF dir = end - start;
    const double len2 = QPointF::dotProduct(dir, dir);
    if (len2 > 0 && extend != ExtendBoth) {
        // Keep to the band between the lines through start and end, across the direction.
        double reach = 0;
        for (const QPointF& corner : userSpaceBounds())
            reach = std::max(reach, std::hypot(corner.x() - start.x(), corner.y() - start.y()));
        reach += std::sqrt(len2);
        const QPointF unit = dir / std::sqrt(len2);
        const QPointF across(-unit.y() * reach, unit.x() * reach);
        const QPointF from = (extend & ExtendBefore) ? start - unit * reach : start;
        const QPointF to = (extend & ExtendAfter) ? end + unit * reach : end;
        QPainterPath band;
        band.addPolygon(QPolygonF({from + across, to + across, to - across, from - across}));
        band.closeSubpath();
        region = region.intersected(band);
    }
    paint([&](QPainter& p) { p.fillPath(region, brush); });
}

void BitmapContext::drawRadialGradient(const Gradient& g, const QPointF& startCentre, double startRadius,
                                       const QPointF& endCentre, double endRadius, unsigned extend) {
    if (!isValid() || g.isEmpty() || !(endRadius >= 0) || !(startRadius >= 0) || !std::isfinite(endRadius) ||
        !std::isfinite(startRadius) || !std::isfinite(startCentre.x()) || !std::isfinite(startCentre.y()) ||
        !std::isfinite(endCentre.x()) || !std::isfinite(endCentre.y()))
        return;
    bool invertible = false;
    const QTransform toUser = deviceTransform().inverted(&invertible);
    if (!invertible) return;

    // The colours along t, premultiplied.
    constexpr int Steps = 1024;
    std::vector<std::array<uchar, 4>> table(Steps + 1);
    for (int i = 0; i <= Steps; ++i) {
        const Color c = g.colorAt(double(i) / Steps);
        const double a = std::clamp(c.alpha, 0.0, 1.0);
        auto byte = [](double v) { return uchar(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        table[size_t(i)] = {byte(c.red * a), byte(c.green * a), byte(c.blue * a), byte(a)};
    }

    // The circles c(t) = start + t (end - start), r(t) = startRadius + t (endRadius -
    // startRadius); a point takes the colour of the largest t whose circle passes
    // through it with r(t) >= 0. Without extension t stays in 0...1, which paints the
    // cone the two circles span.
    const bool before = extend & ExtendBefore, after = extend & ExtendAfter;
    const double dx = endCentre.x() - startCentre.x(), dy = endCentre.y() - startCentre.y();
    const double dr = endRadius - startRadius;
    const double a = dx * dx + dy * dy - dr * dr;
    auto acceptable = [&](double t) {
        return std::isfinite(t) && startRadius + t * dr >= 0 && (before || t >= 0) && (after || t <= 1);
    };
    QImage layer = transparentLike(buffer_, Image::PixelFormat);
    QRect area = layer.rect();
    if (!before && !after) {
        const QRectF hull =
            QRectF(startCentre - QPointF(startRadius, startRadius), QSizeF(2 * startRadius, 2 * startRadius))
                .united(QRectF(endCentre - QPointF(endRadius, endRadius), QSizeF(2 * endRadius, 2 * endRadius)));
        const QRectF device = deviceTransform().mapRect(hull).adjusted(-1, -1, 1, 1);
        if (!(device.width() < 4 * kMaxPixels && device.height() < 4 * kMaxPixels)) return;
        area &= device.toAlignedRect();
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uchar* row = layer.scanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPointF p = toUser.map(QPointF(x + 0.5, y + 0.5)) - startCentre;
            const double b = p.x() * dx + p.y() * dy + startRadius * dr;
            const double c = p.x() * p.x() + p.y() * p.y() - startRadius * startRadius;
            // a t^2 - 2 b t + c = 0, solved without cancellation.
            const double disc = b * b - a * c;
            if (disc < 0) continue;
            const double q = b >= 0 ? b + std::sqrt(disc) : b - std::sqrt(disc);
            double roots[2];
            int n = 0;
            if (a != 0) roots[n++] = q / a;
            if (q != 0) roots[n++] = c / q;
            if (n == 2 && roots[1] > roots[0]) std::swap(roots[0], roots[1]);
            int found = -1;
            for (int i = 0; i < n && found < 0; ++i)
                if (acceptable(roots[i])) found = i;
            if (found < 0) continue;
            const auto& colour = table[size_t(std::lround(std::clamp(roots[found], 0.0, 1.0) * Steps))];
            std::memcpy(row + x * 4, colour.data(), 4);
        }
    }
    paint([&](QPainter& painter) {
        painter.resetTransform();
        painter.drawImage(0, 0, layer);
    });
}

void BitmapContext::fillPathWithGradient(const Path& path, const Gradient& g, double angleDegrees) {
    if (g.isEmpty() || path.isEmpty()) return;
    const QRectF b = path.bounds();
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const QPointF unit(std::cos(a), std::sin(a));
    const double half = (std::abs(b.width() * unit.x()) + std::abs(b.height() * unit.y())) / 2.0;
    const QLinearGradient brush = linearBrush(g, b.center() - unit * half, b.center() + unit * half);
    paint([&](QPainter& p) { p.fillPath(path.qpath(), brush); });
}

void BitmapContext::drawTextLine(const AttributedText& text, const QPointF& baselineOrigin) {
    drawTextLine(TextLayout::singleLine(text), baselineOrigin);
}

void BitmapContext::drawTextLine(const TextLayout& layout, const QPointF& baselineOrigin) {
    if (layout.lineCount() == 0) return;
    const QTransform upright = uprightTransform(QRectF(baselineOrigin, QSizeF(0, 0)));
    paint([&](QPainter& p) {
        p.setTransform(upright);
        layout.draw(p, QPointF(0, -layout.lines().front().baseline));
    });
}

void BitmapContext::drawText(const TextLayout& layout, const QRectF& rect) {
    if (layout.lineCount() == 0 || rect.isEmpty()) return;
    const QRectF r = rect.normalized();
    const QTransform upright = uprightTransform(r);
    paint([&](QPainter& p) {
        p.setTransform(upright);
        p.setClipRect(QRectF(0, 0, r.width(), r.height()));
        layout.draw(p, QPointF(0, 0));
    });
}

} // namespace graphics
