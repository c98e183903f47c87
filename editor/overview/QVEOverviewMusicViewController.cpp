/*
 * Adds a grid of music tracks above the scenes and lets a track be dragged onto a scene. This
 * object is data source and delegate of both grids, so its overrides compare the view with music_
 * to tell them apart. reloadData() fills musicInfos_, the sorted list behind the track tiles, and
 * musicIDToMusicInfo_, by which scene tiles and drops find a track. Playing, deleting, importing
 * and dropping each act first and then call reloadData(), which queues the rebuild of the tiles.
 */
#include <platform/foundation/dialogs.h>
#include <platform/media/audioplayer.h>
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVEMusicCollectionViewItem.h>
#include <editor/overview/QVEOverviewMusicViewController.h>
#include <editor/overview/QVESceneMusicCollectionViewItem.h>
#include <editor/project/QVEAudioAssetFileManager.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

QVEOverviewMusicViewController::QVEOverviewMusicViewController(QWidget* parent)
    : QVEOverviewChildViewController(parent) {}

// The player loops without end, so leaving it to finish by itself would not silence it.
QVEOverviewMusicViewController::~QVEOverviewMusicViewController() { stopPlayer(); }

void QVEOverviewMusicViewController::viewDidLoad() {
    QWidget* panel = elementsPanel();
    panel->show();
    panel->setFixedHeight(150);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* strip = new QWidget(panel);
    strip->setObjectName(QStringLiteral("uploadButtonContainingView"));
    strip->setFixedWidth(150);
    detail::fillWith(strip, QVEStyle::darkerSecondaryPanelColor());
    auto* stripLayout = new QVBoxLayout(strip);
    upload_ = new QPushButton(QStringLiteral("Upload Music"), strip);
    upload_->setObjectName(QStringLiteral("uploadMusicButton"));
    upload_->setFont(QVEStyle::mediumBoldFont());
    upload_->setFixedSize(110, 68);
    upload_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 2px solid #787982; }")
                               .arg(QVEStyle::dialogueHeaderColor().name()));
    connect(upload_, &QPushButton::clicked, this, &QVEOverviewMusicViewController::uploadMusic);
    stripLayout->addWidget(upload_, 0, Qt::AlignCenter);
    row->addWidget(strip);
    // Has to exist before the base viewDidLoad() below: that one calls reloadData(), and the
    // override here requests no tracks while music_ is null.
    music_ = new QVEOverviewCollectionView(panel);
    music_->setObjectName(QStringLiteral("musicCollectionView"));
    music_->setDataSource(static_cast<appkit::CollectionViewDataSource*>(this));
    music_->setDelegate(this);
    row->addWidget(music_, 1);
    splitViewTitle()->setText(QStringLiteral("Music Elements"));
    splitViewTitle()->show();
    QVEOverviewChildViewController::viewDidLoad();
    configureCollectionView(music_, MusicCollectionViewItemWidth, MusicCollectionViewItemHeight);
    // Changes the layout just made for this grid; the scenes grid has its own and keeps the base
    // insets.
    if (auto layout = music_->collectionViewLayout()) layout->setSectionInset({25, 30, 10, 20});
    detail::fillWith(music_, QVEStyle::overviewPanelColor());
    detail::fillWith(music_->viewport(), QVEStyle::overviewPanelColor());
    // Only the scenes grid registers a type, so the track grid is a source of drags and takes no
    // drops.
    scenesCollectionView()->registerForDraggedTypes({MusicCollectionViewDragType});
    // The highlight of a scene tile serves as the drop mark on this page, and clearDropMarks()
    // wipes it from the whole grid, so it cannot show a selection as well. Presses still reach the
    // tiles.
    scenesCollectionView()->setSelectable(false);
}

QVESceneCollectionViewItem* QVEOverviewMusicViewController::makeSceneItem(QVEOverviewCollectionView*,
                                                                          const appkit::IndexPath&) {
    // itemForIndexPath() casts the base's tile to this class without a check, so the two have to
    // change together.
    return new QVESceneMusicCollectionViewItem;
}

// Scenes and tracks are two separate requests, and either may be answered first.
void QVEOverviewMusicViewController::reloadData() {
    QVEOverviewChildViewController::reloadData();
    const auto document = project();
    if (!document || !music_) return;
    QPointer<QVEOverviewMusicViewController> self(this);
    document->assetManager()->musicManager()->requestAssetInfos(
        [self](const QList<QFNElementMetaDataRef>& infos, bool updated) {
            if (!updated || !self) return;
            self->musicInfos_ = infos;
            // Sorted without regard to case: "alpha", "Beta", "gamma", where a plain comparison
            // would put "Beta" first.
            std::sort(self->musicInfos_.begin(), self->musicInfos_.end(), [](const auto& a, const auto& b) {
                return a->displayName().compare(b->displayName(), Qt::CaseInsensitive) < 0;
            });
            // Emptied first so that deleted tracks drop out; acceptDrop() takes the keys as the
            // list of tracks that may be assigned.
            self->musicIDToMusicInfo_.clear();
            for (const QFNElementMetaDataRef& info : self->musicInfos_)
                self->musicIDToMusicInfo_.insert(info->documentID(), info);
            self->scheduleReload(self->music_);
            // Scene tiles take their track from the map just rebuilt, so they have to be made
            // again even if the scenes are unchanged.
            self->scheduleReload(self->scenesCollectionView());
        });
}

