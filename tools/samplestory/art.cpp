/*
 * Paints the scenery, characters and interface pictures of a small picture story with QPainter,
 * handing each one back as a new QImage. Nearly all geometry is a fraction of the requested size,
 * so a picture scales with its arguments, while some pen widths, blade lengths and corner radii
 * are plain pixels. The usual path is a transparent canvas from blank(), smoothing hints, then
 * shapes laid from back to front, because later shapes hide earlier ones. No state outlives a
 * call, and scenery that needs variety seeds its own generator from a parameter. Animated subjects
 * come as sheets of equal tiles numbered row by row from the top left. The last two functions
 * instead work on a finished page image passed in by the caller.
 */
#include "art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace art {

namespace {

QImage blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill whatever a caller leaves
    // unpainted would show garbage instead of transparency.
    image.fill(Qt::transparent);
    return image;
}

void smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Petal centres sit at distance r, 72 degrees apart, with radius 0.8r. Neighbouring centres are
// about 1.18r apart, less than the 1.6r of two radii, so the petals overlap into one ring and the
// flower reaches 1.8r from its centre. The painter's pen and brush are left changed for the
// caller.
void flower(QPainter& p, QPointF c, double r, QColor petals) {
    p.setPen(Qt::NoPen);
    p.setBrush(petals);
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * std::numbers::pi * i / 5;
        p.drawEllipse(QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r), r * 0.8, r * 0.8);
    }
    // The heart goes on last to cover the place where the petals meet.
    p.setBrush(QColor(255, 214, 64));
    p.drawEllipse(c, r * 0.6, r * 0.6);
}

// A disc filled with a radial gradient from its centre (a glow).
void glowDisc(QPainter& p, const QRectF& rect, std::initializer_list<std::pair<double, QColor>> stops) {
    // The gradient radius comes from the width alone, so stop 1 falls on the rim only when rect is
    // square, as it is for moon() and firefly().
    QRadialGradient g(rect.center(), rect.width() / 2);
    for (const auto& [at, color] : stops) g.setColorAt(at, color);
    // This pen setting stays on the painter after the call; moon() relies on it to draw its
    // crescent without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(rect);
}

// A soft outline stroke that keeps the picture-book look.
QPen outline(double width, QColor color = QColor(70, 45, 30, 200)) {
    // Round joins and caps also shape the open strokes made with this pen, such as sun rays, grass
    // blades and arrow heads, whose ends would otherwise be cut off square.
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace

QImage sky(QSize size, TimeOfDay time) {
    // No transparent fill is needed here, because the gradient rectangle at the end covers the
    // whole image with opaque colours.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    switch (time) {
    case TimeOfDay::Morning:
        g.setColorAt(0, QColor(92, 170, 235));
        g.setColorAt(0.7, QColor(170, 220, 250));
        g.setColorAt(1, QColor(250, 236, 200));
        break;
    case TimeOfDay::Noon:
        g.setColorAt(0, QColor(70, 150, 230));
        g.setColorAt(1, QColor(190, 230, 250));
        break;
    case TimeOfDay::Evening:
        g.setColorAt(0, QColor(40, 36, 100));
        g.setColorAt(0.45, QColor(150, 80, 140));
        g.setColorAt(0.8, QColor(250, 140, 90));
        g.setColorAt(1, QColor(255, 200, 120));
        break;
    }
    p.fillRect(image.rect(), g);
    return image;
}

QImage sun(int d) {
    QImage image = blank(QSize(d, d));
    QPainter p(&image);
    smooth(p);
    const QPointF c(d / 2.0, d / 2.0);
    const double body = d * 0.3;
    p.setPen(outline(d * 0.035, QColor(240, 150, 30)));
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * std::numbers::pi * i / 12;
        // Rays start at 0.375d, clear of the body's 0.3d radius, and alternate between a long and
        // a short reach. The long ones end at 0.48d, and the round cap of the 0.035d pen adds
        // 0.0175d, which gives 0.4975d and just stays inside the image.
        const double inner = body * 1.25, outer = d * (i % 2 ? 0.44 : 0.48);
        p.drawLine(QPointF(c.x() + std::cos(a) * inner, c.y() + std::sin(a) * inner),
                   QPointF(c.x() + std::cos(a) * outer, c.y() + std::sin(a) * outer));
    }
    QRadialGradient glow(c, body);
    glow.setColorAt(0, QColor(255, 245, 150));
    glow.setColorAt(1, QColor(255, 200, 40));
    p.setBrush(glow);
    p.setPen(outline(d * 0.02, QColor(235, 150, 30)));
    p.drawEllipse(c, body, body);
    // A sleepy smile: the sun is a character too.
    p.setPen(outline(d * 0.02, QColor(180, 100, 20)));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 200 and sweeping 140 ends at 340 degrees, which is the lower part of the ellipse
    // and so reads as a smile.
    p.drawArc(QRectF(c.x() - body * 0.45, c.y() - body * 0.15, body * 0.9, body * 0.7), 200 * 16, 140 * 16);
    p.setBrush(QColor(180, 100, 20));
    p.drawEllipse(QPointF(c.x() - body * 0.35, c.y() - body * 0.25), body * 0.07, body * 0.1);
    p.drawEllipse(QPointF(c.x() + body * 0.35, c.y() - body * 0.25), body * 0.07, body * 0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 120, 120));
    p.drawEllipse(QPointF(c.x() - body * 0.6, c.y() + body * 0.15), body * 0.15, body * 0.1);
    p.drawEllipse(QPointF(c.x() + body * 0.6, c.y() + body * 0.15), body * 0.15, body * 0.1);
    return image;
}

