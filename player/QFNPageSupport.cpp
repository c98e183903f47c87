#include "player/QFNPageSupport.h"

#include <QMetaObject>

bool qfnIsKindOfClassNamed(const foundation::Object& object, const QString& className) {
    const QByteArray name = className.toLatin1();
    for (const QMetaObject* cls = object.metaObject(); cls; cls = cls->superClass())
        if (name == cls->className()) return true;
    return false;
}
