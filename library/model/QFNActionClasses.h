#pragma once

// Registration of the action, keyframe and animation classes under their archived
// names, and the allow-list entries they add to a model archive.

#include <QList>
#include <QMetaObject>

// Also the legacy names older documents use for them. Idempotent.
void QFNRegisterActionClasses();

// The action, animation and keyframe classes an archive may create.
QList<const QMetaObject*> QFNActionArchiveClasses();
