/*
 * Makes QColor values from numbers, text and random draws; the hexadecimal forms go through
 * graphics::Color. The four fixed colours are opaque calls of colorWithHex, so a change there
 * reaches them too.
 */
#include <platform/foundation/random.h>
#include <platform/graphics/color.h>
#include <library/desktop/QFNColorExtensions.h>

#include <algorithm>

QColor QFNColorExtensions::colorWithHex(uint32_t hex, double alpha) {
    // QColor keeps 16 bits a channel, so n / 255 is held exactly (n * 257).
    return graphics::Color::fromHex(hex, alpha).toQColor();
}

QColor QFNColorExtensions::colorWithHexString(const QString& text, double alpha) {
    return graphics::Color::fromHexString(text, alpha).toQColor();
}

QColor QFNColorExtensions::quillonblueColor() { return colorWithHex(0x33BAE7, 1.0); }

QColor QFNColorExtensions::corvalePurpleColor() { return colorWithHex(0x8C54BA, 1.0); }

QColor QFNColorExtensions::tovanRedColor() { return colorWithHex(0xFB5353, 1.0); }

QColor QFNColorExtensions::merielGreenColor() { return colorWithHex(0x88D168, 1.0); }

QColor QFNColorExtensions::randomColor() {
    // A 32-bit draw times 2^-32 lies in [0, 1).
    auto component = [] { return float(double(foundation::random32()) / 4294967296.0); };
    // The declarators run in order, so the first draw is red, the second green and the third blue.
    const float r = component(), g = component(), b = component();
    return QColor::fromRgbF(r, g, b, 1.0f);
}
