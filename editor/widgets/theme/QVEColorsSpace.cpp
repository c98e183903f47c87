/*
 * Turns slots into raw values and back through one array indexed by the enum's integer value.
 */
#include <editor/widgets/theme/QVEColorsSpace.h>

#include <array>

namespace {

// The order must follow the enum's. A new slot needs its enumerator, its string at the same
// position and a higher QVEColorsSpaceCount.
const std::array<const char*, QVEColorsSpaceCount> kRawValues{
    "",
    "reference point",
    "anchor point",
    "Point Depth (1D)",
    "Line Depth (2D)",
    "Plane Depth (3D)",
    "Keyframe One",
    "Keyframe Two",
    "Keyframe Three",
    "Keyframe Four",
    "Keyframe Five",
    "Keyframe Bar One",
    "Keyframe Bar Two",
    "Keyframe Bar Three",
    "Keyframe Bar Four",
    "Keyframe Bar Five",
};

} // namespace

QString rawValue(QVEColorsSpace space) {
    const int i = int(space);
    // An integer outside the enum's range answers a null string instead of reading past the array.
    return i >= 0 && i < QVEColorsSpaceCount ? QString::fromUtf8(kRawValues[std::size_t(i)]) : QString();
}

std::optional<QVEColorsSpace> colorsSpaceFromRawValue(const QString& raw) {
    for (int i = 0; i < QVEColorsSpaceCount; ++i)
        if (raw == QLatin1String(kRawValues[std::size_t(i)])) return QVEColorsSpace(i);
    return std::nullopt;
}
