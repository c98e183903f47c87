/*
 * Keeps one colour per slot in a hash keyed by the slot's integer value. The keyframe lookups wrap
 * an index onto a five-slot palette and then read the same table as a direct lookup. Only
 * syncedColor adds entries, so whether a slot without a default has a colour depends on whether
 * syncedColor was called for it before.
 */
#include <editor/widgets/theme/QVEColorSynchronizer.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QHash>
#include <QStringList>

namespace {

using Space = QVEColorsSpace;

// Handed out as a mutable reference because syncedColor inserts into it. referencePoint,
// anchorPoint and parallax3Dimension have no entry at first.
QHash<int, QColor>& table() {
    // Made once, on first use; later only added to, on the main thread.
    static QHash<int, QColor> colors = [] {
        auto hex = [](uint32_t v) { return QFNColorExtensions::colorWithHex(v, 1.0); };
        auto rgb = [](int r, int g, int b) { return QColor::fromRgbF(r / 255.f, g / 255.f, b / 255.f, 1.f); };
        return QHash<int, QColor>{
            {int(Space::unset), hex(0x33BAE7)},
            {int(Space::parallax1Dimension), rgb(105, 174, 251)},
            {int(Space::parallax2Dimension), rgb(134, 230, 75)},
            {int(Space::keyframeOne), hex(0x6366FF)},
            {int(Space::keyframeTwo), hex(0x97CAE6)},
            {int(Space::keyframeThree), hex(0xC4D155)},
            {int(Space::keyframeFour), hex(0xD15792)},
            {int(Space::keyframeFive), hex(0xE68765)},
            {int(Space::keyframeBarOne), hex(0x4E50B9)},
            {int(Space::keyframeBarTwo), hex(0x52819B)},
            {int(Space::keyframeBarThree), hex(0x858A52)},
            {int(Space::keyframeBarFour), hex(0x995677)},
            {int(Space::keyframeBarFive), hex(0x965943)},
        };
    }();
    return colors;
}

// The remainder takes the sign of the index, hence the second step: -1 gives -1, then 4, and 7
// gives 2. The outer modulo brings 5 back to 0.
qint64 paletteIndex(qint64 index) { return ((index % 5) + 5) % 5; }

} // namespace

const std::array<QVEColorsSpace, 5>& QVEColorSynchronizer::keyframeColorSpaces() {
    // The order is the index order and must match the bar palette, so that one index gives a
    // keyframe and its bar related slots.
    static const std::array<QVEColorsSpace, 5> palette{Space::keyframeOne, Space::keyframeTwo, Space::keyframeThree,
                                                       Space::keyframeFour, Space::keyframeFive};
    return palette;
}

const std::array<QVEColorsSpace, 5>& QVEColorSynchronizer::keyframeBarColorSpaces() {
    static const std::array<QVEColorsSpace, 5> palette{Space::keyframeBarOne, Space::keyframeBarTwo,
                                                       Space::keyframeBarThree, Space::keyframeBarFour,
                                                       Space::keyframeBarFive};
    return palette;
}

std::optional<QColor> QVEColorSynchronizer::colorForColorSpace(QVEColorsSpace space) {
    const auto& colors = table();
    // constFind leaves the table as it is, where a non-const operator[] would add an invalid
    // colour and keep syncedColor from choosing one.
    if (const auto it = colors.constFind(int(space)); it != colors.cend()) return *it;
    return std::nullopt;
}

std::optional<QColor> QVEColorSynchronizer::colorForKeyframeIndex(qint64 index) {
    return colorForColorSpace(keyframeColorSpaces()[std::size_t(paletteIndex(index))]);
}

std::optional<QColor> QVEColorSynchronizer::colorForKeyframeBarIndex(qint64 index) {
    return colorForColorSpace(keyframeBarColorSpaces()[std::size_t(paletteIndex(index))]);
}

QColor QVEColorSynchronizer::syncedColor(QVEColorsSpace space) {
    auto& colors = table();
    auto it = colors.find(int(space));
    // insert answers the new entry's iterator, so the return below reads the stored colour in both
    // cases.
    if (it == colors.end()) it = colors.insert(int(space), QFNColorExtensions::randomColor());
    return *it;
}
