#pragma once

// Small helpers of the page controllers.

#include <foundation/object.h>

#include <QString>

// Whether the object's class, or one of its superclasses, has that name. Lets a
// page treat classes it does not link against (actions of the player) by name.
bool qfnIsKindOfClassNamed(const foundation::Object& object, const QString& className);

#include <graphics/image.h>

#include <QImage>

// The picture for a view: the image's pixels with its scale as pixel ratio, so
// views size it in points.
QImage qfnViewImage(const graphics::Image& image);

#include <foundation/device.h>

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
