#pragma once

// User defaults: a per-application store of small typed settings (booleans,
// numbers, strings, data, dates and arrays/dictionaries of them), kept in a
// property-list file under the user's configuration folder, or in memory for tests.
// Registered defaults answer for keys that were never set. A damaged file is set
// aside and reported through lastError(), never fatal.

#include <platform/foundation/error.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace foundation {

inline const QString UserDefaultsErrorDomain = QStringLiteral("foundation.userdefaults");

class UserDefaults {
public:
    enum ErrorCode {
        DamagedFile = 1, // the file was no property-list dictionary; set aside
        ReadFailed = 2,  // the file exists but could not be read
        WriteFailed = 3,
        UnsupportedValue = 4, // a value with no property-list form was refused
    };

    // The process's defaults: the domain from setStandardDomain, else the
    // application's own (organisation domain reversed + application name).
    static UserDefaults& standard();
    // Replaces the process's defaults (tests install an in-memory store).
    static void setStandard(std::shared_ptr<UserDefaults> defaults);
    // Sets the domain standard() uses; only effective before its first use.
    static void setStandardDomain(const QString& domain);
    static QString applicationDomain();

    // The file for a domain: <configuration folder>/<domain>.plist.
    static QString pathForDomain(const QString& domain);

    // Defaults kept in the domain's file (or in `path` when given), read now.
    explicit UserDefaults(const QString& domain, const QString& path = QString());
    // Defaults that never touch the disk.
    static std::shared_ptr<UserDefaults> inMemory(const QString& domain = QStringLiteral("memory"));

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QString domain() const;
    QString filePath() const; // empty in memory
    bool isInMemory() const;

    // The set value, else the registered default, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    // Stores a property-list value; an invalid QVariant removes the key. A value
    // with no property-list form is refused (returns false, lastError says why).
    bool setObject(const QVariant& value, const QString& key);
    void removeObject(const QString& key);

    // Typed reads convert where the platform does: numbers and "YES"/"true"
    // strings to booleans, numeric strings to numbers, numbers to strings.
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const; // null when absent or not textual
    QByteArray dataForKey(const QString& key) const;
    QDateTime dateForKey(const QString& key) const; // invalid when absent or not a date
    QVariantList arrayForKey(const QString& key) const;
    QStringList stringArrayForKey(const QString& key) const; // empty unless every element is a string
    QVariantMap dictionaryForKey(const QString& key) const;

    void setBool(bool value, const QString& key) { setObject(value, key); }
    void setInteger(qint64 value, const QString& key) { setObject(value, key); }
    void setDouble(double value, const QString& key) { setObject(value, key); }
    void setString(const QString& value, const QString& key) { setObject(value, key); }

    // Merged into the registration domain; never written to the file.
    void registerDefaults(const QVariantMap& defaults);
    // Set values over registered defaults.
    QVariantMap dictionaryRepresentation() const;
    // Only the values that were set (what the file holds).
    QVariantMap persistentDomain() const;

    // Writes pending changes now (changes are also written as they are made).
    bool synchronize();
    // Re-reads the file, dropping values not saved.
    void reload();

    // The last problem met (damaged or unreadable file, failed write, refused value).
    Error lastError() const;
    void clearError();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    UserDefaults();
};

} // namespace foundation
