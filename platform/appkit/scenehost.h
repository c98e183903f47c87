#pragma once

// What an on-screen host of a renderer shares: it draws the renderer's scene and
// overlay each frame, says whether to keep redrawing (the renderer plays, an animation
// changes a value now or overlay nodes run actions), and hands mouse input to the overlay scene first;
// what the overlay does not take comes out as signals (view points).

#include <platform/scene/renderer.h>

#include <QObject>
#include <QPointF>
#include <QSize>

#include <cstdint>

class QMouseEvent;

namespace appkit {

class SceneHost : public QObject {
    Q_OBJECT
public:
    scene::Renderer& renderer() { return renderer_; }
    // Draws a frame into the GL framebuffer fbo of the current context; answers whether
    // the host should schedule the next one.
    bool paint(const QSize& logicalSize, qreal devicePixelRatio, std::uint32_t fbo);
    // Whether the next frame may differ with time alone: the renderer plays, an animation
    // changes a value now, or overlay nodes run actions.
    bool wantsNextFrame() const;
    enum class PointerPhase { Press, Move, Release };
    void pointer(QMouseEvent* event, PointerPhase phase);

signals:
    void pointerPressed(QPointF viewPoint);
    void pointerMoved(QPointF viewPoint);
    void pointerReleased(QPointF viewPoint);
    void frameRendered();

private:
    scene::Renderer renderer_;
    bool overlayTouch_ = false;
};

} // namespace appkit
