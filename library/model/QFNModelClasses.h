#pragma once

// Registration of the story model's archivable classes under their archived
// names, and the allow-list a model archive is read with.

#include <QList>
#include <QMetaObject>

// Idempotent; entry points and tests call it before reading or writing archives.
void QFNRegisterModelClasses();

// The classes a story model archive may create, with those other libraries added.
QList<const QMetaObject*> QFNModelArchiveClasses();
// Classes of other libraries that model documents hold (a scene's dialogue).
void QFNAddModelArchiveClasses(const QList<const QMetaObject*>& classes);
