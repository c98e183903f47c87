/*
 * Draws small bitmaps, builds curves through points, picks colours and fonts, and measures labels
 * and views for the player's interface. One line-height rule, computed from a text's width and
 * font size, ties the font and label parts together: the label maker lays text out by it, and the
 * line measurements divide heights by it to turn them back into line counts. The image makers that
 * compose pixels pass their steps to one helper, which owns the bitmap context and rejects
 * unusable sizes. Fonts loaded on demand go into the shared registry, so later requests find them
 * there.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/random.h>
#include <platform/graphics/context.h>
#include <platform/graphics/fonts.h>
#include <platform/graphics/gradient.h>
#include <platform/graphics/textlayout.h>
#include <library/runtime/QFNTexture.h>
#include <player/theme/QFNUIKitExtensions.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {
constexpr double kPhi = 1.618033988749895;
// Half of 1 / phi, that is 0.618034 / 2.
constexpr double kHalfInversePhi = 0.3090169943749474;
// The largest finite float, used as a ceiling so that a measured height stays finite.
constexpr double kUnlimited = 3.4028234663852886e38;

double roundHalfAway(double v) { return std::round(v); } // std::round rounds halves away from zero

QPointF scaled(const QPointF& p, double f) { return p * f; }
} // namespace

// ---- Curves ----

std::optional<graphics::Path> QFNBezierPathExtensions::bezierPathWithPoints(const std::vector<QPointF>& points,
                                                                            bool endsAsControls) {
    // An empty list must not reach front() and back(), which need an element; the plain overload
    // answers none for it. Two points are enough on this path, because doubling the ends makes
    // four.
    if (!endsAsControls || points.empty()) return bezierPathWithPoints(points);
    std::vector<QPointF> all;
    all.reserve(points.size() + 2);
    all.push_back(points.front());
    all.insert(all.end(), points.begin(), points.end());
    all.push_back(points.back());
    return bezierPathWithPoints(all);
}

// Each window of four neighbouring points gives one cubic segment from its second point to its
// third, so n points give n - 3 segments. Without doubling, the first and last points only shape
// the curve and are not on its drawn part: 5 points give 2 segments, from the second point to the
// fourth.
std::optional<graphics::Path> QFNBezierPathExtensions::bezierPathWithPoints(const std::vector<QPointF>& pts) {
    if (pts.size() < 4) return std::nullopt;
    graphics::Path path;
    auto dist = [](const QPointF& a, const QPointF& b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); };
    for (size_t i = 0; i + 3 < pts.size(); ++i) {
        const QPointF &p0 = pts[i], &p1 = pts[i + 1], &p2 = pts[i + 2], &p3 = pts[i + 3];
        const double d1 = dist(p0, p1), d2 = dist(p1, p2), d3 = dist(p2, p3);
        QPointF c1 = p1, c2 = p2;
        // Coinciding points, as the doubled first point makes them, would bring the divisor below
        // to zero, so the control point then stays on p1. Otherwise the square roots of the
        // distances weight the tangent. For evenly spaced x values 0, 1, 2, 3 all distances are 1
        // and c1 is (2 - 0 + 6 * 1) / 6 = 1.33.
        if (d1 >= 0.00001) {
            const double s1 = std::sqrt(d1), s2 = std::sqrt(d2);
            c1 = (scaled(p2, d1) - scaled(p0, d2) + scaled(p1, 2 * d1 + 3 * s1 * s2 + d2)) / (3 * s1 * (s1 + s2));
        }
        // The mirror image of the step above, seen from p2; for the same four points c2 is (1 - 3
        // + 6 * 2) / 6 = 1.67. The doubled last point is the case that skips it.
        if (d3 >= 0.00001) {
            const double s3 = std::sqrt(d3), s2 = std::sqrt(d2);
            c2 = (scaled(p1, d3) - scaled(p3, d2) + scaled(p2, 2 * d3 + 3 * s3 * s2 + d2)) / (3 * s3 * (s3 + s2));
        }
        // Moving once keeps the path in one piece: the p2 where a segment ends is the p1 of the
        // next window.
        if (i == 0) path.moveTo(p1);
        path.curveTo(p2, c1, c2);
    }
    return path;
}

// ---- Colours ----

graphics::Color QFNColorExtensions::quillonblueColor() { return graphics::Color::fromRGB255(51, 186, 231); }
graphics::Color QFNColorExtensions::corvalePurpleColor() { return graphics::Color::fromRGB255(140, 84, 186); }
graphics::Color QFNColorExtensions::tovanRedColor() { return graphics::Color::fromRGB255(251, 83, 83); }
graphics::Color QFNColorExtensions::merielGreenColor() { return graphics::Color::fromRGB255(136, 209, 104); }

graphics::Color QFNColorExtensions::colorWithHex(uint32_t hex, double alpha) {
    return graphics::Color::fromHex(hex, alpha);
}

graphics::Color QFNColorExtensions::colorWithHexString(const QString& text, double alpha) {
    return graphics::Color::fromHexString(text, alpha);
}

graphics::Color QFNColorExtensions::randomColorWithAlpha(double alpha) {
    // The divisor is 2^32, so a 32-bit value lands in 0 up to but not including 1; 2^31 gives 0.5.
    auto unit = [] { return foundation::random32() / 4294967296.0; };
    const double r = unit(), g = unit(), b = unit();
    return {r, g, b, alpha};
}

// ---- Blur ----

int QFNDeviceExtensions::osMajorVersion(const foundation::DeviceProfile& profile) {
    // Takes the text before the first dot, so "10.3.1" gives 10. Text that is not a number gives
    // 0, which canBlur treats as too old.
    return profile.systemVersion.section(u'.', 0, 0).toInt();
}

bool QFNDeviceExtensions::blurSupported(const QString& model) {
    // A list of exceptions matched on the whole string: a model that is not listed, an empty or
    // unknown one included, counts as able to blur. The entry "iPad" therefore does not cover
    // other names that begin with it.
    static const QStringList without{"iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPhone3,2",
                                     "iPhone3,3", "iPod1,1",   "iPod2,1",   "iPod2,2",   "iPod3,1",
                                     "iPod4,1",   "iPad",      "iPad1,1",   "iPad2,1",   "iPad2,2",
                                     "iPad2,3",   "iPad2,4",   "iPad3,1",   "iPad3,2",   "iPad3,3"};
    return !without.contains(model);
}

bool QFNDeviceExtensions::canBlur(const foundation::DeviceProfile& profile) {
    return osMajorVersion(profile) >= 8 && !profile.reduceTransparency && blurSupported(profile.machineModel);
}

// ---- Fonts ----

std::optional<QFont> QFNFontExtensions::customFontWithName(const QString& name, double size) {
    auto& registry = graphics::FontRegistry::shared();
    if (auto f = registry.font(name, size)) return f;
    // Tested before the name is used to look for a file. A name the registry already knows has
    // been answered above, whatever its form.
    if (!foundation::Bundle::isPlainName(name)) return std::nullopt;
    if (auto bundle = foundation::Bundle::mainBundle()->bundleNamed(QStringLiteral("QFNResources-iOS"))) {
        const QString path = bundle->pathForResource(name, QStringLiteral("otf"));
        if (!path.isEmpty()) (void)registry.registerFontFile(path); // a failed registration leaves the answer none
        if (auto f = registry.font(name, size)) return f;
        // The bundle's faces also answer the names stories use for them (the registry's table),
        // which are not their file names.
        static std::once_flag folderRegistered;
        // Runs on the first request that the font's own file could not answer, and once per
        // process, since it registers the whole folder. Threads arriving meanwhile wait for it to
        // finish, so the lookup below sees its result. A missing bundle does not use up the flag.
        std::call_once(folderRegistered, [&] { registry.registerFontsInFolder(bundle->resourcePath()); });
    }
    return registry.font(name, size);
}

double QFNFontExtensions::lineHeightForWidth(double width, double fontSize) {
    // At a width of em * em the bracket below is zero and the height is fontSize * phi; narrower
    // text gets tighter lines and wider text looser ones. For size 16, em * em is about 670: width
    // 670 gives 26, width 300 gives 23 and width 0 gives 21. Size 0 gives NaN, so callers that
    // divide by the result have to allow for that.
    const double em = fontSize * kPhi;
    return roundHalfAway(fontSize * (kPhi - kHalfInversePhi * (1 - width / (em * em))));
}

// ---- Images ----

namespace {

double screenScale() { return foundation::Device::screenScale(); }

// A fresh transparent context of the size at the screen's scale, drawn by op.
graphics::Image draw(const QSizeF& size, const std::function<void(graphics::BitmapContext&)>& op) {
    // The negated comparisons turn away NaN as well as zero and negative sizes. The caller then
    // gets an empty image and op does not run, so drawing steps may rely on a positive size.
    if (!(size.width() > 0) || !(size.height() > 0)) return {};
    graphics::BitmapContext ctx(size, screenScale());
    if (!ctx.isValid()) return {};
    // op runs before this function returns, which lets the callers' lambdas capture their
    // arguments by reference.
    op(ctx);
    return ctx.image();
}

QRectF rectOf(const graphics::Image& image) { return QRectF(QPointF(0, 0), image.size()); }

} // namespace

graphics::Image QFNImageMakers::imageWithColor(const graphics::Color& color, const QSizeF& size) {
    return draw(size, [&](graphics::BitmapContext& c) { c.fillRect(QRectF(QPointF(0, 0), size), color); });
}

graphics::Image QFNImageMakers::imageWithColor(const graphics::Color& color, double radius) {
    return draw(QSizeF(2 * radius, 2 * radius), [&](graphics::BitmapContext& c) {
        c.fillPath(graphics::Path::ellipse(QRectF(0, 0, 2 * radius, 2 * radius)), color);
    });
}

graphics::Image QFNImageMakers::imageWithColor(const graphics::Color& color, const graphics::Image& mask,
                                               const graphics::Image& base) {
    return draw(mask.size(), [&](graphics::BitmapContext& c) {
        // Drawn before the clip is set, so the base shows whole and only the colour is confined to
        // the mask.
        if (!base.isNull()) c.drawImage(base, rectOf(mask));
        c.clipToMask(rectOf(mask), mask);
        c.fillRect(rectOf(mask), color);
    });
}

// The result has the mask's size, while the image keeps its own: a larger image is cut off at the
// mask's edge and a smaller one leaves the rest transparent.
graphics::Image QFNImageMakers::imageWithImage(const graphics::Image& image, const graphics::Image& mask) {
    return draw(mask.size(), [&](graphics::BitmapContext& c) {
        c.clipToMask(rectOf(mask), mask);
        c.drawImage(image, rectOf(image));
    });
}

graphics::Image QFNImageMakers::blendGrayscaleImage(const graphics::Image& image, const graphics::Color& color,
                                                    double alpha) {
    return draw(image.size(), [&](graphics::BitmapContext& c) {
        c.setAlpha(alpha);
        c.fillRect(rectOf(image), color);
        // DestinationIn keeps what is already drawn in proportion to the alpha of what comes next,
        // so the flat colour takes on the image's shape. The image's own colours do not show.
        c.setBlendMode(graphics::BlendMode::DestinationIn);
        c.drawImage(image, rectOf(image));
    });
}

graphics::Image QFNImageMakers::blendColorImage(const graphics::Image& image, const graphics::Color& color,
                                                double alpha) {
    return draw(image.size(), [&](graphics::BitmapContext& c) {
        c.setAlpha(alpha);
        // A backing for the image's transparent parts during the colour blend; the final
        // DestinationIn step cuts it away again outside the image's shape.
        c.fillRect(rectOf(image), graphics::Color::black());
        c.drawImage(image, rectOf(image));
        // Color mode takes hue and saturation from the fill and keeps the luminosity of the
        // picture beneath, so shading survives the tint.
        c.setBlendMode(graphics::BlendMode::Color);
        c.fillRect(rectOf(image), color);
        c.setBlendMode(graphics::BlendMode::DestinationIn);
        c.drawImage(image, rectOf(image));
    });
}

graphics::Image QFNImageMakers::fillWhiteAreaOfImage(const graphics::Image& image, const graphics::Color& color) {
    return draw(image.size(), [&](graphics::BitmapContext& c) {
        c.fillRect(rectOf(image), graphics::Color::black());
        c.drawImage(image, rectOf(image));
        // Multiplying turns white into the colour and leaves black black; a grey of 0.5 under a
        // channel of 0.8 gives 0.4.
        c.setBlendMode(graphics::BlendMode::Multiply);
        c.fillRect(rectOf(image), color);
        c.setBlendMode(graphics::BlendMode::DestinationIn);
        c.drawImage(image, rectOf(image));
    });
}

graphics::Image QFNImageMakers::radialGradientWithRadius(double radius, const QVariantList& colors) {
    return radialGradientInSize(QSizeF(2 * radius, 2 * radius), colors);
}

graphics::Image QFNImageMakers::radialGradientInSize(const QSizeF& size, const QVariantList& colors,
                                                     const std::vector<double>& locations) {
    std::vector<graphics::Color> stops;
    for (const QVariant& v : colors) {
        if (v.metaType() == QMetaType::fromType<QColor>())
            stops.push_back(graphics::Color::fromQColor(v.value<QColor>()));
        else if (v.canView<graphics::Color>() || v.metaType() == QMetaType::fromType<graphics::Color>())
            stops.push_back(v.value<graphics::Color>());
    }
    // With no usable entry, an empty list included, the gradient fades from white at the centre to
    // transparent at the rim.
    if (stops.empty()) stops = {graphics::Color::white(), graphics::Color::white().withAlpha(0)};
    const double side = std::max(size.width(), size.height());
    return draw(size, [&](graphics::BitmapContext& c) {
        // Squeezes a circle of diameter side into an ellipse that fills the size. For 200 x 100
        // the side is 200 and the scales are 1 and 0.5, so the centre (100, 100) lands on (100,
        // 50).
        c.scaleBy(size.width() / side, size.height() / side);
        const QPointF centre(side / 2, side / 2);
        c.drawRadialGradient(graphics::Gradient(stops, locations), centre, 0, centre, side / 2, graphics::ExtendNone);
    });
}

graphics::Image QFNImageMakers::resizeImage(const graphics::Image& image, double sx, double sy) {
    return image.resized(sx, sy);
}

std::vector<std::vector<int>> QFNImageMakers::booleanArrayWithThreshold(const graphics::Image& image, double threshold,
                                                                        int margin, bool inverted) {
    // Margin cells start as 0 and flip to 1, so an inverted result has a ring of ones around it
    // whatever margin was asked for.
    if (inverted) margin = 1;
    if (image.isNull()) return {};
    const QByteArray grid = QFNImageExtensions::alphaComponentArray(image.qimage(), threshold, 1, image.scale());
    const auto rows = qint64(QFNImageExtensions::componentHeightForStepSize(image.qimage(), 1, image.scale()));
    const auto cols = qint64(QFNImageExtensions::componentWidthForStepSize(image.qimage(), 1, image.scale()));
    // The loop below indexes the grid by row and column, so a grid with fewer cells than rows *
    // cols is refused.
    if (grid.isEmpty() || rows == 0 || cols == 0 || grid.size() < rows * cols) return {};
    // A negative margin could make the sizes below negative, and the casts to size_t would turn
    // those into huge ones.
    margin = std::max(0, margin);
    std::vector<std::vector<int>> out(size_t(rows + 2 * margin), std::vector<int>(size_t(cols + 2 * margin), 0));
    for (qint64 r = 0; r < rows + 2 * margin; ++r)
        for (qint64 c = 0; c < cols + 2 * margin; ++c) {
            // Maps an output cell back to the grid. With margin 1, cell (1, 1) reads grid cell (0,
            // 0), while cell (0, 0) maps to (-1, -1) and counts as 0 before any inversion.
            const qint64 gr = r - margin, gc = c - margin;
            int v = gr >= 0 && gr < rows && gc >= 0 && gc < cols && grid[gr * cols + gc] != 0 ? 1 : 0;
            out[size_t(r)][size_t(c)] = inverted ? 1 - v : v;
        }
    return out;
}

// ---- Labels ----

std::shared_ptr<ui::Label> QFNLabelExtensions::labelWithPreferredMaxLayoutWidth(
    double width, int numberOfLines, double fontSize, const QFont& font, const graphics::Color& color,
    int underlineStyle, double kerningUnits, graphics::LineBreakMode lineBreakMode, const QString& text,
    foundation::Range highlightedRange, const graphics::Color& highlightColor) {
    auto label = std::make_shared<ui::Label>();
    label->setBackgroundColor(std::nullopt);
    label->setPreferredMaxLayoutWidth(width);
    label->setNumberOfLines(numberOfLines);
    const double lineHeight = QFNFontExtensions::lineHeightForWidth(width, fontSize);
    graphics::ParagraphStyle style;
    style.alignment = graphics::TextAlignment::Center;
    // Equal minimum and maximum pin each line to the rule's height whatever the font's own
    // metrics; the line measurements below depend on that.
    style.minimumLineHeight = style.maximumLineHeight = lineHeight;
    style.lineBreakMode = lineBreakMode;
    graphics::TextAttributes a;
    a.font = font;
    a.color = color;
    a.underline = underlineStyle;
    // Kerning units are thousandths of the font size: 50 units at size 16 give 0.8.
    a.kern = double(float(kerningUnits / 1000.0 * fontSize));
    a.paragraphStyle = style;
    // Lifts the text by a quarter of the extra line height, rounded down: height 23 at size 16
    // gives floor(1.75) = 1.
    a.baselineOffset = std::floor((lineHeight - fontSize) * 0.25);
    graphics::AttributedText attributed(text, a);
    // Applied after the base attributes so that it overrides their colour; a range of length zero,
    // the default, means no highlight.
    if (highlightedRange.length != 0) attributed.setColor(highlightedRange, highlightColor);
    label->setAttributedText(attributed);
    const QSizeF needed = graphics::boundingSize(attributed, width, numberOfLines);
    label->setFrame(QRectF(0, 0, width, std::ceil(std::min(needed.height(), kUnlimited))));
    return label;
}

namespace {
// The first run's font stands for the whole label, and the label's own font is used when there is
// no run or the run has none.
double labelFontSize(const ui::Label& label) {
    const auto& runs = label.attributedText().runs();
    if (!runs.empty() && runs.front().attributes.font) return runs.front().attributes.font->pointSizeF();
    return label.font().pointSizeF();
}
} // namespace

double QFNLabelExtensions::effectiveLineHeight(const ui::Label& label) {
    const QRectF b = label.bounds();
    const double lineHeight = QFNFontExtensions::lineHeightForWidth(b.width(), labelFontSize(label));
    // Rounds to a whole number of lines, then shares the real height among them: height 70 with a
    // rule height of 23 gives 3 lines of 23.33. Below half a line the count is 0 and the full
    // height is returned.
    const double lines = roundHalfAway(b.height() / lineHeight);
    return lines > 0 ? b.height() / lines : b.height();
}

qint64 QFNLabelExtensions::lineIndexOfTextLabelComponentWithRange(const ui::Label& label, foundation::Range range,
                                                                  double lineHeight) {
    // Measures the text from its start to the end of the range, so the index found is that of the
    // line where the range ends. A measured height of 69 with lines of 23 gives 3 lines, hence
    // index 2; empty text is held at 0.
    const graphics::AttributedText cut =
        label.attributedText().substring({0, std::max<qint64>(0, range.location + range.length)});
    const double h = graphics::boundingSize(cut, label.bounds().width(), label.numberOfLines()).height();
    if (!(lineHeight > 0)) return 0;
    return std::max<qint64>(0, qint64(roundHalfAway(h / lineHeight)) - 1);
}

qint64 QFNLabelExtensions::effectiveLineIndexWithRange(const ui::Label& label, foundation::Range range) {
    const QRectF b = label.bounds();
    const double lineHeight = QFNFontExtensions::lineHeightForWidth(b.width(), labelFontSize(label));
    // Catches NaN as well as zero and negative heights before the divisions and integer
    // conversions below.
    if (!(lineHeight > 0)) return 0;
    const qint64 i = lineIndexOfTextLabelComponentWithRange(label, range, lineHeight);
    const auto lines = qint64(roundHalfAway(b.height() / lineHeight));
    const double superHeight = label.superview() ? label.superview()->bounds().height() : 0;
    const auto visible = qint64(std::floor(superHeight / lineHeight));
    // Limits the index so that the lines from it onward still fill the superview. With 10 lines of
    // 23 in a superview 92 high, 4 are visible and the limit is 6: index 8 becomes 6 and index 3
    // stays. When everything fits the result is 0; without a superview the limit is the line
    // count.
    return std::min(i, std::max<qint64>(lines - visible, 0));
}

// ---- Views ----

QPointF QFNViewExtensions::defaultOrigin(const ui::View& view) {
    const QRectF b = view.bounds();
    // The centre is where the anchor point sits, so the anchor's share of the size is taken off:
    // centre (100, 50), size 80 x 20 and anchor (0.5, 0.5) give (60, 40).
    return QPointF(view.center().x() - b.width() * view.anchorPoint().x(),
                   view.center().y() - b.height() * view.anchorPoint().y());
}

// The inverse of defaultOrigin, so the two formulas must change together. Only the centre is set;
// size and anchor stay as they are.
void QFNViewExtensions::setDefaultOrigin(ui::View& view, const QPointF& origin) {
    const QRectF b = view.bounds();
    view.setCenter(
        QPointF(origin.x() + b.width() * view.anchorPoint().x(), origin.y() + b.height() * view.anchorPoint().y()));
}

QImage QFNViewExtensions::snapshot(const ui::View& view) {
    if (view.bounds().width() == 0 || view.bounds().height() == 0) return {};
    return view.snapshot(foundation::Device::screenScale());
}
