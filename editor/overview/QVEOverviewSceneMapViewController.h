#pragma once

// The scene map: the story's scenes in order and a new-scene tile after them. Here the
// author adds a scene, deletes the selected one (Delete, after a question), duplicates
// and renames from a tile's menu and drags scenes into a new order; each structural
// change is one step of the editor's undo history.

#include <editor/overview/QVEOverviewChildViewController.h>

class QVEOverviewSceneMapViewController : public QVEOverviewChildViewController {
    Q_OBJECT
public:
    static inline const QString AllSceneCollectionViewDragType = QStringLiteral("all_scene_drag_type");
    static inline const QString StorySceneCollectionViewDragType = QStringLiteral("story_scene_drag_type");

    explicit QVEOverviewSceneMapViewController(QWidget* parent = nullptr);

    QVESceneCollectionViewItem* addItem() const { return addItem_; }

    int numberOfItems(appkit::CollectionView* view, int section) override;
    appkit::CollectionViewItem* itemForIndexPath(appkit::CollectionView* view, const appkit::IndexPath& path) override;
    bool shouldSelectItem(QVEOverviewCollectionView*, const appkit::IndexPath& path) override;
    bool canDragItem(QVEOverviewCollectionView*, const appkit::IndexPath& path) override;
    bool writeItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path, QMimeData* mime) override;
    Qt::DropAction validateDrop(QVEOverviewCollectionView* view, const QMimeData*, appkit::IndexPath& path,
                                bool& onItem) override;
    bool acceptDrop(QVEOverviewCollectionView* view, const QMimeData* mime, const appkit::IndexPath& path,
                    bool onItem) override;

    void addSceneFromItem(QObject* tile);
    // The Delete key: asks, as a sheet, before the selected scene goes.
    void deleteStorySceneModelWithCollectionView(QObject* view);
    void duplicateSceneAtItem(QObject* tile);
    void textDidFinishEditingItem(QObject* tile);
    // The first-run tour (once the page is on screen).
    void viewDidAppear();

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;

private:
    void deleteScene(const QFNSceneModelRef& scene);

    QPointer<QVESceneCollectionViewItem> addItem_;
};
