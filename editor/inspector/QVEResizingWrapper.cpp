/*
 * Shrinks the wrapper to the union of its child widgets' frames; children and wrapper move by
 * opposite offsets, so nothing shifts on screen.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEResizingWrapper.h>

QVEResizingWrapper::QVEResizingWrapper(QWidget* parent) : appkit::View<QWidget>(parent) {}

void QVEResizingWrapper::wrapSubviews() {
    QList<QWidget*> views;
    for (QObject* child : children())
        if (auto* view = qobject_cast<QWidget*>(child); view && !view->isWindow()) views << view;
    if (views.isEmpty()) {
        appkit::setFrame(this, QRectF());
        return;
    }
    QRectF r = appkit::frame(views.first());
    for (QWidget* view : views)
        if (!r.contains(appkit::frame(view))) r = r.united(appkit::frame(view));
    // Children at (10,20) and (50,20) in a wrapper at (100,100) go to (0,0) and (40,0), while the
    // wrapper goes to (110,120).
    for (QWidget* view : views) appkit::setFrameOrigin(view, appkit::frame(view).topLeft() - r.topLeft());
    const QRectF own = appkit::frame(this);
    appkit::setFrame(this, QRectF(own.topLeft() + r.topLeft(), r.size()));
}
