/*
 * Turns Qt's mouse and key events into the toolkit's MouseEvent and KeyEvent values. Both
 * conversions map modifiers through modifierFlagsForQt and divide Qt's milliseconds by 1000. A key
 * code comes from the keypad switch when the keypad modifier is set, then from the main table. A
 * mouse position goes through windowLocation, while movement is measured against one record that
 * all windows share. The deltas therefore depend on the order in which mouse events are converted.
 */
#include <platform/appkit/events.h>
#include <platform/appkit/geometry.h>

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace appkit {

namespace {

// Built once, on the first call. Qt names a key by the character it gives, so shifted and
// unshifted characters share a code: Key_Plus and Key_Equal both give Equal. Control maps to
// Command and Meta to Control, which must stay in step with modifierFlagsForQt.
const QHash<int, std::uint16_t>& keyTable() {
    using namespace keycode;
    static const QHash<int, std::uint16_t> table = {
        {Qt::Key_A, A},
        {Qt::Key_B, B},
        {Qt::Key_C, C},
        {Qt::Key_D, D},
        {Qt::Key_E, E},
        {Qt::Key_F, F},
        {Qt::Key_G, G},
        {Qt::Key_H, H},
        {Qt::Key_I, I},
        {Qt::Key_J, J},
        {Qt::Key_K, K},
        {Qt::Key_L, L},
        {Qt::Key_M, M},
        {Qt::Key_N, N},
        {Qt::Key_O, O},
        {Qt::Key_P, P},
        {Qt::Key_Q, Q},
        {Qt::Key_R, R},
        {Qt::Key_S, S},
        {Qt::Key_T, T},
        {Qt::Key_U, U},
        {Qt::Key_V, V},
        {Qt::Key_W, W},
        {Qt::Key_X, X},
        {Qt::Key_Y, Y},
        {Qt::Key_Z, Z},
        {Qt::Key_0, Digit0},
        {Qt::Key_1, Digit1},
        {Qt::Key_2, Digit2},
        {Qt::Key_3, Digit3},
        {Qt::Key_4, Digit4},
        {Qt::Key_5, Digit5},
        {Qt::Key_6, Digit6},
        {Qt::Key_7, Digit7},
        {Qt::Key_8, Digit8},
        {Qt::Key_9, Digit9},
        {Qt::Key_Equal, Equal},
        {Qt::Key_Plus, Equal},
        {Qt::Key_Minus, Minus},
        {Qt::Key_Underscore, Minus},
        {Qt::Key_BracketRight, RightBracket},
        {Qt::Key_BraceRight, RightBracket},
        {Qt::Key_BracketLeft, LeftBracket},
        {Qt::Key_BraceLeft, LeftBracket},
        {Qt::Key_Apostrophe, Quote},
        {Qt::Key_QuoteDbl, Quote},
        {Qt::Key_Semicolon, Semicolon},
        {Qt::Key_Colon, Semicolon},
        {Qt::Key_Backslash, Backslash},
        {Qt::Key_Bar, Backslash},
        {Qt::Key_Comma, Comma},
        {Qt::Key_Less, Comma},
        {Qt::Key_Slash, Slash},
        {Qt::Key_Question, Slash},
        {Qt::Key_Period, Period},
        {Qt::Key_Greater, Period},
        {Qt::Key_QuoteLeft, Grave},
        {Qt::Key_AsciiTilde, Grave},
        {Qt::Key_Return, Return},
        {Qt::Key_Enter, KeypadEnter},
        {Qt::Key_Tab, Tab},
        {Qt::Key_Backtab, Tab},
        {Qt::Key_Space, Space},
        {Qt::Key_Backspace, Delete},
        {Qt::Key_Escape, Escape},
        {Qt::Key_Control, Command},
        {Qt::Key_Shift, Shift},
        {Qt::Key_CapsLock, CapsLock},
        {Qt::Key_Alt, Option},
        {Qt::Key_AltGr, RightOption},
        {Qt::Key_Meta, Control},
        {Qt::Key_F1, F1},
        {Qt::Key_F2, F2},
        {Qt::Key_F3, F3},
        {Qt::Key_F4, F4},
        {Qt::Key_F5, F5},
        {Qt::Key_F6, F6},
        {Qt::Key_F7, F7},
        {Qt::Key_F8, F8},
        {Qt::Key_F9, F9},
        {Qt::Key_F10, F10},
        {Qt::Key_F11, F11},
        {Qt::Key_F12, F12},
        {Qt::Key_Help, Help},
        {Qt::Key_Home, Home},
        {Qt::Key_PageUp, PageUp},
        {Qt::Key_Delete, ForwardDelete},
        {Qt::Key_End, End},
        {Qt::Key_PageDown, PageDown},
        {Qt::Key_Left, LeftArrow},
        {Qt::Key_Right, RightArrow},
        {Qt::Key_Down, DownArrow},
        {Qt::Key_Up, UpArrow},
    };
    return table;
}

// Unknown here means only that the key has no keypad code of its own; keyCodeForQtKey then tries
// the main table.
std::uint16_t keypadCode(int qtKey) {
    using namespace keycode;
    static const std::uint16_t digits[] = {Keypad0, Keypad1, Keypad2, Keypad3, Keypad4,
                                           Keypad5, Keypad6, Keypad7, Keypad8, Keypad9};
    // Relies on Qt numbering its digit keys consecutively and on the array being in digit order:
    // Key_7 gives index 7, Keypad7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return digits[qtKey - Qt::Key_0];
    switch (qtKey) {
    case Qt::Key_Period:
        return KeypadDecimal;
    case Qt::Key_Asterisk:
        return KeypadMultiply;
    case Qt::Key_Plus:
        return KeypadPlus;
    case Qt::Key_Minus:
        return KeypadMinus;
    case Qt::Key_Slash:
        return KeypadDivide;
    case Qt::Key_Equal:
        return KeypadEquals;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return KeypadEnter;
    case Qt::Key_Clear:
        return KeypadClear;
    default:
        return Unknown;
    }
}

// The previous mouse event seen, for the movement of the next.
struct LastMouse {
    QPointF global;
    // False until the first mouse event has been converted, so that event reports no movement.
    bool valid = false;
    // Kept only to compare addresses. It is not dereferenced, since the event may be gone by the
    // next call.
    const QMouseEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    double timestamp = -1;
    double dx = 0, dy = 0;
};
LastMouse& lastMouse() {
    static LastMouse last;
    return last;
}

} // namespace

std::uint16_t keyCodeForQtKey(int qtKey, bool keypad) {
    if (keypad) {
        // With keypad set, Key_5 gives Keypad5 (0x57) instead of Digit5 (0x17). Key_Left has no
        // keypad code, so it falls through to LeftArrow from the table.
        const std::uint16_t code = keypadCode(qtKey);
        if (code != keycode::Unknown) return code;
    }
    return keyTable().value(qtKey, keycode::Unknown);
}

std::uint64_t modifierFlagsForQt(unsigned qtModifiers) {
    // Bits not tested below are dropped, so the caps lock, help and function flags are not set
    // here. Ctrl+Shift gives 0x100000 | 0x20000 = 0x120000.
    std::uint64_t flags = 0;
    if (qtModifiers & Qt::ShiftModifier) flags |= ShiftKeyMask;
    if (qtModifiers & Qt::ControlModifier) flags |= CommandKeyMask;
    if (qtModifiers & Qt::MetaModifier) flags |= ControlKeyMask;
    if (qtModifiers & Qt::AltModifier) flags |= OptionKeyMask;
    if (qtModifiers & Qt::KeypadModifier) flags |= NumericPadKeyMask;
    return flags;
}

MouseEvent MouseEvent::fromQt(const QMouseEvent* event, const QWidget* receiver) {
    MouseEvent e;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        e.type = Type::Down;
        break;
    case QEvent::MouseButtonRelease:
        e.type = Type::Up;
        break;
    default:
        // Qt uses one move type for both cases; a held button makes it a drag.
        e.type = (event->buttons() != Qt::NoButton) ? Type::Dragged : Type::Moved;
        break;
    }
    e.window = receiver ? receiver->window() : nullptr;
    // Without a receiver there is no window height to flip against, so the position stays as Qt
    // gave it.
    e.locationInWindow = receiver ? windowLocation(receiver, event->position()) : event->position();
    e.timestamp = double(event->timestamp()) / 1000.0;
    e.modifierFlags = modifierFlagsForQt(event->modifiers().toInt());
    // A release, move or drag counts 0 clicks, a plain press 1 and a double-click press 2; higher
    // counts do not occur.
    e.clickCount = event->type() == QEvent::MouseButtonDblClick ? 2 : (e.type == Type::Down ? 1 : 0);
    // Move events name no changed button, so the held buttons stand in for it. The value may then
    // combine several bits, which is why the next line tests bits.
    const Qt::MouseButton b =
        event->button() != Qt::NoButton ? event->button() : Qt::MouseButton(event->buttons().toInt());
    // Right wins over left when both are held. No button at all counts as 0, and any set without
    // left or right, such as the middle button alone, as 2.
    e.button = b & Qt::RightButton ? 1 : (b & Qt::LeftButton || b == Qt::NoButton ? 0 : 2);
    // Several widgets may read one event; they all get the movement measured once. A
    // release can reuse its press's storage within the same millisecond: it is another event.
    LastMouse& last = lastMouse();
    const QPointF global = event->globalPosition();
    // Without this return a second reader would measure the event against itself and get 0. If the
    // pointer went from x 100 to 110, each reader gets deltaX 10.
    if (last.event == event && last.type == event->type() && last.timestamp == e.timestamp && last.global == global) {
        e.deltaX = last.dx;
        e.deltaY = last.dy;
        return e;
    }
    if (last.valid) {
        // Global positions keep the difference meaningful when the two events went to different
        // widgets or windows.
        e.deltaX = global.x() - last.global.x();
        e.deltaY = global.y() - last.global.y();
    }
    // Stored only after the deltas are worked out from the old position. The deltas are kept too,
    // for further readers of this event.
    last = {global, true, event, event->type(), e.timestamp, e.deltaX, e.deltaY};
    return e;
}

