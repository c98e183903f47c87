#pragma once

// Registration of the runtime's classes (events, dialogue tree, choreographies)
// under their names, and the dialogue classes an archive may create.

#include <QList>
#include <QMetaObject>

// Idempotent; also registers the story model's classes. Entry points and tests
// call it before making or reading rules, so rules know the event classes.
void QFNRegisterRuntimeClasses();

// The dialogue tree and choreography classes a scene archive may create.
QList<const QMetaObject*> QFNRuntimeArchiveClasses();
