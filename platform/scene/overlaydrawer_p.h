#pragma once

// Draws an overlay scene with GL, for the renderer. Private to the scene layer.

#include <epoxy/gl.h>

#include <QSize>
#include <QSizeF>

namespace scene {

class OverlayScene;

namespace gl {

class DrawList;
class Resources;

class OverlayDrawer {
public:
    // Adds the scene's shown nodes, back to front, to the draws of a frame of pixelSize,
    // over what is drawn before them; records viewSize as the scene's.
    static void collect(OverlayScene& overlay, Resources& resources, const QSizeF& viewSize, const QSize& pixelSize,
                        DrawList& list);
};

} // namespace gl
} // namespace scene