namespace {
// Tries three sources in order: the fixed table, Qt's text when at most Shift or the keypad
// modifier is held, then the key code itself.
QString unmodifiedCharacters(const QKeyEvent* event) {
    static const QHash<int, char16_t> special = {
        {Qt::Key_Backspace, 0x7F}, {Qt::Key_Delete, 0xF728}, {Qt::Key_Up, 0xF700},    {Qt::Key_Down, 0xF701},
        {Qt::Key_Left, 0xF702},    {Qt::Key_Right, 0xF703},  {Qt::Key_Return, u'\r'}, {Qt::Key_Enter, 0x03},
        {Qt::Key_Tab, u'\t'},      {Qt::Key_Escape, 0x1B},
    };
    const auto it = special.constFind(event->key());
    if (it != special.constEnd()) return QString(QChar(*it));
    // Shift is left out of the test, so Shift+A still gives the text "A".
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (held == Qt::NoModifier) return event->text();
    const int key = event->key();
    // With Ctrl held, Qt's text can be a control character. Qt's key codes in this range equal the
    // ASCII codes of the upper-case characters, so Ctrl+C takes 0x43, "C", and returns "c".
    if (key >= 0x20 && key <= 0x7E) return QString(QChar(key)).toLower();
    return event->text();
}
} // namespace

KeyEvent KeyEvent::fromQt(const QKeyEvent* event, QWidget* window) {
    KeyEvent e;
    switch (event->key()) {
    // Modifier keys alone change the flags; they are no key presses.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        // Press and release both end here. The key code is still filled in below, though the two
        // Super keys have no table entry and give Unknown.
        e.type = Type::FlagsChanged;
        break;
    default:
        e.type = event->type() == QEvent::KeyRelease ? Type::Up : Type::Down;
        break;
    }
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    e.keyCode = keyCodeForQtKey(event->key(), keypad);
    e.modifierFlags = modifierFlagsForQt(event->modifiers().toInt());
    e.isRepeat = event->isAutoRepeat();
    e.characters = event->text();
    e.charactersIgnoringModifiers = unmodifiedCharacters(event);
    e.timestamp = double(event->timestamp()) / 1000.0;
    // The window is the caller's and is stored as a plain pointer; the event does not keep it
    // alive.
    e.window = window;
    return e;
}

} // namespace appkit
