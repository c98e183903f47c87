#pragma once

// Small helpers of the page controllers.

#include <platform/foundation/device.h>
#include <platform/graphics/image.h>

#include <QImage>

// The picture for a view: the image's pixels with its scale as pixel ratio, so
// views size it in points.
QImage qfnViewImage(const graphics::Image& image);

// The value for the running device's interface idiom (tablets and anything else: other).
template <class T> T qfnPerIdiom(T phone, T tv, T other) {
    switch (foundation::Device::idiom()) {
    case foundation::DeviceIdiom::Phone:
        return phone;
    case foundation::DeviceIdiom::TV:
        return tv;
    default:
        return other;
    }
}
