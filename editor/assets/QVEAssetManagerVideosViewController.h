#pragma once

// The Videos section: the project's films sorted by name, a preview well with a play /
// pause button and a position slider that follows the film, M4V, QuickTime and MPEG-4
// imports, deletion. The preview stops when the page is left or the window closes.

#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>

#include <QTimer>

#include <memory>

class QSlider;
class QVEAssetManagerAudioPlayButton;
class QVEVideoAssetFileManager;
class QVEVideoPreviewView;
class QFNVideoDelegate;

class QVEAssetManagerVideosViewController : public QVEAssetManagerAssetSelectionViewController {
    Q_OBJECT
public:
    static constexpr int SyncInterval = 1000 / 24; // milliseconds

    explicit QVEAssetManagerVideosViewController(QWidget* parent = nullptr);
    ~QVEAssetManagerVideosViewController() override;

    const QList<QFNElementMetaDataRef>& videoInfos() const { return videoInfos_; }
    std::optional<QStringList> allowedFileTypes() const override;
    QStringList requestUploadForAssetsAtURLs(const QList<QUrl>& urls) override;
    void reloadData() override;
    int numberOfRows() const override { return int(videoInfos_.size()); }
    QFNElementMetaDataRef assetMetaDataForRow(int row) const override;
    std::optional<int> rowForAssetID(const QString& identifier) const override;
    void tableViewSelectionDidChange() override;
    void deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) override;
    void pageWillDisappear() override;

    void playPauseVideo(QObject* sender = nullptr);
    void playbackDidStart();
    void playbackDidPause();
    void dragSlider();
    void synchronizeSlider();
    void videoPlayerDidFinishPlaying();

    QVEVideoPreviewView* previewWell() const { return previewWell_; }
    QVEAssetManagerAudioPlayButton* playPauseButton() const { return playPauseButton_; }
    bool isSyncTimerActive() const { return timer_.isActive(); }
    double sliderValue() const;
    void setSliderValue(double seconds);
    double sliderMaximum() const;

private:
    std::shared_ptr<QVEVideoAssetFileManager> store() const;

    QList<QFNElementMetaDataRef> videoInfos_;
    QVEVideoPreviewView* previewWell_;
    QVEAssetManagerAudioPlayButton* playPauseButton_;
    QSlider* durationSlider_;
    QTimer timer_;
    std::shared_ptr<QFNVideoDelegate> finishRelay_;
};
