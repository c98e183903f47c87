#pragma once

// The one table of synced colours, and the keyframe palettes that pick a slot by index.
// Slots without a default get a random colour the first time a swatch draws them; after
// that every swatch of the slot shows the same colour for the rest of the run.

#include <editor/widgets/theme/QVEColorsSpace.h>

#include <QColor>

#include <array>
#include <optional>

class QVEColorSynchronizer {
public:
    QVEColorSynchronizer() = delete;

    static const std::array<QVEColorsSpace, 5>& keyframeColorSpaces();
    static const std::array<QVEColorsSpace, 5>& keyframeBarColorSpaces();

    // Never adds an entry.
    static std::optional<QColor> colorForColorSpace(QVEColorsSpace space);
    // Index modulo 5 (a negative index counts from the end of the palette).
    static std::optional<QColor> colorForKeyframeIndex(qint64 index);
    static std::optional<QColor> colorForKeyframeBarIndex(qint64 index);
    // The slot's colour, a random one stored first when it has none yet (what a swatch draws).
    static QColor syncedColor(QVEColorsSpace space);
};
