/*
 * Runs pasteboards, target/action links, popovers, hover tracking and event translation against
 * real Qt objects. The widget tests hand-build Qt events, push them through
 * QApplication::sendEvent and then read the state or counters the handlers left behind. sendEvent
 * delivers before it returns, so the expectations follow directly without spinning an event loop,
 * but a QApplication has to exist first. Boards obtained by name and the last mouse position
 * outlive a single call, so the tests that depend on them first put that shared state into a known
 * condition.
 */
#include <platform/appkit/events.h>
#include <platform/appkit/pasteboard.h>
#include <platform/appkit/popover.h>
#include <platform/appkit/targetaction.h>
#include <platform/appkit/view.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QScreen>

#include <optional>

using namespace appkit;

// Looks a board up twice by name and compares addresses, so the name must lead to one shared
// object and not to an equal copy. The data is then stored under a custom type and read back
// through the same reference.
TEST(Pasteboard, NamedBoardsAreSharedAndTyped) {
    Pasteboard& board = Pasteboard::withName(QStringLiteral("com.quillon.test.drag"));
    EXPECT_EQ(&board, &Pasteboard::withName(QStringLiteral("com.quillon.test.drag")));
    board.clearContents();
    // The count is taken after the clear, so the comparison below measures setData alone, whatever
    // clearing does to the counter.
    const int before = board.changeCount();
    EXPECT_TRUE(board.setData("layer-7", QStringLiteral("com.quillon.layer")));
    EXPECT_GT(board.changeCount(), before);
    EXPECT_EQ(board.data(QStringLiteral("com.quillon.layer")), QByteArray("layer-7"));
    EXPECT_TRUE(board.types().contains(QStringLiteral("com.quillon.layer")));
    // public.png was not stored, so the lookup has to skip the first entry and answer with the
    // second.
    EXPECT_EQ(board.availableType({QStringLiteral("public.png"), QStringLiteral("com.quillon.layer")}),
              QStringLiteral("com.quillon.layer"));
    // Another board does not see it.
    EXPECT_TRUE(Pasteboard::withName(QStringLiteral("com.quillon.test.other"))
                    .data(QStringLiteral("com.quillon.layer"))
                    .isEmpty());
    // The board is reachable by name after this test ends, so this clear also leaves it empty for
    // whoever asks for the name next.
    board.clearContents();
    EXPECT_TRUE(board.types().isEmpty());
}

TEST(Pasteboard, FileListsAreAStrictUriList) {
    // Two local files with a web address and a relative URL between them. Both directions of the
    // conversion are expected to keep the two files, in order.
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/a picture.png")),
                            QUrl(QStringLiteral("https://example.invalid/x.png")), QUrl(QStringLiteral("relative.png")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))};
    // The space in the first path is percent-encoded as %20, and each entry ends with CRLF, the
    // last one included.
    EXPECT_EQ(Pasteboard::uriList(files), QByteArray("file:///tmp/a%20picture.png\r\nfile:///tmp/b.png\r\n"));
    // Comments, blank lines, other schemes and relative or malformed entries are dropped.
    const QByteArray text = "# a comment\r\nfile:///tmp/a%20picture.png\r\n\r\nhttp://x/y\r\nfile:relative\r\n"
                            "not a url\r\nfile:///tmp/b.png";
    // Of the seven lines in the text two name absolute local files. The last of them has no line
    // ending and must still be read.
    EXPECT_EQ(Pasteboard::filesFromUriList(text),
              (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a picture.png")),
                           QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))}));
    QMimeData mime;
    // mime is declared before the board made over it, so it is still alive when drag goes out of
    // scope.
    auto drag = Pasteboard::forMimeData(&mime);
    // Success means that at least one file got through: two of the four entries here, while the
    // list with only a web address below gives false.
    EXPECT_TRUE(drag->setFileURLs(files));
    EXPECT_EQ(drag->fileURLs().size(), 2);
    EXPECT_TRUE(drag->types().contains(PasteboardTypeFileURL));
    EXPECT_FALSE(drag->setFileURLs({QUrl(QStringLiteral("https://example.invalid/"))}));

    // Web addresses alone are no files.
    QMimeData web;
    // QMimeData stores web addresses in the same text/uri-list format as files, so the board has
    // to look at the schemes. The mere presence of the format must not make it report a file type.
    web.setUrls({QUrl(QStringLiteral("https://example.invalid/x.png"))});
    auto browser = Pasteboard::forMimeData(&web);
    EXPECT_FALSE(browser->types().contains(PasteboardTypeFileURL));
    EXPECT_TRUE(browser->fileURLs().isEmpty());
    EXPECT_TRUE(browser->availableType({PasteboardTypeFileURL}).isEmpty());
}

