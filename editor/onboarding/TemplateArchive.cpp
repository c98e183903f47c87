/*
 * Unpacks a zip by walking its entries once, checking each entry's type and name before anything
 * is written for it. Everything goes into a temporary folder next to the target, and only after
 * the last entry has passed does that folder take the target's name. An early return lets the
 * destructors close the zip and delete the temporary folder, so error paths only have to close the
 * current entry themselves.
 */
#include <editor/onboarding/TemplateArchive.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <minizip/unzip.h>

#include <memory>
#include <vector>

namespace template_archive {

namespace {

constexpr unsigned long kUnixHost = 3;
constexpr unsigned long kFileTypeMask = 0170000;
constexpr unsigned long kSymlinkType = 0120000;

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};

const QString kDamaged = QStringLiteral("The template archive is damaged.");

} // namespace

// Drive prefixes and backslashes are refused on every platform, not just where they have a
// meaning. The rest is judged after cleaning: "a/../b" becomes "b" and passes, while "a/../../b"
// becomes "../b" and is refused. A plain "." is refused too, as it names the folder itself.
QString safeRelativePath(const QString& entryName) {
    if (entryName.isEmpty() || entryName.contains(QChar(0)) || entryName.contains(QLatin1Char('\\'))) return {};
    if (entryName.startsWith(QLatin1Char('/')) || (entryName.size() > 1 && entryName[1] == QLatin1Char(':'))) return {};
    const QString cleaned = QDir::cleanPath(entryName);
    if (cleaned == QLatin1String(".") || cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(cleaned))
        return {};
    return cleaned;
}

QString unpack(const QString& zipPath, const QString& target, const Limits& limits) {
    std::unique_ptr<void, ZipCloser> zip(unzOpen64(QFile::encodeName(zipPath).constData()));
    if (!zip) return QStringLiteral("The template archive can't be read.");
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) return kDamaged;
    // An early exit on the archive's own count; the loop keeps a count of its own as well.
    if (global.number_entry > ZPOS64_T(limits.maxEntries))
        return QStringLiteral("The template archive holds too many files.");

    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath())) return QStringLiteral("The template folder can't be made.");
    // A sibling of the target, so that the final rename stays within one parent folder.
    QTemporaryDir staging(targetInfo.absolutePath() + QStringLiteral("/.unpacking-XXXXXX"));
    if (!staging.isValid()) return QStringLiteral("The template folder can't be made.");
    const QDir root(staging.path());

    qint64 written = 0;
    int entries = 0;
    std::vector<char> buffer(64 * 1024);
    for (int status = unzGoToFirstFile(zip.get()); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip.get())) {
        if (status != UNZ_OK) return kDamaged;
        if (++entries > limits.maxEntries) return QStringLiteral("The template archive holds too many files.");
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return kDamaged;
        // The first call gives the name's length, the second fills a buffer of that size.
        QByteArray rawName(int(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(zip.get(), &info, rawName.data(), uLong(rawName.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return kDamaged;
        // Bit 11: the name is UTF-8; older archivers wrote the local code page.
        const QString name = (info.flag & (1 << 11)) ? QString::fromUtf8(rawName) : QString::fromLocal8Bit(rawName);
        // The host is the high byte of the version, and the Unix mode the upper 16 bits of the
        // attributes: mode 0120777 masked with 0170000 gives 0120000, a link.
        if ((info.version >> 8) == kUnixHost && ((info.external_fa >> 16) & kFileTypeMask) == kSymlinkType)
            return QStringLiteral("The template archive holds a link (%1), which is not allowed.").arg(name);
        const QString relative = safeRelativePath(name);
        if (relative.isEmpty())
            return QStringLiteral("The template archive holds a file outside its folder (%1).").arg(name);
        const QString path = root.filePath(relative);
        // Tests the raw name, because cleaning has dropped the trailing slash that marks a folder.
        if (name.endsWith(QLatin1Char('/'))) {
            if (!root.mkpath(relative)) return QStringLiteral("The template folder can't be made.");
            continue;
        }
        // An archive need not list a folder before the files in it.
        if (!root.mkpath(QFileInfo(relative).path())) return QStringLiteral("The template folder can't be made.");
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return kDamaged;
        QFile out(path);
        // NewOnly makes a second entry with the same path fail instead of overwriting the first.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            unzCloseCurrentFile(zip.get());
            return QStringLiteral("The template archive can't be unpacked (%1).").arg(name);
        }
        for (;;) {
            const int n = unzReadCurrentFile(zip.get(), buffer.data(), unsigned(buffer.size()));
            if (n < 0) {
                unzCloseCurrentFile(zip.get());
                return kDamaged;
            }
            if (n == 0) break;
            // Counted as written, whatever the headers claim.
            written += n;
            // Checked before the write, so the chunk that crosses the limit is not written;
            // exactly maxBytes is still allowed.
            if (written > limits.maxBytes) {
                unzCloseCurrentFile(zip.get());
                return QStringLiteral("The template archive is too large to unpack.");
            }
            if (out.write(buffer.data(), n) != n) {
                unzCloseCurrentFile(zip.get());
                return QStringLiteral("The template can't be written: %1").arg(out.errorString());
            }
        }
        if (unzCloseCurrentFile(zip.get()) != UNZ_OK) return kDamaged; // a checksum error, among others
    }

    if (QFileInfo::exists(target) && !QDir(target).removeRecursively() && !QFile::remove(target))
        return QStringLiteral("The old template folder can't be removed.");
    if (!QDir().rename(staging.path(), target)) return QStringLiteral("The template folder can't be put in place.");
    // The folder has moved, so the destructor has nothing to remove at the old path.
    staging.setAutoRemove(false);
    return {};
}

} // namespace template_archive
