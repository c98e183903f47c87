#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPaintEvent>
#include <QPainter>

QVEResizingContainer::QVEResizingContainer(QWidget* parent) : appkit::View<QWidget>(parent) {}

QSizeF QVEResizingContainer::resizeInSize(const QSizeF& size) { return fitFrameToSubviews(size.width()); }

QSizeF QVEResizingContainer::fitFrameToSubviews(double width) {
    QRectF united(0, 0, width, 0);
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || view->isWindow()) continue;
        united = united.united(appkit::frame(view));
    }
    appkit::setFrame(this, united);
    return united.size();
}

void QVEResizingContainer::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QVEStyle::sidePanelColor());
}
