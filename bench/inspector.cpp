// bench-deps: Quillon::editor_inspector Quillon::editor_hub Quillon::desktop Quillon::model Qt6::Widgets
// A selection change in the inspector: 20 layers of a 300-layer scene selected (the
// layer stack kept from the previous selection of layers, every control bound to the
// first layer's value, multiple values found across the 20, sections laid out), against
// reading the same keys from the same 20 layers into a plain table with the same
// multiple-values test. Both run alternately on two selections; minimums are reported,
// and the controls must show what the table holds.

#include "gui_main.h"

#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/inspector/QVEControlsView.h>
#include <library/desktop/QFNModelEditing.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <limits>

namespace {

constexpr int kLayers = 300, kSelected = 20;

double seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool same(const QVariant& a, const QVariant& b) { return a.isValid() == b.isValid() && (!a.isValid() || a == b); }

struct Row {
    QVariant first;
    bool multiple = false;
};

// The floor: every key of the stack, read from every selected layer, first value and
// whether a later one differs.
[[gnu::noinline]] QHash<QString, Row> readTable(const QStringList& keys, const QVEItemList& items) {
    QHash<QString, Row> table;
    for (const QString& key : keys) {
        Row row;
        row.first = QVEEditorKeyValue::valueForKey(items.first().get(), key);
        for (qsizetype i = 1; i < items.size() && !row.multiple; ++i)
            row.multiple = !same(row.first, QVEEditorKeyValue::valueForKey(items[i].get(), key));
        table.insert(key, row);
    }
    return table;
}

// The two sides as functions of their own, so that a profiler can count each
// (valgrind --tool=callgrind --toggle-collect='*oursSelect*').
[[gnu::noinline]] void oursSelect(QVEControlsView& view, const QVEItemList& items) { view.selectItems(items, false); }

void BM_SelectionOf20Layers(benchmark::State& state) {
    auto scene = std::make_shared<QFNSceneModel>();
    QList<QFNSceneLayerModelRef> layers;
    for (int i = 0; i < kLayers; ++i) {
        auto layer = std::make_shared<QFNSceneLayerModel>();
        layer->setName(QStringLiteral("Layer %1").arg(i));
        layer->setLinkedType(2);
        layer->setScaledLocationX(i % 7);
        layer->setAlpha(0.5 + (i % 3) * 0.1);
        layer->setDuration(i % 4);
        QFNModelEditing::addModel(scene, layer);
        layers << layer;
    }
    QVEItemList selections[2];
    for (int i = 0; i < kSelected; ++i) {
        selections[0] << layers[i * 7];
        selections[1] << layers[i * 11 + 3];
    }
    QVEControlsView view;
    view.resize(360, 900);
    view.selectItems(selections[1], false);
    QVEControlStackView* stack = view.stack();
    const QVEKeyedReceivers receivers = stack->keyedReceivers();
    const QStringList keys = receivers.keys();

    double ours = std::numeric_limits<double>::max(), floor = ours;
    int round = 0;
    for (auto _ : state) {
        for (int r = 0; r < 40; ++r, ++round) {
            const QVEItemList& items = selections[round % 2];
            ours = std::min(ours, seconds([&] { oursSelect(view, items); }));
            QHash<QString, Row> table;
            floor = std::min(floor, seconds([&] { table = readTable(keys, items); }));
            if (view.stack() != stack) return state.SkipWithError("a selection of layers built a new stack");
            for (auto it = receivers.cbegin(); it != receivers.cend(); ++it) {
                if (it.value()->hasMultipleValues() != table.value(it.key()).multiple)
                    return state.SkipWithError(qPrintable("the panel and the table disagree on " + it.key()));
            }
        }
    }
    state.counters["ratio"] = ours / floor;
    const double ratio = ours / floor;
    std::printf("%-44s ours %8.3f ms  floor %8.3f ms  ratio %.2f (target <= 1.5) %s\n", "selection of 20 of 300 layers",
                ours * 1e3, floor * 1e3, ratio, ratio <= 1.5 ? "ok" : "MISSED");
}

} // namespace

BENCHMARK(BM_SelectionOf20Layers)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks<QApplication>(argc, argv); }