QImage moon(int d) {
    QImage image = blank(QSize(d, d));
    QPainter p(&image);
    smooth(p);
    // With the first stop at 0.5 the glow keeps one strength over the inner half of its radius,
    // then fades to nothing at the image edge, so no rim shows.
    glowDisc(p, image.rect(), {{0.5, QColor(255, 250, 220, 120)}, {1, QColor(255, 250, 220, 0)}});
    QPainterPath disc, bite;
    disc.addEllipse(QPointF(d / 2.0, d / 2.0), d * 0.3, d * 0.3);
    bite.addEllipse(QPointF(d * 0.62, d * 0.42), d * 0.26, d * 0.26);
    p.setBrush(QColor(255, 246, 200));
    // The bite's centre lies about 0.14d up and to the right of the disc's. Added to its 0.26d
    // radius that gives 0.40d, beyond the disc's 0.3d, so the cut breaks through the rim and
    // leaves a crescent rather than a ring.
    p.drawPath(disc.subtracted(bite));
    return image;
}

QImage star(int s) {
    QImage image = blank(QSize(s, s));
    QPainter p(&image);
    smooth(p);
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart begin at -90 degrees, which is straight up because y grows
        // downwards. Even corners are tips at 0.48s and odd ones are notches at 0.2s. Half the
        // 0.04s pen added to a tip reaches 0.5s, the image edge.
        const double a = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
        const double r = (i % 2 ? 0.2 : 0.48) * s;
        const QPointF pt(s / 2.0 + std::cos(a) * r, s / 2.0 + std::sin(a) * r);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.setPen(outline(s * 0.04, QColor(230, 170, 40)));
    p.setBrush(QColor(255, 236, 120));
    p.drawPath(path);
    return image;
}

QImage cloud(QSize size) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    const double w = size.width(), h = size.height();
    QPainterPath path;
    path.addEllipse(QRectF(w * 0.05, h * 0.4, w * 0.4, h * 0.55));
    path.addEllipse(QRectF(w * 0.25, h * 0.1, w * 0.4, h * 0.8));
    path.addEllipse(QRectF(w * 0.5, h * 0.3, w * 0.42, h * 0.62));
    // The default odd-even rule would leave holes where two puffs overlap. Winding fill counts the
    // overlap as inside, and simplified() uses that rule to merge the three into one silhouette.
    path.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(path.simplified());
    // A bluish translucent ellipse low in the cloud shades its underside, so it must follow the
    // white shape.
    p.setBrush(QColor(220, 232, 245, 160));
    p.drawEllipse(QRectF(w * 0.15, h * 0.7, w * 0.7, h * 0.22));
    return image;
}

QImage hills(QSize size, QColor top, QColor bottom, int peaks, int seed) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    // Seeding from the parameter makes the same arguments give the same ridge on each call.
    QRandomGenerator random{quint32(seed)};
    const double w = size.width(), h = size.height();
    QPainterPath path(QPointF(0, h));
    path.lineTo(0, h * 0.5);
    const double step = w / peaks;
    for (int i = 0; i < peaks; ++i) {
        const double x0 = i * step;
        // Two numbers are drawn per hill, peak first and then valley. Swapping these lines or
        // adding a draw between them changes the landscape that an existing seed produces.
        const double peak = h * (0.05 + 0.3 * random.generateDouble());
        const double valley = h * (0.4 + 0.2 * random.generateDouble());
        // The peak height is only a control height, so the curve stays below it. With both valleys
        // at 0.5h and peak at 0.2h, the middle of the curve lies at 0.25 * 0.5h + 0.75 * 0.2h =
        // 0.275h. Each hill starts where the previous valley ended, and the last one ends at x =
        // w.
        path.cubicTo(QPointF(x0 + step * 0.25, peak), QPointF(x0 + step * 0.6, peak), QPointF(x0 + step, valley));
    }
    path.lineTo(w, h);
    path.closeSubpath();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(outline(3, top.darker(130)));
    p.setBrush(g);
    p.drawPath(path);
    return image;
}

