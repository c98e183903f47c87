/*
 * Positions views and windows by their centre and captures what a view draws, using appkit frames
 * for views and Qt's frame geometry, title bar included, for windows.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/desktop/ViewAdditions.h>

#include <QImage>
#include <QWidget>

#include <cmath>

QPointF center(const QWidget* view) { return appkit::frame(view).center(); }

void setCenter(QWidget* view, QPointF c) {
    if (!view) return;
    if (std::isnan(c.x()) || std::isnan(c.y())) return appkit::setFrameOrigin(view, QPointF(0, 0));
    const QRectF f = appkit::frame(view);
    // Width 101 centred on 50 gives an origin of -0.5, rounded to -1, so center() then reads 49.5.
    appkit::setFrameOrigin(
        view, QPointF(appkit::roundHalfAway(c.x() - f.width() / 2), appkit::roundHalfAway(c.y() - f.height() / 2)));
}

void centerOverParentWindow(QWidget* window) {
    const QWidget* over = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!over) return;
    const QRect frame = window->frameGeometry();
    window->move(over->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

std::shared_ptr<appkit::Image> snapshotContents(QWidget* view) {
    if (!view) return std::make_shared<appkit::Image>(QSizeF(0, 0));
    const QSizeF size(view->size());
    const double scale = view->devicePixelRatioF();
    auto image = std::make_shared<appkit::Image>(size, scale);
    if (view->size().isEmpty()) return image;
    // What the view and its subviews draw, without the window background behind them.
    QImage& pixels = image->pixels();
    // Lets render() work in the view's own units while filling the device pixels. The ratio goes
    // back to 1 afterwards because the image was made with the scale and carries it itself.
    pixels.setDevicePixelRatio(scale);
    view->render(&pixels, QPoint(), QRegion(), QWidget::DrawChildren);
    pixels.setDevicePixelRatio(1);
    return image;
}
