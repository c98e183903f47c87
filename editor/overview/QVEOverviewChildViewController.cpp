/*
 * Feeds a page's scenes grid from the project and redraws it when the data changes. loadView()
 * builds the widgets and ends in viewDidLoad(), which styles them and asks for the first
 * reloadData(). The answer to that request replaces storySceneModels_ and queues a rebuild, during
 * which the grid comes back through numberOfItems() and itemForIndexPath(). The host has to be set
 * before loadView(): without it project() is null and reloadData() returns with nothing requested.
 */
#include <platform/foundation/notifications.h>
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVEOverviewChildViewController.h>
#include <editor/project/QVEModelManager.h>
#include <editor/widgets/grids/QVECollectionViewFlowLayout.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

QVEOverviewChildViewController::QVEOverviewChildViewController(QWidget* parent) : QWidget(parent) {}

QVEOverviewChildViewController::~QVEOverviewChildViewController() = default;

// Kept out of the constructor because it ends in a virtual call, which would not reach a
// subclass's viewDidLoad() while the base is still being constructed.
void QVEOverviewChildViewController::loadView() {
    if (loaded_) return;
    loaded_ = true;
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("elementsPanel"));
    detail::fillWith(panel_, QVEStyle::sidePanelColor());
    // A hidden widget takes no room in a box layout, so a page that shows neither the panel nor
    // the title is all grid.
    panel_->hide();
    layout_->addWidget(panel_);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("splitViewTitle"));
    title_->setFont(detail::sized(QVEStyle::mediumBoldFont(), 11));
    title_->setContentsMargins(12, 4, 12, 4);
    detail::fillWith(title_, QVEStyle::sidePanelColor(), QVEStyle::secondaryTextColor());
    title_->hide();
    layout_->addWidget(title_);
    scenes_ = new QVEOverviewCollectionView(this);
    scenes_->setObjectName(QStringLiteral("scenesCollectionView"));
    scenes_->setDataSource(static_cast<appkit::CollectionViewDataSource*>(this));
    scenes_->setDelegate(this);
    layout_->addWidget(scenes_, 1);
    // Comes last because overrides of viewDidLoad() use the panel, the title and the grid created
    // above.
    viewDidLoad();
}

void QVEOverviewChildViewController::viewDidLoad() {
    detail::fillWith(this, QColor::fromRgbF(0.2, 0.2, 0.2));
    configureCollectionView(scenes_, SceneModelsCollectionViewItemWidth, SceneModelsCollectionViewItemHeight);
    detail::fillWith(scenes_->viewport(), QVEStyle::overviewDarkBackgroundColor());
    detail::fillWith(scenes_, QVEStyle::overviewDarkBackgroundColor());
    reloadData();
}

void QVEOverviewChildViewController::configureCollectionView(QVEOverviewCollectionView* view, double itemWidth,
                                                             double itemHeight) {
    // Each grid gets a layout object of its own, so a page can later change the insets of one grid
    // without moving the tiles of another.
    auto layout = std::make_shared<QVECollectionViewFlowLayout>();
    layout->setItemSize(QSizeF(itemWidth, itemHeight));
    layout->setSectionInset({30, 54, 10, 20});
    layout->setMinimumInteritemSpacing(25);
    layout->setMinimumLineSpacing(20);
    layout->setUseInteritemSpacing(true);
    view->setCollectionViewLayout(layout);
}

// With no project or asset manager it returns early and the present list and tiles stay as they
// are.
void QVEOverviewChildViewController::reloadData() {
    const auto document = project();
    if (!document || !document->assetManager()) return;
    QPointer<QVEOverviewChildViewController> self(this);
    // The answer may come after the page or the document has gone. Both are held weakly, so a
    // pending request neither keeps the document alive nor touches a deleted page.
    const std::weak_ptr<QVEProjectDocument> weak = document;
    document->assetManager()->scenesManager()->requestModels([self, weak](const QList<QFNModelRef>&, bool updated) {
        const auto d = weak.lock();
        // An answer that is not marked as updated changes nothing, which spares the grid a
        // rebuild.
        if (!updated || !self || !d) return;
        // The models passed to the callback are ignored: the document supplies the scenes in story
        // order.
        self->storySceneModels_ = d->orderedStoryScenes();
        self->scheduleReload(self->scenes_);
    });
}

