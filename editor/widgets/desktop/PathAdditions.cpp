/*
 * Turns a stored Qt path into a list of drawing elements and builds one tab-like outline. cgPath
 * walks Qt's elements once and joins the three that make up a curve. It tells a closing line from
 * a plain one by remembering where the current subpath began.
 */
#include <editor/widgets/desktop/PathAdditions.h>

#include <QPainterPath>

std::vector<PathElement> cgPath(const graphics::Path& path) {
    const QPainterPath& q = path.qpath();
    std::vector<PathElement> out;
    QPointF start;
    const int n = q.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = q.elementAt(i);
        const QPointF p(e.x, e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            start = p;
            out.push_back({PathElement::Kind::MoveTo, {p, {}, {}}});
            break;
        case QPainterPath::LineToElement: {
            // A line back to the start that ends its subpath is how Qt keeps a close.
            const bool endsSubpath = i + 1 == n || q.elementAt(i + 1).type == QPainterPath::MoveToElement;
            // A move to (0,0) with lines to (4,0), (4,3) and (0,0) ends in CloseSubpath. A lone
            // line from (0,0) to itself stays a LineTo, because the element before it is the move.
            if (endsSubpath && p == start && !out.empty() && out.back().kind != PathElement::Kind::MoveTo) {
                out.push_back({PathElement::Kind::CloseSubpath, {}});
            } else {
                out.push_back({PathElement::Kind::LineTo, {p, {}, {}}});
            }
            break;
        }
        case QPainterPath::CurveToElement: {
            if (i + 2 >= n) break;
            const QPainterPath::Element c2 = q.elementAt(i + 1), end = q.elementAt(i + 2);
            out.push_back({PathElement::Kind::CurveTo, {p, QPointF(c2.x, c2.y), QPointF(end.x, end.y)}});
            // Skips the second control point and the end just read; the loop's own step passes the
            // first.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            // Only inside a curve; alone it moves, as unknown elements do.
            out.push_back({PathElement::Kind::MoveTo, {p, {}, {}}});
            break;
        }
    }
    return out;
}

// For a 100 by 30 rectangle at the origin and radius 5 the outline runs (5,30), (95,30), arc to
// (100,25), (100,0), (0,0), (0,25), arc to (5,30). The radius is used as given, so it must fit the
// height and half the width.
graphics::Path topRoundedRectPath(const QRectF& b, double r) {
    graphics::Path path;
    path.moveTo({b.left() + r, b.bottom()}).lineTo({b.right() - r, b.bottom()});
    path.arc({b.right() - r, b.bottom() - r}, r, 90, 0, true);
    path.lineTo({b.right(), b.top()}).lineTo({b.left(), b.top()}).lineTo({b.left(), b.bottom() - r});
    path.arc({b.left() + r, b.bottom() - r}, r, 180, 90, true);
    path.close();
    return path;
}
