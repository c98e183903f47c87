#pragma once

// The common part of the asset library's pages: the list of one kind of asset, its upload
// button and open panel, the delete confirmation, and the report of the selected asset to
// the window. Each page supplies its list and the operations that depend on its kind.

#include <library/model/QFNElementMetaData.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectDocument.h>

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QVBoxLayout;
class QVEAssetManagerAssetTableCellView;
class QVEAssetManagerWindow;
class QVERoundedRectButton;

class QVEAssetManagerAssetSelectionViewController : public QWidget {
    Q_OBJECT
public:
    static inline const QString TableCellViewIdentifier = QStringLiteral("QVEAssetManagerAssetTableCellView");
    static constexpr int RowHeight = 30;

    // A page without a list (App Icon) leaves the table out.
    explicit QVEAssetManagerAssetSelectionViewController(QWidget* parent = nullptr, bool withTable = true);

    QVEAssetManagerWindow* parentController() const;
    void setParentController(QVEAssetManagerWindow* window);
    QString currentAssetID() const { return currentAssetID_; }
    // A non-null value is reported to the window.
    void setCurrentAssetID(const QString& identifier);
    quint64 assetType() const { return assetType_; }

    QListWidget* tableView() const { return tableView_; }
    QLabel* assetTitleField() const { return assetTitleField_; }
    QVERoundedRectButton* uploadButton() const { return uploadButton_; }

    // The row of an asset, none when the page does not hold it.
    virtual std::optional<int> rowForAssetID(const QString& identifier) const;
    void selectRowAtIndex(int row, bool scrollToSelection);
    int selectedRow() const;
    // Extensions or type identifiers the upload panel allows; none: any file.
    virtual std::optional<QStringList> allowedFileTypes() const { return std::nullopt; }
    // The new assets' identifiers in the order of the files.
    virtual QStringList requestUploadForAssetsAtURLs(const QList<QUrl>& urls);
    // Opens the panel; the chosen files are uploaded and the first new one selected.
    void upload(QObject* sender = nullptr);
    void uploadChosenFiles(const QList<QUrl>& urls);
    // Refreshes the list from the store, then the table (keeping the selected row).
    virtual void reloadData();
    void deleteAssetFromCellView(QVEAssetManagerAssetTableCellView* row);
    virtual void deleteAssetForAssetMetaData(const QFNElementMetaDataRef&) {}
    virtual QFNElementMetaDataRef assetMetaDataForRow(int) const { return {}; }
    virtual int numberOfRows() const { return 0; }
    virtual void tableViewSelectionDidChange() {}
    // The page leaves the screen (another section, or the window closes).
    virtual void pageWillDisappear() {}
    void tableViewDidDoubleClick();

    // "Unable to Import" / "Could not import <file name>".
    static void showImportFailure(const QUrl& url);

    // The row view made for a row (tests reach the trash button through it).
    QVEAssetManagerAssetTableCellView* cellForRow(int row) const;

protected:
    void setAssetType(quint64 type) { assetType_ = type; }
    QVEProjectDocumentRef project() const;
    QVEDesktopAssetManagerRef assetManager() const;
    // Rebuilds the rows from the page's list, keeping the selected row while it exists.
    void reloadTable();
    // Right of the table: where each page puts its details.
    QVBoxLayout* detailLayout() const { return detailLayout_; }
    QHBoxLayout* footerLayout() const { return footerLayout_; }
    void logUsage(const QString& event, const QVariantMap& properties) const;
    // "Assets" with "Activity" "Upload" and "Window" "Asset Manager".
    void logImport(const QString& assetType, bool successful, const QUrl& url, const QString& method) const;
    // "Delete <name>": true on "Yes".
    static bool confirmDeletion(const QString& name, const QString& informativeText);
    // Ascending display names, case ignored.
    static void sortByDisplayName(QList<QFNElementMetaDataRef>& infos);
    // The imports and removals a page makes are edits of the project.
    void noteProjectChanged() const;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QVEAssetManagerWindow> parentController_;
    QString currentAssetID_;
    quint64 assetType_ = 0;
    QListWidget* tableView_ = nullptr;
    QLabel* assetTitleField_ = nullptr;
    QWidget* uploadFooterView_ = nullptr;
    QVERoundedRectButton* uploadButton_ = nullptr;
    QVBoxLayout* detailLayout_ = nullptr;
    QHBoxLayout* footerLayout_ = nullptr;
    bool reloading_ = false;
};
