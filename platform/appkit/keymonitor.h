#pragma once

// The application-wide key monitor: handlers see every key-down and key-up (and
// modifier change) before normal dispatch, with the window and its focused widget.
// A handler never consumes the event; it always goes on to the focused widget.

#include <platform/appkit/events.h>

#include <QObject>

#include <functional>
#include <vector>

namespace appkit {

class KeyMonitor : public QObject {
public:
    // The focused widget of the event's window (the first responder), or none.
    using Handler = std::function<void(const KeyEvent& event, QWidget* firstResponder)>;

    static KeyMonitor& shared();
    // Answers an id for removeMonitor. The monitor installs itself on the application
    // when the first handler is added.
    int addLocalMonitor(Handler handler);
    void removeMonitor(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyMonitor() = default;
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
    bool installed_ = false;
};

} // namespace appkit
