#include <platform/foundation/archivekey.h>

#include <atomic>

namespace foundation {

ArchiveKey::ArchiveKey(const QString& key) : text_(key), hash_(hashOf(key)) {
    static std::atomic<quint64> drawn{0};
    serial_ = ++drawn;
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
