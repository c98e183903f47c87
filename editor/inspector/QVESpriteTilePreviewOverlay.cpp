/*
 * Computes and paints the grid that divides a sheet into tiles. The setters store a count and ask
 * for a repaint, and paintEvent passes both counts to the static grid(), which does the geometry
 * without touching the widget's state. Columns are not stored but derived from the tiles and rows.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVESpriteTilePreviewOverlay.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// More lines than points would all land on the same pixels; drawing them would only
// spend time (a count of millions typed by mistake must not hang the inspector).
quint64 drawableCount(quint64 count, double extent) {
    // For an extent of 130 and a count of 1000000 this gives 131, so a line loop starting at 1
    // adds at most 130 lines.
    return std::min<quint64>(count, quint64(std::max(0.0, std::ceil(extent))) + 1);
}

} // namespace

QVESpriteTilePreviewOverlay::QVESpriteTilePreviewOverlay(QWidget* parent) : View(parent) {
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVESpriteTilePreviewOverlay::setTileCount(quint64 count) {
    tileCount_ = count;
    update();
}

void QVESpriteTilePreviewOverlay::setRowCount(quint64 count) {
    rowCount_ = count;
    update();
}

QVESpriteTilePreviewOverlay::Grid QVESpriteTilePreviewOverlay::grid(const QRectF& b, quint64 tiles, quint64 rows) {
    Grid g;
    const quint64 t = std::max<quint64>(tiles, 1);
    const quint64 r = std::max<quint64>(rows, 1);
    // Rounds up so that every tile has a cell: 10 tiles in 3 rows give (10 + 3 - 1) / 3 = 4
    // columns.
    const quint64 columns = (t + r - 1) / r;
    const double h = b.height() / double(r);
    const double w = b.width() / double(columns);
    // Starting at 1 and stopping before the count yields inner lines only, with none on the outer
    // edges.
    for (quint64 i = 1; i < drawableCount(r, b.height()); ++i)
        g.rowLines << appkit::roundHalfAway(b.y() + double(i) * h) + 0.5;
    for (quint64 i = 1; i < drawableCount(columns, b.width()); ++i)
        g.columnLines << appkit::roundHalfAway(b.x() + double(i) * w) + 0.5;
    // The rounding up above keeps r * columns at or over t, so this unsigned subtraction cannot
    // wrap. For 10 tiles in 3 rows it is 2.
    const quint64 empty = r * columns - t;
    for (quint64 i = 0; i < drawableCount(empty, b.width()); ++i) {
        // Counts back from the bottom right cell, moving up a row after each full row. 5 tiles in
        // 4 rows make 2 columns and 3 empty cells: both in the last row, then the right one above.
        const quint64 column = columns - 1 - i % columns;
        const quint64 row = r - 1 - i / columns;
        g.emptyCells << QRectF(b.x() + double(column) * w, b.y() + double(row) * h, w, h);
    }
    return g;
}

void QVESpriteTilePreviewOverlay::paintEvent(QPaintEvent*) {
    const QRectF b = rect();
    const Grid g = grid(b, tileCount_, rowCount_);
    QPainter p(this);
    QPainterPath lines;
    for (double y : g.rowLines) {
        lines.moveTo(b.x(), y);
        lines.lineTo(b.right(), y);
    }
    for (double x : g.columnLines) {
        lines.moveTo(x, b.y());
        lines.lineTo(x, b.bottom());
    }
    QPen pen(Qt::white, 1, Qt::CustomDashLine, Qt::SquareCap);
    // Lengths are in pen widths, here 1. The square cap adds half a width at each end, so dashes
    // and gaps both look 5 long.
    pen.setDashPattern({4, 6});
    pen.setDashOffset(2);
    p.strokePath(lines, pen);
    for (const QRectF& cell : g.emptyCells) p.fillRect(cell, QColor(0, 0, 0, 77));
}
