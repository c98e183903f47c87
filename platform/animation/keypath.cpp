#include <platform/animation/keypath.h>

#include <QHash>

#include <mutex>
#include <vector>

namespace animation {

namespace {

struct Table {
    std::mutex mutex;
    QHash<QString, uint32_t> ids;
    std::vector<QString> names{QString()};
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

KeyPathId keyPathId(const QString& keyPath) {
    if (keyPath.isEmpty()) return {};
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.constFind(keyPath);
    if (it != t.ids.constEnd()) return {it.value()};
    const uint32_t id = uint32_t(t.names.size());
    t.names.push_back(keyPath);
    t.ids.insert(keyPath, id);
    return {id};
}

QString keyPathName(KeyPathId id) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return id.value < t.names.size() ? t.names[id.value] : QString();
}

} // namespace animation
