#pragma once

// Vector paths with their own stroke attributes and fill rule, as drawing code of
// the stories expects them to travel with the path.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace graphics {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

class Path {
public:
    // Non-zero winding fill unless told otherwise, as the original paths.
    Path() { path_.setFillRule(Qt::WindingFill); }
    explicit Path(const QPainterPath& path) : path_(path), started_(path.elementCount() > 0) {}

    static Path rect(const QRectF& r);
    static Path roundedRect(const QRectF& r, double radiusX, double radiusY);
    static Path roundedRect(const QRectF& r, double radius) { return roundedRect(r, radius, radius); }
    static Path ellipse(const QRectF& r);
    static Path line(const QPointF& from, const QPointF& to);

    Path& moveTo(const QPointF& p);
    Path& lineTo(const QPointF& p);
    Path& curveTo(const QPointF& end, const QPointF& control1, const QPointF& control2);
    // Arc around centre, angles in degrees. The point at angle a is
    // centre + radius * (cos a, sin a) in the path's own coordinates; clockwise means
    // the angle decreases from start to end (clockwise on screen in a y-up context).
    // A line joins the current point to the arc's start, as with the original paths.
    Path& arc(const QPointF& centre, double radius, double startDegrees, double endDegrees, bool clockwise);
    Path& addRect(const QRectF& r);
    Path& addRoundedRect(const QRectF& r, double radiusX, double radiusY);
    Path& addEllipse(const QRectF& r);
    Path& addPath(const Path& other);
    Path& close();

    Path& translate(double dx, double dy);

    bool isEmpty() const { return !started_ || path_.isEmpty(); }
    QPointF currentPoint() const { return path_.currentPosition(); }
    // Tight bounds of the shape (curves included, control points not).
    QRectF bounds() const { return path_.boundingRect(); }
    bool contains(const QPointF& p) const { return path_.contains(p); }

    bool usesEvenOddFill() const { return path_.fillRule() == Qt::OddEvenFill; }
    void setUsesEvenOddFill(bool on) { path_.setFillRule(on ? Qt::OddEvenFill : Qt::WindingFill); }

    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) { lineWidth_ = w; }
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap c) { lineCap_ = c; }
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin j) { lineJoin_ = j; }
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double m) { miterLimit_ = m; }

    const QPainterPath& qpath() const { return path_; }

private:
    QPainterPath path_;
    double lineWidth_ = 1.0;
    LineCap lineCap_ = LineCap::Butt;
    LineJoin lineJoin_ = LineJoin::Miter;
    double miterLimit_ = 10.0;
    bool started_ = false; // has a current point (Qt's implicit first move does not count)
};

} // namespace graphics
