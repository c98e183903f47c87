// bench-deps: Quillon::model
// Story models through keyed archives: a page of 200 layers with every stored field
// set, each holding a position and an alpha animation of four keyframes and a wait
// action, decoded into model objects and encoded again, beside the bare parse of the
// same bytes as a property list. Target: decoding at most 2.5 times the bare parse.
// Minimums of each side, measured alternately in one run.

#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNMediaTimingFunction.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNWaitAction.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace {

constexpr int kLayers = 200;

std::shared_ptr<QFNAnimation> animation(quint64 type, int layer) {
    auto a = QFNAction::action<QFNAnimation>();
    a->setAnimationType(type);
    for (int k = 0; k < 4; ++k) a->addKeyframeWithValue(QVariant(QPointF(layer + k, -k)), 0.25 * k);
    if (type == QFNAnimationTypeAlpha)
        for (int k = 0; k < 4; ++k) a->addKeyframeWithValue(QVariant(0.25 * k), 0.25 * k);
    a->setRepeatCount(2);
    return a;
}

QByteArray storyArchive() {
    auto scene = std::make_shared<QFNSceneModel>();
    QFNModelSet layers;
    for (int i = 0; i < kLayers; ++i) {
        auto layer = std::make_shared<QFNSceneLayerModel>();
        layer->setName(QStringLiteral("layer %1").arg(i));
        layer->setAlpha(0.5);
        layer->setScaledLocation({i * 2.0, -i * 1.5});
        layer->setTiles(6);
        layer->setRows(2);
        layer->setColumns(3);
        layer->setPointDepth(QFNParallaxDepthMake(0.5, -0.5, i));
        layer->setPointDepthActive(true);
        layer->setDuration(3);
        layer->setTimingFunction(QFNMediaTimingFunction::functionWithControlPoints(0.1f, 0.2f, 0.8f, 0.9f));
        layer->setAmplitude({1, 2, 0});
        layer->setBoundingRectExitingBehaviorName(QStringLiteral("wrap"));
        layer->setActions(QFNActionSet{animation(QFNAnimationTypePosition, i), animation(QFNAnimationTypeAlpha, i),
                                       QFNWaitAction::actionWithDelay(i * 0.01)});
        layers.append(layer);
    }
    scene->setSubmodels(layers);
    return foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(scene));
}

const QByteArray& archive() {
    static const QByteArray a = [] {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        QFNRegisterModelClasses();
        return storyArchive();
    }();
    return a;
}

QFNModelRef decoded(const QByteArray& data) {
    return foundation::unboxObjectAs<QFNModel>(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data));
}

template <class F> double millisecondsOf(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_DecodeStoryModel(benchmark::State& state) {
    const QByteArray& data = archive();
    if (!decoded(data)) {
        state.SkipWithError("the archive did not decode");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(decoded(data));
    state.counters["bytes"] = double(data.size());
}
BENCHMARK(BM_DecodeStoryModel)->Unit(benchmark::kMillisecond);

void BM_EncodeStoryModel(benchmark::State& state) {
    const QFNModelRef model = decoded(archive());
    for (auto _ : state)
        benchmark::DoNotOptimize(foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(model)));
}
BENCHMARK(BM_EncodeStoryModel)->Unit(benchmark::kMillisecond);

// Ours and the floor (the bare property-list parse of the same bytes) alternately.
void BM_DecodeOverBareParse(benchmark::State& state) {
    const QByteArray& data = archive();
    const double inf = std::numeric_limits<double>::infinity();
    double oursMin = inf, bareMin = inf;
    for (auto _ : state) {
        oursMin = std::min(oursMin, millisecondsOf([&] { benchmark::DoNotOptimize(decoded(data)); }));
        bareMin =
            std::min(bareMin, millisecondsOf([&] { benchmark::DoNotOptimize(foundation::PropertyList::read(data)); }));
    }
    state.counters["decode_ms"] = oursMin;
    state.counters["bare_ms"] = bareMin;
    state.counters["ratio"] = oursMin / bareMin;
}
BENCHMARK(BM_DecodeOverBareParse)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
