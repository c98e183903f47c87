/*
 * Lists the interface pictures and lets the user replace those on a fixed list of names. A file
 * given to a well is checked against that list, stored under the selected element's name and
 * device, and then shown. Reading a picture goes through the asset manager, while storing and
 * deleting go to the element store directly.
 */
#include <editor/assets/QVEAssetManagerUIElementsViewController.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>

// Identifiers are compared with these strings exactly, so a changed spelling here makes the
// element refuse files. The list is built on the first call and shared afterwards.
const QStringList& QVEAssetManagerUIElementsViewController::interfaceElementNames() {
    static const QStringList names = {QStringLiteral("Back Button"),
                                      QStringLiteral("Next Button"),
                                      QStringLiteral("Loading Image"),
                                      QStringLiteral("Scene Select Background"),
                                      QStringLiteral("Scene Select Button Open"),
                                      QStringLiteral("Scene Select Button Closed"),
                                      QStringLiteral("Home Button"),
                                      QStringLiteral("Text Interface Background")};
    return names;
}

QVEAssetManagerUIElementsViewController::QVEAssetManagerUIElementsViewController(QWidget* parent)
    : QVEAssetManagerDeviceWellsViewController(parent) {
    // Elements come with the story; nothing is uploaded from the list.
    if (uploadButton()) uploadButton()->setVisible(false);
}

QVEImageAssetFileManagerRef QVEAssetManagerUIElementsViewController::wellStore() const {
    const auto manager = assetManager();
    return manager ? manager->uiElementManager() : nullptr;
}

// Asks the manager, not the well store, for the picture, and gives a null image when there is no
// manager.
QImage QVEAssetManagerUIElementsViewController::imageForDevice(const QString& identifier, int deviceType) const {
    const auto manager = assetManager();
    return manager ? manager->getUIElementForAssetID(identifier, deviceType) : QImage();
}

void QVEAssetManagerUIElementsViewController::reloadData() {
    const auto manager = assetManager();
    if (!manager) return;
    // Guards against an answer that arrives after the page has been destroyed.
    QPointer<QVEAssetManagerUIElementsViewController> self(this);
    manager->requestUIElementsInfoWithUpdateCompletion([self](const QList<QFNElementMetaDataRef>& infos, bool done) {
        if (self && done) self->setInfos(infos);
    });
}

void QVEAssetManagerUIElementsViewController::didRecieveNewFileForImageView(QVEImageView* view, const QUrl& url,
                                                                            bool wasDropped) {
    const auto device = deviceTypeForWell(view);
    // Nothing is logged or reported when the view is no device well or no element is selected, as
    // there is no target for the file.
    if (!device || currentAssetID().isNull()) return;
    const auto store = wellStore();
    // A scene's thumbnail never takes a file here.
    const bool accepted = store && interfaceElementNames().contains(currentAssetID());
    // With "Home Button" selected the file goes to that element for the well's device. A name not
    // on the list leaves the identifier empty, which takes the same logged failure path as a file
    // the store refuses.
    const QString identifier = accepted ? store->addImage(url, QString(), currentAssetID(), *device) : QString();
    logImport(QStringLiteral("UI"), !identifier.isEmpty(), url,
              wasDropped ? QStringLiteral("Drag & Drop") : QStringLiteral("Upload"));
    if (identifier.isEmpty()) {
        showImportFailure(url);
        return;
    }
    noteProjectChanged();
    // The wells are redrawn for the element just stored; the list is not fetched again.
    showCurrentAsset(identifier);
}

void QVEAssetManagerUIElementsViewController::deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) {
    if (const auto store = wellStore(); store && info) store->removeImage(info->documentID());
}
