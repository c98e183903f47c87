#pragma once

// The UI Elements section: the pictures the exported app shows around the story (back and
// next buttons, the loading image) and the scenes' scene-select thumbnails, each with its
// four device wells. Only the interface elements take files.

#include <editor/assets/QVEAssetManagerDeviceWellsViewController.h>

class QVEAssetManagerUIElementsViewController : public QVEAssetManagerDeviceWellsViewController {
    Q_OBJECT
public:
    // The elements that accept a picture, by name (which is also their identifier).
    static const QStringList& interfaceElementNames();

    explicit QVEAssetManagerUIElementsViewController(QWidget* parent = nullptr);

    // A picker never returns an interface element.
    std::optional<int> rowForAssetID(const QString&) const override { return std::nullopt; }
    void reloadData() override;
    void deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) override;
    void didRecieveNewFileForImageView(QVEImageView* view, const QUrl& url, bool wasDropped) override;

protected:
    QVEImageAssetFileManagerRef wellStore() const override;
    QImage imageForDevice(const QString& identifier, int deviceType) const override;
};
