#pragma once

// The dashed grid over a sprite sheet that shows how it is cut into tiles, with the
// cells past the last tile shaded. Flipped: rows count from the top.

#include <platform/appkit/view.h>

#include <QList>
#include <QRectF>
#include <QWidget>

class QVESpriteTilePreviewOverlay : public appkit::View<QWidget> {
    Q_OBJECT
public:
    struct Grid {
        QList<double> rowLines;    // y of each horizontal line, on a pixel centre
        QList<double> columnLines; // x of each vertical line
        QList<QRectF> emptyCells;  // the cells beyond the last tile
    };

    explicit QVESpriteTilePreviewOverlay(QWidget* parent = nullptr);

    quint64 tileCount() const { return tileCount_; }
    void setTileCount(quint64 count);
    quint64 rowCount() const { return rowCount_; }
    void setRowCount(quint64 count);
    bool isFlipped() const override { return true; }

    // The grid for counts over a rectangle; counts of 0 count as 1. Lines and cells too
    // dense to tell apart on screen are drawn once per point at most.
    static Grid grid(const QRectF& bounds, quint64 tiles, quint64 rows);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint64 tileCount_ = 1;
    quint64 rowCount_ = 1;
};
