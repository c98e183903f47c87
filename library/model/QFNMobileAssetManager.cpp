/*
 * Turns asset identifiers into file URLs, and from those files makes textures and models. Most
 * lookups go through one search that rejects names that are not plain before a path is formed,
 * then tries the extensions in order. Failure shows as an empty URL or a null pointer, and the
 * cases worth telling the user are also reported as warnings against the source's document. The
 * texture makers are shared by the whole process and guarded by a lock.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/bundle.h>
#include <platform/foundation/files.h>
#include <platform/foundation/problems.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNModelClasses.h>

#include <QFileInfo>

#include <mutex>

const QString QFNMobileAssetManager::assetsFolder = QStringLiteral("Assets");

namespace {
// Guards installedMakers, since textures may be asked for on any thread.
std::mutex makersLock;
QFNTextureMakers installedMakers;
} // namespace

bool QFNIsPlainAssetName(const QString& name) {
    if (!foundation::Bundle::isPlainName(name)) return false;
    // Control characters are refused on top of the bundle's own test, so "a\nb" is no asset name.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

void QFNSetTextureMakers(const QFNTextureMakers& makers) {
    std::lock_guard lock(makersLock);
    installedMakers = makers;
}

QFNTextureMakers QFNInstalledTextureMakers() {
    std::lock_guard lock(makersLock);
    // Returns a copy, so the makers run after the lock is released and a slow one does not hold up
    // other threads.
    return installedMakers;
}

QUrl QFNAssetSource::poseDocumentURLForName(const QString& name) const {
    const foundation::BundleRef bundle = resourceBundle();
    if (!bundle || !QFNIsPlainAssetName(name)) return {};
    // Pose documents are looked up without the Assets folder, unlike the assets below. A missing
    // bundle or a name that is not plain gives an empty URL without a report.
    const QString path = bundle->pathForResource(name, QStringLiteral("vbm"));
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

void QFNReportAssetProblem(const QFNAssetSource* source, const QString& subject, const QString& text) {
    // The source may be null; the problem then carries no document.
    foundation::Problems::report(foundation::ProblemSeverity::Warning, subject, text,
                                 source ? source->problemDocument() : QString());
}

foundation::BundleRef QFNMobileAssetManager::resourceBundle() const {
    return bundle_ ? bundle_ : foundation::Bundle::mainBundle();
}

QString QFNMobileAssetManager::describeUnreadableAsset(const QString& identifier, const QStringList& extensions) const {
    const foundation::BundleRef bundle = resourceBundle();
    if (!bundle || !QFNIsPlainAssetName(identifier)) return {};
    for (const QString& extension : extensions) {
        const QFileInfo info(bundle->bundlePath() + QLatin1Char('/') + assetsFolder + QLatin1Char('/') + identifier +
                             QLatin1Char('.') + extension);
        // The file test follows symbolic links, so a link to a regular file is skipped, and so is
        // a broken link, which does not exist by this test. What remains is something else under
        // the asset's name, such as a folder called "a.png".
        if (!info.exists() || info.isFile()) continue;
        const QString target = info.isSymLink() ? info.symLinkTarget() : info.filePath();
        return QStringLiteral("%1 (%2)").arg(foundation::describeNonRegularFile(info.filePath()), target);
    }
    return {};
}

QUrl QFNMobileAssetManager::firstAsset(const QString& identifier, const QStringList& extensions) const {
    if (!QFNIsPlainAssetName(identifier)) {
        // Percent-encoding keeps the message readable whatever the name holds: "a/b" is shown as
        // "a%2Fb".
        const QString shown = QString::fromLatin1(identifier.toUtf8().toPercentEncoding());
        QFNReportAssetProblem(
            this, QStringLiteral("asset identifier ") + shown,
            QStringLiteral("asset identifier %1 is not a plain name; nothing is looked up").arg(shown));
        return {};
    }
    const foundation::BundleRef bundle = resourceBundle();
    if (!bundle) return {};
    // The order of the extensions is the priority: with both a .png and a .jpg present, a caller
    // that lists png first gets the .png.
    for (const QString& extension : extensions) {
        const QString path = bundle->pathForResource(identifier, extension, assetsFolder);
        if (!path.isEmpty()) return QUrl::fromLocalFile(path);
    }
    return {};
}

std::shared_ptr<QFNTexture> QFNMobileAssetManager::textureWithImageNamed(const QString& name, quint64, double) const {
    // Tested here first so that a bad name is reported once, as an image name, and does not reach
    // the makers or the file search.
    if (!QFNIsPlainAssetName(name)) {
        const QString shown = QString::fromLatin1(name.toUtf8().toPercentEncoding());
        QFNReportAssetProblem(this, QStringLiteral("image name ") + shown,
                              QStringLiteral("image name %1 is not a plain name").arg(shown));
        return nullptr;
    }
    const QFNTextureMakers makers = QFNInstalledTextureMakers();
    const foundation::BundleRef bundle = resourceBundle();
    if (makers.named && bundle)
        if (auto texture = makers.named(name, *bundle)) return texture;
    // Pictures of a story live with its other assets.
    const QUrl file = imageURLForID(name, 0, 1.0);
    // Without a maker for files there is nothing to try, and no picture is blamed for it.
    if (!makers.fromFile) return nullptr;
    auto texture = file.isEmpty() ? nullptr : makers.fromFile(file.toLocalFile());
    // Named once per document: a page asks for its pictures each time it is built.
    const QString other =
        texture ? QString() : describeUnreadableAsset(name, {QStringLiteral("png"), QStringLiteral("jpg")});
    // The cases go from specific to general. Something that is not a regular file is named as such
    // first; otherwise an empty URL means the picture is absent, and a URL without a texture means
    // its file was found but could not be read.
    if (!other.isEmpty())
        QFNReportAssetProblem(
            this, QStringLiteral("picture ") + name,
            QStringLiteral("picture %1 is %2, not a picture; its layer shows nothing").arg(name, other));
    else if (!texture && file.isEmpty())
        QFNReportAssetProblem(
            this, QStringLiteral("picture ") + name,
            QStringLiteral("picture %1 is not in the story bundle; its layer shows nothing").arg(name));
    else if (!texture)
        QFNReportAssetProblem(
            this, QStringLiteral("picture ") + name,
            QStringLiteral("picture %1 cannot be read; its layer shows nothing").arg(file.toLocalFile()));
    return texture;
}

QUrl QFNMobileAssetManager::imageURLForID(const QString& identifier, quint64, double) const {
    if (QUrl file = firstAsset(identifier, {QStringLiteral("png"), QStringLiteral("jpg")}); !file.isEmpty())
        return file;
    // An exported app carries its pictures in image sets, one variant per device.
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    // The catalog is that of the main bundle even when this source was given another one. The
    // variant follows the current device, not the two unnamed arguments.
    if (!bundle) return {};
    const foundation::DeviceProfile device = foundation::Device::current();
    const QString path = bundle->pathForCatalogImage(identifier, device.idiom, device.screenScale);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QUrl QFNMobileAssetManager::videoURLForID(const QString& identifier) const {
    return firstAsset(identifier, {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("mpeg")});
}

QFNModelRef QFNMobileAssetManager::modelForID(const QString& identifier) const {
    const QUrl url = modelURLForID(identifier);
    // No file is an ordinary answer and goes unreported; only a file that fails to read leads to a
    // warning.
    if (url.isEmpty()) return nullptr;
    foundation::Error error;
    QFNModelRef model = QFNDocument::readModelFromFile(url.toLocalFile(), &error);
    if (error)
        QFNReportAssetProblem(
            this, QStringLiteral("model ") + identifier,
            QStringLiteral("model document %1 cannot be read: %2").arg(url.toLocalFile(), error.toString()));
    return model;
}

QUrl QFNMobileAssetManager::modelURLForID(const QString& identifier) const {
    return firstAsset(identifier, {QStringLiteral("aro")});
}

QUrl QFNMobileAssetManager::audioURLForID(const QString& identifier) const {
    return firstAsset(identifier, {QStringLiteral("caf")});
}
