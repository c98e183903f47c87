/*
 * Fills a rounded-top path with a two-stop gradient, rebuilt from the theme's colours at each
 * paint.
 */
#include <platform/appkit/painter.h>
#include <editor/widgets/desktop/PathAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEAssetManagerTableHeaderView.h>

void QVEAssetManagerTableHeaderView::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF b = p.bounds();
    const graphics::Path strip = topRoundedRectPath(b, 3);
    const graphics::Gradient gradient({graphics::Color::fromQColor(QVEStyle::secondaryBrightColor()),
                                       graphics::Color::fromQColor(QVEStyle::dialogueHeaderColor())},
                                      {0, 1});
    // The angle of -90 runs the gradient downwards, so the first colour lies along the rounded
    // edge.
    p.fillGradient(strip, gradient, -90);
}
