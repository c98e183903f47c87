#pragma once

// Bundles: a folder of resources found by name and type, with localized strings
// tables. The host sets where the main bundle lives; resource bundles inside it
// ("BaseResources-iOS.bundle") are found by name. Names come from documents, so
// every name must be a plain file name and every path stays inside the bundle.

#include <platform/foundation/device.h>
#include <platform/foundation/error.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>

namespace foundation {

class Bundle;
using BundleRef = std::shared_ptr<Bundle>;

class Bundle {
public:
    // The main bundle; until the host sets a path it is the executable's folder.
    static BundleRef mainBundle();
    static void setMainBundlePath(const QString& path);
    // Changes whenever the main bundle's path is set: a cheap check for what was read from it.
    static quint64 mainBundleGeneration();
    // A bundle rooted at a folder, or null when the folder does not exist.
    static BundleRef bundleWithPath(const QString& path);

    explicit Bundle(const QString& rootPath);

    QString bundlePath() const { return root_; }
    QString resourcePath() const { return root_; }

    // The file "<name>.<type>" (or "<name>" with an empty type), looked up in the
    // root (or its subdirectory) first, then in each localization folder. Empty
    // when absent or when a name is not plain.
    QString pathForResource(const QString& name, const QString& type, const QString& subdirectory = QString()) const;
    // The picture of an image set "Assets.xcassets/<name>.imageset" for the idiom and
    // scale, as a compiled asset catalogue chooses it: the idiom's entry at that scale,
    // else its next larger scale, else its largest; then a universal entry, then any.
    // Empty when the set, its "Contents.json" or the file it names is missing.
    QString pathForCatalogImage(const QString& name, DeviceIdiom idiom, double scale) const;
    // Every file of the type in the root (or its subdirectory), sorted by name.
    QStringList pathsForResources(const QString& type, const QString& subdirectory = QString()) const;
    // The bundle "<name>.bundle" inside this one, kept once found; null when absent.
    BundleRef bundleNamed(const QString& name) const;

    // The string for key in "<table>.strings" ("Localizable" when table is empty),
    // searched in Base.lproj, en.lproj and the root in that order. A missing key
    // answers `value` when given, else the key itself.
    QString localizedString(const QString& key, const QString& value = QString(),
                            const QString& table = QString()) const;
    // The merged table, first folder winning.
    QHash<QString, QString> stringsTable(const QString& table) const;

    // Info.plist of the bundle, empty when it has none.
    QVariantMap infoDictionary() const;
    QString bundleIdentifier() const;

    // Localization folders searched, in order (without ".lproj").
    static QStringList localizations();

    // A name usable as one path component: not empty, no separator, not "." or "..".
    static bool isPlainName(const QString& name);
    // A plain name that also holds no control character: for names that come
    // from files or the network and become file names.
    static bool isPlainFileName(const QString& name);

private:
    QString resolve(const QString& dir, const QString& fileName) const;
    QString root_;
    mutable std::mutex mutex_;
    mutable QHash<QString, QHash<QString, QString>> tables_;
    mutable QHash<QString, BundleRef> bundles_;
};

// Parses a strings table: the text form ("key" = "value"; with comments), or a
// property-list or JSON dictionary. Non-string values are skipped. Returns false
// with *error set when the bytes are none of these; entries before a syntax error
// are kept.
bool parseStringsTable(const QByteArray& bytes, QHash<QString, QString>* table, Error* error = nullptr);

inline const QString BundleErrorDomain = QStringLiteral("foundation.bundle");
enum BundleErrorCode : qint64 {
    BundleStringsTableDamaged = 1,
};

} // namespace foundation
