/*
 * Looks pictures up by name and draws the missing ones in code. named asks the shared image
 * registry first, then picks the drawing function for the name and registers its result, so the
 * next request finds the same image. The drawing functions all go through draw, which runs their
 * paint callback at once on a transparent bitmap, with coordinates in points and y down. The list
 * in names and the chain in named are separate and have to be kept in step.
 */
#include <platform/graphics/path.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QColor>

#include <functional>

namespace button_images {

// Drawn at 2 pixels per point so the icons stay sharp on dense screens.
std::shared_ptr<appkit::Image> draw(const QSizeF& size, const std::function<void(appkit::Painter&)>& paint) {
    // A size of 11 x 13 points gives 22 x 26 pixels; a fractional pixel count is cut down to a
    // whole number.
    QImage pixels(int(size.width() * 2), int(size.height() * 2), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before anything is painted over
    // it.
    pixels.fill(Qt::transparent);
    {
        // The inner block destroys the painter before the pixels are handed to the image, so no
        // painter is still active on them.
        appkit::Painter p(&pixels, size, true);
        paint(p);
    }
    // The scale 2.0 matches the doubling of the bitmap's size above; the two must change together.
    return std::make_shared<appkit::Image>(pixels, 2.0);
}

namespace {

std::shared_ptr<appkit::Image> closeIcon() {
    return draw({20, 20}, [](appkit::Painter& p) {
        graphics::Path cross;
        // The second moveTo starts a separate stroke, so the two diagonals are not joined. Both
        // run from 6.5 to 13.5 and cross at 10, the centre of the canvas.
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
        // "along" runs across the mirror axis and "across" runs parallel to it; swapping them here
        // lets one set of coordinates serve both icons.
        auto pt = [vertical](double along, double across) {
            return vertical ? QPointF(across, along) : QPointF(along, across);
        };
        const double length = vertical ? size.height() : size.width();
        const double span = vertical ? size.width() : size.height();
        // With a length of 11, mid is 5.5: the solid triangle ends at 4.5 and the outlined one
        // starts at 6.5, leaving 2 points between their paths.
        const double mid = length / 2;
        graphics::Path solid;
        solid.moveTo(pt(mid - 1, 1)).lineTo(pt(mid - 1, span - 1)).lineTo(pt(0.5, span - 1)).close();
        p.fillPath(solid, QColor(Qt::white));
        graphics::Path outline;
        outline.moveTo(pt(mid + 1, 1)).lineTo(pt(mid + 1, span - 1)).lineTo(pt(length - 0.5, span - 1)).close();
        outline.setLineWidth(1);
        p.strokePath(outline, QColor(Qt::white));
    });
}

std::shared_ptr<appkit::Image> plusIcon() {
    return draw({15, 15}, [](appkit::Painter& p) {
        graphics::Path plus;
        // Both arms run from 2.5 to 12.5 about the centre 7.5; the round caps add half the line
        // width, 1 point, at each end.
        plus.moveTo({7.5, 2.5}).lineTo({7.5, 12.5}).moveTo({2.5, 7.5}).lineTo({12.5, 7.5});
        plus.setLineWidth(2);
        plus.setLineCap(graphics::LineCap::Round);
        p.strokePath(plus, QColor(Qt::white));
    });
}

// A plain plus sign, 10 points square, for tinting.
std::shared_ptr<appkit::Image> addTemplate() {
    return draw({10, 10}, [](appkit::Painter& p) {
        // The bars cover 4 to 6 in each direction, which is pixels 8 to 12 at double size, so
        // their edges fall on whole pixels.
        p.fillRect({4, 0, 2, 10}, QColor(Qt::black));
        p.fillRect({0, 4, 10, 2}, QColor(Qt::black));
    });
}

// An arrow rising out of a tray, 24 points square, for tinting.
std::shared_ptr<appkit::Image> uploadGlyph() {
    return draw({24, 24}, [](appkit::Painter& p) {
        graphics::Path arrow;
        arrow.moveTo({12, 16}).lineTo({12, 3}).moveTo({6, 9}).lineTo({12, 3}).lineTo({18, 9});
        // The tray's walls start at 15 and the shaft ends at 16, so the arrow's foot sits 1 point
        // inside the tray.
        arrow.moveTo({3, 15}).lineTo({3, 21}).lineTo({21, 21}).lineTo({21, 15});
        arrow.setLineWidth(2.5);
        arrow.setLineCap(graphics::LineCap::Round);
        arrow.setLineJoin(graphics::LineJoin::Round);
        p.strokePath(arrow, QColor(Qt::black));
    });
}

// Cross hairs in a ring, 12 points square, for recolouring.
std::shared_ptr<appkit::Image> centerTemplate() {
    return draw({12, 12}, [](appkit::Painter& p) {
        // The ring has radius 3.5 about (6, 6); its 1.5 stroke covers radii 2.75 to 4.25.
        graphics::Path ring = graphics::Path::ellipse({2.5, 2.5, 7, 7});
        ring.setLineWidth(1.5);
        p.strokePath(ring, QColor(Qt::black));
        graphics::Path hairs;
        // Each hair starts at the edge, crosses the ring and stops 2.5 points short of the centre,
        // which keeps the middle open from 3.5 to 8.5.
        hairs.moveTo({6, 0}).lineTo({6, 3.5}).moveTo({6, 8.5}).lineTo({6, 12});
        hairs.moveTo({0, 6}).lineTo({3.5, 6}).moveTo({8.5, 6}).lineTo({12, 6});
        hairs.setLineWidth(1.5);
        p.strokePath(hairs, QColor(Qt::black));
    });
}

// The start button's picture: a blue capsule with its words and a chevron.
std::shared_ptr<appkit::Image> letsGoPicture() {
    const QSizeF size(202, 30);
    return draw(size, [size](appkit::Painter& p) {
        const QRectF body(QPointF(0, 0), size);
        // The radius is half the height of 30, which makes both ends semicircles.
        p.fillPath(graphics::Path::roundedRect(body, 15), logoBlue());
        // Taking 20 points off the right moves the centre of the words from 101 to 91, clear of
        // the chevron at 172 to 177.
        p.drawText(QStringLiteral("LET'S GO"), QVEStyle::mediumBoldFont(), QColor(Qt::white),
                   body.adjusted(0, 0, -20, 0), int(Qt::AlignCenter));
        graphics::Path chevron;
        chevron.moveTo({size.width() - 30, 10}).lineTo({size.width() - 25, 15}).lineTo({size.width() - 30, 20});
        chevron.setLineWidth(2);
        chevron.setLineCap(graphics::LineCap::Round);
        p.strokePath(chevron, QColor(Qt::white));
    });
}

// A cross in a round badge: dark for the hover delete corner, light for chips.
std::shared_ptr<appkit::Image> badgeCross(const QColor& badge, const QColor& cross) {
    return draw({20, 20}, [badge, cross](appkit::Painter& p) {
        // The disc spans 2 to 18 and the cross 7 to 13, so both are centred on 10.
        p.fillPath(graphics::Path::ellipse({2, 2, 16, 16}), badge);
        graphics::Path x;
        x.moveTo({7, 7}).lineTo({13, 13}).moveTo({13, 7}).lineTo({7, 13});
        x.setLineWidth(1.8);
        x.setLineCap(graphics::LineCap::Round);
        p.strokePath(x, cross);
    });
}

// A bin with a lid, 20 points square, for tinting.
std::shared_ptr<appkit::Image> trashGlyph() {
    return draw({20, 20}, [](appkit::Painter& p) {
        p.fillRect({4, 4, 12, 2}, QColor(Qt::black));
        p.fillRect({8, 2, 4, 2}, QColor(Qt::black));
        graphics::Path bin;
        // The body starts at 7, 1 point below the lid's lower edge, and narrows from 9 points wide
        // at the top to 7 at the bottom.
        bin.moveTo({5.5, 7}).lineTo({6.5, 17.5}).lineTo({13.5, 17.5}).lineTo({14.5, 7}).close();
        p.fillPath(bin, QColor(Qt::black));
    });
}

// A left-pointing arrow, 14 points square: the header's way back from the overview.
std::shared_ptr<appkit::Image> backIcon() {
    return draw({14, 14}, [](appkit::Painter& p) {
        graphics::Path arrow;
        // Both barbs and the shaft meet at (4.5, 7). The barbs are one continuous line, so the
        // round join applies at the tip.
        arrow.moveTo({8.5, 3}).lineTo({4.5, 7}).lineTo({8.5, 11}).moveTo({4.5, 7}).lineTo({12, 7});
        arrow.setLineWidth(1.6);
        arrow.setLineCap(graphics::LineCap::Round);
        arrow.setLineJoin(graphics::LineJoin::Round);
        p.strokePath(arrow, QColor(Qt::white));
    });
}

// Four tiles, 14 points square: the story overview.
std::shared_ptr<appkit::Image> overviewIcon() {
    return draw({14, 14}, [](appkit::Painter& p) {
        // Tiles of 4.5 at 1.5 and 8 end at 6 and 12.5, giving a 2 point gap and equal margins of
        // 1.5.
        for (double x : {1.5, 8.0})
            for (double y : {1.5, 8.0}) p.fillPath(graphics::Path::roundedRect({x, y, 4.5, 4.5}, 1), QColor(Qt::white));
    });
}

// A padlock, 10 points square, shut or with its shackle swung open: the linked pair's lock.
std::shared_ptr<appkit::Image> padlock(bool shut) {
    return draw({10, 10}, [shut](appkit::Painter& p) {
        graphics::Path shackle;
        // Shut, both legs reach the body; open, the shackle stands raised with its right leg free.
        const double top = shut ? 3.25 : 2.25;
        // Radius 2.25 about x = 5 puts the arc's ends at 2.75 and 7.25, directly above the left
        // leg and the right leg that only the shut lock draws.
        shackle.moveTo({2.75, 5}).lineTo({2.75, top}).arc({5, top}, 2.25, 180, 360, false);
        if (shut) shackle.lineTo({7.25, 5});
        shackle.setLineWidth(1.3);
        shackle.setLineCap(graphics::LineCap::Round);
        p.strokePath(shackle, QColor(Qt::white));
        // The body's top edge at 4.75 lies above the legs' ends at 5, so the legs run into it
        // without a gap.
        p.fillPath(graphics::Path::roundedRect({1.25, 4.75, 7.5, 5}, 1), QColor(Qt::white));
    });
}

// A folder, 16 x 14 points: the file button's way into the asset library.
std::shared_ptr<appkit::Image> assetManagerIcon() {
    return draw({16, 14}, [](appkit::Painter& p) {
        // The tab reaches down to 5 and the body starts at 4; the overlap joins them into one
        // shape.
        p.fillPath(graphics::Path::roundedRect({1, 2, 6, 3}, 1), QColor(Qt::white));
        p.fillPath(graphics::Path::roundedRect({1, 4, 14, 9}, 1.5), QColor(Qt::white));
    });
}

// A slim chevron pointing right, 11 x 23 points: the arrow beside the start button.
std::shared_ptr<appkit::Image> tutorialArrow() {
    return draw({11, 23}, [](appkit::Painter& p) {
        graphics::Path chevron;
        // The tip at 11.5 is half the height of 23, with the arms 8.5 points above and below it.
        chevron.moveTo({2.5, 3}).lineTo({8.5, 11.5}).lineTo({2.5, 20});
        chevron.setLineWidth(2.2);
        chevron.setLineCap(graphics::LineCap::Round);
        chevron.setLineJoin(graphics::LineJoin::Round);
        p.strokePath(chevron, QColor(Qt::white));
    });
}

} // namespace

// named does not consult this list: a name added only here gets no drawing, and one added only
// there is not listed.
QStringList names() {
    return {QStringLiteral("QVEWelcomeWindowCloseIcon"),
            QStringLiteral("QVEHorizontalFlipIcon"),
            QStringLiteral("QVEVerticalFlipIcon"),
            QStringLiteral("QVEPlusIcon"),
            QStringLiteral("LetsGoButtonSplashScreen"),
            QStringLiteral("QVEAddTemplate"),
            QStringLiteral("QVELightUploadIcon"),
            QStringLiteral("QVEUploadIcon"),
            QStringLiteral("QVECenterTemplate"),
            QStringLiteral("QVECloseButtonIcon"),
            QStringLiteral("QVELightCloseButtonIcon"),
            QStringLiteral("QVERedXIcon"),
            QStringLiteral("QVETrashIcon"),
            QStringLiteral("QVEBackButtonIcon"),
            QStringLiteral("QVEOverviewIcon"),
            QStringLiteral("QVELockedIcon"),
            QStringLiteral("QVEUnlockedIcon"),
            QStringLiteral("QVEAssetManagerIcon"),
            QStringLiteral("QVETutorialArrow")};
}

// Names must match exactly, including case. A name that is neither registered nor in the chain
// gives null.
std::shared_ptr<appkit::Image> named(const QString& name) {
    // An image already available under the name wins over the drawing, and this is also how a
    // picture drawn earlier is shared.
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
    else if (name == QLatin1String("LetsGoButtonSplashScreen"))
        made = letsGoPicture();
    else if (name == QLatin1String("QVEAddTemplate"))
        made = addTemplate();
    else if (name == QLatin1String("QVELightUploadIcon"))
        made = uploadGlyph();
    else if (name == QLatin1String("QVEUploadIcon"))
        made = uploadGlyph();
    else if (name == QLatin1String("QVECenterTemplate"))
        made = centerTemplate();
    else if (name == QLatin1String("QVECloseButtonIcon"))
        made = badgeCross(QColor(0x23, 0x24, 0x2A), QColor(Qt::white));
    else if (name == QLatin1String("QVELightCloseButtonIcon"))
        made = badgeCross(QColor(0xE6, 0xE6, 0xE6), QColor(0x23, 0x24, 0x2A));
    else if (name == QLatin1String("QVERedXIcon"))
        made = badgeCross(QColor(0xD0, 0x3B, 0x3B), QColor(Qt::white));
    else if (name == QLatin1String("QVETrashIcon"))
        made = trashGlyph();
    else if (name == QLatin1String("QVEBackButtonIcon"))
        made = backIcon();
    else if (name == QLatin1String("QVEOverviewIcon"))
        made = overviewIcon();
    else if (name == QLatin1String("QVELockedIcon"))
        made = padlock(true);
    else if (name == QLatin1String("QVEUnlockedIcon"))
        made = padlock(false);
    else if (name == QLatin1String("QVEAssetManagerIcon"))
        made = assetManagerIcon();
    else if (name == QLatin1String("QVETutorialArrow"))
        made = tutorialArrow();
    // A null result is not registered. The two upload names share a drawing function, but each
    // gets its own image under its own name.
    if (made) appkit::Image::setNamed(name, made);
    return made;
}

} // namespace button_images
