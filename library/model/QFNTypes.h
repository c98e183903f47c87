#pragma once

// Small value types of the story model: vectors, parallax depths, device kinds
// and design canvas sizes.

#include <platform/foundation/values.h>

#include <QMetaType>
#include <QSizeF>

#include <cstdint>
#include <limits>

using QFNVector3 = foundation::Vector3;
using QFNVector4 = foundation::Vector4;

// An anchor (fractions of the layer's bounds from its centre) and a magnitude.
// Equal when all three parts compare equal, so two inactive depths are equal.
struct QFNParallaxDepth {
    foundation::Point anchor;
    double magnitude = 0.0;

    bool operator==(const QFNParallaxDepth& o) const {
        return anchor.x() == o.anchor.x() && anchor.y() == o.anchor.y() && magnitude == o.magnitude;
    }
    bool operator!=(const QFNParallaxDepth& o) const { return !(*this == o); }
};
Q_DECLARE_METATYPE(QFNParallaxDepth)

// Negative infinity in all parts: the depth is off.
extern const QFNParallaxDepth QFNParallaxDepthInactive;
QFNParallaxDepth QFNParallaxDepthMake(double anchorX, double anchorY, double magnitude);
bool QFNParallaxDepthIsInactive(const QFNParallaxDepth& depth);

// 0 tablet (and every device that is neither phone nor TV), 1 phone, 2 TV.
enum QFNDeviceSpecification : uint64_t {
    QFNDeviceSpecificationPad = 0,
    QFNDeviceSpecificationPhone = 1,
    QFNDeviceSpecificationTV = 2,
};

// The kind of device the player runs on, from the platform's idiom.
QFNDeviceSpecification QFNRunningDeviceSpecification();

// A page offset nobody has set yet: both coordinates positive infinity.
extern const foundation::Point QFNDeviceOffsetUnspecified;
bool QFNDeviceOffsetIsUnspecified(const foundation::Point& offset);

// Design canvas sizes per kind of device.
extern const QSizeF QFNDocumentRenderSizePad;
extern const QSizeF QFNDocumentRenderSizePhone;
extern const QSizeF QFNDocumentRenderSizeTV;

// Kinds of linked asset (`linkedType`).
enum QFNLinkedType : uint64_t {
    QFNLinkedTypeNone = 0,
    QFNLinkedTypeModel = 1,
    QFNLinkedTypeImage = 2,
    QFNLinkedTypeAudio = 3,
    QFNLinkedTypeVideo = 4,
};
