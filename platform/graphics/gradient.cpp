#include "graphics/gradient.h"

#include <algorithm>

namespace graphics {

QGradientStops Gradient::stops() const {
    QGradientStops result;
    const size_t n = colors.size();
    const bool given = locations.size() == n;
    for (size_t i = 0; i < n; ++i) {
        const double at = given ? locations[i] : (n == 1 ? 0.0 : double(i) / double(n - 1));
        result.append({std::clamp(at, 0.0, 1.0), colors[i].toQColor()});
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    return result;
}

} // namespace graphics