QImage tree(QSize size, QColor leaves, bool apples) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    const double w = size.width(), h = size.height();
    // Trunk.
    QPainterPath trunk;
    trunk.moveTo(w * 0.42, h);
    trunk.cubicTo(QPointF(w * 0.45, h * 0.75), QPointF(w * 0.44, h * 0.6), QPointF(w * 0.4, h * 0.45));
    trunk.lineTo(w * 0.6, h * 0.45);
    trunk.cubicTo(QPointF(w * 0.56, h * 0.6), QPointF(w * 0.55, h * 0.75), QPointF(w * 0.58, h));
    trunk.closeSubpath();
    p.setPen(outline(3));
    p.setBrush(QColor(140, 90, 50));
    // The trunk is painted before the crown so that the leaves hide its flat top: it ends at
    // 0.45h, while the lowest ball reaches down to 0.57h.
    p.drawPath(trunk);
    // Crown of overlapping leafy balls.
    const QPointF balls[] = {{0.5, 0.25}, {0.3, 0.35}, {0.7, 0.35}, {0.4, 0.15}, {0.62, 0.16}, {0.5, 0.42}};
    for (const QPointF& b : balls) {
        // Shifting the gradient centre up and left of the ball puts the lighter leaf colour there,
        // as if lit from that side.
        QRadialGradient g(QPointF(w * b.x() - w * 0.05, h * b.y() - h * 0.05), w * 0.25);
        g.setColorAt(0, leaves.lighter(125));
        g.setColorAt(1, leaves);
        p.setBrush(g);
        p.setPen(outline(2.5, leaves.darker(150)));
        p.drawEllipse(QPointF(w * b.x(), h * b.y()), w * 0.22, h * 0.15);
    }
    if (apples) {
        const QPointF spots[] = {{0.35, 0.3}, {0.6, 0.22}, {0.68, 0.4}, {0.45, 0.4}, {0.52, 0.12}};
        for (const QPointF& s : spots) {
            p.setPen(outline(1.5, QColor(120, 20, 20)));
            p.setBrush(QColor(220, 40, 40));
            // Both radii use the width, so apples stay round when the tree image is not square.
            p.drawEllipse(QPointF(w * s.x(), h * s.y()), w * 0.035, w * 0.035);
        }
    }
    return image;
}

QImage grass(QSize size, TimeOfDay time, int seed, int soil) {
    // The soil is extra height below the scene. Everything else is placed with h, the height
    // without soil, so changing soil only deepens the ground and moves no wave, blade or flower.
    QImage image = blank(QSize(size.width(), size.height() + soil));
    QPainter p(&image);
    smooth(p);
    QRandomGenerator random{quint32(seed)};
    const double w = size.width(), h = size.height();
    const QColor base = time == TimeOfDay::Evening ? QColor(50, 90, 60) : QColor(90, 170, 70);
    QPainterPath ground(QPointF(0, h + soil));
    ground.lineTo(0, h * 0.35);
    // The 25 points span exactly 0 to w, and the surface moves between 0.18h and 0.42h. The seed
    // is added to the sine's angle, so it shifts the waves as well as feeding the generator.
    for (int i = 0; i <= 24; ++i) ground.lineTo(w * i / 24.0, h * (0.3 + 0.12 * std::sin(i * 0.9 + seed)));
    ground.lineTo(w, h + soil);
    ground.closeSubpath();
    // The gradient ends at h, and a gradient holds its last colour beyond its end, so the soil
    // rows take the darkest green.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, base.lighter(115));
    g.setColorAt(1, base.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(ground);
    // Blades of grass.
    p.setPen(outline(2, base.darker(140)));
    // Blades and flowers draw from the same generator in turn. Changing the number of blades, or
    // the draws made for one, therefore also rearranges the flowers below.
    for (int i = 0; i < 160; ++i) {
        const double x = random.generateDouble() * w;
        const double y = h * (0.35 + 0.6 * random.generateDouble());
        const double len = 8 + random.generateDouble() * 14;
        p.drawLine(QPointF(x, y), QPointF(x + (random.generateDouble() - 0.5) * 8, y - len));
    }
    // Flowers.
    const QColor petals[] = {QColor(255, 120, 160), QColor(255, 255, 255), QColor(170, 120, 255), QColor(255, 170, 60)};
    for (int i = 0; i < 26; ++i) {
        const QPointF c(random.generateDouble() * w, h * (0.45 + 0.45 * random.generateDouble()));
        // The bound has to match the number of entries in petals: bounded(4) yields 0 to 3.
        QColor color = petals[random.bounded(4)];
        if (time == TimeOfDay::Evening) color = color.darker(150);
        flower(p, c, 4 + random.generateDouble() * 4, color);
    }
    return image;
}

QImage lake(QSize size) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(240, 150, 110));
    g.setColorAt(1, QColor(90, 80, 150));
    p.setPen(outline(3, QColor(60, 60, 110)));
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, size.width() - 8, size.height() - 8));
    p.setPen(outline(3, QColor(255, 230, 190, 160)));
    for (int i = 0; i < 5; ++i) {
        const double y = size.height() * (0.3 + 0.12 * i);
        // Each ripple sits lower and further right than the one before: the first runs from 0.3 to
        // 0.55 of the width, the last from 0.5 to 0.71.
        p.drawLine(QPointF(size.width() * (0.3 + 0.05 * i), y), QPointF(size.width() * (0.55 + 0.04 * i), y));
    }
    return image;
}

