/*
 * Shows the story's scenes in order as tiles, with one extra tile at the end that adds a scene,
 * and turns drags, clicks and title edits into changes to the story. Adding, moving, duplicating
 * and deleting go through the host's storyEditing(), which can be null, and are followed by
 * reloadData; renaming writes to the scene model directly. Item indices below
 * storySceneModels().size() are scenes and the index equal to it is the add tile, so the methods
 * that take an index check it against that size first. Deletion takes two steps: a confirmation
 * sheet, then deleteScene once the user agrees.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/notifications.h>
#include <editor/overview/QVEOverviewSceneMapViewController.h>
#include <editor/project/QVEModelManager.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QMimeData>
#include <QPainter>
#include <QShowEvent>

namespace {

// User info key that deleteScene sends with the value false when it posts
// QVEUpdateEditedModelNotification.
const QString kShowModelKey = QStringLiteral("QVEUpdateEditedModelShowModelUserInfoKey");

QImage newSceneButtonImage() {
    // A plus in a dashed box, drawn once: the tile that adds a scene.
    static const QImage image = [] {
        // The fill below matters because a QImage created by size starts with uninitialized
        // pixels.
        QImage picture(130, 130, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QVEStyle::secondaryTextColor(), 2, Qt::DashLine);
        p.setPen(pen);
        p.drawRoundedRect(QRectF(4, 4, 122, 122), 8, 8);
        p.setPen(QPen(QVEStyle::brightestColorText(), 6, Qt::SolidLine, Qt::RoundCap));
        // The plus is centred on the 130 by 130 picture: both strokes run from 40 to 90, which is
        // 25 either side of the middle at 65.
        p.drawLine(QPointF(65, 40), QPointF(65, 90));
        p.drawLine(QPointF(40, 65), QPointF(90, 65));
        return picture;
    }();
    return image;
}

} // namespace

QVEOverviewSceneMapViewController::QVEOverviewSceneMapViewController(QWidget* parent)
    : QVEOverviewChildViewController(parent) {}

// The base class is loaded first because the lines after it use the collection view. Two drag
// types are accepted: acceptDrop inserts a scene for the first and moves one for the second.
void QVEOverviewSceneMapViewController::viewDidLoad() {
    QVEOverviewChildViewController::viewDidLoad();
    scenesCollectionView()->registerForDraggedTypes({AllSceneCollectionViewDragType, StorySceneCollectionViewDragType});
    scenesCollectionView()->deleteAction().set(
        this, &QVEOverviewSceneMapViewController::deleteStorySceneModelWithCollectionView);
}

void QVEOverviewSceneMapViewController::showEvent(QShowEvent* event) {
    QVEOverviewChildViewController::showEvent(event);
    viewDidAppear();
}

// Runs on each show event, so it can be called many times; the host keeps the tour from showing
// again by its identifier. It returns early until the view is loaded, in a window, visible and
// attached to an overview.
void QVEOverviewSceneMapViewController::viewDidAppear() {
    if (!isViewLoaded() || !window() || !isVisible() || !overviewViewController()) return;
    QList<QVEOverviewTutorialStep> steps;
    // A step that points at a tile is added only if that tile exists, so the tour may have fewer
    // than three steps.
    if (auto* first = scenesCollectionView()->itemAtIndexPath({0, 0}))
        steps << QVEOverviewTutorialStep{QStringLiteral("Here's your first scene"), first->view(), 0.65, 0, {}};
    if (addItem_)
        steps << QVEOverviewTutorialStep{
            QStringLiteral("Click here to add a new scene"), addItem_->view(), 0.58, 0, {}};
    steps << QVEOverviewTutorialStep{QStringLiteral("Drag your scenes around to reorder them at any time!"),
                                     scenesCollectionView(), 1.1, 210, QPointF(0, -0.22)};
    overviewViewController()->showTutorial(QStringLiteral("tutorial-scene-creation"), steps);
}

// One more than the scenes, for the add tile: three scenes give four items, with the scenes at 0
// to 2 and the add tile at 3.
int QVEOverviewSceneMapViewController::numberOfItems(appkit::CollectionView*, int) {
    return int(storySceneModels().size()) + 1;
}

appkit::CollectionViewItem* QVEOverviewSceneMapViewController::itemForIndexPath(appkit::CollectionView* view,
                                                                                const appkit::IndexPath& path) {
    // No scene stands behind this index, so the tile is set up here and the base class, which
    // handles the scene tiles, is not asked.
    if (path.item >= storySceneModels().size()) {
        auto* tile = makeSceneItem(scenesCollectionView(), path);
        tile->setObjectName(QStringLiteral("addItem"));
        tile->setTitle(QString());
        tile->singleAction().set(this, &QVEOverviewSceneMapViewController::addSceneFromItem);
        tile->setImage(newSceneButtonImage(), true);
        tile->setHighlight(false);
        // Remembered because addSceneFromItem accepts no other sender, and because the tour points
        // at this tile.
        addItem_ = tile;
        return tile;
    }
    auto* tile = static_cast<QVESceneCollectionViewItem*>(QVEOverviewChildViewController::itemForIndexPath(view, path));
    tile->textDidFinishEditingAction().set(this, &QVEOverviewSceneMapViewController::textDidFinishEditingItem);
    tile->duplicateAction().set(this, &QVEOverviewSceneMapViewController::duplicateSceneAtItem);
    return tile;
}

// The add tile can't be selected. Deleting and moving both work from the selected index, so they
// rely on it being a scene, and check it again themselves.
bool QVEOverviewSceneMapViewController::shouldSelectItem(QVEOverviewCollectionView*, const appkit::IndexPath& path) {
    return path.item < storySceneModels().size();
}

bool QVEOverviewSceneMapViewController::canDragItem(QVEOverviewCollectionView*, const appkit::IndexPath& path) {
    return path.item < storySceneModels().size();
}

// The scene's documentID is the drag's payload. For a move within this view, acceptDrop tests for
// the format and takes the scene from the selection, not from these bytes.
bool QVEOverviewSceneMapViewController::writeItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path,
                                                  QMimeData* mime) {
    if (view != scenesCollectionView() || path.item >= storySceneModels().size()) return false;
    mime->setData(StorySceneCollectionViewDragType, storySceneModels().at(path.item)->documentID().toUtf8());
    return true;
}

Qt::DropAction QVEOverviewSceneMapViewController::validateDrop(QVEOverviewCollectionView* view, const QMimeData*,
                                                               appkit::IndexPath& path, bool&) {
    if (view != scenesCollectionView()) return Qt::IgnoreAction;
    // path is passed by reference, so this moves the drop itself. With three scenes, a drop after
    // the add tile at index 4 becomes 3, the end of the story, and the add tile stays last.
    path.item = std::min<int>(path.item, int(storySceneModels().size()));
    return Qt::MoveAction;
}

// Both kinds of drop edit a copy of the scene list and hand the complete new order to
// setStoryOrder together with a name for the edit. False is returned, with nothing changed, when
// the project or editor is absent, the format is unknown or the scene can't be found.
bool QVEOverviewSceneMapViewController::acceptDrop(QVEOverviewCollectionView* view, const QMimeData* mime,
                                                   const appkit::IndexPath& path, bool) {
    const auto document = project();
    QVEStoryEditing* editing = overviewViewController() ? overviewViewController()->storyEditing() : nullptr;
    if (view != scenesCollectionView() || !document || !editing) return false;
    QList<QFNSceneModelRef> scenes = storySceneModels();
    const int drop = std::clamp<int>(path.item, 0, int(scenes.size()));
    if (mime->hasFormat(AllSceneCollectionViewDragType)) {
        const QString identifier = QString::fromUtf8(mime->data(AllSceneCollectionViewDragType));
        const QFNSceneModelRef scene = document->assetManager()->sceneForID(identifier);
        if (!scene) return false;
        scenes.insert(drop, scene);
        editing->setStoryOrder(scenes, QStringLiteral("Add Scene to Story"));
        reloadData();
        return true;
    }
    if (!mime->hasFormat(StorySceneCollectionViewDragType)) return false;
    // The selected scene is the one moved (a drag selects it first).
    const auto source = view->firstSelectedIndexPath();
    if (!source || source->item >= scenes.size()) return false;
    const QFNSceneModelRef moved = scenes.takeAt(source->item);
    // Taking the scene out shifts those after it down by one, so a drop position beyond the source
    // has to drop by one too. With A B C D, moving A (0) to drop 2 gives target 1 and B A C D;
    // moving D (3) to drop 1 keeps target 1 and gives A D B C.
    const int target = source->item < drop ? drop - 1 : drop;
    scenes.insert(std::clamp<int>(target, 0, int(scenes.size())), moved);
    editing->setStoryOrder(scenes, QStringLiteral("Move Scene"));
    reloadData();
    return true;
}

void QVEOverviewSceneMapViewController::addSceneFromItem(QObject* tile) {
    QVEStoryEditing* editing = overviewViewController() ? overviewViewController()->storyEditing() : nullptr;
    if (!tile || tile != addItem_ || !editing) return;
    auto scene = std::make_shared<QFNSceneModel>();
    // Numbered by the current count plus one: a story of three scenes gets "Scene 4".
    scene->setName(QStringLiteral("Scene %1").arg(storySceneModels().size() + 1));
    editing->addStoryScene(scene, QStringLiteral("Add Scene"));
    overviewViewController()->logUsageEvent(QStringLiteral("Scene"),
                                            {{QStringLiteral("Activity"), QStringLiteral("Add")}});
    reloadData();
}

void QVEOverviewSceneMapViewController::deleteStorySceneModelWithCollectionView(QObject*) {
    const auto selected = scenesCollectionView()->firstSelectedIndexPath();
    if (!selected || selected->item >= storySceneModels().size()) return;
    const QFNSceneModelRef scene = storySceneModels().at(selected->item);
    foundation::Alert alert;
    alert.style = foundation::Alert::Style::Warning;
    alert.messageText = QStringLiteral("Delete Scene");
    alert.informativeText = QStringLiteral("Are you sure you want to delete %1?").arg(titleOf(scene));
    alert.buttons = {QStringLiteral("No"), QStringLiteral("Yes")};
    // The sheet is answered later, when the page or the scene may be gone. The QPointer and the
    // weak_ptr let the callback notice that without keeping either alive; a scene that has expired
    // locks to null, which deleteScene ignores.
    QPointer<QVEOverviewSceneMapViewController> self(this);
    const std::weak_ptr<QFNSceneModel> weak = scene;
    foundation::DialogService::shared().beginSheet(alert, window(), [self, weak](const foundation::AlertResponse& r) {
        // "Yes" is the second entry in alert.buttons, so reordering the buttons means changing
        // this code as well.
        if (self && r.code == foundation::AlertSecondButtonReturn) self->deleteScene(weak.lock());
    });
}

void QVEOverviewSceneMapViewController::deleteScene(const QFNSceneModelRef& scene) {
    const auto document = project();
    QVEStoryEditing* editing = overviewViewController() ? overviewViewController()->storyEditing() : nullptr;
    // Checked again here because the story may have changed while the sheet was open; a scene no
    // longer in it is left alone.
    if (!scene || !document || !editing || !storySceneModels().contains(scene)) return;
    // Read before the deletion, which may change the model in use. After it, the comparison could
    // no longer tell whether the deleted scene was the one being edited.
    const bool inUse = document->assetManager()->inUseModelID() == scene->documentID();
    editing->deleteStoryScene(scene);
    // Taken from the document after the edit, so it holds the order without the deleted scene. If
    // it is empty there is no scene to move on to and no notification is posted.
    const QList<QFNSceneModelRef> left = document->orderedStoryScenes();
    setStorySceneModels(left);
    scheduleReload(scenesCollectionView());
    // The editor moves on to the first scene left; the overview stays.
    if (inUse && !left.isEmpty())
        foundation::NotificationCenter::defaultCenter().post(
            QVEUpdateEditedModelNotification, std::static_pointer_cast<QFNModel>(left.first()),
            {{kShowModelKey, false},
             {QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(document)}});
    reloadData();
}

void QVEOverviewSceneMapViewController::duplicateSceneAtItem(QObject* sender) {
    auto* tile = qobject_cast<QVESceneCollectionViewItem*>(sender);
    QVEStoryEditing* editing = overviewViewController() ? overviewViewController()->storyEditing() : nullptr;
    if (!tile || !tile->sceneModel() || !editing) return;
    editing->duplicateStoryScene(tile->sceneModel());
    reloadData();
}

void QVEOverviewSceneMapViewController::textDidFinishEditingItem(QObject* sender) {
    auto* tile = qobject_cast<QVESceneCollectionViewItem*>(sender);
    const auto document = project();
    if (!tile || !tile->sceneModel() || !document) return;
    const QFNSceneModelRef scene = tile->sceneModel();
    // Ending an edit without changing the title stops here, so the document isn't marked as
    // changed for nothing.
    if (scene->name() == tile->title()) return;
    scene->setName(tile->title());
    // Marked in its store, so the next save writes it; the document counts the change.
    document->didChangeModel(scene);
}
