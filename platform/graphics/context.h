#pragma once

// Bitmap drawing contexts in the manner the stories' drawing code expects: a size in
// points and a scale, RGBA8 premultiplied pixels (see image.h for the byte layout),
// drawing state with shadow, blend mode, alpha and clip kept in a save/restore stack.
//
// Coordinates: a context is either TopLeft (y grows downwards from the top-left
// corner, as Qt and the mobile image contexts have it) or BottomLeft (y grows upwards
// from the bottom-left corner, as plain bitmap contexts of the original platform).
// Images and text are drawn upright in both. Memory row 0 is the top row either way.

#include <platform/graphics/color.h>
#include <platform/graphics/gradient.h>
#include <platform/graphics/image.h>
#include <platform/graphics/path.h>

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace graphics {

class AttributedText;
class TextLayout;

enum class Origin { TopLeft, BottomLeft };

enum class BlendMode {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    // Non-separable modes, after the standard SetLum/SetSat formulas.
    Hue,
    Saturation,
    Color,
    Luminosity,
    // Porter-Duff operators; they act inside the drawn shape only.
    Clear,
    Copy,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    DestinationAtop,
    Xor,
};

enum class InterpolationQuality { None, Low, High };

// A blurred copy of what is drawn, in the colour, under it. The offset is in points
// in the context's own y direction and ignores the current transform; blur is the
// blur radius in points.
struct Shadow {
    QPointF offset;
    double blur = 0;
    graphics::Color color{0, 0, 0, 1.0 / 3.0};
    bool operator==(const Shadow&) const = default;
};

class BitmapContext {
public:
    // A context of size * scale pixels (each rounded up), transparent unless opaque,
    // in which case it starts black and its alpha stays 255 for normal drawing.
    explicit BitmapContext(QSizeF sizeInPoints, double scale = 1.0, Origin origin = Origin::TopLeft,
                           bool opaque = false);
    ~BitmapContext();
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    // False when the size was empty or too large; then every call does nothing.
    bool isValid() const { return !buffer_.isNull(); }
    int pixelWidth() const { return buffer_.width(); }
    int pixelHeight() const { return buffer_.height(); }
    double scale() const { return scale_; }
    QSizeF size() const { return size_; }
    Origin origin() const { return origin_; }
    bool isOpaque() const { return opaque_; }

    uchar* bytes() { return buffer_.bits(); }
    const uchar* bytes() const { return buffer_.constBits(); }
    qsizetype bytesPerRow() const { return buffer_.bytesPerLine(); }
    // The pixels so far, as an image of the context's scale.
    Image image() const;
    const QImage& qimage() const { return buffer_; }

    // Drawing state.
    void save();
    void restore();
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double degrees);
    void concat(const QTransform& t);
    // The current transform from user space to points of the context (origin applied).
    QTransform transform() const { return state().user; }
    void setFillColor(const graphics::Color& c) { state().fill = c; }
    void setStrokeColor(const graphics::Color& c) { state().stroke = c; }
    graphics::Color fillColor() const { return state().fill; }
    graphics::Color strokeColor() const { return state().stroke; }
    // Scales the source of every drawing before its blend mode (NaN: 1, held in 0...1).
    void setAlpha(double a);
    double alpha() const { return state().alpha; }
    void setBlendMode(BlendMode m) { state().mode = m; }
    BlendMode blendMode() const { return state().mode; }
    void setShadow(std::optional<Shadow> s) { state().shadow = s; }
    std::optional<Shadow> shadow() const { return state().shadow; }
    void setInterpolationQuality(InterpolationQuality q) { state().interpolation = q; }
    InterpolationQuality interpolationQuality() const { return state().interpolation; }
    void setAntialias(bool on) { state().antialias = on; }

    // Clipping narrows the current clip; restore() widens it again.
    void clipToRect(const QRectF& r);
    void clipToPath(const Path& p);
    // Clips to the mask image drawn into r: its alpha, or its grey level when it has
    // no alpha channel. Outside r everything is clipped away.
    void clipToMask(const QRectF& r, const Image& mask);

    // Drawing, in the current state.
    void fillRect(const QRectF& r);
    void fillRect(const QRectF& r, const graphics::Color& c);
    // Makes the rectangle transparent, whatever the blend mode.
    void clearRect(const QRectF& r);
    void fillPath(const Path& p);
    void fillPath(const Path& p, const graphics::Color& c);
    void strokePath(const Path& p);
    void strokePath(const Path& p, const graphics::Color& c);
    void drawImage(const Image& image, const QRectF& r);
    void drawLinearGradient(const Gradient& g, const QPointF& start, const QPointF& end, unsigned extend = ExtendNone);
    // From the circle (startCentre, startRadius) to (endCentre, endRadius): each point
    // takes the colour of the last circle between them that passes through it, so the
    // cone the two circles span is painted. ExtendBefore continues the circles before
    // the start one, ExtendAfter beyond the end one (while their radius stays >= 0).
    void drawRadialGradient(const Gradient& g, const QPointF& startCentre, double startRadius, const QPointF& endCentre,
                            double endRadius, unsigned extend = ExtendNone);
    // Fills the path with a linear gradient running across its bounds at the angle
    // (0 along +x, 90 along +y of this context).
    void fillPathWithGradient(const Path& p, const Gradient& g, double angleDegrees);
    // Draws one line of text (no wrapping) with its baseline starting at the point.
    void drawTextLine(const AttributedText& text, const QPointF& baselineOrigin);
    // The same for a line already laid out: the layout's first line's baseline starts at the point.
    void drawTextLine(const TextLayout& line, const QPointF& baselineOrigin);
    // Draws laid-out text with the top-left of its first line at the rectangle's
    // top-left (the top is the larger y in a BottomLeft context), clipped to it.
    void drawText(const TextLayout& layout, const QRectF& rect);

    // Runs arbitrary QPainter drawing in the current state; the painter comes set up
    // with the transform (y-down local coordinates are the caller's to arrange). The
    // pixels have 72 dots per inch, so a QFont's point size is in units here.
    void paint(const std::function<void(QPainter&)>& op);

private:
    struct State {
        QTransform user; // user space -> points, origin flip included
        graphics::Color fill = graphics::Color::black();
        graphics::Color stroke = graphics::Color::black();
        double alpha = 1.0;
        BlendMode mode = BlendMode::Normal;
        std::optional<Shadow> shadow;
        InterpolationQuality interpolation = InterpolationQuality::High;
        bool antialias = true;
        std::shared_ptr<const QImage> clip; // Alpha8 coverage, device pixels; none = no clip
    };
    State& state() { return states_.back(); }
    const State& state() const { return states_.back(); }
    QTransform deviceTransform() const;
    // The transform that draws a y-down box of the rectangle's size upright at r.
    QTransform uprightTransform(const QRectF& r) const;
    void intersectClip(const QImage& coverage);
    // The user-space polygon that covers the whole context.
    QPolygonF userSpaceBounds() const;
    // Non-separable modes take the layer at full strength and scale it by alpha inside
    // the blend; others take it with alpha already applied.
    void drawLayer(QImage& target, const QImage& layer, QPoint offset, BlendMode mode, double alpha) const;

    QImage buffer_;
    QSizeF size_;
    double scale_ = 1.0;
    Origin origin_ = Origin::TopLeft;
    bool opaque_ = false;
    std::vector<State> states_;
};

// The source-over result of a non-separable blend of two premultiplied RGBA8 pixels
// (R, G, B, A bytes), as used for Hue, Saturation, Color and Luminosity; alpha scales
// the source's alpha in full precision.
void blendPixel(BlendMode mode, const uchar* source, uchar* destination, double alpha = 1.0);

// Gaussian blur of an Alpha8 image in place (three box passes each way); sigma in
// pixels, nothing below 0.1 or NaN.
void blurAlpha(QImage& alphaImage, double sigma);

} // namespace graphics
