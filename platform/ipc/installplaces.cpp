/*
 * Builds the folder patterns for possible copies and compares folders with them name by name,
 * leaving out any root or home that isClean rejects.
 */
#include <QDir>

#include <platform/ipc/installplaces.h>

namespace ipc {

namespace {

// Accepts only absolute paths that QDir::cleanPath leaves unchanged, so "/opt/", "/opt//a" and
// "/opt/../etc" fail. Otherwise ".." could pass as the one name that "*" stands for.
bool isClean(const QString& path) {
    return path.startsWith('/') && path != "/" && QDir::cleanPath(path) == path && !path.contains(QChar(0));
}

} // namespace

bool InstallPlace::matches(const QString& folder) const {
    if (!isClean(folder)) return false;
    const QStringList want = pattern.split('/', Qt::SkipEmptyParts);
    const QStringList have = folder.split('/', Qt::SkipEmptyParts);
    if (want.size() != have.size()) return false;
    for (qsizetype i = 0; i < want.size(); ++i)
        if (want[i] != QLatin1String("*") && want[i] != have[i]) return false;
    return true;
}

QList<InstallPlace> installPlaces(const QStringList& applicationRoots, const QString& home) {
    QList<InstallPlace> places;
    for (const QString& root : applicationRoots) {
        if (!isClean(root)) continue;
        QString pattern = root;
        for (int depth = 0; depth <= MaximumBundleDepth; ++depth, pattern += QStringLiteral("/*"))
            places.append({pattern, InstallPlace::Kind::Bundle});
    }
    if (!isClean(home)) return places;
    // Wine's default prefix and the prefixes of its setup helper, each with the two
    // program folders of a 64-bit prefix.
    for (const QString& prefix :
         {home + QStringLiteral("/.wine"), home + QStringLiteral("/.local/share/wineprefixes/*")})
        for (const QString& programs : {QStringLiteral("Program Files"), QStringLiteral("Program Files (x86)")})
            places.append({prefix + QStringLiteral("/drive_c/") + programs + QStringLiteral("/Adobe/*"),
                           InstallPlace::Kind::Windows});
    return places;
}

QStringList defaultApplicationRoots(const QString& home) {
    QStringList roots{QStringLiteral("/Applications"), QStringLiteral("/opt")};
    if (isClean(home)) roots << home + "/Applications" << home + "/.local/opt";
    return roots;
}

} // namespace ipc
