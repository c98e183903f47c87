/*
 * Draws small white icons in code and hands them out by name. named() asks appkit's named images
 * first; on a miss it picks the matching drawing function and registers the result, so the next
 * request finds it there. The drawing functions work in points and go through draw(), which
 * supplies the pixels and the scale.
 */
#include <platform/graphics/path.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/ButtonImages.h>

#include <QColor>

#include <functional>

namespace button_images {

namespace {

// Drawn at 2 pixels per point so the icons stay sharp on dense screens.
std::shared_ptr<appkit::Image> draw(const QSizeF& size, const std::function<void(appkit::Painter&)>& paint) {
    // A size of 11 by 13 points gives 22 by 26 pixels.
    QImage pixels(int(size.width() * 2), int(size.height() * 2), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    pixels.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are handed to the image.
        appkit::Painter p(&pixels, size, true);
        paint(p);
    }
    return std::make_shared<appkit::Image>(pixels, 2.0);
}

std::shared_ptr<appkit::Image> closeIcon() {
    return draw({20, 20}, [](appkit::Painter& p) {
        graphics::Path cross;
        // The second moveTo starts a separate stroke, so the diagonals cross at the centre (10,
        // 10) without a joining line.
        cross.moveTo({6.5, 6.5}).lineTo({13.5, 13.5}).moveTo({13.5, 6.5}).lineTo({6.5, 13.5});
        cross.setLineWidth(1.8);
        cross.setLineCap(graphics::LineCap::Round);
        p.strokePath(cross, QColor(Qt::white));
    });
}

// Two mirrored triangles about a dashed axis; vertical flips the picture about a
// horizontal axis.
std::shared_ptr<appkit::Image> flipIcon(bool vertical) {
    const QSizeF size = vertical ? QSizeF(13, 11) : QSizeF(11, 13);
    return draw(size, [vertical, size](appkit::Painter& p) {
        // Lets one set of coordinates serve both icons: pt(4.5, 1) is (4.5, 1) for the horizontal
        // flip and (1, 4.5) for the vertical one.
        auto pt = [vertical](double along, double across) {
            return vertical ? QPointF(across, along) : QPointF(along, across);
        };
        const double length = vertical ? size.height() : size.width();
        const double span = vertical ? size.width() : size.height();
        // The length is 11 either way, so mid is 5.5 and the solid triangle runs from 0.5 to 4.5.
        const double mid = length / 2;
        graphics::Path solid;
        solid.moveTo(pt(mid - 1, 1)).lineTo(pt(mid - 1, span - 1)).lineTo(pt(0.5, span - 1)).close();
        p.fillPath(solid, QColor(Qt::white));
        graphics::Path outline;
        // The mirror image about mid, from 6.5 to 10.5, which leaves a gap of 2 points between the
        // two.
        outline.moveTo(pt(mid + 1, 1)).lineTo(pt(mid + 1, span - 1)).lineTo(pt(length - 0.5, span - 1)).close();
        outline.setLineWidth(1);
        p.strokePath(outline, QColor(Qt::white));
    });
}

std::shared_ptr<appkit::Image> plusIcon() {
    return draw({15, 15}, [](appkit::Painter& p) {
        graphics::Path plus;
        plus.moveTo({7.5, 2.5}).lineTo({7.5, 12.5}).moveTo({2.5, 7.5}).lineTo({12.5, 7.5});
        plus.setLineWidth(2);
        plus.setLineCap(graphics::LineCap::Round);
        p.strokePath(plus, QColor(Qt::white));
    });
}

} // namespace

std::shared_ptr<appkit::Image> named(const QString& name) {
    if (auto found = appkit::Image::named(name)) return found;
    std::shared_ptr<appkit::Image> made;
    if (name == QLatin1String("QVEWelcomeWindowCloseIcon"))
        made = closeIcon();
    else if (name == QLatin1String("QVEHorizontalFlipIcon"))
        made = flipIcon(false);
    else if (name == QLatin1String("QVEVerticalFlipIcon"))
        made = flipIcon(true);
    else if (name == QLatin1String("QVEPlusIcon"))
        made = plusIcon();
    if (made) appkit::Image::setNamed(name, made);
    // Null for a name with neither a picture nor a drawing. Nothing is registered then, so a
    // picture supplied later is still found.
    return made;
}

} // namespace button_images
