// bench-deps: Quillon::editor_widgets Quillon::appkit Qt6::Widgets
// A 2,000-row layer table (eye button, thumbnail, title, smart-object badge on every
// seventh row) scrolled a viewport at a time and repainted, against a bare QPainter
// painting the same rows at the same offset into an image of the same size. Both run
// alternately in one loop and the minimum of each is reported; the two pictures must
// agree outside the title fields to 24 levels a channel (the eye is drawn from its
// button's face, the floor scales its picture), the cell places its text its own way,
// and both must have drawn text inside them.
// Then reloading the table with every other row selected, at growing sizes: the time per
// row should stay flat (the fitted complexity is reported).

#include "gui_main.h"

#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableView.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int kRows = 2000;
constexpr QSize kTable(260, 330);
constexpr int kRowHeight = 33;

QColor thumbColor(int row) { return QColor::fromHsv(row % 360 * 37 % 360, 120, 200); }
QString title(int row) { return QStringLiteral("Layer %1").arg(row); }

class Layers : public QVETableViewDataSource, public QVETableViewDelegate {
public:
    int count = kRows;
    int numberOfRowsInTableView(QVETableView*) override { return count; }
    QWidget* viewForRow(QVETableView* table, int row) override {
        auto* cell = static_cast<QVETableCellView*>(table->makeViewWithIdentifier(QVETableCellViewIdentifier));
        cell->setRow(row);
        cell->setTitle(title(row));
        cell->setLayerVisible(row % 3 != 0);
        cell->setIsSmartObject(row % 7 == 0);
        cell->setThumbnail(thumbnails[std::size_t(row) % thumbnails.size()]);
        return cell;
    }
    // Made once at the size the cells show them, as an owner keeps its layers' thumbnails.
    std::vector<QPixmap> thumbnails = [] {
        std::vector<QPixmap> out;
        for (int i = 0; i < 360; ++i) {
            QPixmap p(35, 23);
            p.fill(thumbColor(i));
            out.push_back(p);
        }
        return out;
    }();
};

// Where a cell puts its parts (in its row), read from a cell the table shows.
struct CellLayout {
    QRect eye, thumb, titleField, badge;
};

CellLayout cellLayout(QVETableCellView& cell) {
    CellLayout l;
    l.eye = cell.visibleButton()->geometry();
    l.thumb = cell.imageView()->geometry();
    l.titleField = cell.textField()->geometry();
    l.badge = cell.smartObjectImageView()->geometry();
    return l;
}

// Ours: the table scrolled to the offset and its viewport rendered, as a scroll's repaint does.
[[gnu::noinline]] void scrollOurs(QVETableView& table, QImage& target, int offset) {
    table.verticalScrollBar()->setValue(offset);
    target.fill(Qt::black);
    table.viewport()->render(&target);
}

// The floor: the same rows, pictures and text painted straight at the offset. It leaves out
// the table's widgets (row and cell views, their recycling, the delegate's setters and the
// scroll bar): that is how ours keeps rows editable and clickable, not pixels a user sees.
// Both sides run on this one thread, so their wall minimums are their CPU time.
[[gnu::noinline]] void paintBare(QImage& target, int offset, const CellLayout& cell, const QImage& eyeOpen,
                                 const QImage& eyeShut, const QImage& badge, const std::vector<QPixmap>& thumbnails,
                                 int width) {
    target.fill(Qt::black);
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QFont font = graphics::layoutFont(QVEStyle::mediumFont());
    p.setFont(font);
    const QColor odd = QVEStyle::rowAlternatingColorOddDefault(), even = QVEStyle::rowAlternatingColorEvenDefault();
    for (int row = offset / kRowHeight; row * kRowHeight - offset < target.height() && row < kRows; ++row) {
        const int y = row * kRowHeight - offset;
        p.fillRect(QRect(0, y, width, kRowHeight), row % 2 ? even : odd);
        p.fillRect(QRect(0, y + kRowHeight - 1, width, 1), QVEStyle::gridLineColor());
        // The eye's picture at its own size (12 or 13 points) in the middle of the button.
        const QImage& eye = row % 3 != 0 ? eyeOpen : eyeShut;
        const double side = row % 3 != 0 ? 12 : 13;
        const QRectF button = QRectF(cell.eye.translated(0, y));
        p.drawImage(QRectF(button.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), eye);
        // The thumbnail the owner hands over, read as the table must read it.
        p.drawPixmap(cell.thumb.translated(0, y).topLeft(), thumbnails[std::size_t(row) % thumbnails.size()]);
        p.setPen(QVEStyle::brightestColorText());
        p.drawText(cell.titleField.translated(0, y), Qt::AlignLeft | Qt::AlignVCenter, title(row));
        if (row % 7 == 0) p.drawImage(QRectF(cell.badge.translated(0, y)), badge);
    }
}

