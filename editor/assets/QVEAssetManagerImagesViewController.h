#pragma once

// The Images section: the project's pictures, each with up to four device variants. A
// file uploaded from the list takes its asset and device from its name; a file given to
// a well becomes that device's variant.

#include <editor/assets/QVEAssetManagerDeviceWellsViewController.h>

class QVEAssetManagerImagesViewController : public QVEAssetManagerDeviceWellsViewController {
    Q_OBJECT
public:
    explicit QVEAssetManagerImagesViewController(QWidget* parent = nullptr);

    std::optional<QStringList> allowedFileTypes() const override;
    QStringList requestUploadForAssetsAtURLs(const QList<QUrl>& urls) override;
    void reloadData() override;
    void deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) override;
    void didRecieveNewFileForImageView(QVEImageView* view, const QUrl& url, bool wasDropped) override;

protected:
    QVEImageAssetFileManagerRef wellStore() const override;
    QImage imageForDevice(const QString& identifier, int deviceType) const override;
};