QImage basket(QSize size) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    const double w = size.width(), h = size.height();
    p.setPen(outline(5, QColor(120, 70, 30)));
    p.setBrush(Qt::NoBrush);
    // This is the upper half of an ellipse spanning 0.02h to 0.82h. Its middle is at 0.42h, so the
    // handle's ends land exactly on the rim of the body.
    p.drawArc(QRectF(w * 0.18, h * 0.02, w * 0.64, h * 0.8), 0, 180 * 16);
    QPainterPath body;
    body.moveTo(w * 0.08, h * 0.42);
    body.lineTo(w * 0.92, h * 0.42);
    body.lineTo(w * 0.8, h * 0.97);
    body.lineTo(w * 0.2, h * 0.97);
    body.closeSubpath();
    p.setBrush(QColor(205, 150, 80));
    p.setPen(outline(3.5, QColor(120, 70, 30)));
    p.drawPath(body);
    p.setPen(outline(2.5, QColor(150, 95, 45)));
    for (int i = 1; i < 4; ++i) {
        const double y = h * (0.42 + 0.55 * i / 4);
        // The ends move inwards with the sloping sides. For i = 2 the band lies at 0.695h and runs
        // from 0.14w to 0.86w, halfway between the rim's 0.08w and 0.92w and the base's 0.2w and
        // 0.8w.
        p.drawLine(QPointF(w * (0.08 + 0.12 * i / 4), y), QPointF(w * (0.92 - 0.12 * i / 4), y));
    }
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        // Each upright joins the same share t of the rim and of the narrower base, so the strips
        // fan out: t = 0.5 is vertical, while t = 1/6 runs from 0.22w to 0.3w.
        p.drawLine(QPointF(w * (0.08 + 0.84 * t), h * 0.42), QPointF(w * (0.2 + 0.6 * t), h * 0.97));
    }
    return image;
}

