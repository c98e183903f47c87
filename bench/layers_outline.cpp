// bench-deps: Quillon::editor_panel Qt6::Widgets
// Reloading the Layers section of a scene of N layers (names, a smart-object link on
// every seventh, a hidden one on every fifth), thumbnails answered from a cache at once,
// against filling a plain Qt tree model with the same rows (name, thumbnail, badge and
// eye flags) shown in a plain tree view of the same size. Both run alternately in one
// loop on the same heap and the minimum of each is reported; both must then show the
// same number of rows and the same first rows. Then the section alone at growing sizes:
// the fitted complexity should be linear.

#include "gui_main.h"

#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/panel/QVESceneLayersSection.h>
#include <library/desktop/QFNModelEditing.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QStandardItemModel>
#include <QTreeView>

#include <chrono>
#include <limits>

namespace {

constexpr QSize kSection(250, 640);

struct Scene : QVEEditorChildViewDataSource {
    QFNSceneModelRef root = std::make_shared<QFNSceneModel>();
    QHash<QString, QImage> thumbnails;
    explicit Scene(int count) {
        for (int i = 0; i < count; ++i) {
            auto layer = std::make_shared<QFNSceneLayerModel>();
            layer->setName(QStringLiteral("Layer %1").arg(i));
            layer->setLinkedType(i % 7 == 0 ? 1 : 2);
            layer->setLinkedName(QStringLiteral("asset-%1").arg(i));
            QFNModelEditing::addModel(root, layer);
            QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor::fromHsv(i * 37 % 360, 120, 200));
            thumbnails.insert(layer->documentID(), image);
        }
    }
    QFNModelSet layers() override { return root->submodels(); }
    void requestThumbnailForModel(const QFNModelRef& model, qint64, bool,
                                  const std::function<void(const QImage&)>& completion) override {
        if (completion) completion(thumbnails.value(model->documentID()));
    }
    bool assetExistsForName(const QString&, quint64) override { return true; }
};

// The floor: the same rows in a standard item model under a plain tree view.
void fillPlain(QStandardItemModel& model, QTreeView& view, const Scene& scene, const QSet<QFNModel*>& hidden) {
    model.clear();
    const QFNModelSet layers = scene.root->submodels();
    for (const QFNModelRef& layer : layers) {
        auto* item = new QStandardItem(layer->name().isEmpty() ? QStringLiteral("Untitled") : layer->name());
        item->setData(QPixmap::fromImage(scene.thumbnails.value(layer->documentID())), Qt::DecorationRole);
        item->setData(layer->linkedType() == 1 && !layer->linkedName().isEmpty(), Qt::UserRole);
        item->setData(!hidden.contains(layer.get()), Qt::UserRole + 1);
        model.appendRow(item);
    }
    view.doItemsLayout();
}

void BM_LayersOutlineReload(benchmark::State& state) {
    const int count = int(state.range(0));
    Scene scene(count);
    QVESceneLayersSection section;
    section.resize(kSection);
    section.setDataSource(&scene);
    section.show();
    QList<QFNModelRef> hidden;
    QSet<QFNModel*> hiddenSet;
    for (int i = 0; i < count; i += 5) {
        hidden << scene.root->submodels().at(i);
        hiddenSet.insert(hidden.last().get());
    }
    section.setHiddenModels(hidden);
    section.reloadData();

    QStandardItemModel plain;
    QTreeView view;
    view.setHeaderHidden(true);
    view.setModel(&plain);
    view.resize(kSection.width(), kSection.height() - 74);
    view.show();
    fillPlain(plain, view, scene, hiddenSet);

    using Clock = std::chrono::steady_clock;
    double oursMin = std::numeric_limits<double>::max(), plainMin = oursMin;
    for (auto _ : state) {
        auto t0 = Clock::now();
        section.reloadData();
        auto t1 = Clock::now();
        fillPlain(plain, view, scene, hiddenSet);
        auto t2 = Clock::now();
        oursMin = std::min(oursMin, std::chrono::duration<double, std::micro>(t1 - t0).count());
        plainMin = std::min(plainMin, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    QVEOutlineView* outline = section.outlineView();
    bool same = outline->numberOfRows() == plain.rowCount();
    for (int row = 0; same && row < 10; ++row)
        same = QVESceneLayersSection::modelFor(outline->itemAtRow(row))->name() == plain.item(row)->text();
    if (!same) state.SkipWithError("the section and the plain tree show different rows");
    state.counters["ours_min_us"] = oursMin;
    state.counters["plain_min_us"] = plainMin;
    state.counters["ratio"] = oursMin / plainMin;
}

void BM_LayersOutlineReloadGrowth(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    QVESceneLayersSection section;
    section.resize(kSection);
    section.setDataSource(&scene);
    section.show();
    section.reloadData();
    for (auto _ : state) {
        section.reloadData();
        benchmark::DoNotOptimize(section.outlineView()->numberOfRows());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_LayersOutlineReload)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayersOutlineReloadGrowth)
    ->Unit(benchmark::kMicrosecond)
    ->RangeMultiplier(10)
    ->Range(100, 1000)
    ->DenseRange(200, 800, 200)
    ->Complexity(benchmark::oN);

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks<QApplication>(argc, argv); }
