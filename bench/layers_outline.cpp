// bench-deps: Quillon::editor_panel Qt6::Widgets
// Reloading and painting the Layers section of a scene of N layers (names, a smart-object
// link on every seventh, a hidden one on every fifth), thumbnails answered from a cache
// at once, against a plain list that shows the same rows: a list model over the layers in a
// plain tree view of the same size and 30-point rows, whose delegate draws each row's eye
// (open or shut), thumbnail, name and badge, with pictures made once. Each side is
// filled and then painted at once (repaint), alternately in one loop on the same heap;
// the minimum of each is reported. Both must then show the same number of rows, the same
// first rows, eyes and thumbnail pictures. The floor leaves out hover, selection and editing, which
// no reload paints. Then the section alone at growing sizes: the fitted complexity
// should be linear. Target: ratio <= 1.5 at 300 and 1000 layers.

#include "gui_main.h"

#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/panel/QVESceneLayersSection.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <library/desktop/QFNModelEditing.h>

#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWindow>

#include <chrono>
#include <limits>

namespace {

constexpr QSize kSection(250, 640);

// Paint events handed out, so that both sides are seen to paint their rows.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Scene : QVEEditorChildViewDataSource {
    QFNSceneModelRef root = std::make_shared<QFNSceneModel>();
    QHash<QString, QImage> thumbnails;
    QHash<QString, QPixmap> pixmaps; // the same pictures as a list keeps them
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
            pixmaps.insert(layer->documentID(), QPixmap::fromImage(image));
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
constexpr int kVisibleRole = Qt::UserRole + 1, kBadgeRole = Qt::UserRole;

// What a list needs to draw a layer row: eye, thumbnail, name, badge.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate() : eyeOpen(16, 16), eyeShut(16, 16), badge(14, 14) {
        eyeOpen.fill(Qt::white);
        eyeShut.fill(Qt::darkGray);
        badge.fill(Qt::yellow);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        p->drawPixmap(r.left() + 6, r.top() + 7, index.data(kVisibleRole).toBool() ? eyeOpen : eyeShut);
        const QPixmap thumbnail = index.data(Qt::DecorationRole).value<QPixmap>();
        p->drawPixmap(QRect(r.left() + 28, r.top() + 5, 30, 20), thumbnail);
        p->setFont(option.font);
        p->setPen(option.palette.color(QPalette::Text));
        p->drawText(QRect(r.left() + 64, r.top() + 5, r.width() - 90, 20), Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
        if (index.data(kBadgeRole).toBool()) p->drawPixmap(r.right() - 20, r.top() + 8, badge);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {250, 30}; }

private:
    QPixmap eyeOpen, eyeShut, badge;
};

// The rows as a list model keeps them: read from the layers on every reload.
class PlainRows : public QAbstractListModel {
public:
    struct Row {
        QString name;
        QPixmap thumbnail;
        bool badge = false, visible = true;
    };
    void reload(const Scene& scene, const QSet<QFNModel*>& hidden) {
        beginResetModel();
        rows_.clear();
        const QFNModelSet layers = scene.root->submodels();
        rows_.reserve(layers.size());
        for (const QFNModelRef& layer : layers)
            rows_.push_back({layer->name().isEmpty() ? QStringLiteral("Untitled") : layer->name(),
                             scene.pixmaps.value(layer->documentID()),
                             layer->linkedType() == 1 && !layer->linkedName().isEmpty(),
                             !hidden.contains(layer.get())});
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        const Row& row = rows_[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return row.name;
        case Qt::DecorationRole:
            return row.thumbnail;
        case kBadgeRole:
            return row.badge;
        case kVisibleRole:
            return row.visible;
        default:
            return {};
        }
    }

private:
    std::vector<Row> rows_;
};

void fillPlain(PlainRows& model, QTreeView& view, const Scene& scene, const QSet<QFNModel*>& hidden) {
    model.reload(scene, hidden);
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

    PlainRows plain;
    QTreeView view;
    RowDelegate rows;
    view.setHeaderHidden(true);
    view.setUniformRowHeights(true);
    view.setItemDelegate(&rows);
    view.setModel(&plain);
    view.resize(kSection.width(), kSection.height() - 74);
    view.show();
    fillPlain(plain, view, scene, hiddenSet);

    using Clock = std::chrono::steady_clock;
    double oursMin = std::numeric_limits<double>::max(), plainMin = oursMin;
    QVEOutlineView* outline = section.outlineView();
    // Painting reaches a window only once it is exposed.
    for (int i = 0; i < 1000 && !(section.windowHandle() && section.windowHandle()->isExposed() &&
                                  view.windowHandle() && view.windowHandle()->isExposed());
         ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    int oursPaints = 0, plainPaints = 0;
    for (auto _ : state) {
        const int p0 = counter.paints;
        auto t0 = Clock::now();
        section.reloadData();
        QCoreApplication::sendPostedEvents(); // rows placed on a later turn are placed now
        outline->viewport()->repaint();
        auto t1 = Clock::now();
        const int p1 = counter.paints;
        fillPlain(plain, view, scene, hiddenSet);
        QCoreApplication::sendPostedEvents();
        view.viewport()->repaint();
        auto t2 = Clock::now();
        oursPaints = p1 - p0;
        plainPaints = counter.paints - p1;
        oursMin = std::min(oursMin, std::chrono::duration<double, std::micro>(t1 - t0).count());
        plainMin = std::min(plainMin, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    bool same = outline->numberOfRows() == plain.rowCount(QModelIndex());
    for (int row = 0; same && row < 10; ++row) {
        const QFNModelRef shown = QVESceneLayersSection::modelFor(outline->itemAtRow(row));
        const QModelIndex index = plain.index(row, 0);
        const auto* cell = qobject_cast<QVETableCellView*>(outline->viewAtRow(row));
        const QImage picture = scene.thumbnails.value(shown->documentID());
        // As a pixmap keeps it: an opaque picture loses its alpha channel.
        const auto shows = [&](const QPixmap& pixmap) {
            return pixmap.toImage().convertToFormat(picture.format()) == picture;
        };
        same = shown->name() == index.data().toString() &&
               section.isHidden(shown) != index.data(kVisibleRole).toBool() && cell &&
               shows(cell->imageView()->pixmap()) && shows(index.data(Qt::DecorationRole).value<QPixmap>());
    }
    if (!same) state.SkipWithError("the section and the plain tree show different rows");
    if (oursPaints == 0 || plainPaints == 0) state.SkipWithError("a side did not paint");
    state.counters["ours_min_us"] = oursMin;
    state.counters["plain_min_us"] = plainMin;
    state.counters["ratio"] = oursMin / plainMin;
    state.counters["ours_paints"] = oursPaints;
    state.counters["plain_paints"] = plainPaints;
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

BENCHMARK(BM_LayersOutlineReload)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LayersOutlineReloadGrowth)
    ->Unit(benchmark::kMicrosecond)
    ->RangeMultiplier(10)
    ->Range(100, 1000)
    ->DenseRange(200, 800, 200)
    ->Complexity(benchmark::oN);

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks<QApplication>(argc, argv); }
