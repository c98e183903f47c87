#pragma once

// An orthographic camera, attached to a node that places it (the camera looks down
// its node's -z axis).
//
// Scale convention: with the default axis, orthographicScale is half the visible
// height in scene units (384 shows a 768-point design height); Horizontal makes it
// half the visible width, ShorterSide half of whichever side of the view is shorter
// (so min(w/2, h/2) fits a w x h area in a view of that aspect, landscape or portrait).

#include <platform/foundation/framerequests.h>

#include <memory>

namespace scene {

class Camera;
using CameraRef = std::shared_ptr<Camera>;

enum class OrthographicAxis { Vertical, Horizontal, ShorterSide };

class Camera {
public:
    static CameraRef camera() { return std::make_shared<Camera>(); }

    double orthographicScale() const { return orthographicScale_; }
    void setOrthographicScale(double s) { foundation::storeShown(orthographicScale_, s); }
    OrthographicAxis orthographicAxis() const { return axis_; }
    void setOrthographicAxis(OrthographicAxis a) { foundation::storeShown(axis_, a); }

    double zNear() const { return zNear_; }
    void setZNear(double z) { foundation::storeShown(zNear_, z); }
    double zFar() const { return zFar_; }
    void setZFar(double z) { foundation::storeShown(zFar_, z); }
    // Widens the z range each frame so that every drawn plane lies inside it.
    bool automaticallyAdjustsZRange() const { return autoZ_; }
    void setAutomaticallyAdjustsZRange(bool on) { foundation::storeShown(autoZ_, on); }

    // Half extents (x, y) of the visible area for a view of that aspect (width / height).
    void halfExtents(double aspect, double& halfWidth, double& halfHeight) const;

private:
    double orthographicScale_ = 1.0;
    OrthographicAxis axis_ = OrthographicAxis::Vertical;
    double zNear_ = 1.0;
    double zFar_ = 100.0;
    bool autoZ_ = false;
};

} // namespace scene
