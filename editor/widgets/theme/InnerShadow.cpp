/*
 * Strokes an enlarged outline with a shadow while clipped to the body; the save and restore keep
 * both from later drawing.
 */
#include <editor/widgets/theme/InnerShadow.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QTransform>

void strokeInnerShadow(appkit::Painter& p, const graphics::Path& body, double width, double scale,
                       const QColor& color) {
    p.save();
    p.clipToPath(body);
    // The last call applies first: with width 100 and scale 1.1, (0, 11) lands on (-5, 11).
    QTransform grow;
    grow.translate(width / 2, 0);
    grow.scale(scale, scale);
    grow.translate(-width / 2, -1);
    graphics::Path outline(grow.map(body.qpath()));
    outline.setLineWidth(1);
    p.setShadow(QVEStyle::innerShadow());
    p.strokePath(outline, color);
    p.restore();
}
