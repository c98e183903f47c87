#pragma once

// Places one view against another by frame arithmetic: a rule picks which x and y of
// the moved view land on which x and y of the reference, an offset is added and the
// origin is rounded to whole points (halves away from zero). No constraints, no state.

#include <QPointF>

#include <cstdint>

class QWidget;

// Four 2-bit fields in the low byte; higher bits are ignored.
struct QVEControlAlignmentRule {
    std::int64_t rawValue = 0;

    // Bits 0-1: which x of the moved view.
    static constexpr std::int64_t ViewMinX = 0x01, ViewMaxX = 0x02, ViewMidX = 0x03;
    // Bits 2-3: which x of the reference.
    static constexpr std::int64_t ReferenceMinX = 0x04, ReferenceMaxX = 0x08, ReferenceMidX = 0x0C;
    // Bits 4-5: which y of the moved view.
    static constexpr std::int64_t ViewMinY = 0x10, ViewMaxY = 0x20, ViewMidY = 0x30;
    // Bits 6-7: which y of the reference.
    static constexpr std::int64_t ReferenceMinY = 0x40, ReferenceMaxY = 0x80, ReferenceMidY = 0xC0;
    // Centre on middle in x, own minimum y on the reference's maximum y.
    static constexpr std::int64_t Subtitle = 159;

    constexpr QVEControlAlignmentRule() = default;
    constexpr QVEControlAlignmentRule(std::int64_t raw) : rawValue(raw) {}
    constexpr QVEControlAlignmentRule operator|(QVEControlAlignmentRule o) const { return rawValue | o.rawValue; }
};

class QVEControlAligner {
public:
    // Sets the view's frame origin; its size stays. Nothing when it has no superview.
    // A reference with a superview is measured by its frame converted into the view's
    // superview, one without by its own frame.
    static void alignView(QWidget* view, QWidget* reference, QVEControlAlignmentRule rule, double dx, double dy);
    // alignView with the subtitle rule (159).
    static void alignSubtitle(QWidget* subtitle, QWidget* reference, QPointF offset);
};
