#pragma once

// The Linked Objects section: the project's smart objects (layers kept as documents of
// their own) sorted by name, the selected one's thumbnail, and buttons that make a new
// one and open the selected one in the editor.

#include <library/model/QFNSceneLayerModel.h>
#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>

class QVEImageView;
class QVERoundedRectButton;

class QVEAssetManagerLinkedObjectsViewController : public QVEAssetManagerAssetSelectionViewController {
    Q_OBJECT
public:
    static inline const QString NewObjectName = QStringLiteral("New Smart Object");

    explicit QVEAssetManagerLinkedObjectsViewController(QWidget* parent = nullptr);

    const QList<QFNSceneLayerModelRef>& linkedObjects() const { return linkedObjects_; }
    QFNSceneLayerModelRef currentLinkedObject() const { return currentLinkedObject_; }
    void setCurrentLinkedObject(const QFNSceneLayerModelRef& model);

    void reloadData() override;
    int numberOfRows() const override { return int(linkedObjects_.size()); }
    QFNElementMetaDataRef assetMetaDataForRow(int row) const override;
    std::optional<int> rowForAssetID(const QString& identifier) const override;
    void tableViewSelectionDidChange() override;
    void deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) override;

    void newLinkedObject(QObject* sender = nullptr);
    void editLinkedObject(QObject* sender = nullptr);
    // The first free name of "New Smart Object", "New Smart Object-1", ... among the names taken.
    static QString uniqueName(const QStringList& taken);

    QVEImageView* thumbnailImageView() const { return thumbnailImageView_; }
    QVERoundedRectButton* editButton() const { return editButton_; }
    QVERoundedRectButton* newButton() const { return newButton_; }

private:
    QList<QFNSceneLayerModelRef> linkedObjects_;
    QFNSceneLayerModelRef currentLinkedObject_;
    QVEImageView* thumbnailImageView_;
    QVERoundedRectButton* editButton_;
    QVERoundedRectButton* newButton_;
};
