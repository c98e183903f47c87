#pragma once

// The colours of keyframes by index, the same on the canvas, the timeline and the
// keyframe list, and the lighter ones of the bars between them.

#include <QColor>

namespace QVEKeyframePalette {

inline QColor colorForKeyframeIndex(qsizetype index) {
    static const QColor colors[] = {QColor(0xF5, 0x8A, 0x3C), QColor(0xE8, 0xD2, 0x4A), QColor(0x5C, 0xD1, 0x8B),
                                    QColor(0x4A, 0xB5, 0xF0), QColor(0xC0, 0x6C, 0xF0)};
    return colors[(index < 0 ? 0 : index) % 5];
}

inline QColor colorForKeyframeBarIndex(qsizetype index) { return colorForKeyframeIndex(index).lighter(115); }

} // namespace QVEKeyframePalette
