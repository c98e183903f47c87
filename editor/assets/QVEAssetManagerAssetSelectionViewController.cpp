/*
 * Gives the asset library's sections their common frame: an optional table of assets with an
 * upload footer at the left, and a detail column that a section fills in. Rows come from
 * numberOfRows and assetMetaDataForRow; reloadTable turns them into cells, and a change of
 * selection goes to tableViewSelectionDidChange. Successful uploads and confirmed deletions mark
 * the project edited. The project, its asset manager and the usage log are reached through the
 * parent window, so setParentController must come before work that needs them.
 */
#include <platform/foundation/dialogs.h>
#include <platform/graphics/fonts.h>
#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>
#include <editor/assets/QVEAssetManagerAssetTableCellView.h>
#include <editor/assets/QVEAssetManagerWindow.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Qt does not paint a plain child widget's Window colour unless auto fill is on, so setting the
// palette alone would not be enough.
void paintBackground(QWidget* view, const QColor& color) {
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

} // namespace

QVEAssetManagerAssetSelectionViewController::QVEAssetManagerAssetSelectionViewController(QWidget* parent,
                                                                                         bool withTable)
    : QWidget(parent) {
    paintBackground(this, QVEStyle::sidePanelColor());
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    // Without a table, neither the list nor the upload footer is made; the methods below that use
    // the list test its pointer first.
    if (withTable) {
        auto* left = new QVBoxLayout;
        left->setSpacing(0);
        tableView_ = new QListWidget(this);
        tableView_->setObjectName(TableCellViewIdentifier);
        tableView_->setFrameShape(QFrame::NoFrame);
        tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
        tableView_->setFixedWidth(240);
        QPalette palette = tableView_->palette();
        palette.setColor(QPalette::Base, QVEStyle::sidePanelColor());
        palette.setColor(QPalette::Highlight, QVEStyle::panelSelectionColor());
        tableView_->setPalette(palette);
        // reloadTable clears and refills the list, which would raise this signal for passing
        // states; reloading_ holds those back.
        connect(tableView_, &QListWidget::itemSelectionChanged, this, [this] {
            if (!reloading_) tableViewSelectionDidChange();
        });
        connect(tableView_, &QListWidget::itemDoubleClicked, this, [this] { tableViewDidDoubleClick(); });
        left->addWidget(tableView_, 1);
        uploadFooterView_ = new QWidget(this);
        paintBackground(uploadFooterView_, QVEStyle::primaryTextBoxColor());
        footerLayout_ = new QHBoxLayout(uploadFooterView_);
        footerLayout_->setContentsMargins(8, 6, 8, 6);
        uploadButton_ = new QVERoundedRectButton(uploadFooterView_);
        uploadButton_->setObjectName(QStringLiteral("uploadButton"));
        uploadButton_->setFont(graphics::layoutFont(QVEStyle::mediumBoldFont()));
        uploadButton_->setBackgroundColor(QVEStyle::assetManagerUploadButtonColor());
        uploadButton_->setTitle(QStringLiteral("Upload"));
        uploadButton_->setMinimumHeight(24);
        uploadButton_->targetAction().set(this, &QVEAssetManagerAssetSelectionViewController::upload);
        footerLayout_->addWidget(uploadButton_, 1);
        left->addWidget(uploadFooterView_);
        columns->addLayout(left);
    }
    auto* detail = new QVBoxLayout;
    detail->setContentsMargins(16, 12, 16, 12);
    assetTitleField_ = new QLabel(QString(), this);
    assetTitleField_->setObjectName(QStringLiteral("assetTitleField"));
    assetTitleField_->setFont(graphics::layoutFont(QVEStyle::largeBoldFont()));
    QPalette palette = assetTitleField_->palette();
    palette.setColor(QPalette::WindowText, QVEStyle::brightestColorText());
    assetTitleField_->setPalette(palette);
    detail->addWidget(assetTitleField_);
    detailLayout_ = detail;
    columns->addLayout(detail, 1);
}

QVEAssetManagerWindow* QVEAssetManagerAssetSelectionViewController::parentController() const {
    return parentController_;
}

void QVEAssetManagerAssetSelectionViewController::setParentController(QVEAssetManagerWindow* window) {
    parentController_ = window;
}

// A null identifier clears the stored one without telling the window; an empty but non-null one is
// still reported. The field is set first, so it is already current while the window handles the
// call.
void QVEAssetManagerAssetSelectionViewController::setCurrentAssetID(const QString& identifier) {
    currentAssetID_ = identifier;
    if (!identifier.isNull() && parentController_)
        parentController_->updateCurrentSelectionWithSelectedID(identifier, assetType_, this);
}

