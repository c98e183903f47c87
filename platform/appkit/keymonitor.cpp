#include <platform/appkit/keymonitor.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace appkit {

KeyMonitor& KeyMonitor::shared() {
    static KeyMonitor* monitor = new KeyMonitor;
    return *monitor;
}

int KeyMonitor::addLocalMonitor(Handler handler) {
    if (!installed_ && qApp) {
        qApp->installEventFilter(this);
        installed_ = true;
    }
    const int id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void KeyMonitor::removeMonitor(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // A key event is delivered to the focused widget first, then perhaps to its
    // parents; the monitor sees it once, at the first delivery to a widget.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget()) return false;
    const KeyEvent e = KeyEvent::fromQt(static_cast<QKeyEvent*>(event), widget->window());
    const auto handlers = handlers_; // a handler may remove itself
    for (const Entry& entry : handlers) entry.handler(e, widget);
    return false;
}

} // namespace appkit
