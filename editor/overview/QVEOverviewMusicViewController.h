#pragma once

// The music page: the project's music as tiles to preview (one track at a time, looping
// until stopped), delete (undoably) or drag onto a scene, which makes it that scene's
// music; and the upload of "wav" files as new tracks.

#include <editor/overview/QVEOverviewChildViewController.h>

#include <QHash>

namespace media {
class AudioPlayer;
}
class QPushButton;

class QVEOverviewMusicViewController : public QVEOverviewChildViewController {
    Q_OBJECT
public:
    static inline const QString MusicCollectionViewDragType = QStringLiteral("all_scene_drag_type");
    static constexpr double MusicCollectionViewItemWidth = 100;
    static constexpr double MusicCollectionViewItemHeight = 100;

    explicit QVEOverviewMusicViewController(QWidget* parent = nullptr);
    ~QVEOverviewMusicViewController() override;

    QVEOverviewCollectionView* musicCollectionView() const { return music_; }
    QPushButton* uploadButton() const { return upload_; }
    const QList<QFNElementMetaDataRef>& musicInfos() const { return musicInfos_; }
    const std::shared_ptr<media::AudioPlayer>& musicPlayer() const { return player_; }
    QString musicPlayingID() const { return playingID_; }

    void reloadData() override;
    void viewWillDisappear() override;
    int numberOfItems(appkit::CollectionView* view, int section) override;
    appkit::CollectionViewItem* itemForIndexPath(appkit::CollectionView* view, const appkit::IndexPath& path) override;
    bool canDragItem(QVEOverviewCollectionView* view, const appkit::IndexPath&) override;
    bool writeItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path, QMimeData* mime) override;
    Qt::DropAction validateDrop(QVEOverviewCollectionView* view, const QMimeData*, appkit::IndexPath& path,
                                bool& onItem) override;
    bool acceptDrop(QVEOverviewCollectionView* view, const QMimeData* mime, const appkit::IndexPath& path,
                    bool onItem) override;
    void dragEnded(QVEOverviewCollectionView* view) override;

    void uploadMusic();
    void importMusic(const QList<QUrl>& urls);
    void playMusicButtonPressed(QObject* tile);
    void deleteMusicButtonPressed(QObject* tile);
    // A scene tile's music label: the scene has no music any more.
    void deleteButtonPressed(QObject* tile);

protected:
    void viewDidLoad() override;
    QVESceneCollectionViewItem* makeSceneItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path) override;

private:
    void stopPlayer();
    void clearDropMarks();

    QVEOverviewCollectionView* music_ = nullptr;
    QPushButton* upload_ = nullptr;
    QList<QFNElementMetaDataRef> musicInfos_;
    QHash<QString, QFNElementMetaDataRef> musicIDToMusicInfo_;
    std::shared_ptr<media::AudioPlayer> player_;
    QString playingID_;
};
