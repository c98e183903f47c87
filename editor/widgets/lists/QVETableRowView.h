#pragma once

// A row of the styled lists: it paints its own background, and its selection only as
// far as its owner marks it highlighted (the list's own selection highlight is off).

#include <platform/appkit/view.h>
#include <editor/widgets/lists/QVETableCellView.h>

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;
namespace appkit {
class Painter;
}

extern const QString QVETableRowViewIdentifier; // "QVETableRowView"

class QVETableRowView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVETableRowView(QWidget* parent = nullptr);

    // Stored for the owner; the row view never reads it.
    qint64 row() const { return row_; }
    void setRow(qint64 row) { row_ = row; }
    std::optional<QColor> rowColor() const { return rowColor_; }
    void setRowColor(std::optional<QColor> color);
    bool isHighlighted() const { return highlighted_; }
    // Redraws only on a change.
    void setHighlighted(bool on);

    // What the list sets: the striping colour and whether a drop would land on this row.
    std::optional<QColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<QColor> color);
    bool isTargetForDropOperation() const { return dropTarget_; }
    void setTargetForDropOperation(bool on);
    // A line along the bottom edge in this colour, when set.
    void setGridColor(std::optional<QColor> color);

    bool isFlipped() const override { return true; }
    bool isOpaque() const override;

    // Whether the list may paint the row and all it shows with its own painter (paintRow),
    // one pass over every row instead of a paint per row: an opaque row without a shadow
    // whose only shown parts are cells their row may paint.
    bool canBePaintedByList() const;
    // The row as its own paint draws it, into a painter placed at the row's origin.
    void paintRow(QPainter& p, const QRect& dirty, QVETableCellView::PaintPass& pass);
    // Redraws part of the row: through the list while the list paints it.
    void refresh(const QRect& r);

protected:
    // The list's striping first, then one fill: the selection colour for a highlighted
    // or drop-target row, else the row colour, else nothing more.
    virtual void drawBackground(appkit::Painter& p, const QRectF& rect);
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> fillColor() const;
    // Onto a painter without a clip of its own; it is left without one.
    void paintCells(QPainter* p, const QRect& dirty, QVETableCellView::PaintPass& pass);

    qint64 row_ = 0;
    std::optional<QColor> rowColor_;
    std::optional<QColor> backgroundColor_;
    std::optional<QColor> gridColor_;
    bool highlighted_ = false;
    bool dropTarget_ = false;
};
