/*
 * Supplies icons by name, painting the trigger icons in code when no image is registered for them.
 * Small helpers draw shared shapes in a 100-point square, a table pairs each name with a function
 * that combines them, and the lookup renders the match and registers the result, so later requests
 * find it without drawing again.
 */
#include <editor/interaction/QVEInteractionImages.h>
#include <editor/widgets/theme/ButtonImages.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Drawn white on 100 × 100 points; the tiles recolour a copy to their text colour.
constexpr double kSide = 100;
// Pixels per point: each icon is a 200 × 200 pixel bitmap.
constexpr double kScale = 2;

void hand(QPainter& p) {
    p.drawEllipse(QPointF(50, 30), 12, 12);
    p.drawLine(QPointF(50, 42), QPointF(50, 80));
}

// Circles around the fingertip of hand(), sharing its centre (50, 30), with radii 18, 26 and so
// on; move both together.
void rings(QPainter& p, int count) {
    for (int i = 0; i < count; ++i) p.drawEllipse(QPointF(50, 30), 18.0 + 8 * i, 18.0 + 8 * i);
}

// The head is two 12-point strokes running back from the tip, each 0.5 radians off the shaft. For
// the drag arrow, ending at (85, 88) with angle 0, they end near (74.5, 82.2) and (74.5, 93.8).
void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    for (double side : {-0.5, 0.5})
        p.drawLine(to, to - QPointF(std::cos(angle + side) * 12, std::sin(angle + side) * 12));
}

// The body is laid out around the origin so that it turns about its own centre, in degrees.
// Restoring the painter keeps the shift and rotation away from later strokes, such as the shake
// lines, which use the plain square's coordinates.
void phone(QPainter& p, double rotation) {
    p.save();
    p.translate(50, 50);
    p.rotate(rotation);
    p.drawRoundedRect(QRectF(-18, -32, 36, 64), 6, 6);
    p.drawLine(QPointF(-6, 24), QPointF(6, 24));
    p.restore();
}

const QList<std::pair<QString, std::function<void(QPainter&)>>>& drawings() {
    static const QList<std::pair<QString, std::function<void(QPainter&)>>> table{
        {"QVETapIcon", [](QPainter& p) { hand(p), rings(p, 1); }},
        {"QVEPressIcon", [](QPainter& p) { hand(p), rings(p, 2); }},
        {"QVEDragIcon",
         [](QPainter& p) {
             hand(p);
             arrow(p, QPointF(20, 88), QPointF(85, 88));
         }},
        {"QVESwipeIcon",
         [](QPainter& p) {
             hand(p);
             arrow(p, QPointF(15, 60), QPointF(90, 20));
         }},
        {"QVEDialogueIcon",
         [](QPainter& p) {
             QPainterPath bubble;
             bubble.addRoundedRect(QRectF(12, 18, 76, 50), 14, 14);
             // The tail is a separate open stroke whose two ends sit on the bubble's lower edge, y
             // = 18 + 50 = 68.
             bubble.moveTo(30, 68), bubble.lineTo(24, 86), bubble.lineTo(46, 68);
             p.drawPath(bubble);
         }},
        {"QVEActionEventIcon",
         [](QPainter& p) {
             p.drawEllipse(QPointF(50, 50), 34, 34);
             p.drawLine(QPointF(50, 50), QPointF(50, 26));
             p.drawLine(QPointF(50, 50), QPointF(68, 58));
         }},
        {"QVEAnimationIcon",
         [](QPainter& p) {
             p.drawRoundedRect(QRectF(14, 24, 72, 52), 8, 8);
             QPainterPath play;
             play.moveTo(42, 38), play.lineTo(62, 50), play.lineTo(42, 62), play.closeSubpath();
             p.drawPath(play);
         }},
        {"QVETiltIcon", [](QPainter& p) { phone(p, 25); }},
        {"QVEShakeIcon",
         [](QPainter& p) {
             phone(p, 0);
             for (double x : {14.0, 86.0}) p.drawLine(QPointF(x, 36), QPointF(x, 64));
             for (double x : {6.0, 94.0}) p.drawLine(QPointF(x, 42), QPointF(x, 58));
         }},
        {"QVEPhoneIcon", [](QPainter& p) { phone(p, 0); }},
    };
    return table;
}

} // namespace

QStringList QVEInteractionImages::names() {
    QStringList all;
    for (const auto& [name, draw] : drawings()) all << name;
    return all;
}

std::shared_ptr<appkit::Image> QVEInteractionImages::named(const QString& name) {
    // Registered images win over the drawings, so this lookup has to stay first for an override to
    // take effect.
    if (auto image = appkit::Image::named(name)) return image;
    for (const auto& [known, draw] : drawings()) {
        if (known != name) continue;
        QImage pixels(int(kSide * kScale), int(kSide * kScale), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it must be cleared before the strokes go on.
        pixels.fill(Qt::transparent);
        QPainter p(&pixels);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on the drawing functions work in points; the pen scales too, so its width of 6
        // covers 12 pixels.
        p.scale(kScale, kScale);
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        draw(p);
        p.end();
        auto image = std::make_shared<appkit::Image>(pixels, kScale);
        appkit::Image::setNamed(name, image);
        return image;
    }
    return button_images::named(name);
}
