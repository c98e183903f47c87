/*
 * Settings live in a map of values that were set, backed by a property list file, and a second map
 * of registered defaults that is consulted when a key was not set. Values pass through
 * `normalized` on the way in, whether from callers or from the file, so the typed getters need to
 * handle just a few stored types. A change is written at once as a whole file under the store's
 * mutex. A file that can't be read or moved aside turns saving off, and the store goes on in
 * memory. The process-wide standard store sits in a separate slot with its own mutex.
 */
#include <platform/foundation/files.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/userdefaults.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace foundation {

namespace {

// The stored form of a value: qint64 for every integer, double for reals, UTC
// dates, QVariantList and QVariantMap for containers. What reads back from the
// file is then equal to what was set. Nothing when a value has no file form.
std::optional<QVariant> normalized(const QVariant& v, int depth = 0) {
    // Bounds the recursion. The outermost value has depth 0, and an item nested beyond the limit
    // makes the whole value fail.
    if (depth > PropertyList::MaxDepth) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QVariant(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QVariant(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Stored integers are signed, so 9223372036854775807 is the largest accepted; one more
        // would turn negative and is refused instead.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return QVariant(qint64(v.toULongLong()));
    case QMetaType::Float:
    case QMetaType::Double:
        return QVariant(v.toDouble());
    case QMetaType::QString:
        return v;
    case QMetaType::QByteArray:
        return v;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return std::nullopt;
        return QVariant(dt.toUTC());
    }
    case QMetaType::QDate: {
        const QDate date = v.toDate();
        if (!date.isValid()) return std::nullopt;
        // A date without a time is stored as midnight UTC, so it reads back as a QDateTime.
        return QVariant(QDateTime(date, QTime(0, 0), Qt::UTC));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList out;
        for (const QVariant& item : v.toList()) {
            auto n = normalized(item, depth + 1);
            // One item without a stored form refuses the whole container; dropping it would shift
            // the items after it and store something the caller didn't set.
            if (!n) return std::nullopt;
            out.push_back(*n);
        }
        return QVariant(out);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A hash becomes a map too, which gives the sorted keys that `sameStoredValue` relies on.
        QVariantMap out;
        const QVariantMap in = v.toMap();
        for (auto it = in.begin(); it != in.end(); ++it) {
            auto n = normalized(it.value(), depth + 1);
            if (!n) return std::nullopt;
            out.insert(it.key(), *n);
        }
        return QVariant(out);
    }
    default:
        return std::nullopt;
    }
}

// Same stored types and values, all the way down. QVariant's own == calls 1,
// 1.0 and true equal, and a set that changes only the type must still be stored.
bool sameStoredValue(const QVariant& a, const QVariant& b) {
    // Expects normalized values. The integer 1 and the real 1.0 have different type ids and so
    // count as a change.
    if (a.typeId() != b.typeId()) return false;
    switch (a.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), sameStoredValue);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.size() != y.size()) return false;
        // Both maps are sorted by key and equally long, so walking them side by side pairs equal
        // keys, and the first mismatch settles it.
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i.key() != j.key() || !sameStoredValue(i.value(), j.value())) return false;
        return true;
    }
    default:
        return a == b;
    }
}

