/*
 * Lists the project's pictures and puts files into their device variants. Uploads from the list go
 * through the asset manager, which works out the asset and device, while a file dropped on a well
 * goes straight to the image store with the device that well stands for. Both routes log each
 * attempt, report a failure and then reload the list.
 */
#include <editor/assets/QVEAssetManagerImagesViewController.h>
#include <editor/widgets/desktop/ImageAdditions.h>

QVEAssetManagerImagesViewController::QVEAssetManagerImagesViewController(QWidget* parent)
    : QVEAssetManagerDeviceWellsViewController(parent) {
    setAssetType(2);
}

std::optional<QStringList> QVEAssetManagerImagesViewController::allowedFileTypes() const {
    return importableImageTypes();
}

QVEImageAssetFileManagerRef QVEAssetManagerImagesViewController::wellStore() const {
    const auto manager = assetManager();
    return manager ? manager->imagesManager() : nullptr;
}

// Without a store or a file for that device the result is a null image, so a missing variant needs
// no error path.
QImage QVEAssetManagerImagesViewController::imageForDevice(const QString& identifier, int deviceType) const {
    const auto store = wellStore();
    const QUrl file = store ? store->imageURL(identifier, deviceType) : QUrl();
    return file.isEmpty() ? QImage() : QVEImageAssetFileManager::readImage(file);
}

void QVEAssetManagerImagesViewController::reloadData() {
    const auto manager = assetManager();
    if (!manager) return;
    // The answer may come after the page is gone, so the callback holds a guarded pointer and
    // checks it first.
    QPointer<QVEAssetManagerImagesViewController> self(this);
    manager->requestImageInfoWithUpdateCompletion([self](const QList<QFNElementMetaDataRef>& infos, bool done) {
        if (self && done) self->setInfos(infos);
    });
}

QStringList QVEAssetManagerImagesViewController::requestUploadForAssetsAtURLs(const QList<QUrl>& urls) {
    QStringList added;
    for (const QUrl& url : urls) {
        const auto manager = assetManager();
        // The file's name says which asset and which device.
        const QString identifier = manager ? manager->addImageAtURL(url) : QString();
        logImport(QStringLiteral("Image"), !identifier.isEmpty(), url, QStringLiteral("Upload"));
        if (identifier.isEmpty())
            showImportFailure(url);
        else
            added << identifier;
    }
    // One reload after the loop covers the whole batch, including a batch where some files failed.
    reloadData();
    return added;
}

void QVEAssetManagerImagesViewController::didRecieveNewFileForImageView(QVEImageView* view, const QUrl& url, bool) {
    const auto device = deviceTypeForWell(view);
    // A view that is not one of the device wells is ignored before anything is logged.
    if (!device) return;
    const auto store = wellStore();
    // The well decides the device; the selected asset, when there is one, receives it.
    const QString identifier = store ? store->addImage(url, QString(), currentAssetID(), *device) : QString();
    logImport(QStringLiteral("Image"), !identifier.isEmpty(), url, QStringLiteral("Drag & Drop"));
    if (identifier.isEmpty()) {
        showImportFailure(url);
        return;
    }
    noteProjectChanged();
    reloadData();
    // The store may answer with another asset than the selected one; the wells are redrawn just
    // when the selected one changed.
    if (identifier == currentAssetID()) showCurrentAsset(identifier);
}

void QVEAssetManagerImagesViewController::deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) {
    if (const auto store = wellStore(); store && info) store->removeImage(info->documentID());
}