namespace {

// The QObject kind of target, handed to the action as a plain pointer. It records the last sender
// so the test can see that the argument is passed through.
class Target : public QObject {
public:
    int hits = 0;
    QObject* lastSender = nullptr;
    void act(QObject* sender) {
        ++hits;
        lastSender = sender;
    }
};

// A target that is no QObject, so the test hands it over in a shared_ptr and ends its life by
// dropping that pointer.
struct PlainTarget {
    int hits = 0;
    void act(QObject*) { ++hits; }
};

} // namespace

TEST(TargetAction, TargetsAreWeak) {
    TargetAction action;
    // Nothing has been set yet, and send reports that by returning false.
    EXPECT_FALSE(action.send(nullptr));
    QObject sender;
    {
        // The inner scope destroys the target while the action lives on, which is the situation
        // the two checks after the scope are about.
        Target target;
        action.set(&target, &Target::act);
        EXPECT_TRUE(action.send(&sender));
        EXPECT_EQ(target.hits, 1);
        EXPECT_EQ(target.lastSender, &sender);
        EXPECT_EQ(action.target(), &target);
    }
    EXPECT_FALSE(action.hasTarget());
    EXPECT_FALSE(action.send(&sender));
    auto plain = std::make_shared<PlainTarget>();
    // Setting a new target on the same action makes it usable again after the first one died.
    action.set(plain, &PlainTarget::act);
    EXPECT_TRUE(action.send(&sender));
    EXPECT_EQ(plain->hits, 1);
    // This is the test's one owning pointer. If the action kept a strong copy, the object would
    // survive and the send below would return true.
    plain.reset();
    EXPECT_FALSE(action.send(&sender));
}

