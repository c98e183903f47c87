#pragma once

// A flow layout that can put its items on a strict, left-aligned grid whose pitch is the
// item size plus the minimum spacings (the base spreads leftover width between items),
// with its gap and drop indicators on the same grid. With the flag off every answer is
// the base's. Each section keeps its own grid, starting where the base starts it, and
// headers stay where the base put them.

#include <platform/appkit/collectionview.h>

class QVECollectionViewFlowLayout : public appkit::CollectionViewFlowLayout {
public:
    QVECollectionViewFlowLayout() = default;

    bool useInteritemSpacing() const { return useInteritemSpacing_; }
    // Stored only: the layout is not redone.
    void setUseInteritemSpacing(bool on) { useInteritemSpacing_ = on; }

    appkit::LayoutAttributesList layoutAttributesForElementsInRect(const QRectF& rect) const override;
    appkit::LayoutAttributesRef
    layoutAttributesForInterItemGapBeforeIndexPath(const appkit::IndexPath& path) const override;
    appkit::LayoutAttributesRef layoutAttributesForDropTargetAtPoint(const QPointF& point) const override;

    // The grid's columns: k items fit while left + k * pitch + width stays short of
    // the right inset (at least 1).
    int columnCount() const;

private:
    // The top of the section's first line, as the base lays it out.
    double sectionTop(int section) const;

    bool useInteritemSpacing_ = false;
};