QImage apple(int s) {
    QImage image = blank(QSize(s, s));
    QPainter p(&image);
    smooth(p);
    QRadialGradient g(QPointF(s * 0.38, s * 0.45), s * 0.5);
    g.setColorAt(0, QColor(255, 110, 100));
    g.setColorAt(1, QColor(200, 25, 30));
    p.setPen(outline(s * 0.04, QColor(110, 15, 15)));
    p.setBrush(g);
    QPainterPath body;
    body.moveTo(s * 0.5, s * 0.3);
    body.cubicTo(QPointF(s * 0.85, s * 0.12), QPointF(s * 1.02, s * 0.6), QPointF(s * 0.5, s * 0.94));
    // This half mirrors the first around x = 0.5s. The control points at 1.02s and -0.02s lie
    // outside the image, but they only pull the curve, which stays well inside. Both halves meet
    // at 0.3s, forming the dip for the stem.
    body.cubicTo(QPointF(-s * 0.02, s * 0.6), QPointF(s * 0.15, s * 0.12), QPointF(s * 0.5, s * 0.3));
    p.drawPath(body);
    p.setPen(outline(s * 0.05, QColor(100, 60, 30)));
    p.drawLine(QPointF(s * 0.5, s * 0.32), QPointF(s * 0.55, s * 0.1));
    p.setPen(outline(s * 0.02, QColor(40, 110, 40)));
    p.setBrush(QColor(90, 180, 70));
    p.drawEllipse(QRectF(s * 0.55, s * 0.06, s * 0.25, s * 0.12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(s * 0.25, s * 0.38, s * 0.12, s * 0.18));
    return image;
}

QImage firefly(int s) {
    QImage image = blank(QSize(s, s));
    QPainter p(&image);
    smooth(p);
    glowDisc(p, image.rect(),
             {{0, QColor(255, 255, 180, 255)}, {0.3, QColor(230, 255, 120, 180)}, {1, QColor(200, 255, 100, 0)}});
    return image;
}

// Pip ------------------------------------------------------------------------

QImage foxBody(QSize size) {
    // Parts are layered from back to front: tail, body, feet, ears, head, then scarf. The face has
    // no eyes or mouth here; foxEyes() and foxMouth() draw those as separate sheets.
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    const double w = size.width(), h = size.height();
    const QColor fur(235, 125, 45), furDark(190, 85, 25), cream(255, 240, 220);
    const QPen line = outline(w * 0.014, QColor(90, 45, 20));
    p.setPen(line);
    // Tail curling up behind.
    QPainterPath tail;
    tail.moveTo(w * 0.62, h * 0.86);
    tail.cubicTo(QPointF(w * 1.0, h * 0.9), QPointF(w * 1.02, h * 0.55), QPointF(w * 0.86, h * 0.45));
    tail.cubicTo(QPointF(w * 0.92, h * 0.62), QPointF(w * 0.82, h * 0.75), QPointF(w * 0.62, h * 0.74));
    tail.closeSubpath();
    p.setBrush(fur);
    p.drawPath(tail);
    p.setBrush(cream);
    QPainterPath tip;
    tip.moveTo(w * 0.86, h * 0.45);
    tip.cubicTo(QPointF(w * 0.97, h * 0.5), QPointF(w * 0.97, h * 0.6), QPointF(w * 0.93, h * 0.62));
    tip.cubicTo(QPointF(w * 0.9, h * 0.55), QPointF(w * 0.88, h * 0.5), QPointF(w * 0.86, h * 0.45));
    p.drawPath(tip);
    // Body.
    p.setBrush(fur);
    p.drawEllipse(QRectF(w * 0.26, h * 0.52, w * 0.48, h * 0.42));
    p.setBrush(cream);
    p.drawEllipse(QRectF(w * 0.37, h * 0.6, w * 0.26, h * 0.3));
    // Feet.
    p.setBrush(furDark);
    p.drawEllipse(QRectF(w * 0.3, h * 0.88, w * 0.16, h * 0.09));
    p.drawEllipse(QRectF(w * 0.54, h * 0.88, w * 0.16, h * 0.09));
    // Ears.
    for (int side : {-1, 1}) {
        QPainterPath ear;
        // The factor side mirrors each x offset, so one set of numbers gives both ears, centred at
        // 0.28w and 0.72w. The head painted later covers their bases.
        const double cx = w * (0.5 + side * 0.22);
        ear.moveTo(cx - side * w * 0.1, h * 0.2);
        ear.lineTo(cx + side * w * 0.06, h * 0.02);
        ear.lineTo(cx + side * w * 0.1, h * 0.26);
        ear.closeSubpath();
        p.setBrush(fur);
        p.drawPath(ear);
        QPainterPath inner;
        inner.moveTo(cx - side * w * 0.04, h * 0.19);
        inner.lineTo(cx + side * w * 0.05, h * 0.07);
        inner.lineTo(cx + side * w * 0.07, h * 0.22);
        inner.closeSubpath();
        p.setBrush(QColor(255, 200, 190));
        p.setPen(Qt::NoPen);
        p.drawPath(inner);
        // The outline pen must come back here, or the second ear, the head and the muzzle would be
        // drawn without outlines.
        p.setPen(line);
    }
    // Head: a round face with cheek tufts and a cream muzzle.
    QPainterPath head;
    head.moveTo(w * 0.5, h * 0.1);
    head.cubicTo(QPointF(w * 0.8, h * 0.1), QPointF(w * 0.88, h * 0.32), QPointF(w * 0.84, h * 0.4));
    head.lineTo(w * 0.9, h * 0.46);
    head.cubicTo(QPointF(w * 0.75, h * 0.56), QPointF(w * 0.6, h * 0.6), QPointF(w * 0.5, h * 0.6));
    head.cubicTo(QPointF(w * 0.4, h * 0.6), QPointF(w * 0.25, h * 0.56), QPointF(w * 0.1, h * 0.46));
    head.lineTo(w * 0.16, h * 0.4);
    head.cubicTo(QPointF(w * 0.12, h * 0.32), QPointF(w * 0.2, h * 0.1), QPointF(w * 0.5, h * 0.1));
    // The last curve returns to the starting point, so the head's outline is complete without
    // closeSubpath().
    p.setBrush(fur);
    p.drawPath(head);
    QPainterPath muzzle;
    muzzle.moveTo(w * 0.28, h * 0.42);
    muzzle.cubicTo(QPointF(w * 0.36, h * 0.34), QPointF(w * 0.64, h * 0.34), QPointF(w * 0.72, h * 0.42));
    muzzle.cubicTo(QPointF(w * 0.66, h * 0.56), QPointF(w * 0.34, h * 0.56), QPointF(w * 0.28, h * 0.42));
    p.setBrush(cream);
    p.drawPath(muzzle);
    // Nose and rosy cheeks.
    p.setBrush(QColor(45, 30, 30));
    p.drawEllipse(QRectF(w * 0.45, h * 0.385, w * 0.1, h * 0.05));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 120, 110));
    p.drawEllipse(QRectF(w * 0.2, h * 0.38, w * 0.1, h * 0.05));
    p.drawEllipse(QRectF(w * 0.7, h * 0.38, w * 0.1, h * 0.05));
    // A green scarf.
    p.setPen(line);
    p.setBrush(QColor(80, 170, 110));
    QPainterPath scarf;
    scarf.moveTo(w * 0.3, h * 0.56);
    scarf.cubicTo(QPointF(w * 0.4, h * 0.63), QPointF(w * 0.6, h * 0.63), QPointF(w * 0.7, h * 0.56));
    scarf.lineTo(w * 0.7, h * 0.62);
    scarf.cubicTo(QPointF(w * 0.6, h * 0.69), QPointF(w * 0.4, h * 0.69), QPointF(w * 0.3, h * 0.62));
    scarf.closeSubpath();
    p.drawPath(scarf);
    // The hanging end starts at 0.62h, inside the scarf band, and reuses its pen and brush so that
    // it looks like one piece of cloth.
    p.drawRect(QRectF(w * 0.58, h * 0.62, w * 0.08, h * 0.12));
    return image;
}

QImage foxEyes(QSize tile) {
    // Two tiles side by side: tile 0 has the eyes open, tile 1 has them shut. The argument is the
    // size of one tile, not of the sheet.
    QImage image = blank(QSize(tile.width() * 2, tile.height()));
    QPainter p(&image);
    smooth(p);
    const double w = tile.width(), h = tile.height();
    for (int t = 0; t < 2; ++t) {
        for (int side : {-1, 1}) {
            const QPointF c(t * w + w / 2 + side * w * 0.25, h / 2);
            if (t == 0) {
                p.setPen(outline(w * 0.02, QColor(60, 30, 20)));
                p.setBrush(Qt::white);
                p.drawEllipse(c, w * 0.13, h * 0.38);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(40, 25, 20));
                // Multiplying by -side moves each pupil towards the middle of the face. The white
                // glint below uses the same offset for both eyes, as a single light source would.
                p.drawEllipse(c + QPointF(side * -w * 0.015, h * 0.04), w * 0.085, h * 0.27);
                p.setBrush(Qt::white);
                p.drawEllipse(c + QPointF(-w * 0.03, -h * 0.1), w * 0.03, h * 0.08);
            } else {
                p.setPen(outline(w * 0.03, QColor(60, 30, 20)));
                p.setBrush(Qt::NoBrush);
                // The arc covers the lower part of its ellipse, 200 to 340 degrees, so a closed
                // lid is a line that sags in the middle.
                p.drawArc(QRectF(c.x() - w * 0.12, c.y() - h * 0.3, w * 0.24, h * 0.6), 200 * 16, 140 * 16);
            }
        }
    }
    return image;
}