void QVEOverviewChildViewController::viewControllerDidBecomeKey() {
    // The window can become key before this page was first shown, when there is no grid to fill
    // yet.
    if (loaded_) reloadData();
}

// The pending mark is a property on the view itself, so a page with two grids queues each one
// separately. Three calls for one grid in the same turn give one rebuild.
void QVEOverviewChildViewController::scheduleReload(QVEOverviewCollectionView* view) {
    if (!view || view->property("reloadScheduled").toBool()) return;
    view->setProperty("reloadScheduled", true);
    QPointer<QVEOverviewCollectionView> weak(view);
    QMetaObject::invokeMethod(
        view,
        [weak] {
            if (!weak) return;
            // Cleared before the rebuild, so that a request made during reloadData() queues
            // another turn instead of being dropped.
            weak->setProperty("reloadScheduled", false);
            weak->reloadData();
        },
        Qt::QueuedConnection);
}

int QVEOverviewChildViewController::numberOfItems(appkit::CollectionView*, int) {
    return int(storySceneModels_.size());
}

QVESceneCollectionViewItem* QVEOverviewChildViewController::makeSceneItem(QVEOverviewCollectionView*,
                                                                          const appkit::IndexPath&) {
    return new QVESceneCollectionViewItem;
}

QString QVEOverviewChildViewController::titleOf(const QFNSceneModelRef& scene) {
    return scene && !scene->name().isEmpty() ? scene->name() : QStringLiteral("Untitled");
}

// With several tiles selected, the one with the lowest path gets the border and the others do not.
bool QVEOverviewChildViewController::isFirstSelected(QVEOverviewCollectionView* view,
                                                     const appkit::IndexPath& path) const {
    const auto first = view->firstSelectedIndexPath();
    return first && *first == path;
}

void QVEOverviewChildViewController::fillSceneItem(QVESceneCollectionViewItem* tile, int item) {
    // The list can be replaced before the queued rebuild has run, so an index may be out of range.
    // Such a tile gets a null scene, the title "Untitled" and an empty image.
    const QFNSceneModelRef scene = item >= 0 && item < storySceneModels_.size() ? storySceneModels_.at(item) : nullptr;
    tile->setTitle(titleOf(scene));
    tile->doubleAction().set(this, &QVEOverviewChildViewController::doubleClickedItem);
    tile->setSceneModel(scene);
    const auto document = project();
    tile->setImage(scene && document ? document->assetManager()->thumbnailForModelID(scene->documentID()) : QImage());
    tile->setHighlight(isFirstSelected(scenes_, {0, item}));
}

appkit::CollectionViewItem* QVEOverviewChildViewController::itemForIndexPath(appkit::CollectionView*,
                                                                             const appkit::IndexPath& path) {
    // The subclass picks the kind of tile through makeSceneItem(), and the filling is the same for
    // all of them.
    QVESceneCollectionViewItem* tile = makeSceneItem(scenes_, path);
    fillSceneItem(tile, path.item);
    return tile;
}

// Updates the borders in place instead of rebuilding the tiles, because the press that changed the
// selection has yet to be passed on to its tile.
void QVEOverviewChildViewController::didChangeSelection(QVEOverviewCollectionView* view) {
    for (int i = 0; i < view->numberOfItems(0); ++i)
        if (auto* tile = dynamic_cast<QVECollectionViewItem*>(view->itemAtIndexPath({0, i})))
            tile->setHighlight(isFirstSelected(view, {0, i}));
}

void QVEOverviewChildViewController::doubleClickedItem(QObject* sender) {
    auto* tile = qobject_cast<QVESceneCollectionViewItem*>(sender);
    const auto document = project();
    if (!tile || !document) return;
    // The window and the editor hear it: the editor shows the scene, the window leaves the overview.
    foundation::NotificationCenter::defaultCenter().post(
        QVEUpdateEditedModelNotification, std::static_pointer_cast<QFNModel>(tile->sceneModel()),
        {{QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(document)}});
    // Dismissed after the post, so the notification has gone out with the scene before the
    // overview is told to leave.
    if (host_) host_->dismissStoryOverview();
}
