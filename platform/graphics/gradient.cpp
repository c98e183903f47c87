/*
 * Turns a gradient's colours and locations into ordered stops, for Qt or for sampling one colour.
 * Both public methods go through sortedStops(), so they agree on spacing and order.
 */
#include <platform/graphics/gradient.h>

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {
std::vector<std::pair<double, Color>> sortedStops(const Gradient& g) {
    std::vector<std::pair<double, Color>> result;
    const size_t n = g.colors.size();
    const bool given = g.locations.size() == n;
    for (size_t i = 0; i < n; ++i) {
        // A single colour sits at 0, which avoids dividing by n - 1 = 0; three colours get 0, 0.5
        // and 1.
        const double at = given ? g.locations[i] : (n == 1 ? 0.0 : double(i) / double(n - 1));
        result.push_back({std::isfinite(at) ? std::clamp(at, 0.0, 1.0) : 0.0, g.colors[i]});
    }
    // Stable, so colours sharing a location keep their given order and a hard edge keeps its
    // direction.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return result;
}
} // namespace

QGradientStops Gradient::stops() const {
    QGradientStops result;
    for (const auto& [at, color] : sortedStops(*this)) result.append({at, color.toQColor()});
    return result;
}

Color Gradient::colorAt(double t) const {
    const auto s = sortedStops(*this);
    if (s.empty()) return Color::clear();
    // Negated so that a NaN t ends here too.
    if (!(t > s.front().first)) return s.front().second;
    for (size_t i = 1; i < s.size(); ++i) {
        if (t > s[i].first) continue;
        const double span = s[i].first - s[i - 1].first;
        // Stops at 0.2 and 0.6 with t = 0.3 give f = 0.1 / 0.4 = 0.25.
        const double f = span > 0 ? (t - s[i - 1].first) / span : 1.0;
        const Color &a = s[i - 1].second, &b = s[i].second;
        return {a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f, a.blue + (b.blue - a.blue) * f,
                a.alpha + (b.alpha - a.alpha) * f};
    }
    return s.back().second;
}

} // namespace graphics
