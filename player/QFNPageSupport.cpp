/*
 * Matches an object against a class name through Qt's meta-objects, and turns graphics images into
 * QImages for views.
 */
#include "player/QFNPageSupport.h"

#include <QMetaObject>

bool qfnIsKindOfClassNamed(const foundation::Object& object, const QString& className) {
    const QByteArray name = className.toLatin1();
    for (const QMetaObject* cls = object.metaObject(); cls; cls = cls->superClass())
        if (name == cls->className()) return true;
    return false;
}

QImage qfnViewImage(const graphics::Image& image) {
    QImage picture = image.qimage();
    // An image 200 pixels wide with scale 2 measures 100 points.
    if (!picture.isNull()) picture.setDevicePixelRatio(image.scale());
    return picture;
}
