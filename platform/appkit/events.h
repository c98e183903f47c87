#pragma once

// Input events as the editor's code reads them: virtual key codes and modifier-flag
// bits with the original toolkit's numbers (a fixed table from Qt's keys), locations
// in window base coordinates (origin bottom left, y up), movement in screen direction
// (y grows downwards) and timestamps in seconds.

#include <QPointF>
#include <QString>

#include <cstdint>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace appkit {

// Modifier-flag bits. The low 16 bits carry device-dependent bits.
enum ModifierFlag : std::uint64_t {
    CapsLockKeyMask = 1u << 16,
    ShiftKeyMask = 1u << 17,
    ControlKeyMask = 1u << 18,
    OptionKeyMask = 1u << 19,
    CommandKeyMask = 1u << 20,
    NumericPadKeyMask = 1u << 21,
    HelpKeyMask = 1u << 22,
    FunctionKeyMask = 1u << 23,
    DeviceIndependentModifierFlagsMask = 0xFFFF0000u,
};

// Virtual key codes.
namespace keycode {
constexpr std::uint16_t A = 0x00, S = 0x01, D = 0x02, F = 0x03, H = 0x04, G = 0x05, Z = 0x06, X = 0x07, C = 0x08,
                        V = 0x09, B = 0x0B, Q = 0x0C, W = 0x0D, E = 0x0E, R = 0x0F, Y = 0x10, T = 0x11, O = 0x1F,
                        U = 0x20, I = 0x22, P = 0x23, L = 0x25, J = 0x26, K = 0x28, N = 0x2D, M = 0x2E;
constexpr std::uint16_t Digit1 = 0x12, Digit2 = 0x13, Digit3 = 0x14, Digit4 = 0x15, Digit6 = 0x16, Digit5 = 0x17,
                        Digit9 = 0x19, Digit7 = 0x1A, Digit8 = 0x1C, Digit0 = 0x1D;
constexpr std::uint16_t Equal = 0x18, Minus = 0x1B, RightBracket = 0x1E, LeftBracket = 0x21, Quote = 0x27,
                        Semicolon = 0x29, Backslash = 0x2A, Comma = 0x2B, Slash = 0x2C, Period = 0x2F, Grave = 0x32;
constexpr std::uint16_t Return = 0x24, Tab = 0x30, Space = 0x31, Delete = 0x33, Escape = 0x35, Command = 0x37,
                        Shift = 0x38, CapsLock = 0x39, Option = 0x3A, Control = 0x3B, RightShift = 0x3C,
                        RightOption = 0x3D, RightControl = 0x3E, Function = 0x3F;
constexpr std::uint16_t KeypadDecimal = 0x41, KeypadMultiply = 0x43, KeypadPlus = 0x45, KeypadClear = 0x47,
                        KeypadDivide = 0x4B, KeypadEnter = 0x4C, KeypadMinus = 0x4E, KeypadEquals = 0x51,
                        Keypad0 = 0x52, Keypad1 = 0x53, Keypad2 = 0x54, Keypad3 = 0x55, Keypad4 = 0x56, Keypad5 = 0x57,
                        Keypad6 = 0x58, Keypad7 = 0x59, Keypad8 = 0x5B, Keypad9 = 0x5C;
constexpr std::uint16_t F1 = 0x7A, F2 = 0x78, F3 = 0x63, F4 = 0x76, F5 = 0x60, F6 = 0x61, F7 = 0x62, F8 = 0x64,
                        F9 = 0x65, F10 = 0x6D, F11 = 0x67, F12 = 0x6F;
constexpr std::uint16_t Help = 0x72, Home = 0x73, PageUp = 0x74, ForwardDelete = 0x75, End = 0x77, PageDown = 0x79,
                        LeftArrow = 0x7B, RightArrow = 0x7C, DownArrow = 0x7D, UpArrow = 0x7E;
// Qt keys with no counterpart.
constexpr std::uint16_t Unknown = 0xFFFF;
} // namespace keycode

// The key code of a Qt key (Qt::Key); keypad keys when keypad is set.
std::uint16_t keyCodeForQtKey(int qtKey, bool keypad = false);
// Qt's modifiers as flags: Ctrl is the command key (as Qt itself maps them on the
// original platform), Meta the control key, Alt the option key.
std::uint64_t modifierFlagsForQt(unsigned qtModifiers);
// flags AND the device-independent mask.
inline std::uint64_t deviceIndependent(std::uint64_t flags) { return flags & DeviceIndependentModifierFlagsMask; }
// True when every bit of mask is set in flags (so an empty mask is always contained).
inline bool containsModifierFlags(std::uint64_t flags, std::uint64_t mask) { return (flags & mask) == mask; }

struct MouseEvent {
    enum class Type { Down, Dragged, Up, Moved, Entered, Exited };
    Type type = Type::Moved;
    QPointF locationInWindow;      // base coordinates of the window: origin bottom left, y up
    double deltaX = 0, deltaY = 0; // movement since the previous mouse event, y down
    double timestamp = 0;          // seconds
    std::uint64_t modifierFlags = 0;
    int clickCount = 0;
    int button = 0; // 0 left, 1 right, 2 other
    QWidget* window = nullptr;

    std::uint64_t deviceIndependentModifierFlags() const { return deviceIndependent(modifierFlags); }
    // The event of a Qt mouse event delivered to the widget; the movement is measured
    // from the previous mouse event that went through here.
    static MouseEvent fromQt(const QMouseEvent* event, const QWidget* receiver);
};

struct KeyEvent {
    enum class Type { Down, Up, FlagsChanged };
    Type type = Type::Down; // a modifier key alone is FlagsChanged
    std::uint16_t keyCode = keycode::Unknown;
    std::uint64_t modifierFlags = 0;
    bool isRepeat = false;
    QString characters;
    // The characters the key gives without modifiers, the toolkit's way: the delete
    // (backspace) key is U+007F, forward delete and the arrows are function-key
    // characters (U+F728, U+F700...).
    QString charactersIgnoringModifiers;
    double timestamp = 0;
    QWidget* window = nullptr;

    std::uint64_t deviceIndependentModifierFlags() const { return deviceIndependent(modifierFlags); }
    static KeyEvent fromQt(const QKeyEvent* event, QWidget* window);
};

} // namespace appkit