std::optional<int> QVEAssetManagerAssetSelectionViewController::rowForAssetID(const QString& identifier) const {
    for (int row = 0; row < numberOfRows(); ++row)
        if (const auto info = assetMetaDataForRow(row); info && info->documentID() == identifier) return row;
    return std::nullopt;
}

// A row out of range is ignored, so a caller need not check it. Outside a reload, a changed
// selection reaches tableViewSelectionDidChange through the list's signal.
void QVEAssetManagerAssetSelectionViewController::selectRowAtIndex(int row, bool scrollToSelection) {
    if (!tableView_ || row < 0 || row >= tableView_->count()) return;
    tableView_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    if (scrollToSelection) tableView_->scrollToItem(tableView_->item(row));
}

// Reads the selection and not the current row, since a QListWidget can have a current item with
// nothing selected.
int QVEAssetManagerAssetSelectionViewController::selectedRow() const {
    if (!tableView_) return -1;
    const auto selected = tableView_->selectedItems();
    return selected.isEmpty() ? -1 : tableView_->row(selected.first());
}

// An empty answer means that nothing was added, so a section that does not override this takes no
// uploads.
QStringList QVEAssetManagerAssetSelectionViewController::requestUploadForAssetsAtURLs(const QList<QUrl>&) { return {}; }

void QVEAssetManagerAssetSelectionViewController::upload(QObject*) {
    foundation::FilePanel panel;
    panel.allowedTypes = allowedFileTypes().value_or(QStringList());
    panel.allowsMultipleSelection = true;
    // The panel answers through a callback that may run after this section is gone; the guarded
    // pointer is null by then and the answer is dropped.
    QPointer<QVEAssetManagerAssetSelectionViewController> self(this);
    foundation::DialogService::shared().beginOpenPanel(panel, nullptr, [self](const foundation::PanelResponse& r) {
        if (self && r.code == foundation::ModalResponseOK) self->uploadChosenFiles(r.urls);
    });
}

// When nothing was added, the project is not marked and the selection stays. Nothing here refills
// the table: the first new asset is selected only if the list already has its row.
void QVEAssetManagerAssetSelectionViewController::uploadChosenFiles(const QList<QUrl>& urls) {
    const QStringList added = requestUploadForAssetsAtURLs(urls);
    if (added.isEmpty()) return;
    noteProjectChanged();
    if (const auto row = rowForAssetID(added.first())) selectRowAtIndex(*row, true);
}

void QVEAssetManagerAssetSelectionViewController::reloadData() { reloadTable(); }

void QVEAssetManagerAssetSelectionViewController::reloadTable() {
    // A section without a table just gets its title cleared, so one with a fixed title has to
    // replace reloadData.
    if (!tableView_) {
        assetTitleField_->setText(QString());
        return;
    }
    // The selection is kept by row number, not by asset. With A, B, C and B selected, deleting B
    // selects row 1 again, which now holds C.
    const int remembered = selectedRow();
    reloading_ = true;
    tableView_->clear();
    const int rows = numberOfRows();
    for (int row = 0; row < rows; ++row) {
        // Giving the list as parent appends the item, so items follow the row order. The cell is
        // made without a parent; setItemWidget hands it to the list, which then owns it.
        auto* item = new QListWidgetItem(tableView_);
        item->setSizeHint(QSize(0, RowHeight));
        auto* cell = new QVEAssetManagerAssetTableCellView;
        if (const auto info = assetMetaDataForRow(row)) {
            cell->textField()->setText(info->displayName());
            cell->setAssetMetaData(info);
        }
        cell->setDeleteTarget(this);
        QPointer<QVEAssetManagerAssetSelectionViewController> self(this);
        cell->setDeleteAction([self](QVEAssetManagerAssetTableCellView* r) {
            if (self) self->deleteAssetFromCellView(r);
        });
        tableView_->setItemWidget(item, cell);
    }
    if (remembered >= 0 && remembered < rows)
        tableView_->setCurrentRow(remembered, QItemSelectionModel::ClearAndSelect);
    // Has to come before the return for an empty table, or later selections would go unreported.
    reloading_ = false;
    if (rows == 0) {
        assetTitleField_->setText(QString());
        return;
    }
    // The row kept its place but may hold another asset now.
    const int row = selectedRow();
    // The signal was held back during the refill, so the handler is called here if the row's asset
    // is not the current one. After deleting B from A, B, C, the row holds C while currentAssetID_
    // still names B, so the change is reported; an unchanged asset is not reported again.
    if (const auto info = row >= 0 ? assetMetaDataForRow(row) : nullptr; info && info->documentID() != currentAssetID_)
        tableViewSelectionDidChange();
}

