#pragma once

// The Interaction Manager's layout: items flow in index order, a new line when the next
// does not fit, and each line is then packed left and shifted to the middle by half of
// what is left of the width after both insets and the line's right edge.

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

class QVECollectionViewCenterFlowLayout {
public:
    QMarginsF sectionInset{8, 20, 8, 20};
    double minimumInteritemSpacing = 30;
    double minimumLineSpacing = 30;

    // The frames of items of these sizes in a view of that width.
    QList<QRectF> frames(const QList<QSizeF>& sizes, double width) const;
    // The height the frames take, insets included.
    double contentHeight(const QList<QSizeF>& sizes, double width) const;
};
