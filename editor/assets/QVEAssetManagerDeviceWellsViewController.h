#pragma once

// A page that shows the selected picture asset's four device variants in four wells
// (iPad Retina, iPad Non-Retina, iPhone, TV), takes a file given to a well as that
// device's variant, and removes one variant after asking.

#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>
#include <editor/project/QVEImageAssetFileManager.h>
#include <editor/widgets/wells/QVEImageView.h>

#include <array>

class QVEUploadDeleteImageView;

class QVEAssetManagerDeviceWellsViewController : public QVEAssetManagerAssetSelectionViewController,
                                                 public QVEImageViewDelegate {
    Q_OBJECT
public:
    explicit QVEAssetManagerDeviceWellsViewController(QWidget* parent = nullptr);

    QVEUploadDeleteImageView* iPadRetinaImageWell() const { return wells_[0]; }
    QVEUploadDeleteImageView* iPadNonRetinaImageWell() const { return wells_[1]; }
    QVEUploadDeleteImageView* iPhoneImageWell() const { return wells_[2]; }
    QVEUploadDeleteImageView* tvImageWell() const { return wells_[3]; }
    // The device a well stands for; none for any other view.
    std::optional<int> deviceTypeForWell(const QVEImageView* view) const;

    const QList<QFNElementMetaDataRef>& infos() const { return infos_; }
    int numberOfRows() const override { return int(infos_.size()); }
    QFNElementMetaDataRef assetMetaDataForRow(int row) const override;
    void tableViewSelectionDidChange() override;

    // ---- QVEImageViewDelegate ----
    void didDeleteImageForImageView(QVEImageView* view) override;
    void imageViewDraggingEntered() override {}
    void imageViewDraggingExited() override {}
    void imageViewDraggingEnded() override {}

protected:
    // Replaces the list (sorted by name, case ignored) and reloads the table.
    void setInfos(const QList<QFNElementMetaDataRef>& infos);
    // The store the variants are removed from; none when it does not resolve.
    virtual QVEImageAssetFileManagerRef wellStore() const = 0;
    // The picture of a device variant of the current asset.
    virtual QImage imageForDevice(const QString& identifier, int deviceType) const = 0;
    void showCurrentAsset(const QString& identifier);

private:
    std::array<QVEUploadDeleteImageView*, 4> wells_{};
    QList<QFNElementMetaDataRef> infos_;
};
