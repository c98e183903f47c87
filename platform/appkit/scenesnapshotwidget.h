#pragma once

// A renderer in a widget tree where the window system offers widgets no OpenGL (the
// offscreen and minimal platforms): each paint draws the renderer's frame in a headless
// context of its own and shows the picture. Like SceneWidget it draws while the host
// asks for frames and otherwise rests until something shown changes.

#include <platform/foundation/framerequests.h>
#include <platform/appkit/scenehost.h>

#include <QWidget>

#include <memory>

class QTimer;
namespace scene {
class OffscreenContext;
}

namespace appkit {

class SceneSnapshotWidget : public QWidget {
    Q_OBJECT
public:
    explicit SceneSnapshotWidget(QWidget* parent = nullptr);
    ~SceneSnapshotWidget() override;
    SceneHost& host() { return host_; }
    scene::Renderer& renderer() { return host_.renderer(); }

    // Whether Qt draws OpenGL widgets on this window system; elsewhere hosts use this class.
    static bool openGLWidgetsSupported();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SceneHost host_;
    std::unique_ptr<scene::OffscreenContext> context_;
    foundation::FrameHostId frameHost_ = 0;
    QTimer* due_ = nullptr;
};

} // namespace appkit
