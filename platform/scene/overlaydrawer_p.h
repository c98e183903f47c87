#pragma once

// Draws an overlay scene with GL, for the renderer. Private to the scene layer.

#include <epoxy/gl.h>

#include <QSizeF>

namespace scene {

class OverlayScene;

namespace gl {

class Resources;

class OverlayDrawer {
public:
    // Draws the scene's shown nodes back to front into the current framebuffer, over
    // what is there, with the unit quad of quadVao; records viewSize as the scene's.
    static void draw(OverlayScene& overlay, Resources& resources, GLuint quadVao, const QSizeF& viewSize);
};

} // namespace gl
} // namespace scene
