/*
 * Converts Qt input into appkit events and passes it to a weakly held delegate. Mouse handlers go
 * through mouseDown, mouseDragged and mouseUp, which share lastMouseEventTimestamp_ to measure
 * intervals. Modifier changes come from the widget's own key handlers, whereas ordinary keys come
 * from the shared key monitor.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/keymonitor.h>
#include <editor/widgets/clickview/QVEClickView.h>

#include <QKeyEvent>
#include <QMouseEvent>

// Virtual dispatch does not reach a subclass during construction, so this runs the base version
// alone.
QVEClickView::QVEClickView(QWidget* parent) : appkit::View<QWidget>(parent) { QVEClickView::setup(); }

void QVEClickView::setup() { overrideDefaultResizing_ = false; }

QPointF QVEClickView::pointForEvent(const appkit::MouseEvent& event) const {
    return appkit::convertPoint(event.locationInWindow, nullptr, this);
}

QPointF QVEClickView::deltaForEvent(const appkit::MouseEvent& event) const {
    // The movement is in screen direction (y down); window coordinates are y up.
    const QPointF previous(event.locationInWindow.x() - event.deltaX, event.locationInWindow.y() + event.deltaY);
    // Moving 5 right and 3 down to (100, 200) makes the previous point (95, 203); in this flipped
    // view the difference is (5, 3).
    return pointForEvent(event) - appkit::convertPoint(previous, nullptr, this);
}

double QVEClickView::intervalForEvent(const appkit::MouseEvent& event) const {
    // The timestamp starts at 0, so unless it is set beforehand the first interval equals the
    // event's whole timestamp.
    return event.timestamp - lastMouseEventTimestamp_;
}

void QVEClickView::mouseDown(const appkit::MouseEvent& event) {
    if (QVEClickViewDelegate* d = delegate())
        d->didMouseDownInView(this, pointForEvent(event), deltaForEvent(event), intervalForEvent(event),
                              event.deviceIndependentModifierFlags());
    // Updated after the delegate call, which needs the old value for its interval, and also when
    // there is no delegate.
    lastMouseEventTimestamp_ = event.timestamp;
}

void QVEClickView::mouseDragged(const appkit::MouseEvent& event) {
    if (QVEClickViewDelegate* d = delegate())
        d->didMouseDragInView(this, pointForEvent(event), deltaForEvent(event), intervalForEvent(event),
                              event.deviceIndependentModifierFlags());
    lastMouseEventTimestamp_ = event.timestamp;
}

void QVEClickView::mouseUp(const appkit::MouseEvent& event) {
    if (QVEClickViewDelegate* d = delegate())
        d->didMouseUpInView(this, pointForEvent(event), deltaForEvent(event), intervalForEvent(event),
                            event.deviceIndependentModifierFlags());
    lastMouseEventTimestamp_ = event.timestamp;
}

void QVEClickView::flagsChanged(const appkit::KeyEvent& event) {
    if (QVEClickViewDelegate* d = delegate()) d->didChangeFlagsInView(this, event.deviceIndependentModifierFlags());
}

void QVEClickView::resizeWithOldSuperviewSize(const QSizeF& oldSize) {
    // With the override on, the superview's resize leaves this view's frame to its owner.
    if (overrideDefaultResizing_) return;
    appkit::View<QWidget>::resizeWithOldSuperviewSize(oldSize);
}

void QVEClickView::mousePressEvent(QMouseEvent* event) {
    mouseDown(appkit::MouseEvent::fromQt(event, this));
    event->accept();
}

void QVEClickView::mouseMoveEvent(QMouseEvent* event) {
    // With mouse tracking on, Qt also sends moves with no button held; those are not drags.
    if (event->buttons() == Qt::NoButton) return QWidget::mouseMoveEvent(event);
    mouseDragged(appkit::MouseEvent::fromQt(event, this));
    event->accept();
}

void QVEClickView::mouseReleaseEvent(QMouseEvent* event) {
    mouseUp(appkit::MouseEvent::fromQt(event, this));
    event->accept();
}

void QVEClickView::keyPressEvent(QKeyEvent* event) {
    const appkit::KeyEvent e = appkit::KeyEvent::fromQt(event, window());
    if (e.type == appkit::KeyEvent::Type::FlagsChanged) flagsChanged(e);
    // The base class still gets the event, so unhandled keys can travel on to the parent.
    QWidget::keyPressEvent(event);
}

void QVEClickView::keyReleaseEvent(QKeyEvent* event) {
    appkit::KeyEvent e = appkit::KeyEvent::fromQt(event, window());
    // Some window systems still report a released modifier as held in its own release.
    if (event->key() == Qt::Key_Control) e.modifierFlags &= ~std::uint64_t(appkit::CommandKeyMask);
    if (event->key() == Qt::Key_Shift) e.modifierFlags &= ~std::uint64_t(appkit::ShiftKeyMask);
    if (event->key() == Qt::Key_Alt) e.modifierFlags &= ~std::uint64_t(appkit::OptionKeyMask);
    // Qt swaps these two keys on macOS, hence Meta clears the Control mask and Control the Command
    // mask.
    if (event->key() == Qt::Key_Meta) e.modifierFlags &= ~std::uint64_t(appkit::ControlKeyMask);
    // Runs after the masks are cleared, so releasing Shift while Alt is held reports Option
    // without Shift.
    if (e.type == appkit::KeyEvent::Type::FlagsChanged) flagsChanged(e);
    QWidget::keyReleaseEvent(event);
}

void QVEClickView::installKeyRouting() {
    // The static initialiser runs once, so repeated calls do not add a second monitor, which would
    // deliver each key twice.
    static const bool installed = [] {
        appkit::KeyMonitor::shared().addLocalMonitor([](const appkit::KeyEvent& e, QWidget* firstResponder) {
            // Modifier keys alone are flag changes, not key presses.
            if (e.type == appkit::KeyEvent::Type::FlagsChanged || e.keyCode == appkit::keycode::Unknown) return;
            // Yields null for no focus widget or another kind of widget, and accepts subclasses.
            auto* view = qobject_cast<QVEClickView*>(firstResponder);
            if (!view) return;
            QVEClickViewDelegate* d = view->delegate();
            if (!d) return;
            const std::uint64_t flags = e.deviceIndependentModifierFlags();
            if (e.type == appkit::KeyEvent::Type::Up) {
                // The window system pairs each auto-repeat press with a release: no key-up.
                if (e.isRepeat) return;
                d->didKeyUpInView(view, e.keyCode, flags);
            } else if (e.isRepeat) {
                d->didKeyRepeatInView(view, e.keyCode, flags);
            } else {
                d->didKeyDownInView(view, e.keyCode, flags);
            }
        });
        return true;
    }();
    (void)installed;
}
