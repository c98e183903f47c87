/*
 * Lays items out in lines from left to right, then moves each finished line sideways as one block.
 * The second pass is needed because a line's extent is known only once its last item is placed.
 */
#include <editor/interaction/views/QVECollectionViewCenterFlowLayout.h>

#include <algorithm>

QList<QRectF> QVECollectionViewCenterFlowLayout::frames(const QList<QSizeF>& sizes, double width) const {
    QList<QRectF> out;
    QList<QList<int>> rows;
    // The flow: left to right, a new line for an item past the right inset.
    double x = sectionInset.left(), y = sectionInset.top(), lineHeight = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSizeF size = sizes[i];
        // The first item never wraps, however wide. With width 100, no insets and spacing 10, a
        // 50-wide item leaves x at 60: a 40-wide one still fits at exactly 100, a 50-wide one
        // wraps.
        if (!rows.isEmpty() && !rows.last().isEmpty() && x + size.width() > width - sectionInset.right()) {
            y += lineHeight + minimumLineSpacing;
            x = sectionInset.left();
            lineHeight = 0;
            rows.append(QList<int>());
        }
        if (rows.isEmpty()) rows.append(QList<int>());
        out << QRectF(QPointF(x, y), size);
        rows.last() << i;
        x += size.width() + minimumInteritemSpacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    // Centred lines: what the last item leaves of the width, halved.
    for (const QList<int>& row : rows) {
        if (row.isEmpty()) continue;
        const double shift = (width - sectionInset.left() - sectionInset.right() - out[row.last()].right()) * 0.5;
        for (int i : row) out[i].translate(shift, 0);
    }
    return out;
}

// Runs the full layout on each call; with no items the height is just the two insets.
double QVECollectionViewCenterFlowLayout::contentHeight(const QList<QSizeF>& sizes, double width) const {
    double bottom = sectionInset.top();
    for (const QRectF& frame : frames(sizes, width)) bottom = std::max(bottom, frame.bottom());
    return bottom + sectionInset.bottom();
}
