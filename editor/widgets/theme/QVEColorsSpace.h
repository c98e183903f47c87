#pragma once

// The colour slots whose colours the inspector, the canvas and the timeline share:
// every kind of marker is drawn in its slot's colour wherever it shows. A slot's raw
// value is also its display name.

#include <QString>

#include <optional>

enum class QVEColorsSpace {
    unset,
    referencePoint,
    anchorPoint,
    parallax1Dimension,
    parallax2Dimension,
    parallax3Dimension,
    keyframeOne,
    keyframeTwo,
    keyframeThree,
    keyframeFour,
    keyframeFive,
    keyframeBarOne,
    keyframeBarTwo,
    keyframeBarThree,
    keyframeBarFour,
    keyframeBarFive,
};

inline constexpr int QVEColorsSpaceCount = 16;

QString rawValue(QVEColorsSpace space);
// Exact match only (case, spaces and brackets count); the empty string is unset.
std::optional<QVEColorsSpace> colorsSpaceFromRawValue(const QString& raw);
