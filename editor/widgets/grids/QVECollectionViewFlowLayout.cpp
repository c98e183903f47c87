/*
 * Moves the attributes the base layout returns onto a fixed grid when useInteritemSpacing_ is set.
 * Each override asks the base first and then changes only frames. Items get a frame of exactly the
 * item size, while the gap and drop indicators keep their own size and are just re-centred.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/grids/QVECollectionViewFlowLayout.h>

#include <cmath>

int QVECollectionViewFlowLayout::columnCount() const {
    const double w = itemSize().width();
    const double pitch = w + minimumInteritemSpacing();
    const double limit = collectionViewContentSize().width() - sectionInset().right;
    // Without a positive pitch the loop below might never reach the limit.
    if (pitch <= 0) return 1;
    // Items 100 wide with spacing 10, insets 10 and content width 450 give a limit of 440. Right
    // edges fall at 110, 220, 330 and 440; the last is not below the limit, so there are 3
    // columns.
    int k = 0;
    while (sectionInset().left + k * pitch + w < limit) ++k;
    return std::max(1, k);
}

double QVECollectionViewFlowLayout::sectionTop(int section) const {
    // The base is called by name so that the answer is its own position. A section without a first
    // item falls back to the top inset.
    if (auto first = CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath({section, 0}))
        return first->frame.top();
    return sectionInset().top;
}

appkit::LayoutAttributesList QVECollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    appkit::LayoutAttributesList all = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    if (!useInteritemSpacing_ || all.empty()) return all;
    const int columns = columnCount();
    const QSizeF size = itemSize();
    const double left = sectionInset().left;
    for (const appkit::LayoutAttributesRef& a : all) {
        // Headers and other supplementary views belong where the base put them.
        if (a->category != appkit::ElementCategory::Item) continue;
        const int i = a->indexPath ? a->indexPath->item : 0;
        const double top = sectionTop(a->indexPath ? a->indexPath->section : 0);
        a->frame =
            QRectF(left + (i % columns) * (size.width() + minimumInteritemSpacing()),
                   top + double(i / columns) * (size.height() + minimumLineSpacing()), size.width(), size.height());
    }
    return all;
}

appkit::LayoutAttributesRef
QVECollectionViewFlowLayout::layoutAttributesForInterItemGapBeforeIndexPath(const appkit::IndexPath& path) const {
    appkit::LayoutAttributesRef a = CollectionViewFlowLayout::layoutAttributesForInterItemGapBeforeIndexPath(path);
    if (!a || !useInteritemSpacing_) return a;
    const double w = itemSize().width(), h = itemSize().height();
    const double s = minimumInteritemSpacing(), l = minimumLineSpacing();
    const double available = collectionViewContentSize().width() - sectionInset().left - sectionInset().right;
    // Narrower than one pitch there is no whole column; one keeps the indicator finite.
    const double columns = std::max(1.0, std::floor(available / (w + s)));
    const double i = path.item;
    const double row = std::floor(i / columns);
    const double column = std::fmod(i, columns);
    // The centre lies half a spacing left of the item and halfway down its line. With 3 columns,
    // width 100, spacing 10 and left inset 10, item 4 starts at x 120 and its gap centres on 115.
    const QPointF centre((w + s) * column + sectionInset().left - s / 2,
                         (h + l) * row + sectionTop(path.section) + h / 2);
    a->frame.moveCenter(centre);
    return a;
}

appkit::LayoutAttributesRef
QVECollectionViewFlowLayout::layoutAttributesForDropTargetAtPoint(const QPointF& point) const {
    appkit::LayoutAttributesRef a = CollectionViewFlowLayout::layoutAttributesForDropTargetAtPoint(point);
    if (!a || !useInteritemSpacing_) return a;
    const double w = itemSize().width(), h = itemSize().height();
    const double s = minimumInteritemSpacing(), l = minimumLineSpacing();
    // Rounds to the nearest column edge: with pitch 110 and inset 10, x 170 gives 160 / 110 =
    // 1.45, so column 1, whose edge is at 120.
    const double column = appkit::roundHalfAway((point.x() - sectionInset().left) / (w + s));
    const double row = appkit::roundHalfAway((point.y() - sectionInset().top) / (h + l));
    a->frame.moveCenter(QPointF((w + s) * column + sectionInset().left, (h + l) * row + sectionInset().top));
    return a;
}