TEST(Popover, TransientClosesOnAnOutsideClickWithItsSignals) {
    QWidget window;
    window.resize(200, 200);
    window.show();
    Popover popover(&window);
    popover.setContentSize(QSize(80, 40));
    // The three signals append to one log, so their relative order can be compared and not only
    // that they were emitted.
    std::vector<std::string> log;
    QObject::connect(&popover, &Popover::willShow, [&] { log.push_back("willShow"); });
    QObject::connect(&popover, &Popover::willClose, [&] { log.push_back("willClose"); });
    QObject::connect(&popover, &Popover::didClose, [&] { log.push_back("didClose"); });
    popover.showRelativeTo(QRectF(10, 10, 20, 20), &window, Popover::Edge::MaxY);
    EXPECT_TRUE(popover.isShown());
    // The popover must not take activation away from the window it is shown for.
    EXPECT_TRUE(popover.testAttribute(Qt::WA_ShowWithoutActivating));
    // A click inside leaves it open; one outside closes it.
    QMouseEvent inside(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(&popover, &inside);
    EXPECT_TRUE(popover.isShown());
    QMouseEvent outside(QEvent::MouseButtonPress, QPointF(150, 150), QPointF(150, 150), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&window, &outside);
    EXPECT_FALSE(popover.isShown());
    // The exact list also rules out a repeated signal for one show and one close. It is compared
    // before the second show, which would append to the same log.
    EXPECT_EQ(log, (std::vector<std::string>{"willShow", "willClose", "didClose"}));
    // Application-defined popovers stay until told.
    popover.setBehavior(Popover::Behavior::ApplicationDefined);
    popover.showRelativeTo(QRectF(10, 10, 20, 20), &window, Popover::Edge::MinY);
    // sendEvent does not take ownership, so the same stack event can be sent a second time.
    QApplication::sendEvent(&window, &outside);
    EXPECT_TRUE(popover.isShown());
    popover.close();
    EXPECT_FALSE(popover.isShown());
}

// Checks placement relative to a one-pixel anchor. MinY asks for the side above the anchor and
// MaxY for the side below, and the popover changes sides when the requested one is too small.
TEST(Popover, StaysOnTheScreenFlippingToTheSideWithRoom) {
    QWidget window;
    window.resize(200, 200);
    window.show();
    // The available geometry leaves out areas the system reserves, such as panels, so the popover
    // is held to the usable part of the screen.
    const QRect screen = window.screen()->availableGeometry();
    // The content is 120 by 40. With the window at the screen's top the anchor has 10 pixels above
    // it, too few for 40, so the popover goes below. In the third case the anchor's row 190 of 200
    // leaves 9 rows under it, so the popover goes above. In the last case a frame centred on x = 2
    // would begin about 58 pixels left of the screen and has to be shifted in.
    struct Case {
        const char* name;
        QPoint windowAt;
        QRectF anchor;
        Popover::Edge edge;
        bool belowAnchor;
    } cases[] = {
        {"no room above: below", screen.topLeft(), {100, 10, 1, 1}, Popover::Edge::MinY, true},
        {"room above: above", screen.topLeft() + QPoint(0, 300), {100, 10, 1, 1}, Popover::Edge::MinY, false},
        {"no room below: above",
         QPoint(screen.left(), screen.bottom() - 199),
         {100, 190, 1, 1},
         Popover::Edge::MaxY,
         false},
        {"past the left edge: moved in", screen.topLeft() + QPoint(0, 300), {2, 10, 1, 1}, Popover::Edge::MinY, false},
    };
    for (const Case& c : cases) {
        window.move(c.windowAt);
        // A fresh popover for each case keeps the side chosen in one case from carrying over into
        // the next.
        Popover popover(&window);
        popover.setContentSize(QSize(120, 40));
        popover.showRelativeTo(c.anchor, &window, c.edge);
        const QRect frame = popover.geometry();
        EXPECT_TRUE(screen.contains(frame)) << c.name;
        // The anchor's height is asked from the window after the move, so the comparison holds
        // wherever the window really ended up.
        const int anchorY = window.mapToGlobal(c.anchor.topLeft().toPoint()).y();
        EXPECT_EQ(frame.top() > anchorY, c.belowAnchor) << c.name;
        popover.close();
    }
}

namespace {

// Counts the two hover callbacks, so a test can tell a missed call from a doubled one.
class Hovered : public View<QWidget> {
public:
    using View::View;
    int entered = 0, exited = 0;
    void mouseEntered(const MouseEvent&) override { ++entered; }
    void mouseExited(const MouseEvent&) override { ++exited; }
};

// Sends a move with no button held, without touching the real cursor. QApplication drops such
// moves for a widget whose mouse tracking is off, so the counters also depend on the view having
// tracking on.
void move(QWidget* to, QPointF pos) {
    QMouseEvent e(QEvent::MouseMove, pos, to->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

} // namespace

TEST(HoverTracking, OneAreaPerViewReplacedNotPiledUp) {
    Hovered view;
    view.resize(100, 100);
    // The area is the left half of the view: x = 10 and x = 20 lie inside it, x = 80 outside.
    view.setTrackingArea(TrackingArea{QRectF(0, 0, 50, 100), TrackingMouseEnteredAndExited});
    move(&view, {10, 10});
    // Replacing the area (even with the same one, again and again) never doubles the calls.
    for (int i = 0; i < 3; ++i)
        view.setTrackingArea(TrackingArea{QRectF(0, 0, 50, 100), TrackingMouseEnteredAndExited});
    move(&view, {80, 10});
    move(&view, {20, 10});
    // The first move enters, the replacements made while the pointer is inside add nothing, x = 80
    // exits and x = 20 enters again: two entries and one exit.
    EXPECT_EQ(view.entered, 2);
    EXPECT_EQ(view.exited, 1);
    QEvent leave(QEvent::Leave);
    // The pointer was inside the area, so leaving the whole widget must count as leaving the area
    // too.
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(view.exited, 2);
    // With the area removed, a move over the former spot is no entry.
    view.setTrackingArea(std::nullopt);
    move(&view, {10, 10});
    EXPECT_EQ(view.entered, 2);
}

// Qt reports the digit on the main row and the one on the keypad as the same Key_1, so the keypad
// flag decides between 0x12 and 0x53. Return and Enter are separate keys with separate codes.
TEST(KeyCodes, QtKeysMapToTheFixedTable) {
    const struct {
        int qt;
        bool keypad;
        std::uint16_t code;
    } cases[] = {{Qt::Key_A, false, 0x00},      {Qt::Key_Z, false, 0x06},         {Qt::Key_Return, false, 0x24},
                 {Qt::Key_Escape, false, 0x35}, {Qt::Key_Backspace, false, 0x33}, {Qt::Key_Delete, false, 0x75},
                 {Qt::Key_Left, false, 123},    {Qt::Key_Right, false, 124},      {Qt::Key_Down, false, 125},
                 {Qt::Key_Up, false, 126},      {Qt::Key_Space, false, 0x31},     {Qt::Key_1, true, 0x53},
                 {Qt::Key_1, false, 0x12},      {Qt::Key_Enter, false, 0x4C},     {Qt::Key_F1, false, 0x7A}};
    for (const auto& c : cases) EXPECT_EQ(keyCodeForQtKey(c.qt, c.keypad), c.code) << c.qt;
    // Qt's Control becomes Command and Qt's Meta becomes Control, so the two must not be matched
    // by name.
    EXPECT_EQ(modifierFlagsForQt(Qt::ShiftModifier | Qt::ControlModifier), ShiftKeyMask | CommandKeyMask);
    EXPECT_EQ(modifierFlagsForQt(Qt::AltModifier | Qt::MetaModifier), OptionKeyMask | ControlKeyMask);
}

TEST(HoverTracking, TheDefaultAreaFollowsTheViewsBounds) {
    Hovered view;
    view.resize(60, 40);
    view.setTrackingArea(TrackingArea{}); // entered and exited, in the visible rectangle
    // Pins the raw default options, so a change to the defaults shows up here.
    EXPECT_EQ(view.trackingArea()->options, 0x241u);
    // A top-level view is its own window, so the local and the window position are the same and
    // only the global one needs mapping.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), view.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.isMouseInside());
    move(&view, {50, 30}); // still inside: moves are not asked for
    EXPECT_EQ(view.entered, 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(view.exited, 1);
    EXPECT_FALSE(view.isMouseInside());
}

TEST(MouseEvents, MovementIsMeasuredOncePerEventAndAReleaseInItsPresssStorageIsAnotherEvent) {
    QWidget window;
    window.resize(200, 200);
    // Destroying the old event and building the next in the same optional puts both at one
    // address. With the timestamp fixed as well, neither address nor time can tell a press from
    // the release that follows it.
    const auto make = [](std::optional<QMouseEvent>& slot, QEvent::Type type, QPointF global) {
        slot.reset();
        slot.emplace(type, QPointF(5, 5), global, global, Qt::LeftButton,
                     type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        slot->setTimestamp(1000);
        return &*slot;
    };
    std::optional<QMouseEvent> slot, elsewhere;
    // The result is not needed: this call only makes (600, 700) the last known position.
    MouseEvent::fromQt(make(elsewhere, QEvent::MouseButtonPress, {600, 700}), &window);
    // A press far from the last event, then its release in the same place and millisecond,
    // built where the press was, as the window system's delivery does.
    const MouseEvent press = MouseEvent::fromQt(make(slot, QEvent::MouseButtonPress, {12, 7}), &window);
    // The movement from the previous event: 12 - 600 = -588 and 7 - 700 = -693.
    EXPECT_EQ(QPointF(press.deltaX, press.deltaY), QPointF(-588, -693));
    // Reading the same event a second time must repeat its movement. Measuring again from the
    // position just stored would give zero.
    const MouseEvent again = MouseEvent::fromQt(&*slot, &window);
    EXPECT_EQ(QPointF(again.deltaX, again.deltaY), QPointF(-588, -693)) << "a second reader of the same event";
    const MouseEvent release = MouseEvent::fromQt(make(slot, QEvent::MouseButtonRelease, {12, 7}), &window);
    // The release happens where the press did, so it moved by nothing. Taking it for the press
    // would repeat (-588, -693).
    EXPECT_EQ(QPointF(release.deltaX, release.deltaY), QPointF(0, 0));
}
