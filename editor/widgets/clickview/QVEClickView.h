#pragma once

// A plain, flipped view that hands raw mouse and modifier input to a delegate: each
// mouse call carries the point in the view, the movement since the previous event of
// the gesture, the time since the previous mouse event and the modifier flags. Key
// presses reach the delegate through the application's key monitor
// (installKeyRouting), only while the view is its window's focused widget.

#include <platform/appkit/events.h>
#include <platform/appkit/view.h>
#include <platform/appkit/weak.h>

#include <QPointF>

#include <cstdint>

class QAction;
class QMenu;
class QVEClickView;

// Every method is optional: the defaults do nothing.
class QVEClickViewDelegate {
public:
    virtual ~QVEClickViewDelegate() = default;
    virtual void didMouseDownInView(QVEClickView*, QPointF /*point*/, QPointF /*delta*/, double /*interval*/,
                                    std::uint64_t /*flags*/) {}
    virtual void didMouseDragInView(QVEClickView*, QPointF, QPointF, double, std::uint64_t) {}
    virtual void didMouseUpInView(QVEClickView*, QPointF, QPointF, double, std::uint64_t) {}
    virtual void didKeyDownInView(QVEClickView*, std::uint16_t /*keyCode*/, std::uint64_t /*flags*/) {}
    virtual void didKeyRepeatInView(QVEClickView*, std::uint16_t, std::uint64_t) {}
    virtual void didKeyUpInView(QVEClickView*, std::uint16_t, std::uint64_t) {}
    virtual void didChangeFlagsInView(QVEClickView*, std::uint64_t) {}
    // For delegates' own menus; neither the view nor the shell sends these.
    virtual void willOpenContextualMenuInView(QVEClickView*, QMenu*) {}
    virtual void didUseContextualMenuInView(QVEClickView*, QAction*) {}
};

class QVEClickView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEClickView(QWidget* parent = nullptr);

    // Makes the view ready; the constructor runs it. A subclass overrides it, calls the
    // base first and runs its own from its constructor (running the base twice is
    // harmless).
    virtual void setup();

    bool isFlipped() const override { return true; }
    bool mouseDownCanMoveWindow() const { return false; }
    bool wantsDefaultClipping() const { return false; }

    bool overrideDefaultResizing() const { return overrideDefaultResizing_; }
    void setOverrideDefaultResizing(bool on) { overrideDefaultResizing_ = on; }
    QVEClickViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVEClickViewDelegate> delegate) { delegate_ = std::move(delegate); }
    double lastMouseEventTimestamp() const { return lastMouseEventTimestamp_; }
    void setLastMouseEventTimestamp(double t) { lastMouseEventTimestamp_ = t; }

    // The toolkit's mouse handling; the Qt handlers below call these.
    virtual void mouseDown(const appkit::MouseEvent& event);
    virtual void mouseDragged(const appkit::MouseEvent& event);
    virtual void mouseUp(const appkit::MouseEvent& event);
    virtual void flagsChanged(const appkit::KeyEvent& event);

    void resizeWithOldSuperviewSize(const QSizeF& oldSize) override;

    // The point, movement and interval a mouse call carries.
    QPointF pointForEvent(const appkit::MouseEvent& event) const;
    QPointF deltaForEvent(const appkit::MouseEvent& event) const;
    double intervalForEvent(const appkit::MouseEvent& event) const;

    // Routes key-down, repeat and key-up of the application to the delegate of a
    // click view that has the focus; the events go on as usual. Once per process.
    static void installKeyRouting();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool overrideDefaultResizing_ = false;
    appkit::Weak<QVEClickViewDelegate> delegate_;
    double lastMouseEventTimestamp_ = 0;
};
