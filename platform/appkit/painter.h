#pragma once

// Drawing for kit views, in the view's own coordinates (y up unless the view is
// flipped), with the toolkit's graphics state: save/restore keeps the transform, the
// clip, the alpha, the compositing operation and a shadow that every later fill and
// stroke casts (offsets in unflipped base coordinates, blur as a Gaussian).
//
// A view's drawing lands on the window as if painted into a transparent layer of its
// own and composited source-over when the painter ends: a copy fill replaces the view's
// own pixels only and never punches through the window beneath. The layer is made only
// where it changes the result: for a view shadow (cast from the layer), for text (its
// edges blend differently onto transparent pixels), and once an operation other than
// source-over arrives (a copy of an opaque colour at full alpha is a source-over; the
// raw painter counts as one too). Until then the drawing is
// held and, at the end, painted straight onto the window, which gives the same pixels
// to rounding. An opaque view (isOpaque) paints onto the window from the start.
//
// Text and images draw upright in flipped and unflipped views alike. Font sizes are
// in points, one point a pixel at scale 1 (graphics::layoutFont).

#include <platform/graphics/gradient.h>
#include <platform/graphics/path.h>
#include <platform/appkit/shadow.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace appkit {

class Image;

// Compositing operations, numbered as the original toolkit's.
enum class Compositing {
    Clear = 0,
    Copy = 1,
    SourceOver = 2,
    SourceIn = 3,
    SourceOut = 4,
    SourceAtop = 5,
    DestinationOver = 6,
    DestinationIn = 7,
    DestinationOut = 8,
    DestinationAtop = 9,
    Xor = 10,
    PlusLighter = 13,
};

QPainter::CompositionMode qtCompositionMode(Compositing op);

class Painter {
public:
    // Paints the view (inside its paintEvent).
    explicit Painter(QWidget* view);
    // Paints into an image whose size in points is given (its pixels may be more):
    // y up from the bottom edge unless flipped. The image's pixels change in place.
    Painter(QImage* target, const QSizeF& sizeInPoints, bool flipped);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Composites the layer onto the window now; later calls draw nothing.
    void end();

    bool isFlipped() const { return flipped_; }
    QSizeF size() const { return size_; }
    QRectF bounds() const { return {QPointF(0, 0), size_}; }

    void save();
    void restore();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double degrees);
    void clipToRect(const QRectF& r);
    void clipToPath(const graphics::Path& p);
    void setShadow(std::optional<Shadow> shadow);
    const std::optional<Shadow>& shadow() const { return state().shadow; }
    void setAlpha(double alpha);
    // The operation of path fills, strokes and images drawn without one of their own.
    void setCompositing(Compositing op);
    Compositing compositing() const { return state().op; }
    void setAntialiasing(bool on);

    // A plain rectangle fill replaces the pixels beneath (copy) unless told otherwise.
    void fillRect(const QRectF& r, const QColor& color, Compositing op = Compositing::Copy);
    void fillPath(const graphics::Path& path, const QColor& color);
    // A brush (a pattern, say) whose origin is the view's origin.
    void fillPath(const graphics::Path& path, const QBrush& brush);
    void strokePath(const graphics::Path& path, const QColor& color);
    void strokeRect(const QRectF& r, const QColor& color, double lineWidth = 1.0);
    // A linear gradient across the path's bounds at the angle (degrees, 0 along +x,
    // 90 along +y of these coordinates), as drawInBezierPath:angle: has it.
    void fillGradient(const graphics::Path& path, const graphics::Gradient& gradient, double angleDegrees);
    void fillGradient(const QRectF& r, const graphics::Gradient& gradient, double angleDegrees);
    void drawImage(const Image& image, const QRectF& rect, Compositing op = Compositing::SourceOver,
                   double fraction = 1.0);
    void drawImage(const QImage& image, const QRectF& rect, Compositing op = Compositing::SourceOver,
                   double fraction = 1.0);
    // One line of text, its baseline starting at the point.
    void drawText(const QString& text, const QFont& font, const QColor& color, const QPointF& baselineStart);
    // Text in a rectangle with Qt's alignment flags (and Qt::TextWordWrap).
    void drawText(const QString& text, const QFont& font, const QColor& color, const QRectF& rect,
                  int flags = Qt::AlignLeft | Qt::AlignTop);

    // The underlying painter, set up with these coordinates and the current state
    // (no shadow). In an unflipped view, text and images drawn through it come out
    // upside down: use the methods above for them. What it draws may be anything, so
    // a view's painter takes its layer first.
    QPainter& qt();

private:
    struct State {
        std::optional<Shadow> shadow;
        Compositing op = Compositing::SourceOver;
        double alpha = 1.0;
    };
    State& state() { return states_.back(); }
    const State& state() const { return states_.back(); }
    void setUp(const QSizeF& size, bool flipped, double scale);
    void begin(QPaintDevice* target);
    // From holding the drawing to painting into the view's layer.
    void takeLayer();
    void textNeedsLayer();
    // Runs a step on the painter now, or holds it while the layer is undecided.
    template <class Step> void apply(Step&& step);
    // Draws with the shadow (if any) and the operation; opaqueSource says whether
    // every pixel the step brings is opaque (before the painter's alpha).
    template <class Op> void draw(Compositing op, bool opaqueSource, Op&& paint);
    void castShadow(const Shadow& shadow, const std::function<void(QPainter&)>& paint);

    QWidget* view_ = nullptr;
    QImage layer_;
    QPaintDevice* target_ = nullptr;
    bool holding_ = false; // drawing held until it is known whether a layer is needed
    // Inline room for a control's few steps and saves: a painter is made per view per paint.
    QVarLengthArray<std::function<void(QPainter&)>, 8> held_;
    QSizeF size_;
    double scale_ = 1.0;
    bool flipped_ = false;
    bool ended_ = false;
    QPainter painter_;
    QVarLengthArray<State, 4> states_;
};

} // namespace appkit