// Converting an out-of-range double to an integer is undefined in C++, so the limits are checked
// first. NaN and the infinities give 0, 1e30 gives the largest integer, and in-range values lose
// their fraction: 2.9 gives 2 and -2.9 gives -2.
qint64 clampToInteger(double d) {
    if (!std::isfinite(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// A domain becomes a file name, so it must stay one plain name.
QString safeDomainName(QString domain) {
    // Separators go first and then leading dots: "../a" becomes ".._a" and then "_a". A name of
    // dots alone ends up empty and falls back to "defaults".
    domain.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    while (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
    return domain.isEmpty() ? QStringLiteral("defaults") : domain;
}

Error defaultsError(int code, const QString& message) { return Error(UserDefaultsErrorDomain, code, message); }

} // namespace

struct UserDefaults::Impl {
    // Guards the values, the registered defaults, the error and the writable flag. Methods ending
    // in `Locked`, and `fail`, expect the caller to hold it; it isn't recursive, so they must not
    // call a public method that locks. The domain and path are set during construction and read
    // without it.
    mutable std::mutex mutex;
    QString domain;
    QString path;         // empty: in memory
    bool writable = true; // false once a damaged file could not be moved away
    QVariantMap values;
    QVariantMap registered;
    Error error;

    // Keeps the latest error until another replaces it or `clearError` runs; a later success
    // doesn't reset it.
    void fail(const Error& e) {
        error = e;
        qWarning("%s", qPrintable(e.toString()));
    }

    void loadLocked() {
        if (path.isEmpty()) return; // in memory: nothing to re-read
        values.clear();
        // A missing file is the normal first run: the store is empty, without an error, and the
        // first save creates the file.
        if (!QFileInfo::exists(path)) return;
        const FileContents file = readRegularFile(path, PropertyList::MaxBytes);
        if (!file) {
            fail(defaultsError(ReadFailed,
                               QStringLiteral("Cannot read the defaults file %1: %2").arg(path, file.reason)));
            writable = false; // writing would replace settings we could not read
            return;
        }
        const QByteArray& bytes = file.bytes;
        Error readError;
        // An empty file gives an invalid root, which fails the dictionary test below and is set
        // aside as damaged.
        const QVariant root = bytes.isEmpty() ? QVariant() : PropertyList::read(bytes, &readError);
        if (root.typeId() != QMetaType::QVariantMap) {
            setAsideLocked(readError ? readError.message() : QStringLiteral("not a dictionary"));
            return;
        }
        const QVariantMap map = root.toMap();
        // Values are normalized on reading too, so comparisons in `setObject` see the same types
        // whatever the file held. An entry without a stored form is left out while the others
        // load.
        for (auto it = map.begin(); it != map.end(); ++it)
            if (auto n = normalized(it.value())) values.insert(it.key(), *n);
    }

    // Keeps a damaged file for inspection and starts afresh.
    void setAsideLocked(const QString& why) {
        QString target = path + QStringLiteral(".damaged");
        // Tries ".damaged", then ".damaged-2" up to ".damaged-999", to keep earlier damaged files.
        // If all are taken, the rename fails, because QFile::rename doesn't overwrite, and saving
        // is turned off.
        for (int i = 2; QFileInfo::exists(target) && i < 1000; ++i)
            target = path + QStringLiteral(".damaged-%1").arg(i);
        if (QFile::rename(path, target)) {
            fail(defaultsError(
                DamagedFile,
                QStringLiteral("The defaults file %1 was damaged (%2); moved to %3").arg(path, why, target)));
        } else {
            // The damaged file is still at the path, and a save would overwrite it.
            writable = false;
            fail(defaultsError(DamagedFile,
                               QStringLiteral("The defaults file %1 was damaged (%2) and could not be moved "
                                              "aside; changes stay in memory")
                                   .arg(path, why)));
        }
    }

    // True means nothing is left to write, which holds for an in-memory store. On failure the
    // values stay in memory, and since the whole map is written, the next successful save includes
    // them.
    bool saveLocked() {
        if (path.isEmpty()) return true;
        if (!writable) return false;
        // The result isn't checked because a missing directory shows up as a failed write just
        // below.
        QDir().mkpath(QFileInfo(path).absolutePath());
        Error e;
        if (!PropertyList::writeFile(values, path, PropertyList::Format::Binary, &e)) {
            fail(defaultsError(WriteFailed,
                               QStringLiteral("Cannot write the defaults file %1: %2").arg(path, e.message())));
            return false;
        }
        return true;
    }

    // A set value hides the registered default, even when it is false, 0 or an empty string. An
    // unknown key gives an invalid QVariant.
    QVariant lookupLocked(const QString& key) const {
        auto it = values.find(key);
        if (it != values.end()) return it.value();
        return registered.value(key);
    }
};

namespace {

struct StandardSlot {
    std::mutex mutex;
    QString domain;
    std::shared_ptr<UserDefaults> current;
    // Replaced stores stay alive: references handed out by standard() never dangle.
    std::vector<std::shared_ptr<UserDefaults>> retired;
};

// Leaking the slot keeps `standard()` usable from destructors of static objects during exit.
StandardSlot& standardSlot() {
    static StandardSlot* s = new StandardSlot; // never destroyed
    return *s;
}

} // namespace

UserDefaults::UserDefaults() : d(std::make_unique<Impl>()) {}

// The domain is kept as given; just the file name made from it is cleaned. An empty path therefore
// selects the default location and doesn't make an in-memory store.
UserDefaults::UserDefaults(const QString& domain, const QString& path) : UserDefaults() {
    d->domain = domain;
    d->path = path.isEmpty() ? pathForDomain(domain) : path;
    std::lock_guard lock(d->mutex);
    d->loadLocked();
}

UserDefaults::~UserDefaults() = default;

// The path stays empty, which is what the load and save methods test to leave the disk alone.
std::shared_ptr<UserDefaults> UserDefaults::inMemory(const QString& domain) {
    std::shared_ptr<UserDefaults> u(new UserDefaults);
    u->d->domain = domain;
    return u;
}

// The store is created on first use with the slot locked, so two threads can't both load the file
// and end up with separate copies.
UserDefaults& UserDefaults::standard() {
    StandardSlot& s = standardSlot();
    std::lock_guard lock(s.mutex);
    if (!s.current) {
        const QString domain = s.domain.isEmpty() ? applicationDomain() : s.domain;
        s.current = std::make_shared<UserDefaults>(domain);
    }
    return *s.current;
}

// Passing null makes the next `standard()` call create a store from the domain set at that time.
void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults) {
    StandardSlot& s = standardSlot();
    std::lock_guard lock(s.mutex);
    if (s.current) s.retired.push_back(s.current);
    s.current = std::move(defaults);
}

// Read when the standard store is created; one that already exists keeps its domain and file.
void UserDefaults::setStandardDomain(const QString& domain) {
    StandardSlot& s = standardSlot();
    std::lock_guard lock(s.mutex);
    s.domain = domain;
}

QString UserDefaults::applicationDomain() {
    QStringList parts = QCoreApplication::organizationDomain().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // The organization's domain is reversed and the application name follows: "b.a" with the
    // application "X" gives "a.b.X". With neither set, the result is "defaults".
    std::reverse(parts.begin(), parts.end());
    const QString app = QCoreApplication::applicationName();
    if (!app.isEmpty()) parts.push_back(app);
    return safeDomainName(parts.join(QLatin1Char('.')));
}

QString UserDefaults::pathForDomain(const QString& domain) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           safeDomainName(domain) + QStringLiteral(".plist");
}

QString UserDefaults::domain() const { return d->domain; }
QString UserDefaults::filePath() const { return d->path; }
bool UserDefaults::isInMemory() const { return d->path.isEmpty(); }

QVariant UserDefaults::objectForKey(const QString& key) const {
    std::lock_guard lock(d->mutex);
    return d->lookupLocked(key);
}

bool UserDefaults::setObject(const QVariant& value, const QString& key) {
    // An invalid value means removal. This must come before the lock, because `removeObject` takes
    // the same mutex and would deadlock.
    if (!value.isValid()) {
        removeObject(key);
        return true;
    }
    std::lock_guard lock(d->mutex);
    auto n = normalized(value);
    // A refused value leaves the earlier one in place. False can also come from the save below,
    // and then the new value is already in memory.
    if (!n) {
        d->fail(defaultsError(UnsupportedValue, QStringLiteral("Refused a value of type %1 for the key \"%2\"")
                                                    .arg(QString::fromLatin1(value.typeName()), key)));
        return false;
    }
    auto it = d->values.find(key);
    // Setting an equal value again skips the file write, so callers may set freely without causing
    // disk traffic.
    if (it != d->values.end() && sameStoredValue(it.value(), *n)) return true;
    d->values.insert(key, *n);
    return d->saveLocked();
}

void UserDefaults::removeObject(const QString& key) {
    std::lock_guard lock(d->mutex);
    // Saves when something was removed. A registered default for the key becomes visible again.
    if (d->values.remove(key) > 0) d->saveLocked();
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (isNumber(v)) return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        // Case and surrounding spaces don't matter, so " YES " is true. Other text counts as an
        // integer: "2" is true, while "no" doesn't parse, gives 0 and is false.
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("yes") || s == QLatin1String("true")) return true;
        return s.toLongLong() != 0;
    }
    return false;
}

