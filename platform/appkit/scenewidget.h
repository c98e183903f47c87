#pragma once

// A renderer on screen in a widget tree: a Qt OpenGL widget drawing its SceneHost's
// renderer, mouse input through the host. It draws while the host asks for frames and
// otherwise rests: the next change anything shown asks a frame for wakes it, and so
// does the next change of a running animation.

#include <platform/foundation/framerequests.h>
#include <platform/appkit/scenehost.h>

#include <QOpenGLWidget>

class QTimer;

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
    foundation::FrameHostId frameHost_ = 0;
    QTimer* due_ = nullptr;
};

} // namespace appkit
