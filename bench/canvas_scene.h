#pragma once

// What the canvas benchmarks share: a 300-layer scene (60 layers with 4 sublayers each,
// every one a picture made once, as the project's asset store keeps them), an editor
// that answers the root model, a timer, a line of report and a frame of a renderer.

#include <platform/scene/camera.h>
#include <platform/scene/renderer.h>
#include <platform/scene/scene.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNTexture.h>
#include <editor/hub/QVECanvasViewBase.h>
#include <library/desktop/QFNModelEditing.h>

#include <QElapsedTimer>
#include <QHash>
#include <QImage>

#include <cstdio>
#include <ctime>

namespace canvasbench {

constexpr int kTop = 60, kSub = 4;
inline const QSize kFrame(1024, 768);

struct Pictures : QFNAssetSource {
    QHash<QString, QFNTextureRef> textures;
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString& name, quint64, double) const override {
        return textures.value(name);
    }
    bool answersTexturesOnAnyThread() const override { return true; }
    QUrl imageURLForID(const QString&, quint64, double) const override { return {}; }
    QUrl videoURLForID(const QString&) const override { return {}; }
    QFNModelRef modelForID(const QString&) const override { return nullptr; }
    QUrl modelURLForID(const QString&) const override { return {}; }
    QUrl audioURLForID(const QString&) const override { return {}; }
};

struct Editor : QVEOutletDataSource {
    QFNModelRef root;
    void requestRootModelWithCompletion(const std::function<void(const QFNModelRef&)>& completion) override {
        if (completion) completion(root);
    }
};

// holes: each picture's left half transparent, so hit tests fall through.
inline QFNSceneModelRef makeScene(Pictures& pictures, bool holes = false) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto add = [&](const QFNModelRef& parent, const QString& name, QPointF at, int side) {
        auto layer = std::make_shared<QFNSceneLayerModel>();
        layer->setName(name);
        layer->setLinkedType(QFNLinkedTypeImage);
        layer->setLinkedName(name);
        layer->setScaledLocation(at);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor::fromHsv(int(qHash(name) % 360), 180, 220));
        if (holes)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side / 2; ++x) image.setPixel(x, y, 0);
        pictures.textures.insert(name, QFNTexture::textureWithImage(image));
        QFNModelEditing::addModel(parent, layer);
        return layer;
    };
    for (int t = 0; t < kTop; ++t) {
        auto top = add(scene, QStringLiteral("layer %1").arg(t), QPointF(-480 + t * 16, -360 + t * 12), 64);
        for (int s = 0; s < kSub; ++s) add(top, QStringLiteral("layer %1.%2").arg(t).arg(s), QPointF(s * 8, s * 6), 24);
    }
    return scene;
}

template <class F> double seconds(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Wall and process CPU time of one call: the software rasteriser draws on threads of its own.
struct Cost {
    double wall = 0, cpu = 0;
};
template <class F> Cost cost(F&& work) {
    timespec c0{}, c1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    const double wall = seconds(work);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    return {wall, double(c1.tv_sec - c0.tv_sec) + double(c1.tv_nsec - c0.tv_nsec) / 1e9};
}

inline void report(const char* name, double ours, double floor, double limit) {
    const double ratio = ours / floor;
    std::printf("%-44s ours %8.3f ms  floor %8.3f ms  ratio %.2f (target <= %.1f) %s\n", name, ours * 1e3, floor * 1e3,
                ratio, limit, ratio <= limit ? "ok" : "MISSED");
}

// The frame of a scene through a camera like the canvas's, by the given renderer.
// The floors' drawing: a bare renderer through the canvas's camera, whose z range follows the scene.
struct BareView {
    scene::Renderer renderer;
    scene::SceneRef world = scene::Scene::scene();
    BareView() {
        auto camera = scene::Node::node();
        camera->setCamera(scene::Camera::camera());
        camera->camera()->setOrthographicScale(384);
        camera->camera()->setZFar(2000);
        camera->camera()->setAutomaticallyAdjustsZRange(true);
        camera->setPosition(scene::Vector3{0, 0, 1000});
        world->rootNode()->addChildNode(camera);
        renderer.setScene(world);
        renderer.setPointOfView(camera);
        renderer.setBackgroundColor(Qt::white);
    }
};

inline QImage frameOf(scene::Renderer& renderer) {
    renderer.setViewportSize(QSizeF(kFrame));
    return renderer.snapshot(kFrame);
}

} // namespace canvasbench
