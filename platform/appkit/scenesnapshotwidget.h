#pragma once

// A renderer in a widget tree, drawn in a headless context of its own and shown as a
// picture the widget keeps: each frame redraws, reads back and repaints only where the
// frame changed, so the window flushes only those pixels (an OpenGL widget would have the
// whole window composed and swapped for each frame). Frames come at most at the display's
// rate, only while the widget is shown in a window on screen that is not minimised, and
// only while something shown changes: the host then rests until the next change anything
// shown asks a frame for, or the next step of a running animation. A frame asked for while
// the widget cannot be seen is drawn when it can be again.

#include <platform/foundation/framepacer.h>
#include <platform/foundation/framerequests.h>
#include <platform/appkit/scenehost.h>

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

class QTimer;
class QWindow;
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

    // Frames a second at most: the display's refresh rate, 60 when it tells none.
    double frameRate() const;
    // Frames are paced on this clock (the system's by default).
    void setPacingClock(std::shared_ptr<foundation::Clock> clock) { pacer_.setClock(std::move(clock)); }
    double nextFrameAt() const { return pacer_.nextFrameAt(); }
    // Where the last frame drew, in the widget's pixels (top-left origin).
    const QRegion& lastDrawn() const { return lastDrawn_; }
    // Whether a frame now would be seen: shown, in an exposed window that is not
    // minimised, not wholly covered by another window (on X), its parents or siblings.
    bool isShowing() const;

    // Whether Qt draws OpenGL widgets on this window system.
    static bool openGLWidgetsSupported();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A frame as soon as its turn comes, or when the widget can be seen again.
    void scheduleFrame();
    void frameDue();
    // Draws the frame's changes into the picture; where it drew, in widget pixels.
    QRegion drawFrame();
    // After a frame: the next at the next beat while things move, else rest.
    void scheduleAfterFrame();
    void watchWindow();

    SceneHost host_;
    std::unique_ptr<scene::OffscreenContext> context_;
    QImage picture_;
    QRegion lastDrawn_;
    foundation::FramePacer pacer_;
    foundation::FrameHostId frameHost_ = 0;
    QTimer* due_ = nullptr;
    QPointer<QWindow> watched_;
    bool wanted_ = false;
};

} // namespace appkit