QImage foxMouth(QSize tile) {
    QImage image = blank(QSize(tile.width() * 3, tile.height() * 2));
    QPainter p(&image);
    smooth(p);
    const double w = tile.width(), h = tile.height();
    const QPen lip = outline(w * 0.045, QColor(80, 30, 25));
    const QColor inside(150, 40, 50), tongue(240, 110, 120);
    // Tiles run along rows of three, so tile 5 starts at (2w, h). The integer division picks the
    // row.
    auto origin = [&](int t) { return QPointF((t % 3) * w, (t / 3) * h); };
    // Width and height are fractions of a tile, centred at 0.5w and 0.55h. The largest use, 0.6 by
    // 0.75, spans 0.175h to 0.925h and so stays out of the neighbouring tile. The tongue is placed
    // within the mouth's own rectangle and scales with it.
    auto openMouth = [&](int t, double width, double height) {
        const QPointF o = origin(t);
        const QRectF r(o.x() + w * (0.5 - width / 2), o.y() + h * (0.55 - height / 2), w * width, h * height);
        p.setPen(lip);
        p.setBrush(inside);
        p.drawEllipse(r);
        p.setPen(Qt::NoPen);
        p.setBrush(tongue);
        p.drawEllipse(QRectF(r.x() + r.width() * 0.25, r.y() + r.height() * 0.55, r.width() * 0.5, r.height() * 0.4));
    };
    // 0: closed smile.
    p.setPen(lip);
    p.setBrush(Qt::NoBrush);
    // Tile 0 starts at the sheet's origin, so no offset is added.
    p.drawArc(QRectF(w * 0.2, h * 0.05, w * 0.6, h * 0.6), 200 * 16, 140 * 16);
    // 1: lip on the teeth.
    {
        const QPointF o = origin(1);
        p.setPen(lip);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(o.x() + w * 0.3, o.y() + h * 0.3, w * 0.4, h * 0.25), 4, 4);
        p.setBrush(Qt::NoBrush);
        // The lip lies at 0.55h, exactly the bottom edge of the teeth above, and extends slightly
        // past them on both sides.
        p.drawLine(QPointF(o.x() + w * 0.28, o.y() + h * 0.55), QPointF(o.x() + w * 0.72, o.y() + h * 0.55));
    }
    openMouth(2, 0.36, 0.3);
    // 3: round.
    {
        const QPointF o = origin(3);
        p.setPen(lip);
        p.setBrush(inside);
        p.drawEllipse(QPointF(o.x() + w * 0.5, o.y() + h * 0.55), w * 0.13, h * 0.28);
    }
    openMouth(4, 0.5, 0.5);
    openMouth(5, 0.6, 0.75);
    return image;
}

QImage butterfly(QSize tile, QColor wings) {
    QImage image = blank(QSize(tile.width() * 2, tile.height() * 2));
    QPainter p(&image);
    smooth(p);
    const double w = tile.width(), h = tile.height();
    // Wing widths for the four tiles: open, half folded, nearly shut, half folded. Shown in order
    // and repeated, they close and reopen without a jump.
    const double spread[] = {1.0, 0.7, 0.35, 0.7};
    for (int t = 0; t < 4; ++t) {
        const QPointF c((t % 2) * w + w / 2, (t / 2) * h + h / 2);
        const double s = spread[t];
        p.setPen(outline(1.5, wings.darker(170)));
        for (int side : {-1, 1}) {
            p.setBrush(wings);
            // Only the width is scaled, which makes the wings seem to fold. The left rectangle
            // begins at minus its own width, so both wings keep touching the body: with w = 100
            // and s = 0.35 each upper wing is 14.7 wide on its side of the centre.
            p.drawEllipse(QRectF(c.x() + (side < 0 ? -w * 0.42 * s : 0), c.y() - h * 0.42, w * 0.42 * s, h * 0.45));
            p.setBrush(wings.lighter(130));
            p.drawEllipse(QRectF(c.x() + (side < 0 ? -w * 0.32 * s : 0), c.y() + h * 0.0, w * 0.32 * s, h * 0.35));
        }
        p.setBrush(QColor(60, 40, 40));
        p.drawEllipse(c, w * 0.04, h * 0.3);
    }
    return image;
}

// Interface -------------------------------------------------------------------

