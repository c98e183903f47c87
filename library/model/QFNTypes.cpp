#include <platform/foundation/device.h>
#include <library/model/QFNTypes.h>

namespace {
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();
}

const QFNParallaxDepth QFNParallaxDepthInactive{foundation::Point(kMinusInfinity, kMinusInfinity), kMinusInfinity};

QFNParallaxDepth QFNParallaxDepthMake(double anchorX, double anchorY, double magnitude) {
    return QFNParallaxDepth{foundation::Point(anchorX, anchorY), magnitude};
}

bool QFNParallaxDepthIsInactive(const QFNParallaxDepth& depth) { return depth == QFNParallaxDepthInactive; }

const QSizeF QFNDocumentRenderSizePad(1024.0, 768.0);
const QSizeF QFNDocumentRenderSizePhone(1136.0, 640.0);
const QSizeF QFNDocumentRenderSizeTV(1920.0, 1080.0);

QFNDeviceSpecification QFNRunningDeviceSpecification() {
    switch (foundation::Device::idiom()) {
    case foundation::DeviceIdiom::Phone:
        return QFNDeviceSpecificationPhone;
    case foundation::DeviceIdiom::TV:
        return QFNDeviceSpecificationTV;
    default:
        return QFNDeviceSpecificationPad;
    }
}

const foundation::Point QFNDeviceOffsetUnspecified(std::numeric_limits<double>::infinity(),
                                                   std::numeric_limits<double>::infinity());

bool QFNDeviceOffsetIsUnspecified(const foundation::Point& offset) {
    return offset.x() == std::numeric_limits<double>::infinity() &&
           offset.y() == std::numeric_limits<double>::infinity();
}
