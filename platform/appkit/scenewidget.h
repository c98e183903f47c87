#pragma once

// A renderer on screen in a widget tree: a Qt OpenGL widget drawing its SceneHost's
// renderer, redrawing while the host asks for frames, mouse input through the host.

#include <platform/appkit/scenehost.h>

#include <QOpenGLWidget>

namespace appkit {

class SceneWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneWidget(QWidget* parent = nullptr);
    ~SceneWidget() override;
    SceneHost& host() { return host_; }
    scene::Renderer& renderer() { return host_.renderer(); }

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Press); }
    void mouseMoveEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Move); }
    void mouseReleaseEvent(QMouseEvent* event) override { host_.pointer(event, SceneHost::PointerPhase::Release); }

private:
    SceneHost host_;
};

} // namespace appkit
