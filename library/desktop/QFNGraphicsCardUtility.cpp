/*
 * Lists the display controllers found under the PCI device directory and decides from their names
 * whether images may be drawn off the main thread. Each controller's vendor and device numbers are
 * turned into a name through the system's id list where possible. The list and the decision are
 * kept in one shared state behind a mutex, so later calls reuse them until a test resets them.
 */
#include <library/desktop/QFNGraphicsCardUtility.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <mutex>
#include <optional>

namespace {

// Fragments must be lower case, as only the model name is lowered before the comparison. It is a
// substring test, so longer names that contain the fragment match too.
const QStringList kUnsafeFragments{QStringLiteral("geforce gt")};
const QString kPciDevices = QStringLiteral("/sys/bus/pci/devices");
const QStringList kPciIdLists{QStringLiteral("/usr/share/misc/pci.ids"), QStringLiteral("/usr/share/hwdata/pci.ids")};

// Trimming drops the line end that would otherwise spoil the comparisons. A file that cannot be
// opened gives an empty string.
QString readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.read(64)).trimmed();
}

// "vendor device" -> "Vendor name Device name" from the system's PCI id list.
QString nameFromIdList(const QString& vendor, const QString& device) {
    // Vendor lines start at the margin, device lines with one tab, and deeper entries with two.
    // With vendor "1abc" and device "0123", the lines "1abc  Acme" and, below it, a tabbed "0123
    // Card" give "Acme Card".
    for (const QString& path : kPciIdLists) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QTextStream in(&file);
        QString vendorName;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            if (!line.startsWith(u'\t')) {
                // The next vendor line ends the wanted vendor's block; reading on could match the
                // same device number under another vendor.
                if (!vendorName.isEmpty()) break;
                if (line.startsWith(vendor + u' ')) vendorName = line.mid(vendor.size()).trimmed();
            } else if (!vendorName.isEmpty() && !line.startsWith(QStringLiteral("\t\t")) &&
                       line.mid(1).startsWith(device + u' ')) {
                return vendorName + u' ' + line.mid(1 + device.size()).trimmed();
            }
        }
        if (!vendorName.isEmpty()) return vendorName + u' ' + device;
    }
    return {};
}

QStringList readPciDisplayControllers() {
    QStringList models;
    const QDir devices(kPciDevices);
    for (const QString& entry : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString base = devices.filePath(entry);
        // Class 0x03xxxx: display controllers.
        if (!readSmallFile(base + QStringLiteral("/class")).startsWith(QStringLiteral("0x03"))) continue;
        const QString vendor = readSmallFile(base + QStringLiteral("/vendor")).remove(QStringLiteral("0x"));
        const QString device = readSmallFile(base + QStringLiteral("/device")).remove(QStringLiteral("0x"));
        if (vendor.isEmpty()) continue;
        const QString named = nameFromIdList(vendor, device);
        models.append(named.isEmpty() ? QStringLiteral("%1:%2").arg(vendor, device) : named);
    }
    return models;
}

struct State {
    std::mutex lock;
    std::function<QStringList()> source;
    // Optional, so that an empty list already read differs from one not read yet.
    std::optional<QStringList> models;
    std::optional<bool> safe;
};

State& state() {
    static State s;
    return s;
}

} // namespace

QStringList QFNGraphicsCardUtility::availableGPUModels() {
    State& s = state();
    std::lock_guard guard(s.lock);
    // The source runs with the lock held, so it must not call back into this class.
    if (!s.models) s.models = s.source ? s.source() : readPciDisplayControllers();
    return *s.models;
}

bool QFNGraphicsCardUtility::isBackgroundSafeForModels(const QStringList& models) {
    for (const QString& model : models)
        for (const QString& fragment : kUnsafeFragments)
            if (model.toLower().contains(fragment)) return false;
    return true;
}

bool QFNGraphicsCardUtility::isCGImageBackgroundSafe() {
    {
        // The lock is released before availableGPUModels, which takes the same non-recursive
        // mutex. Two threads may therefore both work out the answer; the first one stored is kept.
        std::lock_guard guard(state().lock);
        if (state().safe) return *state().safe;
    }
    const bool safe = isBackgroundSafeForModels(availableGPUModels());
    std::lock_guard guard(state().lock);
    if (!state().safe) state().safe = safe;
    return *state().safe;
}

// Takes effect only after resetForTesting if a list has already been read. An empty function
// brings back the PCI reading.
void QFNGraphicsCardUtility::setModelSourceForTesting(std::function<QStringList()> source) {
    std::lock_guard guard(state().lock);
    state().source = std::move(source);
}

void QFNGraphicsCardUtility::resetForTesting() {
    std::lock_guard guard(state().lock);
    state().models.reset();
    state().safe.reset();
}
