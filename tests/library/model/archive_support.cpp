/*
 * Writes entries into a hand-made archive and decodes them at once, passing the reader through a
 * static hook that is set only for that call.
 */
#include "archive_support.h"

#include <platform/foundation/registry.h>

void probeArchive(std::function<void(foundation::KeyedArchiver&)> write,
                  std::function<void(foundation::KeyedUnarchiver&)> read) {
    foundation::registerClass<ProbeObject>();
    const QByteArray data = archiveAs(QStringLiteral("ProbeObject"), std::move(write));
    ProbeObject::read = std::move(read);
    foundation::KeyedUnarchiver::unarchivedObjectOfClasses({&ProbeObject::staticMetaObject}, data);
    ProbeObject::read = nullptr;
}
