/*
 * Walks the names once, giving each new key a title and repeating that title whenever the key
 * returns.
 */
#include <editor/widgets/controls/QVEDistinctTitles.h>

#include <QHash>
#include <QSet>

namespace QVEDistinctTitles {

QStringList titles(const QStringList& names, const QStringList& keys) {
    const QSet<QString> plain(names.cbegin(), names.cend());
    QHash<QString, QString> byKey;
    QHash<QString, int> used;
    QSet<QString> given;
    QStringList out;
    out.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        const QString key = i < keys.size() ? keys.at(i) : QString::number(i);
        if (name.isEmpty()) {
            out << name;
            continue;
        }
        // The first title given to a key wins, even if a later entry with that key has another
        // name.
        if (const auto known = byKey.constFind(key); known != byKey.cend()) {
            out << *known;
            continue;
        }
        QString title = name;
        int& count = used[name];
        if (++count > 1 || given.contains(title)) {
            // For "A", "A (2)", "A" the last entry skips "A (2)", since a later or earlier plain
            // name reserves it, and becomes "A (3)". count is then 3, so the next "A" starts at 4.
            int n = std::max(count, 2);
            do title = QStringLiteral("%1 (%2)").arg(name).arg(n++);
            while (plain.contains(title) || given.contains(title));
            count = n - 1;
        }
        given.insert(title);
        byKey.insert(key, title);
        out << title;
    }
    return out;
}

} // namespace QVEDistinctTitles