qint64 UserDefaults::integerForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::Double:
        return clampToInteger(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        // Whole numbers are parsed as integers first, since a double would round large ones such
        // as 9007199254740993. Other text goes through a double: "12.7" gives 12 and "abc" gives
        // 0.
        const qint64 i = v.toString().trimmed().toLongLong(&ok);
        return ok ? i : clampToInteger(v.toString().trimmed().toDouble());
    }
    default:
        return 0;
    }
}

double UserDefaults::doubleForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (isNumber(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toDouble();
    return 0;
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString) return v.toString();
    // Handled before the numbers because QVariant would turn a boolean into "true" or "false".
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumber(v)) return v.toString();
    return QString();
}

QByteArray UserDefaults::dataForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QDateTime UserDefaults::dateForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QStringList UserDefaults::stringArrayForKey(const QString& key) const {
    QStringList out;
    for (const QVariant& item : arrayForKey(key)) {
        // One item that isn't a string empties the whole result, so callers don't get a partial
        // list with shifted positions.
        if (item.typeId() != QMetaType::QString) return {};
        out.push_back(item.toString());
    }
    return out;
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

// Registered defaults are not written to the file, so they must be registered again in each run. A
// refused entry records an error and the rest still register; a key registered twice keeps the
// later value.
void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    std::lock_guard lock(d->mutex);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (auto n = normalized(it.value()))
            d->registered.insert(it.key(), *n);
        else
            d->fail(defaultsError(UnsupportedValue,
                                  QStringLiteral("Refused a registered default for the key \"%1\"").arg(it.key())));
    }
}

QVariantMap UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(d->mutex);
    QVariantMap out = d->registered;
    // Inserting the set values last lets them win: with a=1 and b=2 registered and b=3 set, the
    // result is a=1 and b=3.
    out.insert(d->values);
    return out;
}

QVariantMap UserDefaults::persistentDomain() const {
    std::lock_guard lock(d->mutex);
    return d->values;
}

// Writes even when nothing changed, which gives values left in memory by a failed save another
// try.
bool UserDefaults::synchronize() {
    std::lock_guard lock(d->mutex);
    return d->saveLocked();
}

void UserDefaults::reload() {
    std::lock_guard lock(d->mutex);
    // Gives a file that failed earlier another chance; loading turns the flag off again if it
    // still can't be read or moved. With a file behind the store, unsaved changes are dropped,
    // while registered defaults stay.
    d->writable = true;
    d->loadLocked();
}

Error UserDefaults::lastError() const {
    // Returns a copy taken under the lock, so another thread's failure can't change it while the
    // caller reads it.
    std::lock_guard lock(d->mutex);
    return d->error;
}

void UserDefaults::clearError() {
    std::lock_guard lock(d->mutex);
    d->error = Error();
}

} // namespace foundation
