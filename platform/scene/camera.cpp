/*
 * Turns the camera's scale into half extents: the axis picks the side that equals the scale, and
 * the aspect gives the other.
 */
#include <platform/scene/camera.h>

namespace scene {

void Camera::halfExtents(double aspect, double& halfWidth, double& halfHeight) const {
    // Written negated so that NaN also becomes 1.
    if (!(aspect > 0)) aspect = 1.0;
    const double s = orthographicScale_;
    bool vertical = axis_ == OrthographicAxis::Vertical || (axis_ == OrthographicAxis::ShorterSide && aspect >= 1.0);
    if (vertical) {
        halfHeight = s;
        halfWidth = s * aspect;
    } else {
        halfWidth = s;
        halfHeight = s / aspect;
    }
}

} // namespace scene
