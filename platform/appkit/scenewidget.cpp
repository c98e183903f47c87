#include <platform/appkit/scenewidget.h>

#include <QSurfaceFormat>

namespace appkit {

namespace {
// The renderer's programs are GLSL 3.30 core.
QSurfaceFormat sceneFormat() {
    QSurfaceFormat f = QSurfaceFormat::defaultFormat();
    if (f.majorVersion() < 3 || (f.majorVersion() == 3 && f.minorVersion() < 3)) f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    f.setAlphaBufferSize(8);
    return f;
}
} // namespace

SceneWidget::SceneWidget(QWidget* parent) : QOpenGLWidget(parent) { setFormat(sceneFormat()); }

SceneWidget::~SceneWidget() {
    makeCurrent();
    renderer().releaseOwnObjects();
    doneCurrent();
}

void SceneWidget::paintGL() {
    if (host_.paint(size(), devicePixelRatioF(), defaultFramebufferObject())) update();
}

} // namespace appkit
