#pragma once

// Colour gradients: colours with optional locations (0...1, one per colour).

#include <platform/graphics/color.h>

#include <QGradientStops>

#include <vector>

namespace graphics {

struct Gradient {
    std::vector<Color> colors;
    // Empty for even spacing; otherwise one location per colour.
    std::vector<double> locations;

    Gradient() = default;
    Gradient(std::vector<Color> c, std::vector<double> l = {}) : colors(std::move(c)), locations(std::move(l)) {}

    bool isEmpty() const { return colors.empty(); }
    // Stops for Qt, sorted by location; locations that do not match the colours in
    // number are replaced by even spacing.
    QGradientStops stops() const;
    // The colour at t (0...1) of the stops: components mixed as they are, not
    // premultiplied, so a colour fading to clear keeps its hue; the end colours
    // beyond the first and last stop.
    Color colorAt(double t) const;

    bool operator==(const Gradient&) const = default;
};

// Whether a gradient paints beyond its first and last colour.
enum GradientExtend : unsigned { ExtendNone = 0, ExtendBefore = 1, ExtendAfter = 2, ExtendBoth = 3 };

} // namespace graphics