QImage loadingImage(QSize size) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    // An open book with a little sun rising out of it.
    const double w = size.width(), h = size.height();
    // The target is square because both sides use the width. The sun is painted at the truncated
    // whole size and then fitted to the exact rectangle. It comes before the pages, which hide any
    // part of it that reaches down to them.
    p.drawImage(QRectF(w * 0.32, h * 0.02, w * 0.36, w * 0.36), sun(int(w * 0.36)));
    p.setPen(outline(w * 0.012, QColor(90, 60, 40)));
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(w * 0.5, h * 0.5);
        page.cubicTo(QPointF(w * (0.5 + side * 0.15), h * 0.42), QPointF(w * (0.5 + side * 0.3), h * 0.42),
                     QPointF(w * (0.5 + side * 0.45), h * 0.46));
        page.lineTo(w * (0.5 + side * 0.45), h * 0.92);
        page.cubicTo(QPointF(w * (0.5 + side * 0.3), h * 0.88), QPointF(w * (0.5 + side * 0.15), h * 0.88),
                     QPointF(w * 0.5, h * 0.96));
        page.closeSubpath();
        p.setBrush(QColor(255, 250, 235));
        p.drawPath(page);
        for (int i = 1; i < 5; ++i) {
            const double y = h * (0.52 + 0.08 * i);
            // The outer end of each line is 0.02h higher than the inner one, following the lift of
            // the page away from the spine.
            p.drawLine(QPointF(w * (0.5 + side * 0.08), y), QPointF(w * (0.5 + side * 0.38), y - h * 0.02));
        }
    }
    return image;
}

QImage arrowButton(int s, bool right) {
    QImage image = blank(QSize(s, s));
    QPainter p(&image);
    smooth(p);
    QRadialGradient g(QPointF(s * 0.4, s * 0.35), s * 0.6);
    g.setColorAt(0, QColor(255, 210, 90));
    g.setColorAt(1, QColor(240, 140, 40));
    p.setPen(outline(s * 0.05, QColor(150, 80, 20)));
    p.setBrush(g);
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    QPainterPath arrow;
    const double d = right ? 1 : -1;
    // Flipping the sign of d mirrors the arrow: pointing right, the tails are at 0.32s and the tip
    // at 0.7s; pointing left, they are at 0.68s and 0.3s.
    arrow.moveTo(s * (0.5 - d * 0.18), s * 0.28);
    arrow.lineTo(s * (0.5 + d * 0.2), s * 0.5);
    arrow.lineTo(s * (0.5 - d * 0.18), s * 0.72);
    p.setPen(outline(s * 0.1, Qt::white));
    // An open path is still filled as if closed, so the button's gradient brush has to be cleared
    // to leave just the two strokes.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    return image;
}

QImage readingBackground(QSize size) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    p.setPen(outline(3, QColor(200, 170, 120, 200)));
    // The panel's alpha is below 255, so the scene behind it shows through faintly.
    p.setBrush(QColor(255, 252, 240, 225));
    p.drawRoundedRect(QRectF(2, 2, size.width() - 4, size.height() - 4), 24, 24);
    return image;
}

QImage pickerTab(QSize size, bool selected) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    // The tab takes touches in its top-left triangle.
    QPainterPath corner;
    corner.moveTo(0, 0);
    corner.lineTo(size.width(), 0);
    corner.lineTo(0, size.height());
    corner.closeSubpath();
    p.setPen(outline(3, QColor(120, 70, 30)));
    p.setBrush(selected ? QColor(255, 190, 80) : QColor(250, 230, 170));
    // The half of the image below the diagonal stays transparent.
    p.drawPath(corner);
    return image;
}

QImage pickerArrow(int s) {
    QImage image = blank(QSize(s, s));
    QPainter p(&image);
    smooth(p);
    QPainterPath v;
    v.moveTo(s * 0.2, s * 0.35);
    v.lineTo(s * 0.5, s * 0.65);
    v.lineTo(s * 0.8, s * 0.35);
    p.setPen(outline(s * 0.14, QColor(120, 70, 30)));
    // A new painter has no brush, so the open shape is stroked and not filled.
    p.drawPath(v);
    return image;
}

QImage homeButton(int s, bool highlighted) {
    QImage image = blank(QSize(s, s));
    QPainter p(&image);
    smooth(p);
    p.setPen(outline(s * 0.05, QColor(120, 70, 30)));
    p.setBrush(highlighted ? QColor(255, 200, 90) : QColor(255, 240, 200));
    p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9));
    QPainterPath house;
    house.moveTo(s * 0.25, s * 0.5);
    house.lineTo(s * 0.5, s * 0.27);
    house.lineTo(s * 0.75, s * 0.5);
    house.lineTo(s * 0.68, s * 0.5);
    house.lineTo(s * 0.68, s * 0.74);
    house.lineTo(s * 0.32, s * 0.74);
    house.lineTo(s * 0.32, s * 0.5);
    house.closeSubpath();
    // Only the brush changes; the house keeps the ring's pen, so both outlines match in colour and
    // width.
    p.setBrush(QColor(220, 90, 60));
    p.drawPath(house);
    return image;
}

