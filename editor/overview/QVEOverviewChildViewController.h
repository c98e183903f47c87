#pragma once

// The base of the overview's four pages: every scene of the story, in story order, as a
// tile of one grid under a titled strip that the page may fill with its own controls.
// The list is read again (at once, then once the scenes store has read its folders)
// whenever the page is shown or its window becomes key; a double click on a tile opens
// the scene in the editor and leaves the overview.

#include <platform/appkit/collectionview.h>
#include <editor/overview/QVEOverviewCollectionView.h>
#include <editor/overview/QVEOverviewPageHost.h>
#include <editor/overview/QVESceneCollectionViewItem.h>

#include <QWidget>

class QLabel;
class QVBoxLayout;

class QVEOverviewChildViewController : public QWidget,
                                       public appkit::CollectionViewDataSource,
                                       public QVEOverviewCollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr double SceneModelsCollectionViewItemWidth = 172;
    static constexpr double SceneModelsCollectionViewItemHeight = 152;
    static constexpr double SceneModelsCollectionViewItemTitleHeight = 20;

    explicit QVEOverviewChildViewController(QWidget* parent = nullptr);
    ~QVEOverviewChildViewController() override;

    QVEOverviewPageHost* overviewViewController() const { return host_; }
    void setOverviewViewController(QVEOverviewPageHost* host) { host_ = host; }
    QVEProjectDocumentRef project() const { return host_ ? host_->project() : nullptr; }

    // Builds the page once (the overview calls it when the page is first shown).
    void loadView();
    bool isViewLoaded() const { return loaded_; }

    QVEOverviewCollectionView* scenesCollectionView() const { return scenes_; }
    const QList<QFNSceneModelRef>& storySceneModels() const { return storySceneModels_; }
    void setStorySceneModels(const QList<QFNSceneModelRef>& scenes) { storySceneModels_ = scenes; }
    QLabel* splitViewTitle() const { return title_; }

    virtual void reloadData();
    // Reloads when loaded.
    virtual void viewControllerDidBecomeKey();
    virtual void viewWillDisappear() {}
    // Opens the tile's scene in the editor.
    void doubleClickedItem(QObject* tile);

    // Grid data.
    int numberOfItems(appkit::CollectionView* view, int section) override;
    appkit::CollectionViewItem* itemForIndexPath(appkit::CollectionView* view, const appkit::IndexPath& path) override;
    void didChangeSelection(QVEOverviewCollectionView* view) override;

protected:
    virtual void viewDidLoad();
    virtual void configureCollectionView(QVEOverviewCollectionView* view, double itemWidth, double itemHeight);
    // A fresh tile for the page (the base: a scene tile).
    virtual QVESceneCollectionViewItem* makeSceneItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path);
    // The base's fill of a scene tile for item i.
    void fillSceneItem(QVESceneCollectionViewItem* tile, int item);
    // The strip above the grid where a page puts its controls (empty by default).
    QWidget* elementsPanel() const { return panel_; }
    QVBoxLayout* pageLayout() const { return layout_; }
    // Whether the tile at the path should show the selection border.
    bool isFirstSelected(QVEOverviewCollectionView* view, const appkit::IndexPath& path) const;
    // Rebuilds the grid's tiles on the next turn of the event loop (once however often
    // asked): a tile's own press may be what asked, and it must not go while it runs.
    void scheduleReload(QVEOverviewCollectionView* view);
    // The title in a tile: the scene's name, else "Untitled".
    static QString titleOf(const QFNSceneModelRef& scene);

private:
    QVEOverviewPageHost* host_ = nullptr;
    QVEOverviewCollectionView* scenes_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* panel_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QList<QFNSceneModelRef> storySceneModels_;
    bool loaded_ = false;
};
