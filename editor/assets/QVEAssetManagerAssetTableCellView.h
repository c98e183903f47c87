#pragma once

// A row of an asset page: the asset's name and a trash button that shows only while the
// pointer is over the row and asks the page to delete the asset.

#include <library/model/QFNElementMetaData.h>

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVEIconButton;

class QVEAssetManagerAssetTableCellView : public QWidget {
    Q_OBJECT
public:
    using DeleteAction = std::function<void(QVEAssetManagerAssetTableCellView* row)>;

    explicit QVEAssetManagerAssetTableCellView(QWidget* parent = nullptr);

    const QFNElementMetaDataRef& assetMetaData() const { return assetMetaData_; }
    void setAssetMetaData(const QFNElementMetaDataRef& info) { assetMetaData_ = info; }
    QLabel* textField() const { return textField_; }
    QVEIconButton* trashButton() const { return trashButton_; }
    // The request goes to the target only while it exists.
    void setDeleteTarget(QObject* target) { deleteTarget_ = target; }
    QObject* deleteTarget() const { return deleteTarget_; }
    void setDeleteAction(DeleteAction action) { deleteAction_ = std::move(action); }
    bool isTrashShown() const { return trashShown_; }

    void deleteButtonPressed(QObject* sender);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTrash(bool on);

    QFNElementMetaDataRef assetMetaData_;
    QLabel* textField_;
    QVEIconButton* trashButton_;
    QPointer<QObject> deleteTarget_;
    DeleteAction deleteAction_;
    bool trashShown_ = false;
};