int QVEOverviewMusicViewController::numberOfItems(appkit::CollectionView* view, int section) {
    if (view == music_) return int(musicInfos_.size());
    return QVEOverviewChildViewController::numberOfItems(view, section);
}

appkit::CollectionViewItem* QVEOverviewMusicViewController::itemForIndexPath(appkit::CollectionView* view,
                                                                             const appkit::IndexPath& path) {
    if (view == music_) {
        auto* tile = new QVEMusicCollectionViewItem;
        // value() gives a null info for an index past the end, which is why the playing state
        // below checks info.
        const QFNElementMetaDataRef info = musicInfos_.value(path.item);
        tile->setMusicInfo(info);
        tile->deleteAction().set(this, &QVEOverviewMusicViewController::deleteMusicButtonPressed);
        tile->playAction().set(this, &QVEOverviewMusicViewController::playMusicButtonPressed);
        // playingID_ keeps its value after a stop, so the identifier alone does not prove that the
        // track is sounding; the player has to be asked too.
        tile->setIsPlaying(player_ && player_->isPlaying() && info && playingID_ == info->documentID());
        tile->setHighlight(isFirstSelected(music_, path));
        return tile;
    }
    auto* tile =
        static_cast<QVESceneMusicCollectionViewItem*>(QVEOverviewChildViewController::itemForIndexPath(view, path));
    tile->deleteAction().set(this, &QVEOverviewMusicViewController::deleteButtonPressed);
    const auto document = project();
    const QFNSceneModelRef scene = tile->sceneModel();
    const QString musicID = scene && document ? document->musicIDForSceneID(scene->documentID()) : QString();
    // Null both for a scene without a track and for one whose identifier is not in the map, for
    // instance before the tracks have been read.
    tile->setMusicInfo(musicID.isEmpty() ? nullptr : musicIDToMusicInfo_.value(musicID));
    return tile;
}

// Keeps both the stopped player and playingID_; whoever needs the state asks isPlaying().
void QVEOverviewMusicViewController::stopPlayer() {
    if (player_) player_->stop();
}

void QVEOverviewMusicViewController::viewWillDisappear() {
    stopPlayer();
    // Track tiles are rebuilt so that none still shows as playing when the page returns. On a page
    // that was not loaded music_ is null, and scheduleReload() returns at once.
    scheduleReload(music_);
}

// Works as a switch with at most one track sounding. With A playing, a press on B stops A and
// starts B, and a second press on B just stops it.
void QVEOverviewMusicViewController::playMusicButtonPressed(QObject* sender) {
    auto* tile = qobject_cast<QVEMusicCollectionViewItem*>(sender);
    if (!tile) return;
    stopPlayer();
    const auto document = project();
    // Asked after stopPlayer(), so the answer has to come from the tile, which was told its state
    // when it was filled, and not from the player.
    if (!tile->isPlaying() && tile->musicInfo() && document) {
        const QString identifier = tile->musicInfo()->documentID();
        const QUrl url = document->assetManager()->musicURLForID(identifier);
        // A track with no URL, or one for which no player can be made, leaves silence: player_ and
        // playingID_ are replaced together or not at all.
        if (auto player = url.isEmpty() ? nullptr : media::AudioPlayer::playerWithContentsOfFile(url.toLocalFile())) {
            player_ = player;
            player_->setVolume(1.0f);
            player_->setNumberOfLoops(-1); // until stopped
            playingID_ = identifier;
            player_->play();
        }
    }
    reloadData();
}

void QVEOverviewMusicViewController::deleteMusicButtonPressed(QObject* sender) {
    auto* tile = qobject_cast<QVEMusicCollectionViewItem*>(sender);
    QVEStoryEditing* editing = overviewViewController() ? overviewViewController()->storyEditing() : nullptr;
    if (!tile || !tile->musicInfo() || !editing) return;
    const QString identifier = tile->musicInfo()->documentID();
    // Playback ends before the asset is deleted, so the player is not left running on a file that
    // is being removed.
    if (playingID_ == identifier) stopPlayer();
    editing->deleteMusicAsset(identifier);
    reloadData();
}

