/*
 * Serves pictures by name: an existing one is answered as it is, otherwise the matching function
 * draws it and the result is stored under that name for later requests. Each drawing function
 * passes button_images::draw a size and a lambda that paints in that size's coordinates. The names
 * are matched as plain strings, so the list and the chain of comparisons must be kept in step.
 */
#include <platform/graphics/path.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/ListImages.h>

#include <QColor>

namespace list_images {

namespace {

using button_images::draw;

// An open eye, 12 points square, white for recolouring.
std::shared_ptr<appkit::Image> visibleIcon() {
    return draw({12, 12}, [](appkit::Painter& p) {
        graphics::Path lid;
        // curveTo takes the end point first, then the two control points. The controls at y 1.5
        // and 10.5 mirror each other about y = 6, so the lids reach 2.625 and 9.375 and leave room
        // around the pupil, which spans 4 to 8.
        lid.moveTo({0.8, 6}).curveTo({11.2, 6}, {3.5, 1.5}, {8.5, 1.5}).curveTo({0.8, 6}, {8.5, 10.5}, {3.5, 10.5});
        lid.setLineWidth(1.3);
        p.strokePath(lid, QColor(Qt::white));
        p.fillPath(graphics::Path::ellipse({4, 4, 4, 4}), QColor(Qt::white));
    });
}

// A closed eye: the lower lid with three lashes, 13 points square.
std::shared_ptr<appkit::Image> invisibleIcon() {
    return draw({13, 13}, [](appkit::Painter& p) {
        graphics::Path lid;
        lid.moveTo({1, 5}).curveTo({12, 5}, {4, 9}, {9, 9});
        // Each moveTo starts a separate piece, so one stroke paints lid and lashes alike. The
        // middle lash starts at (6.5, 8), exactly the lowest point of the lid's curve.
        lid.moveTo({6.5, 8}).lineTo({6.5, 11}).moveTo({3, 7}).lineTo({1.8, 9.5}).moveTo({10, 7}).lineTo({11.2, 9.5});
        lid.setLineWidth(1.3);
        lid.setLineCap(graphics::LineCap::Round);
        p.strokePath(lid, QColor(Qt::white));
    });
}

// Two stacked squares in a rounded tile: a layer that holds layers.
std::shared_ptr<appkit::Image> smartObjectIcon() {
    return draw({14, 14}, [](appkit::Painter& p) {
        p.fillPath(graphics::Path::roundedRect({0, 0, 14, 14}, 3), QColor(0x53, 0x5B, 0xD3));
        graphics::Path squares = graphics::Path::rect({3, 3, 5.5, 5.5});
        squares.setLineWidth(1.2);
        p.strokePath(squares, QColor(Qt::white));
        // Filled after the outline, so it covers the overlap from 5.5 to 8.5 and reads as the
        // square in front.
        p.fillRect({5.5, 5.5, 5.5, 5.5}, QColor(Qt::white));
    });
}

// A triangle pointing right (collapsed) or down (expanded).
std::shared_ptr<appkit::Image> disclosureIcon(bool expanded) {
    const QSizeF size = expanded ? QSizeF(9, 6) : QSizeF(16, 9);
    // Captured by value, so the lambda doesn't depend on this function's locals.
    return draw(size, [expanded, size](appkit::Painter& p) {
        graphics::Path tri;
        if (expanded) {
            tri.moveTo({0, 0}).lineTo({size.width(), 0}).lineTo({size.width() / 2, size.height()}).close();
        } else {
            // Centres a triangle 6 points wide in the wider collapsed image: x is (16 - 6) / 2 = 5
            // and the tip is at (11, 4.5).
            const double x = (size.width() - 6) / 2;
            tri.moveTo({x, 0}).lineTo({x + 6, size.height() / 2}).lineTo({x, size.height()}).close();
        }
        p.fillPath(tri, QColor(Qt::white));
    });
}

// A question mark in a ring, 11 points square.
std::shared_ptr<appkit::Image> toolTipGlyph() {
    return draw({11, 11}, [](appkit::Painter& p) {
        // The inset of 0.6 holds half the 1.1 line width, so the ring spans 0.05 to 10.95 and
        // isn't cut at the image's edge.
        graphics::Path ring = graphics::Path::ellipse({0.6, 0.6, 9.8, 9.8});
        ring.setLineWidth(1.1);
        p.strokePath(ring, QColor(Qt::white));
        graphics::Path hook;
        hook.moveTo({3.8, 4.2}).curveTo({5.5, 6.6}, {3.8, 2.2}, {7.4, 2.4}).lineTo({5.5, 7.2});
        hook.setLineWidth(1.2);
        hook.setLineCap(graphics::LineCap::Round);
        p.strokePath(hook, QColor(Qt::white));
        // The dot is centred on x = 5.5, under the hook's end.
        p.fillPath(graphics::Path::ellipse({4.85, 8.1, 1.3, 1.3}), QColor(Qt::white));
    });
}

// A grey cross, 11 points square, that shows on the light popover background.
std::shared_ptr<appkit::Image> messageClose() {
    return draw({11, 11}, [](appkit::Painter& p) {
        graphics::Path cross;
        cross.moveTo({2, 2}).lineTo({9, 9}).moveTo({9, 2}).lineTo({2, 9});
        cross.setLineWidth(1.5);
        cross.setLineCap(graphics::LineCap::Round);
        p.strokePath(cross, QColor(0x7A, 0x7B, 0x82));
    });
}

} // namespace

// A name added here also needs a branch in named(), or asking for it answers null unless a picture
// is already provided.
QStringList names() {
    return {QStringLiteral("QVEVisibleIcon"),
            QStringLiteral("QVEInvisibleIcon"),
            QStringLiteral("QVESmartObjectIcon"),
            QStringLiteral("QVEDisclosureButtonCollapsedIcon"),
            QStringLiteral("QVEDisclosureButtonExpandedIcon"),
            QStringLiteral("QVEToolTip"),
            QStringLiteral("Message Close")};
}

std::shared_ptr<appkit::Image> named(const QString& name) {
    if (auto found = appkit::Image::named(name)) return found;
    std::shared_ptr<appkit::Image> made;
    if (name == QLatin1String("QVEVisibleIcon"))
        made = visibleIcon();
    else if (name == QLatin1String("QVEInvisibleIcon"))
        made = invisibleIcon();
    else if (name == QLatin1String("QVESmartObjectIcon"))
        made = smartObjectIcon();
    else if (name == QLatin1String("QVEDisclosureButtonCollapsedIcon"))
        made = disclosureIcon(false);
    else if (name == QLatin1String("QVEDisclosureButtonExpandedIcon"))
        made = disclosureIcon(true);
    else if (name == QLatin1String("QVEToolTip"))
        made = toolTipGlyph();
    else if (name == QLatin1String("Message Close"))
        made = messageClose();
    // An unknown name leaves made null; nothing is stored for it, so a picture provided later
    // under that name is still found.
    if (made) appkit::Image::setNamed(name, made);
    return made;
}

} // namespace list_images
