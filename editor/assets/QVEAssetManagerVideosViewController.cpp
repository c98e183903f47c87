/*
 * Lists the project's videos and previews the selected one with a play button and a position
 * slider. Selecting a row loads the film and sets the slider's range; from then on
 * playbackDidStart and playbackDidPause keep the button, the timer and the slider in step with the
 * preview. While the film plays the timer copies its position to the slider, and dragging works
 * the other way, from slider to film. The end of a film comes back through a relay object that the
 * page owns.
 */
#include <editor/assets/QVEAssetManagerAudioPlayButton.h>
#include <editor/assets/QVEAssetManagerVideosViewController.h>
#include <editor/project/QVEOSXConstants.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/wells/QVEVideoPreviewView.h>
#include <library/desktop/QFNVideoPlayer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// QSlider counts in whole numbers, so positions are kept in thousandths of a second: 12.5 seconds
// is 12500.
constexpr double kSliderScale = 1000.0;

// The player holds its delegate weakly; this one lives as long as the page.
class FinishRelay : public QFNVideoDelegate {
public:
    explicit FinishRelay(QVEAssetManagerVideosViewController* page) : page_(page) {}
    // The player is stopped before the page is told, so the slider position read there is the one
    // after the stop.
    void videoPlayerDidFinishPlaying(QFNVideoPlayable* player, bool) override {
        if (player) player->stop();
        if (page_) page_->videoPlayerDidFinishPlaying();
    }

private:
    // Whoever still holds a shared reference to the relay may call it after the page has gone;
    // this pointer is then null and the call does nothing further.
    QPointer<QVEAssetManagerVideosViewController> page_;
};

} // namespace

QVEAssetManagerVideosViewController::QVEAssetManagerVideosViewController(QWidget* parent)
    : QVEAssetManagerAssetSelectionViewController(parent), previewWell_(new QVEVideoPreviewView(this)),
      playPauseButton_(new QVEAssetManagerAudioPlayButton(this)), durationSlider_(new QSlider(Qt::Horizontal, this)),
      finishRelay_(std::make_shared<FinishRelay>(this)) {
    setAssetType(4);
    uploadButton()->setTitle(QStringLiteral("Upload Video"));
    previewWell_->setObjectName(QStringLiteral("previewWell"));
    previewWell_->setWantsLayer(true);
    previewWell_->setMinimumSize(320, 180);
    previewWell_->setDelegate(finishRelay_);
    playPauseButton_->setObjectName(QStringLiteral("playPauseButton"));
    playPauseButton_->setFixedSize(44, 30);
    connect(playPauseButton_, &QAbstractButton::clicked, this, [this] { playPauseVideo(); });
    durationSlider_->setObjectName(QStringLiteral("durationSlider"));
    // An empty range keeps the slider at 0 until a film with a length is selected.
    durationSlider_->setRange(0, 0);
    // sliderMoved comes from the user's dragging and not from setValue, so the timer's updates do
    // not come back as seeks.
    connect(durationSlider_, &QSlider::sliderMoved, this, [this] { dragSlider(); });
    // The interval is a whole number: 1000 / 24 gives 41 milliseconds, about one update per frame
    // at 24 frames a second.
    timer_.setInterval(SyncInterval);
    connect(&timer_, &QTimer::timeout, this, &QVEAssetManagerVideosViewController::synchronizeSlider);
    auto* controls = new QHBoxLayout;
    controls->addWidget(playPauseButton_);
    controls->addWidget(durationSlider_, 1);
    detailLayout()->addWidget(previewWell_, 1);
    detailLayout()->addLayout(controls);
}

QVEAssetManagerVideosViewController::~QVEAssetManagerVideosViewController() { timer_.stop(); }

std::shared_ptr<QVEVideoAssetFileManager> QVEAssetManagerVideosViewController::store() const {
    const auto manager = assetManager();
    return manager ? manager->videosManager() : nullptr;
}

std::optional<QStringList> QVEAssetManagerVideosViewController::allowedFileTypes() const {
    return QVEOSXConstants::allowedVideoTypes();
}

void QVEAssetManagerVideosViewController::reloadData() {
    const auto videos = store();
    if (!videos) return;
    // The page may be destroyed before the store answers, hence the guarded pointer.
    QPointer<QVEAssetManagerVideosViewController> self(this);
    videos->requestAssetInfos([self](const QList<QFNElementMetaDataRef>& infos, bool updated) {
        if (!self || !updated) return;
        self->videoInfos_ = infos;
        // Sorting comes before the table reload, because the table reads its rows straight from
        // this list.
        sortByDisplayName(self->videoInfos_);
        self->reloadTable();
    });
}

QFNElementMetaDataRef QVEAssetManagerVideosViewController::assetMetaDataForRow(int row) const {
    return row >= 0 && row < videoInfos_.size() ? videoInfos_.at(row) : nullptr;
}

