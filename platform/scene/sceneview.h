#pragma once

// On-screen hosts of a renderer: a Qt OpenGL window and a Qt OpenGL widget. Both
// draw the renderer's scene and overlay each frame, keep redrawing while the renderer
// plays, animations run or overlay nodes run actions, and hand mouse input to the
// overlay scene first; what it does not take comes out of their SceneHost as signals
// (view points).

#include <scene/renderer.h>

#include <QObject>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QPointF>

class QMouseEvent;

namespace scene {

class SceneHost : public QObject {
    Q_OBJECT
public:
    Renderer& renderer() { return renderer_; }
    // Draws a frame into fbo; answers whether the host should schedule the next one.
    bool paint(const QSize& logicalSize, qreal devicePixelRatio, GLuint fbo);
    enum class PointerPhase { Press, Move, Release };
    void pointer(QMouseEvent* event, PointerPhase phase);

signals:
    void pointerPressed(QPointF viewPoint);
    void pointerMoved(QPointF viewPoint);
    void pointerReleased(QPointF viewPoint);
    void frameRendered();

private:
    Renderer renderer_;
    bool overlayTouch_ = false;
};

class SceneWindow : public QOpenGLWindow {
    Q_OBJECT
public:
    explicit SceneWindow(QWindow* parent = nullptr);
    ~SceneWindow() override;
    SceneHost& host() { return host_; }
    Renderer& renderer() { return host_.renderer(); }

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Press); }
    void mouseMoveEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Move); }
    void mouseReleaseEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Release); }

private:
    SceneHost host_;
};

class SceneWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneWidget(QWidget* parent = nullptr);
    ~SceneWidget() override;
    SceneHost& host() { return host_; }
    Renderer& renderer() { return host_.renderer(); }

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Press); }
    void mouseMoveEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Move); }
    void mouseReleaseEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Release); }

private:
    SceneHost host_;
};

} // namespace scene
