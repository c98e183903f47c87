/*
 * Fills a page with four image wells, one for each device variant of the selected asset. A
 * selection reports the asset, sets the title and loads the four pictures through imageForDevice.
 * The wells report back through the delegate interface, and a confirmed deletion removes one
 * variant from wellStore, marks the project as changed and refreshes the page. wells_ and
 * kWellDevices share one index, so their orders must stay the same, and the named well accessors
 * rely on that order too.
 */
#include <platform/graphics/fonts.h>
#include <editor/assets/QVEAssetManagerDeviceWellsViewController.h>
#include <editor/project/QVEDesktopAssetManagerDeviceType.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEUploadDeleteImageView.h>

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

// Well order: iPad Retina, iPad Non-Retina, iPhone, TV.
constexpr std::array<int, 4> kWellDevices = {
    QVEDesktopAssetManagerDeviceTypeIPadRetina, QVEDesktopAssetManagerDeviceTypeIPadNonRetina,
    QVEDesktopAssetManagerDeviceTypeIPhone, QVEDesktopAssetManagerDeviceTypeTV};

} // namespace

QVEAssetManagerDeviceWellsViewController::QVEAssetManagerDeviceWellsViewController(QWidget* parent)
    : QVEAssetManagerAssetSelectionViewController(parent) {
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    for (size_t i = 0; i < wells_.size(); ++i) {
        auto* well = new QVEUploadDeleteImageView(this);
        well->setObjectName(QVEDeviceTypeToString(kWellDevices[i]));
        well->setBackgroundColor(QVEStyle::primaryTextBoxColor());
        well->setEditable(true);
        well->setMinimumSize(150, 110);
        well->setDelegate(appkit::Weak<QVEImageViewDelegate>(this));
        wells_[i] = well;
        auto* caption = new QLabel(QVEDeviceTypeToString(kWellDevices[i]), this);
        caption->setFont(graphics::layoutFont(QVEStyle::smallFont()));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, QVEStyle::secondaryTextColor());
        caption->setPalette(palette);
        caption->setAlignment(Qt::AlignHCenter);
        // Each well takes two grid rows, picture above caption. Index 3 gives column 1 and row 2,
        // with its caption in row 3.
        const int column = int(i % 2), row = int(i / 2) * 2;
        grid->addWidget(well, row, column);
        grid->addWidget(caption, row + 1, column);
    }
    detailLayout()->addLayout(grid, 1);
}

std::optional<int> QVEAssetManagerDeviceWellsViewController::deviceTypeForWell(const QVEImageView* view) const {
    // The well is found by pointer identity, and its index gives the device; a null view matches
    // nothing, even if a slot were empty.
    for (size_t i = 0; i < wells_.size(); ++i)
        if (view && view == wells_[i]) return kWellDevices[i];
    return std::nullopt;
}

QFNElementMetaDataRef QVEAssetManagerDeviceWellsViewController::assetMetaDataForRow(int row) const {
    return row >= 0 && row < infos_.size() ? infos_.at(row) : nullptr;
}

void QVEAssetManagerDeviceWellsViewController::setInfos(const QList<QFNElementMetaDataRef>& infos) {
    infos_ = infos;
    // Sorted before the table is rebuilt, since selections and metadata look rows up by their
    // index in infos_.
    sortByDisplayName(infos_);
    reloadTable();
}

void QVEAssetManagerDeviceWellsViewController::tableViewSelectionDidChange() {
    if (!assetManager()) return;
    const int row = selectedRow();
    if (row < 0) {
        assetTitleField()->setText(QString());
        return;
    }
    // The table shows a row the list no longer has, so the list is refreshed instead of reading
    // past its end.
    if (row >= infos_.size()) {
        reloadData();
        return;
    }
    // The current asset is set before its pictures are loaded, so imageForDevice already runs with
    // the new identifier in place.
    setCurrentAssetID(infos_.at(row)->documentID());
    assetTitleField()->setText(infos_.at(row)->displayName());
    showCurrentAsset(infos_.at(row)->documentID());
}

void QVEAssetManagerDeviceWellsViewController::showCurrentAsset(const QString& identifier) {
    for (size_t i = 0; i < wells_.size(); ++i) {
        const QImage picture = imageForDevice(identifier, kWellDevices[i]);
        // All four wells are written each time, so a missing variant replaces the previous asset's
        // picture with a null image.
        wells_[i]->setImage(picture.isNull() ? nullptr : std::make_shared<appkit::Image>(picture));
    }
}

void QVEAssetManagerDeviceWellsViewController::didDeleteImageForImageView(QVEImageView* view) {
    const auto device = deviceTypeForWell(view);
    // A view that is not one of the wells, or a page without a current asset, ends here before any
    // question is asked.
    if (!device || currentAssetID().isNull()) return;
    const int row = selectedRow();
    const QString name = row >= 0 && row < infos_.size() ? infos_.at(row)->name() : QString();
    const QString question =
        QStringLiteral("Are you sure you want to delete \"%1\" for %2.").arg(name, QVEDeviceTypeToString(*device));
    // Anything but "Yes" leaves the store and the project untouched.
    if (!confirmDeletion(name, question)) return;
    if (const auto store = wellStore()) {
        store->removeImage(currentAssetID(), *device);
        noteProjectChanged();
    }
    reloadData();
    // The wells are drawn again explicitly, so the removed variant disappears without depending on
    // a selection change from the reload.
    showCurrentAsset(currentAssetID());
}
