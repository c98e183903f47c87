#include <platform/foundation/archivekey.h>

#include <QHash>
#include <QMutex>

namespace foundation {

ArchiveKey::ArchiveKey(const QString& key) : text_(key), hash_(hashOf(key)) {
    // Classes prepare the same key text apart ("name", "alpha"): one serial for each text,
    // so that a reader's memory of a key object serves all of them.
    static QMutex lock;
    static QHash<QString, quint64> serials;
    {
        const QMutexLocker locked(&lock);
        quint64& serial = serials[key];
        if (!serial) serial = quint64(serials.size());
        serial_ = serial;
    }
    ascii_ = true;
    for (QChar c : key) ascii_ = ascii_ && c.unicode() < 0x80;
    if (!ascii_) return;
    stored_ = key.toLatin1();
    if (stored_.startsWith('$')) stored_.prepend('$');
}

quint64 ArchiveKey::hashOf(QStringView key) {
    quint64 h = HashSeed;
    if (key.startsWith(u'$')) h = mixUnit(h, u'$'); // stored escaped
    for (QChar c : key) h = mixUnit(h, c.unicode());
    return h;
}

} // namespace foundation
