// bench-deps: Quillon::desktop Quillon::runtime
// The editor's node tree of a 300-layer scene (60 layers with 4 sublayers each, every
// one an image), built by the desktop node factory. Warm: every node is handed back
// by the canvas's cache; the floor takes the same cached nodes and puts them into the
// same tree with the same properties, with the least code. Cold: nothing is cached;
// the floor is the player's node factory building the same scene from the same
// pictures. Targets: warm at most 1.3 times its floor, cold at most 1.5 times the
// player's. Each side runs alternately with its floor in one run, every repetition
// a whole build; the ratios are taken from the minimums.

#include "gui_main.h"

#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/desktop/QFNDesktopLibrary.h>
#include <library/desktop/QFNDesktopNodeFactory.h>
#include <library/desktop/QFNGraphicsCardUtility.h>
#include <library/desktop/QFNModelEditing.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int kTop = 60, kSub = 4, kRepetitions = 15;

struct Pictures : QFNAssetSource {
    QImage picture;
    Pictures() : picture(64, 64, QImage::Format_ARGB32_Premultiplied) { picture.fill(Qt::darkCyan); }
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString&, quint64, double) const override {
        return QFNTexture::textureWithImage(picture);
    }
    QUrl imageURLForID(const QString&, quint64, double) const override { return {}; }
    QUrl videoURLForID(const QString&) const override { return {}; }
    QFNModelRef modelForID(const QString&) const override { return nullptr; }
    QUrl modelURLForID(const QString&) const override { return {}; }
    QUrl audioURLForID(const QString&) const override { return {}; }
};

// Remembers what it is told; answers its nodes only when warm.
struct Cache : QFNDesktopNodeCache {
    bool warm = false;
    QHash<QString, QFNNodeRef> nodes;
    QFNNodeRef cachedNodeForID(const QString& key, const QString&) override {
        return warm ? nodes.value(key) : nullptr;
    }
    void updateNode(const QFNNodeRef& node, const QString& key, const QString&) override { nodes.insert(key, node); }
    bool isModelVisible(const QFNModelRef&) override { return true; }
};

QFNSceneModelRef makeScene() {
    auto scene = std::make_shared<QFNSceneModel>();
    for (int t = 0; t < kTop; ++t) {
        auto top = std::make_shared<QFNSceneLayerModel>();
        top->setName(QStringLiteral("layer %1").arg(t));
        top->setLinkedType(QFNLinkedTypeImage);
        top->setLinkedName(QStringLiteral("picture%1").arg(t));
        top->setScaledLocation(QPointF(t * 10, t * 5));
        QFNModelEditing::addModel(scene, top);
        for (int s = 0; s < kSub; ++s) {
            auto sub = std::make_shared<QFNSceneLayerModel>();
            sub->setName(QStringLiteral("layer %1.%2").arg(t).arg(s));
            sub->setLinkedType(QFNLinkedTypeImage);
            sub->setLinkedName(QStringLiteral("picture%1_%2").arg(t).arg(s));
            QFNModelEditing::addModel(top, sub);
        }
    }
    return scene;
}

// The least code that gives the same tree from the cached nodes: each model's node
// loses its old children, gets its sublayers' nodes and the model's properties once.
// It leaves out the factory's visibility and link checks: no layer here is hidden or a link.
QFNNodeRef floorFromCache(const QFNModelRef& model, const QVariantMap& parameters, Cache& cache) {
    const QFNNodeRef node = cache.nodes.value(model->documentID());
    const std::vector<scene::NodeRef> old = node->childNodes();
    for (const auto& child : old) child->removeFromParentNode();
    const QList<QFNModelRef> submodels = model->submodels().toList();
    for (qsizetype i = submodels.size() - 1; i >= 0; --i)
        node->addChildNode(floorFromCache(submodels.at(i), parameters, cache));
    model->updateNodeProperties(node.get(), parameters);
    return node;
}

// Each node of the tree, depth first: its name, placement, opacity and hidden flag, so two builds can be compared.
void shape(const scene::NodeRef& node, QStringList& out) {
    if (auto n = std::dynamic_pointer_cast<QFNNode>(node)) {
        QString line = n->name();
        const QMatrix4x4 m = n->localMatrix();
        for (int i = 0; i < 16; ++i) line += u' ' + QString::number(m.constData()[i]);
        out << line + u' ' + QString::number(n->sceneOpacity()) + (n->isHidden() ? u'h' : u'v');
    }
    for (const auto& child : node->childNodes()) shape(child, out);
}

template <class F> double seconds(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

QFNNodeRef buildWith(QFNNodeFactory& factory, const QFNModelRef& scene) {
    QFNNodeRef root;
    factory.createNodesFromModel(scene, {}, [&](const QFNNodeRef& node) { root = node; });
    return root;
}

void report(const char* name, double ours, double floor, double limit) {
    const double ratio = ours / floor;
    std::printf("%-34s ours %8.3f ms  floor %8.3f ms  ratio %.2f (target <= %.1f) %s\n", name, ours * 1e3, floor * 1e3,
                ratio, limit, ratio <= limit ? "ok" : "MISSED");
}

void BM_DesktopNodeTree300Layers(benchmark::State& state) {
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    // The hop to the main thread is not measured here: the build runs on the main thread.
    QFNGraphicsCardUtility::setModelSourceForTesting([] { return QStringList(); });
    const auto pictures = std::make_shared<Pictures>();
    const auto scene = makeScene();
    auto desktop = std::make_shared<QFNDesktopNodeFactory>();
    auto cache = std::make_shared<Cache>();
    desktop->setAssetSource(pictures);
    desktop->setCachingDataSource(cache);
    auto player = std::make_shared<QFNNodeFactory>();
    player->setAssetSource(pictures);

    double warm = std::numeric_limits<double>::max(), warmFloor = warm, cold = warm, playerCold = warm;
    bool same = true;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            QFNNodeRef a, b;
            cache->warm = false;
            cache->nodes.clear();
            cold = std::min(cold, seconds([&] { a = buildWith(*desktop, scene); }));
            playerCold = std::min(playerCold, seconds([&] { b = buildWith(*player, scene); }));
            QStringList sa, sb;
            shape(a, sa);
            shape(b, sb);
            same = same && sa == sb && sa.size() == kTop * (kSub + 1) + 1;

            cache->warm = true;
            warm = std::min(warm, seconds([&] { a = buildWith(*desktop, scene); }));
            sa.clear();
            shape(a, sa);
            warmFloor = std::min(warmFloor, seconds([&] { b = floorFromCache(scene, {}, *cache); }));
            sb.clear();
            shape(b, sb);
            same = same && sa == sb;
        }
    }
    if (!same) state.SkipWithError("the builds made different trees");
    state.counters["warm_ratio"] = warm / warmFloor;
    state.counters["cold_ratio"] = cold / playerCold;
    report("warm cache vs copying cached nodes", warm, warmFloor, 1.3);
    report("cold cache vs the player's factory", cold, playerCold, 1.5);
}
BENCHMARK(BM_DesktopNodeTree300Layers)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