std::optional<int> QVEAssetManagerVideosViewController::rowForAssetID(const QString& identifier) const {
    for (int row = 0; row < videoInfos_.size(); ++row)
        if (videoInfos_.at(row)->documentID() == identifier) return row;
    return std::nullopt;
}

// Returns the IDs of the files that were taken. Without a store each file is logged and reported
// as a failure and the list is left as it is.
QStringList QVEAssetManagerVideosViewController::requestUploadForAssetsAtURLs(const QList<QUrl>& urls) {
    QStringList added;
    const auto videos = store();
    for (const QUrl& url : urls) {
        const QString identifier = videos ? videos->addAsset(url) : QString();
        logImport(QStringLiteral("Video"), !identifier.isEmpty(), url, QStringLiteral("Upload"));
        if (identifier.isEmpty())
            showImportFailure(url);
        else
            added << identifier;
    }
    if (videos) reloadData();
    return added;
}

void QVEAssetManagerVideosViewController::deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) {
    if (const auto videos = store(); videos && info) {
        // The preview lets go of the film before the store removes it, so it does not keep showing
        // a deleted one.
        if (info->documentID() == currentAssetID()) previewWell_->setContentURL(QUrl());
        videos->removeVideo(info->documentID());
    }
}

void QVEAssetManagerVideosViewController::tableViewSelectionDidChange() {
    const auto videos = store();
    if (!videos) return;
    const int row = selectedRow();
    // A row past the end means the table is older than the list, so the list is fetched again. A
    // negative row means no selection and just clears the title.
    if (row >= videoInfos_.size()) {
        reloadData();
    } else if (row >= 0) {
        setCurrentAssetID(videoInfos_.at(row)->documentID());
        assetTitleField()->setText(videoInfos_.at(row)->displayName());
        previewWell_->setContentURL(videos->assetURLForID(currentAssetID()));
        // The range follows the film: 7.25 seconds gives a maximum of 7250. It must be set before
        // the position, since QSlider clamps values to its range.
        durationSlider_->setRange(0, int(previewWell_->duration() * kSliderScale));
    } else {
        assetTitleField()->setText(QString());
    }
    // Each of the three cases ends paused, so the button and timer do not carry over from the
    // previous film.
    playbackDidPause();
}

void QVEAssetManagerVideosViewController::playPauseVideo(QObject*) {
    if (previewWell_->isPlaying()) {
        previewWell_->pause();
        playbackDidPause();
        return;
    }
    previewWell_->play();
    // With no film loaded the button keeps its play image and the timer stays off.
    if (!previewWell_->contentURL().isEmpty()) playbackDidStart();
}

// Expects the preview to be playing already; this updates the controls and does not start the
// film.
void QVEAssetManagerVideosViewController::playbackDidStart() {
    playPauseButton_->setImageName(QVEAssetManagerAudioPlayButton::PauseImage);
    timer_.start();
    synchronizeSlider();
}

void QVEAssetManagerVideosViewController::playbackDidPause() {
    playPauseButton_->setImageName(QVEAssetManagerAudioPlayButton::PlayImage);
    timer_.stop();
    // One last update after the timer stops, or the slider could lag behind by up to one interval.
    synchronizeSlider();
}

void QVEAssetManagerVideosViewController::synchronizeSlider() { setSliderValue(previewWell_->currentPlaybackTime()); }

// The film is paused first, so the timer does not pull the slider away from the user's hand. It
// stays paused after the drag.
void QVEAssetManagerVideosViewController::dragSlider() {
    if (previewWell_->isPlaying()) {
        previewWell_->pause();
        playbackDidPause();
    }
    // The slider position goes back to seconds: 2500 seeks to 2.5.
    previewWell_->setCurrentPlaybackTime(sliderValue());
}

// The end of a film leaves the controls just as a pause does.
void QVEAssetManagerVideosViewController::videoPlayerDidFinishPlaying() { playbackDidPause(); }

void QVEAssetManagerVideosViewController::pageWillDisappear() {
    // A film left behind does not go on playing unseen.
    if (previewWell_->isPlaying()) {
        previewWell_->pause();
        playbackDidPause();
    }
}

double QVEAssetManagerVideosViewController::sliderValue() const { return durationSlider_->value() / kSliderScale; }

void QVEAssetManagerVideosViewController::setSliderValue(double seconds) {
    // Parts below a thousandth are cut off, so 1.2345 seconds becomes 1234.
    durationSlider_->setValue(int(seconds * kSliderScale));
}

// The end of the range in seconds, 0 before a film is chosen.
double QVEAssetManagerVideosViewController::sliderMaximum() const { return durationSlider_->maximum() / kSliderScale; }
