/*
 * Feeds hand-built mouse events and real Qt key events to a click view and checks what its
 * delegate hears. Mouse tests call the view's handlers directly, so no window has to be shown, and
 * each builds a fresh 200 by 100 window. Two delegates serve them: one logs the callbacks in
 * order, the other overrides a single callback to show that the rest may be left out. The key test
 * goes through QApplication instead, because routing depends on the focus widget and on Qt passing
 * ignored keys up to the parent.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/clickview/QVEClickView.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

using appkit::MouseEvent;

namespace {

// One shape for mouse and key callbacks, filled by position, so the field order matters to the
// braces in Recorder. The key comes last, which lets mouse entries leave it at 0.
struct Call {
    std::string what;
    QPointF point, delta;
    double interval = 0;
    std::uint64_t flags = 0;
    std::uint16_t key = 0;
};

class Recorder : public QVEClickViewDelegate {
public:
    std::vector<Call> calls;
    void didMouseDownInView(QVEClickView*, QPointF p, QPointF d, double i, std::uint64_t f) override {
        calls.push_back({"down", p, d, i, f});
    }
    void didMouseDragInView(QVEClickView*, QPointF p, QPointF d, double i, std::uint64_t f) override {
        calls.push_back({"drag", p, d, i, f});
    }
    void didMouseUpInView(QVEClickView*, QPointF p, QPointF d, double i, std::uint64_t f) override {
        calls.push_back({"up", p, d, i, f});
    }
    void didKeyDownInView(QVEClickView*, std::uint16_t k, std::uint64_t f) override {
        // A key callback carries no position or time, so blanks fill those places to reach the
        // flags and the key code.
        calls.push_back({"keydown", {}, {}, 0, f, k});
    }
    void didKeyRepeatInView(QVEClickView*, std::uint16_t k, std::uint64_t f) override {
        calls.push_back({"repeat", {}, {}, 0, f, k});
    }
    void didKeyUpInView(QVEClickView*, std::uint16_t k, std::uint64_t f) override {
        calls.push_back({"keyup", {}, {}, 0, f, k});
    }
};

// Only mouse-up, as a delegate may choose.
class UpOnly : public QVEClickViewDelegate {
public:
    std::vector<double> intervals;
    void didMouseUpInView(QVEClickView*, QPointF, QPointF, double i, std::uint64_t) override { intervals.push_back(i); }
};

// Builds an event in window coordinates with y pointing up; the timestamp is in the same unit as
// the intervals the delegate gets.
MouseEvent mouse(MouseEvent::Type type, QPointF window, double dx, double dy, double t, std::uint64_t flags = 0) {
    MouseEvent e;
    e.type = type;
    e.locationInWindow = window;
    e.deltaX = dx;
    e.deltaY = dy;
    e.timestamp = t;
    e.modifierFlags = flags;
    return e;
}

// A window 200 x 100 whose click view covers it from its top left.
struct Fixture {
    QWidget window;
    // The window is the view's Qt parent and deletes it, so the raw pointer is valid as long as
    // the fixture lives.
    QVEClickView* view;
    Fixture() {
        window.resize(200, 100);
        view = new QVEClickView(&window);
        appkit::setFrame(view, QRectF(0, 0, 200, 100));
    }
};

} // namespace

TEST(ClickView, PointDeltaAndIntervalFollowTheGesture) {
    Fixture f;
    Recorder r;
    f.view->setDelegate(&r);
    EXPECT_TRUE(f.view->isFlipped());
    // Window location (100, 50) is y up: the flipped view sees y = 100 - 50 = 50.
    f.view->mouseDown(mouse(MouseEvent::Type::Down, {100, 50}, 0, 0, 10.0, 0x12345678));
    // Window y 46 becomes 100 - 46 = 54 in the view, while the deltas 3 and 4 pass through with
    // their signs unchanged.
    f.view->mouseDragged(mouse(MouseEvent::Type::Dragged, {103, 46}, 3, 4, 10.25));
    f.view->mouseUp(mouse(MouseEvent::Type::Up, {103, 46}, 0, 0, 10.5));
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[0].point, QPointF(100, 50));
    EXPECT_EQ(r.calls[0].interval, 10.0); // the first event counts from 0
    EXPECT_EQ(r.calls[0].flags, 0x12340000u);
    // Right and down on screen is positive x and y in the flipped view.
    EXPECT_EQ(r.calls[1].point, QPointF(103, 54));
    EXPECT_EQ(r.calls[1].delta, QPointF(3, 4));
    EXPECT_DOUBLE_EQ(r.calls[1].interval, 0.25);
    // Measured from the drag at 10.25, not from the press at 10.0, which would give 0.5.
    EXPECT_DOUBLE_EQ(r.calls[2].interval, 0.25);
    EXPECT_DOUBLE_EQ(f.view->lastMouseEventTimestamp(), 10.5);
}

TEST(ClickView, WithoutListenersTheTimestampStillFollows) {
    Fixture f;
    // No delegate is set yet; the view must still store the time, or the first interval after one
    // is attached would be wrong.
    f.view->mouseDown(mouse(MouseEvent::Type::Down, {1, 1}, 0, 0, 3.0));
    EXPECT_EQ(f.view->lastMouseEventTimestamp(), 3.0);
    UpOnly up;
    f.view->setDelegate(&up);
    f.view->mouseDown(mouse(MouseEvent::Type::Down, {1, 1}, 0, 0, 4.0));
    // This delegate does not override the drag callback, yet the drag must move the stored time to
    // 4.5. The release then reports 4.75 - 4.5 = 0.25; timed from the press it would be 0.75.
    f.view->mouseDragged(mouse(MouseEvent::Type::Dragged, {2, 1}, 1, 0, 4.5));
    f.view->mouseUp(mouse(MouseEvent::Type::Up, {2, 1}, 0, 0, 4.75));
    // Only the up arrives, timed from the drag before it.
    ASSERT_EQ(up.intervals.size(), 1u);
    EXPECT_DOUBLE_EQ(up.intervals[0], 0.25);
}

TEST(ClickView, DelegateIsNotOwned) {
    Fixture f;
    {
        auto r = std::make_shared<Recorder>();
        // Handing over a shared pointer must not keep the recorder alive: once the block drops the
        // last owner, the view has to answer null instead of a dangling pointer.
        f.view->setDelegate(r);
        EXPECT_EQ(f.view->delegate(), r.get());
    }
    EXPECT_EQ(f.view->delegate(), nullptr);
    f.view->mouseDown(mouse(MouseEvent::Type::Down, {1, 1}, 0, 0, 1.0)); // nothing to call
}

TEST(ClickView, OverrideDefaultResizingKeepsTheFrame) {
    QWidget window;
    window.resize(200, 100);
    auto* super = new appkit::View<QWidget>(&window);
    appkit::setFrame(super, QRectF(0, 0, 200, 100));
    auto* view = new QVEClickView(super);
    appkit::setFrame(view, QRectF(10, 10, 50, 20));
    view->setAutoresizingMask(appkit::ViewWidthSizable);
    // With the override on, the superview's growth from 200 to 300 is ignored although the mask
    // makes the width flexible.
    view->setOverrideDefaultResizing(true);
    appkit::setFrame(super, QRectF(0, 0, 300, 100));
    EXPECT_EQ(appkit::frame(view), QRectF(10, 10, 50, 20));
    // Turning it off does not make up for the skipped growth. Only the next change counts: 300 to
    // 400 adds 100, so the width goes from 50 to 150.
    view->setOverrideDefaultResizing(false);
    appkit::setFrame(super, QRectF(0, 0, 400, 100));
    EXPECT_EQ(appkit::frame(view), QRectF(10, 10, 150, 20));
}

namespace {

class CountingClickView : public QVEClickView {
public:
    using QVEClickView::QVEClickView;
    int keyPresses = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Counted before the base class sees the event, so the count holds whether or not the base
        // accepts the key.
        ++keyPresses;
        QVEClickView::keyPressEvent(e);
    }
};

class KeyWindow : public QWidget {
public:
    int keysReachingWindow = 0;

protected:
    // Does not call the base class, so the event stays accepted and ends here.
    void keyPressEvent(QKeyEvent*) override { ++keysReachingWindow; }
};

void press(QWidget* to, int key, bool repeat = false, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods, QString(), repeat);
    // sendEvent delivers at once, so an event on the stack is enough, and it runs the
    // application's filters and the hand-over to parents that a direct handler call would skip.
    QApplication::sendEvent(to, &e);
}

void release(QWidget* to, int key) {
    QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

} // namespace

TEST(KeyMonitor, KeysReachTheFocusedClickViewsDelegateAndGoOn) {
    QVEClickView::installKeyRouting();
    KeyWindow window;
    window.resize(200, 100);
    auto* view = new CountingClickView(&window);
    auto* other = new QVEClickView(&window);
    auto* field = new QLineEdit(&window);
    view->setFocusPolicy(Qt::StrongFocus);
    Recorder r, otherRecorder;
    view->setDelegate(&r);
    other->setDelegate(&otherRecorder);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    // Activation and focus changes may need the event loop. The assertion below stops the test
    // early if the view did not get the focus, since everything after it depends on that.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), view);

    press(view, Qt::Key_Left, false, Qt::ShiftModifier);
    press(view, Qt::Key_Left, true, Qt::ShiftModifier);
    release(view, Qt::Key_Left);
    press(view, Qt::Key_Shift); // a flag change, not a key press
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[0].what, "keydown");
    EXPECT_EQ(r.calls[0].key, 0x7B);
    EXPECT_EQ(r.calls[0].flags, appkit::ShiftKeyMask);
    EXPECT_EQ(r.calls[1].what, "repeat");
    EXPECT_EQ(r.calls[2].what, "keyup");
    EXPECT_TRUE(otherRecorder.calls.empty());
    // The event went on to the view and, ignored there, to its window.
    EXPECT_EQ(view->keyPresses, 3);
    EXPECT_EQ(window.keysReachingWindow, 3);

    // While a text field has the focus nothing is forwarded.
    field->setFocus();
    QApplication::processEvents();
    press(field, Qt::Key_A);
    EXPECT_EQ(r.calls.size(), 3u);
}
