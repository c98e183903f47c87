#pragma once

// Point boxing under the names the library's shared code uses.

#include <QPointF>
#include <QVariant>

class QFNValueExtensions {
public:
    QFNValueExtensions() = delete;

    static QVariant valueWithCGPoint(const QPointF& point) { return QVariant::fromValue(point); }
    // (0, 0) for a value that holds no point.
    static QPointF CGPointValue(const QVariant& value) {
        return value.canConvert<QPointF>() ? value.toPointF() : QPointF();
    }
};