QVEAssetManagerAssetTableCellView* QVEAssetManagerAssetSelectionViewController::cellForRow(int row) const {
    if (!tableView_ || row < 0 || row >= tableView_->count()) return nullptr;
    return qobject_cast<QVEAssetManagerAssetTableCellView*>(tableView_->itemWidget(tableView_->item(row)));
}

// "Yes" is the second button, so the order of the labels is tied to AlertSecondButtonReturn; any
// other answer counts as no.
bool QVEAssetManagerAssetSelectionViewController::confirmDeletion(const QString& name, const QString& informativeText) {
    foundation::Alert alert;
    alert.messageText = QStringLiteral("Delete ") + name;
    alert.informativeText = informativeText;
    alert.buttons = {QStringLiteral("No"), QStringLiteral("Yes")};
    alert.style = foundation::Alert::Style::Warning;
    return foundation::DialogService::shared().runModal(alert).code == foundation::AlertSecondButtonReturn;
}

// The metadata and the name are held in locals because the cell can go away, at the latest when
// the reload clears the table. A "No" leaves the project untouched and unmarked.
void QVEAssetManagerAssetSelectionViewController::deleteAssetFromCellView(QVEAssetManagerAssetTableCellView* row) {
    if (!row || !row->assetMetaData()) return;
    const QFNElementMetaDataRef info = row->assetMetaData();
    const QString name = info->name();
    if (!confirmDeletion(name, QStringLiteral("Are you sure you want to delete \"%1\".").arg(name))) return;
    deleteAssetForAssetMetaData(info);
    noteProjectChanged();
    reloadData();
}

// Ends the sheet when the window was opened as one, so a double click closes it with the row
// selected; in an ordinary window it does nothing.
void QVEAssetManagerAssetSelectionViewController::tableViewDidDoubleClick() {
    if (parentController_ && parentController_->isSheet()) parentController_->endSheet(1);
}

// Null while no parent window is set; assetManager then answers null too, and noteProjectChanged
// does nothing.
QVEProjectDocumentRef QVEAssetManagerAssetSelectionViewController::project() const {
    return parentController_ ? parentController_->project() : nullptr;
}

QVEDesktopAssetManagerRef QVEAssetManagerAssetSelectionViewController::assetManager() const {
    const auto document = project();
    return document ? document->assetManager() : nullptr;
}

void QVEAssetManagerAssetSelectionViewController::logUsage(const QString& event, const QVariantMap& properties) const {
    if (parentController_) parentController_->logUsage(event, properties);
}

// The extension is what follows the last dot, in its own case: "photo.old.PNG" is logged as "PNG".
// A failed import can be logged too, as the outcome is one of the properties.
void QVEAssetManagerAssetSelectionViewController::logImport(const QString& assetType, bool successful, const QUrl& url,
                                                            const QString& method) const {
    logUsage(QStringLiteral("Assets"), {{QStringLiteral("Activity"), QStringLiteral("Upload")},
                                        {QStringLiteral("Asset Type"), assetType},
                                        {QStringLiteral("Successful"), successful},
                                        {QStringLiteral("Extension"), QFileInfo(url.path()).suffix()},
                                        {QStringLiteral("Window"), QStringLiteral("Asset Manager")},
                                        {QStringLiteral("Method"), method}});
}

void QVEAssetManagerAssetSelectionViewController::showImportFailure(const QUrl& url) {
    foundation::Alert alert;
    alert.messageText = QStringLiteral("Unable to Import");
    alert.informativeText = QStringLiteral("Could not import ") + QFileInfo(url.path()).fileName();
    foundation::DialogService::shared().runModal(alert);
}

void QVEAssetManagerAssetSelectionViewController::noteProjectChanged() const {
    if (const auto document = project()) document->markEdited();
}

// Picks the first row when nothing is selected yet, which also runs the selection handler; an
// earlier selection is kept.
void QVEAssetManagerAssetSelectionViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (tableView_ && tableView_->count() > 0 && selectedRow() < 0) selectRowAtIndex(0, false);
}

// Names that differ just in case compare equal and keep their order: "b", "Asset", "asset" become
// "Asset", "asset", "b".
void QVEAssetManagerAssetSelectionViewController::sortByDisplayName(QList<QFNElementMetaDataRef>& infos) {
    std::stable_sort(infos.begin(), infos.end(), [](const QFNElementMetaDataRef& a, const QFNElementMetaDataRef& b) {
        return a->displayName().compare(b->displayName(), Qt::CaseInsensitive) < 0;
    });
}