void QVEOverviewMusicViewController::deleteButtonPressed(QObject* sender) {
    auto* tile = qobject_cast<QVESceneCollectionViewItem*>(sender);
    const auto document = project();
    // Changes the scene's link alone; the track stays in the project and in the grid above.
    if (tile && tile->sceneModel() && document) document->setMusicID(QString(), tile->sceneModel()->documentID());
    reloadData();
}

void QVEOverviewMusicViewController::uploadMusic() {
    foundation::FilePanel panel;
    panel.allowedTypes = {QStringLiteral("wav")};
    panel.allowsMultipleSelection = true;
    QPointer<QVEOverviewMusicViewController> self(this);
    foundation::DialogService::shared().beginOpenPanel(panel, nullptr, [self](const foundation::PanelResponse& r) {
        // The panel answers through a callback, by which time the page may be gone. Any response
        // other than OK imports nothing.
        if (self && r.code == foundation::ModalResponseOK) self->importMusic(r.urls);
    });
}

// Imports file by file: an empty identifier marks a failure, which is logged as unsuccessful and
// does not stop the rest. One reload at the end covers the whole batch.
void QVEOverviewMusicViewController::importMusic(const QList<QUrl>& urls) {
    const auto document = project();
    if (!document) return;
    for (const QUrl& url : urls) {
        const QString identifier = document->assetManager()->addMusicFromURL(url);
        if (overviewViewController())
            overviewViewController()->logUsageEvent(
                QStringLiteral("Assets"), {{QStringLiteral("Activity"), QStringLiteral("Upload")},
                                           {QStringLiteral("Asset Type"), QStringLiteral("Music")},
                                           {QStringLiteral("Successful"), !identifier.isEmpty()},
                                           {QStringLiteral("Extension"), QFileInfo(url.toLocalFile()).suffix()},
                                           {QStringLiteral("Window"), QStringLiteral("Overview")},
                                           {QStringLiteral("Method"), QStringLiteral("Upload")}});
    }
    reloadData();
}

bool QVEOverviewMusicViewController::canDragItem(QVEOverviewCollectionView* view, const appkit::IndexPath&) {
    return view == music_;
}

bool QVEOverviewMusicViewController::writeItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path,
                                               QMimeData* mime) {
    // The list may have shrunk since the tiles were built, so the index is checked before at().
    // The false return makes the view drop the drag.
    if (view != music_ || path.item >= musicInfos_.size()) return false;
    // Carries the identifier as UTF-8, which acceptDrop() decodes in the same way.
    mime->setData(MusicCollectionViewDragType, musicInfos_.at(path.item)->documentID().toUtf8());
    return true;
}

void QVEOverviewMusicViewController::clearDropMarks() {
    QVEOverviewCollectionView* scenes = scenesCollectionView();
    for (int i = 0; i < scenes->numberOfItems(0); ++i)
        if (auto* tile = dynamic_cast<QVECollectionViewItem*>(scenes->itemAtIndexPath({0, i})))
            tile->setHighlight(false);
}

Qt::DropAction QVEOverviewMusicViewController::validateDrop(QVEOverviewCollectionView* view, const QMimeData*,
                                                            appkit::IndexPath& path, bool& onItem) {
    // Clearing first makes the mark follow the pointer: going from tile 2 to tile 3 unmarks 2
    // before 3 is marked, and moving into a gap leaves none.
    clearDropMarks();
    // A track belongs to a scene, so the gaps between tiles, which the grid also offers as places,
    // are refused.
    if (view != scenesCollectionView() || !onItem) return Qt::IgnoreAction;
    if (auto* tile = dynamic_cast<QVECollectionViewItem*>(view->itemAtIndexPath(path))) tile->setHighlight(true);
    // Link, because the track stays in its grid and can be given to further scenes.
    return Qt::LinkAction;
}

// May run more than once for one drag, from the grid it started in and the one it ended over;
// clearing twice changes nothing.
void QVEOverviewMusicViewController::dragEnded(QVEOverviewCollectionView*) { clearDropMarks(); }

bool QVEOverviewMusicViewController::acceptDrop(QVEOverviewCollectionView* view, const QMimeData* mime,
                                                const appkit::IndexPath& path, bool onItem) {
    const auto document = project();
    if (view != scenesCollectionView() || !onItem || !document || !mime->hasFormat(MusicCollectionViewDragType))
        return false;
    // The path comes from the grid's layout, while the scene list may have been replaced with its
    // rebuild still queued, so the index is checked against the list itself.
    if (path.item < 0 || path.item >= storySceneModels().size()) return false;
    // Only a track of this project: the identifier came from outside the page's own data.
    const QString musicID = QString::fromUtf8(mime->data(MusicCollectionViewDragType));
    if (!musicIDToMusicInfo_.contains(musicID)) return false;
    document->setMusicID(musicID, storySceneModels().at(path.item)->documentID());
    // Reads the data again so that the scene's tile is rebuilt with its new track.
    reloadData();
    return true;
}
