#include <platform/foundation/archiver.h>
#include <platform/foundation/bundle.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNModelClasses.h>

#include <QDebug>
#include <QFileInfo>
#include <QSet>

#include <mutex>

const QString QFNMobileAssetManager::assetsFolder = QStringLiteral("Assets");

namespace {
std::mutex makersLock;
QFNTextureMakers installedMakers;
} // namespace

bool QFNIsPlainAssetName(const QString& name) {
    if (!foundation::Bundle::isPlainName(name)) return false;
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
    return installedMakers;
}

namespace {
// Once per name: a page asks for its pictures each time it is built.
void reportMissingPicture(const QString& name, const QUrl& file) {
    static std::mutex lock;
    static QSet<QString> reported;
    {
        std::lock_guard hold(lock);
        if (reported.contains(name)) return;
        reported.insert(name);
    }
    if (const QString other =
            QFNMobileAssetManager::describeUnreadableAsset(name, {QStringLiteral("png"), QStringLiteral("jpg")});
        !other.isEmpty())
        qWarning().noquote() << "picture" << name << "is" << other << "not a picture; its layer shows nothing";
    else if (file.isEmpty())
        qWarning().noquote() << "picture" << name << "is not in the story bundle; its layer shows nothing";
    else
        qWarning().noquote() << "picture" << file.toLocalFile() << "cannot be read; its layer shows nothing";
}
} // namespace

QString QFNMobileAssetManager::describeUnreadableAsset(const QString& identifier, const QStringList& extensions) {
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    if (!bundle || !QFNIsPlainAssetName(identifier)) return {};
    for (const QString& extension : extensions) {
        const QFileInfo info(bundle->bundlePath() + QLatin1Char('/') + assetsFolder + QLatin1Char('/') + identifier +
                             QLatin1Char('.') + extension);
        if (!info.exists() || info.isFile()) continue;
        const QString target = info.isSymLink() ? info.symLinkTarget() : info.filePath();
        const QString kind = info.isDir() ? QStringLiteral("a folder") : QStringLiteral("a device or pipe");
        return QStringLiteral("%1 (%2),").arg(kind, target);
    }
    return {};
}

QUrl QFNMobileAssetManager::firstAsset(const QString& identifier, const QStringList& extensions) {
    if (!QFNIsPlainAssetName(identifier)) {
        qWarning().noquote() << "asset identifier" << identifier.toUtf8().toPercentEncoding()
                             << "is not a plain name; nothing is looked up";
        return {};
    }
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    if (!bundle) return {};
    for (const QString& extension : extensions) {
        const QString path = bundle->pathForResource(identifier, extension, assetsFolder);
        if (!path.isEmpty()) return QUrl::fromLocalFile(path);
    }
    return {};
}

std::shared_ptr<QFNTexture> QFNMobileAssetManager::textureWithImageNamed(const QString& name, quint64, double) const {
    if (!QFNIsPlainAssetName(name)) {
        qWarning().noquote() << "image name" << name.toUtf8().toPercentEncoding() << "is not a plain name";
        return nullptr;
    }
    const QFNTextureMakers makers = QFNInstalledTextureMakers();
    if (makers.named)
        if (auto texture = makers.named(name)) return texture;
    // Pictures of a story live with its other assets.
    const QUrl file = imageURLForID(name, 0, 1.0);
    if (!makers.fromFile) return nullptr;
    auto texture = file.isEmpty() ? nullptr : makers.fromFile(file.toLocalFile());
    if (!texture) reportMissingPicture(name, file);
    return texture;
}

QUrl QFNMobileAssetManager::imageURLForID(const QString& identifier, quint64, double) const {
    if (QUrl file = firstAsset(identifier, {QStringLiteral("png"), QStringLiteral("jpg")}); !file.isEmpty())
        return file;
    // An exported app carries its pictures in image sets, one variant per device.
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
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
    if (url.isEmpty()) return nullptr;
    foundation::Error error;
    QFNModelRef model = QFNDocument::readModelFromFile(url.toLocalFile(), &error);
    if (error) qWarning().noquote() << "model document" << url.toLocalFile() << "cannot be read:" << error.toString();
    return model;
}

QUrl QFNMobileAssetManager::modelURLForID(const QString& identifier) const {
    return firstAsset(identifier, {QStringLiteral("aro")});
}

QUrl QFNMobileAssetManager::audioURLForID(const QString& identifier) const {
    return firstAsset(identifier, {QStringLiteral("caf")});
}
