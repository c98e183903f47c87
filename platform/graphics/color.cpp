#include <platform/graphics/color.h>

#include <algorithm>

namespace graphics {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}
} // namespace

Color Color::fromRGB255(double r, double g, double b, double alpha) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }

Color Color::fromHex(uint32_t hex, double alpha) {
    return fromRGB255((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, alpha);
}

Color Color::fromHexString(const QString& text, double alpha) { return fromHex(scanHex32(text).value_or(0), alpha); }

QColor Color::toQColor() const {
    return QColor::fromRgbF(float(clamp01(red)), float(clamp01(green)), float(clamp01(blue)), float(clamp01(alpha)));
}

Color Color::fromQColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

std::optional<uint32_t> scanHex32(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace()) ++i;
    // "0x" counts as a prefix only when a digit follows; otherwise the "0" is the number.
    if (i + 2 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X') &&
        hexDigit(text.at(i + 2)) >= 0)
        i += 2;
    if (i >= n || hexDigit(text.at(i)) < 0) return std::nullopt;
    uint64_t value = 0;
    bool overflow = false;
    for (; i < n; ++i) {
        const int d = hexDigit(text.at(i));
        if (d < 0) break;
        if (overflow) continue;
        value = value * 16 + uint64_t(d);
        overflow = value > 0xFFFFFFFFull;
    }
    return overflow ? 0xFFFFFFFFu : uint32_t(value);
}

} // namespace graphics