QImage tileFrame(QSize size, QColor color, int width) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    p.setPen(outline(width, color));
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the rectangle is inset by half the pen width. For a 100
    // pixel side and width 6 it runs from 3 to 97, and the stroke fills 0 to 100 without being
    // clipped.
    p.drawRoundedRect(QRectF(width / 2.0, width / 2.0, size.width() - width, size.height() - width), 10, 10);
    return image;
}

QImage scrollCap(QSize size) {
    QImage image = blank(size);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 100, 50));
    // The rectangle is twice as wide as the image, so its right-hand corners fall outside. The cap
    // is rounded on the left and ends in a straight edge on the right.
    p.drawRoundedRect(QRectF(0, 0, size.width() * 2, size.height()), size.width() * 0.8, size.width() * 0.8);
    return image;
}

QImage scrollShadow(QSize size) {
    QImage image = blank(size);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0, 0, 0, 110));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(image.rect(), g);
    return image;
}

QImage chaperoneSheet(QSize tile, int tiles, int columns) {
    // Rounds up so that a partly filled last row still gets space: 7 tiles in 3 columns give 9 / 3
    // = 3 rows. columns is a divisor here and must not be 0.
    const int rows = (tiles + columns - 1) / columns;
    QImage image = blank(QSize(tile.width() * columns, tile.height() * rows));
    QPainter p(&image);
    smooth(p);
    // A little owl flying in and landing: it grows and settles over the tiles.
    for (int t = 0; t < tiles; ++t) {
        // Runs from 0 on the first tile to 1 on the last. A single tile shows the landed pose,
        // which also avoids dividing by zero.
        const double progress = tiles > 1 ? double(t) / (tiles - 1) : 1.0;
        const QPointF o((t % columns) * tile.width(), (t / columns) * tile.height());
        // Over the flight the owl grows from 0.45 to 0.95 of the tile width, while its centre
        // sinks from 0.3 to 0.55 of the tile height.
        const double s = tile.width() * (0.45 + 0.5 * progress);
        const QPointF c(o.x() + tile.width() / 2.0, o.y() + tile.height() * (0.3 + 0.25 * progress));
        // Three full wing beats that weaken to nothing at landing. With 5 tiles, tile 1 has
        // progress 0.25, so the sine is -1 and flap is -0.75, which puts the wing tips 0.15s below
        // the centre.
        const double flap = std::sin(progress * std::numbers::pi * 6) * (1 - progress);
        p.setPen(outline(2, QColor(90, 60, 40)));
        p.setBrush(QColor(160, 120, 90));
        for (int side : {-1, 1}) {
            QPainterPath wing;
            wing.moveTo(c);
            wing.lineTo(c.x() + side * s * 0.55, c.y() - s * 0.2 * flap);
            wing.lineTo(c.x() + side * s * 0.3, c.y() + s * 0.25);
            wing.closeSubpath();
            p.drawPath(wing);
        }
        p.setBrush(QColor(190, 150, 110));
        p.drawEllipse(c, s * 0.3, s * 0.36);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(-s * 0.12, -s * 0.12), s * 0.1, s * 0.1);
        p.drawEllipse(c + QPointF(s * 0.12, -s * 0.12), s * 0.1, s * 0.1);
        p.setBrush(QColor(40, 30, 20));
        p.drawEllipse(c + QPointF(-s * 0.12, -s * 0.12), s * 0.045, s * 0.045);
        p.drawEllipse(c + QPointF(s * 0.12, -s * 0.12), s * 0.045, s * 0.045);
        p.setBrush(QColor(250, 180, 40));
        QPainterPath beak;
        beak.moveTo(c + QPointF(-s * 0.04, -s * 0.03));
        beak.lineTo(c + QPointF(s * 0.04, -s * 0.03));
        beak.lineTo(c + QPointF(0, s * 0.06));
        beak.closeSubpath();
        p.drawPath(beak);
    }
    return image;
}

QImage thumbnail(const QImage& page, QSize size, bool bw) {
    // The page is stretched to exactly the requested size, even if its proportions differ. The
    // conversion guarantees 32-bit pixels, which the QRgb access below depends on.
    QImage thumb = page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (bw) {
        for (int y = 0; y < thumb.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(thumb.scanLine(y));
            for (int x = 0; x < thumb.width(); ++x) {
                // Pixels are premultiplied, so no channel exceeds alpha. The grey is a weighted
                // average of the channels and cannot exceed it either, so writing it back with the
                // old alpha leaves a valid pixel.
                const int grey = qGray(line[x]);
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
            }
        }
    }
    QPainter p(&thumb);
    smooth(p);
    p.setPen(outline(3, bw ? QColor(90, 90, 90) : QColor(255, 255, 255)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 8, 8);
    return thumb;
}

QImage icon(int s, const QImage& page) {
    QImage image = blank(QSize(s, s));
    QPainter p(&image);
    smooth(p);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, s, s), s * 0.2, s * 0.2);
    // The clip must be set before the page is drawn, as it affects only later painting; it leaves
    // the icon's corners transparent.
    p.setClipPath(clip);
    // The page is fitted to the icon's height and 1.33 times its width, which keeps a 4:3 page in
    // proportion. For s = 100 it spans -17 to 116, so about the same amount is cropped from each
    // side.
    p.drawImage(QRectF(-s * 0.17, 0, s * 1.33, s), page);
    return image;
}

} // namespace art
