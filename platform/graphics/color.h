#pragma once

// RGBA colours with double components in 0...1 (not premultiplied), and the
// hexadecimal forms the stories and the themes use.

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace graphics {

struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;

    bool operator==(const Color&) const = default;

    // Components given in 0...255 (alpha in 0...1).
    static Color fromRGB255(double r, double g, double b, double alpha = 1.0);
    // 0xRRGGBB; bits 24-31 are ignored.
    static Color fromHex(uint32_t hex, double alpha = 1.0);
    // The text read as a hexadecimal number (see scanHex32); text with no number gives black.
    static Color fromHexString(const QString& text, double alpha = 1.0);

    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    QColor toQColor() const;
    static Color fromQColor(const QColor& c);
};

// Reads a 32-bit hexadecimal number the way the original platform's scanner does:
// leading white space is skipped, an optional 0x or 0X prefix is accepted, reading
// stops at the first other character, and a value that does not fit reads as
// 0xFFFFFFFF. Answers nothing when no hexadecimal digit follows.
std::optional<uint32_t> scanHex32(const QString& text);

} // namespace graphics
