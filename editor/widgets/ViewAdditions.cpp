/*
 * Reads and writes a widget's centre through its appkit frame, and captures its contents as an
 * image.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/ViewAdditions.h>

#include <QPixmap>
#include <QWidget>

#include <cmath>

QPointF center(const QWidget* view) { return appkit::frame(view).center(); }

void setCenter(QWidget* view, QPointF c) {
    if (!view) return;
    // A NaN in either coordinate sends the view to (0, 0) before it can reach the rounding.
    if (std::isnan(c.x()) || std::isnan(c.y())) return appkit::setFrameOrigin(view, QPointF(0, 0));
    const QRectF f = appkit::frame(view);
    // Centre x 50 with width 25 gives 37.5, rounded to 38.
    appkit::setFrameOrigin(
        view, QPointF(appkit::roundHalfAway(c.x() - f.width() / 2), appkit::roundHalfAway(c.y() - f.height() / 2)));
}

std::shared_ptr<appkit::Image> snapshotContents(QWidget* view) {
    if (!view) return std::make_shared<appkit::Image>(QSizeF(0, 0));
    const QSizeF size(view->size());
    const QPixmap grab = view->size().isEmpty() ? QPixmap() : view->grab();
    if (grab.isNull()) return std::make_shared<appkit::Image>(size);
    auto image = std::make_shared<appkit::Image>(grab.toImage(), grab.devicePixelRatio());
    image->setSize(size);
    return image;
}