int largestDifference(const QImage& a, const QImage& b, const std::vector<QRect>& skip) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (std::any_of(skip.begin(), skip.end(), [&](const QRect& r) { return r.contains(x, y); })) continue;
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                              std::abs(qBlue(pa) - qBlue(pb))});
        }
    return worst;
}

bool hasText(const QImage& img, const QRect& r) {
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) > 150) return true;
    return false;
}

void BM_LayerTableScrollPaint(benchmark::State& state) {
    Layers layers;
    QVETableView table;
    table.resize(kTable);
    table.setDataSource(&layers);
    table.setDelegate(&layers);
    // Away from the pointer, which would light the eye of the row beneath it.
    table.move(400, 200);
    table.show();
    table.reloadData();
    // Let the scroll bar come and the rows settle to the width it leaves.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const int width = table.viewport()->width();
    const CellLayout cell = cellLayout(*static_cast<QVETableCellView*>(table.viewAtRow(0)));
    // The pictures the cells show, taken from the cells' own buttons.
    auto eyePicture = [](bool visible) {
        QVETableCellView c;
        c.setLayerVisible(visible);
        return c.visibleButton()->image()->pixels();
    };
    const QImage eyeOpen = eyePicture(true), eyeShut = eyePicture(false);
    QVETableCellView badgeCell;
    const QImage badge = badgeCell.smartObjectImageView()->pixmap().toImage();

    QImage ours(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QImage bare(ours.size(), QImage::Format_ARGB32_Premultiplied);
    const int pages = (kRows * kRowHeight - ours.height()) / ours.height();
    using Clock = std::chrono::steady_clock;
    double oursMin = std::numeric_limits<double>::max(), bareMin = oursMin;
    int page = 0;
    int offset = 0;
    // Fonts and glyph caches load on the first paint, long before a user's scroll.
    scrollOurs(table, ours, offset);
    paintBare(bare, offset, cell, eyeOpen, eyeShut, badge, layers.thumbnails, width);
    for (auto _ : state) {
        page = (page + 1) % pages;
        offset = page * ours.height();
        auto t0 = Clock::now();
        scrollOurs(table, ours, offset);
        auto t1 = Clock::now();
        paintBare(bare, offset, cell, eyeOpen, eyeShut, badge, layers.thumbnails, width);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.constBits());
        benchmark::DoNotOptimize(bare.constBits());
        oursMin = std::min(oursMin, std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareMin = std::min(bareMin, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    std::vector<QRect> titles;
    bool textBoth = true;
    for (int row = offset / kRowHeight; row * kRowHeight - offset < ours.height(); ++row) {
        const QRect r = cell.titleField.translated(0, row * kRowHeight - offset);
        titles.push_back(r);
        textBoth = textBoth && hasText(ours, r.intersected(ours.rect())) == hasText(bare, r.intersected(bare.rect()));
    }
    const int difference = largestDifference(ours.convertToFormat(QImage::Format_RGB32),
                                             bare.convertToFormat(QImage::Format_RGB32), titles);
    if (difference > 24 || !textBoth) state.SkipWithError("the table and the bare painter drew different rows");
    state.counters["ours_min_us"] = oursMin;
    state.counters["bare_min_us"] = bareMin;
    state.counters["ratio"] = oursMin / bareMin;
    state.counters["largest_difference"] = difference;
}

void BM_LayerTableReloadKeepingSelection(benchmark::State& state) {
    Layers layers;
    layers.count = int(state.range(0));
    QVETableView table;
    table.resize(kTable);
    table.setDataSource(&layers);
    table.setDelegate(&layers);
    table.show();
    table.reloadData();
    QList<int> every;
    for (int row = 0; row < layers.count; row += 2) every << row;
    table.selectRowIndexes(every, false);
    for (auto _ : state) {
        table.reloadData();
        benchmark::DoNotOptimize(table.numberOfRows());
    }
    if (table.selectedRowIndexes() != every) state.SkipWithError("the reload lost the selection");
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_LayerTableScrollPaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayerTableReloadKeepingSelection)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(2)
    ->Range(1000, 16000)
    ->Complexity();

int main(int argc, char** argv) {
    return benchmain::runGuiBenchmarks<QApplication>(argc, argv, [] {
        registerApplicationFonts(editorFontFolders(QStringLiteral(QUILLON_SOURCE_DIR "/resources")));
    });
}
