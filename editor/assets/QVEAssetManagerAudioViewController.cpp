/*
 * Lists the sounds of one store and previews the selected one. The first press on play makes a
 * player through makePlayer_; later presses stop it or start it again from the slider's position.
 * While a preview runs, a timer copies the player's time to the slider. Changing the selection
 * drops the player, and so does playing to the end, after which the next press makes a new one.
 * The store comes from the virtual store() and may be null, which each use here checks.
 */
#include <platform/media/audioplayer.h>
#include <editor/assets/QVEAssetManagerAudioPlayButton.h>
#include <editor/assets/QVEAssetManagerAudioViewController.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The slider counts milliseconds.
constexpr double kSliderScale = 1000.0;

class MediaPlayer : public QVEAssetManagerAudioViewController::Player {
public:
    explicit MediaPlayer(std::shared_ptr<media::AudioPlayer> player) : player_(std::move(player)) {}
    // Playing is tried only when preparing succeeded; a failed prepare returns false at once.
    bool play() override { return player_->prepareToPlay() && player_->play(); }
    void stop() override { player_->stop(); }
    bool isPlaying() const override { return player_->isPlaying(); }
    double duration() const override { return player_->duration(); }
    double currentTime() const override { return player_->currentTime(); }
    void setCurrentTime(double seconds) override { player_->setCurrentTime(seconds); }
    void setVolume(float volume) override { player_->setVolume(volume); }
    void setNumberOfLoops(int loops) override { player_->setNumberOfLoops(loops); }
    void setFinishHandler(std::function<void()> handler) override {
        player_->setFinishHandler([handler = std::move(handler)](bool) {
            if (handler) handler();
        });
    }

private:
    std::shared_ptr<media::AudioPlayer> player_;
};

std::shared_ptr<QVEAssetManagerAudioViewController::Player> mediaPlayer(const QUrl& file) {
    auto player = media::AudioPlayer::playerWithContentsOfFile(file.toLocalFile());
    if (!player) return nullptr;
    return std::make_shared<MediaPlayer>(std::move(player));
}

} // namespace

QVEAssetManagerAudioViewController::QVEAssetManagerAudioViewController(QWidget* parent)
    : QVEAssetManagerAssetSelectionViewController(parent), makePlayer_(mediaPlayer),
      durationSlider_(new QSlider(Qt::Horizontal, this)), playButton_(new QVEAssetManagerAudioPlayButton(this)),
      speakerIcon_(new QLabel(this)) {
    setAssetType(3);
    timer_.setInterval(UpdateInterval);
    connect(&timer_, &QTimer::timeout, this, &QVEAssetManagerAudioViewController::updateDurationSlider);
    playButton_->setObjectName(QStringLiteral("audioPlayButton"));
    playButton_->setFixedSize(44, 30);
    connect(playButton_, &QAbstractButton::clicked, this, [this] { playAudio(); });
    durationSlider_->setObjectName(QStringLiteral("durationSlider"));
    // The range stays empty until playAudio has made a player and knows its duration.
    durationSlider_->setRange(0, 0);
    // sliderMoved fires for the user's drags and not for setValue, so the timer's own updates do
    // not stop the playback.
    connect(durationSlider_, &QSlider::sliderMoved, this, [this] { dragSlider(); });
    speakerIcon_->setText(QStringLiteral("\u266A"));
    speakerIcon_->setStyleSheet(
        QStringLiteral("color: %1; font-size: 40px;").arg(QVEStyle::secondaryTextColor().name()));
    speakerIcon_->setAlignment(Qt::AlignCenter);
    speakerIcon_->setMinimumHeight(45);
    auto* controls = new QHBoxLayout;
    controls->addWidget(playButton_);
    controls->addWidget(durationSlider_, 1);
    detailLayout()->addStretch(1);
    detailLayout()->addWidget(speakerIcon_);
    detailLayout()->addLayout(controls);
    detailLayout()->addStretch(1);
}

void QVEAssetManagerAudioViewController::setAssetTitle(const QString& title) {
    assetTitle_ = title;
    if (uploadButton()) uploadButton()->setTitle(QStringLiteral("Upload ") + title);
}

void QVEAssetManagerAudioViewController::reloadData() {
    const auto audio = store();
    if (!audio) return;
    QPointer<QVEAssetManagerAudioViewController> self(this);
    audio->requestAssetInfos([self](const QList<QFNElementMetaDataRef>& infos, bool updated) {
        // The guarded pointer covers a reply that comes after the page is gone; a reply without an
        // update leaves the present list as it is.
        if (!self || !updated) return;
        self->musicInfos_ = infos;
        // Sorting must come before the table is rebuilt, because a row number is an index into
        // musicInfos_.
        sortByDisplayName(self->musicInfos_);
        self->reloadTable();
    });
}

QFNElementMetaDataRef QVEAssetManagerAudioViewController::assetMetaDataForRow(int row) const {
    return row >= 0 && row < musicInfos_.size() ? musicInfos_.at(row) : nullptr;
}

std::optional<int> QVEAssetManagerAudioViewController::rowForAssetID(const QString& identifier) const {
    for (int row = 0; row < musicInfos_.size(); ++row)
        if (musicInfos_.at(row)->documentID() == identifier) return row;
    return std::nullopt;
}

QStringList QVEAssetManagerAudioViewController::requestUploadForAssetsAtURLs(const QList<QUrl>& urls) {
    QStringList added;
    // A file that cannot be added is logged as a failure and skipped, so the result can be shorter
    // than urls: three files with one failure give two identifiers.
    for (const QUrl& url : urls) {
        const auto audio = store();
        const QString identifier = audio ? audio->addAsset(url) : QString();
        logImport(assetTitle_, !identifier.isEmpty(), url, QStringLiteral("Upload"));
        if (!identifier.isEmpty()) added << identifier;
    }
    reloadData();
    return added;
}

void QVEAssetManagerAudioViewController::deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) {
    // The folder goes even when its sound file is already missing, or it could never be deleted.
    if (const auto audio = store(); audio && info) audio->removeAssetFolder(info->documentID());
}

void QVEAssetManagerAudioViewController::tableViewSelectionDidChange() {
    const int row = selectedRow();
    if (row >= 0) {
        if (row < musicInfos_.size()) {
            setCurrentAssetID(musicInfos_.at(row)->documentID());
            assetTitleField()->setText(musicInfos_.at(row)->displayName());
        } else {
            // A row beyond the list means the table and musicInfos_ are out of step, so the list
            // is asked for again.
            reloadData();
        }
    } else {
        assetTitleField()->setText(QString());
    }
    setSliderValue(0);
    if (player_) player_->stop();
    // With the player gone, the next press on play loads the new selection. A timer still running
    // finds no player on its next tick, and updateDurationSlider then stops it and restores the
    // play picture.
    player_.reset();
}

void QVEAssetManagerAudioViewController::playAudio(QObject*) {
    if (player_ && player_->isPlaying()) {
        player_->stop();
        stopPlayback();
        return;
    }
    if (player_) {
        // A stopped player is reused and starts where the slider stands: a slider value of 2500
        // starts it at 2.5 seconds. stopPlayback leaves the slider at 0, so without a drag it
        // starts from the beginning.
        player_->setCurrentTime(sliderValue());
    } else if (!currentAssetID().isEmpty()) {
        const auto audio = store();
        const QUrl file = audio ? audio->assetURLForID(currentAssetID()) : QUrl();
        if (auto player = file.isEmpty() || !makePlayer_ ? nullptr : makePlayer_(file)) {
            player_ = player;
            player->setVolume(1.0f);
            // Music repeats until stopped; a sound effect or a line plays once.
            player->setNumberOfLoops(playbackShouldLoopForever() ? -1 : 0);
            QPointer<QVEAssetManagerAudioViewController> self(this);
            // The handler is held by the player, so capturing the shared pointer would make the
            // player own itself. The raw pointer serves only for comparison and is not
            // dereferenced.
            const Player* raw = player.get();
            player->setFinishHandler([self, raw] {
                if (self) self->audioPlayerDidFinishPlaying(raw);
            });
            // The range must be set before startPlayback moves the slider, or the position would
            // be clamped to the old maximum.
            setSliderMaximum(player->duration());
        }
    }
    showPauseImage(true);
    if (player_) player_->play();
    // When no player could be made, this call undoes the pause picture at once: its first update
    // finds player_ empty and calls stopPlayback.
    startPlayback();
}

void QVEAssetManagerAudioViewController::startPlayback() {
    timer_.start();
    updateDurationSlider();
}

void QVEAssetManagerAudioViewController::updateDurationSlider() {
    if (player_) {
        setSliderValue(player_->currentTime());
        return;
    }
    stopPlayback();
    setSliderValue(0);
}

void QVEAssetManagerAudioViewController::stopPlayback() {
    showPauseImage(false);
    timer_.stop();
    setSliderValue(0);
}

void QVEAssetManagerAudioViewController::dragSlider() {
    // Only the first move of a drag during playback gets past this test. Later moves find the
    // player stopped, so the slider follows the pointer and the next press on play starts from
    // there.
    if (player_ && player_->isPlaying()) {
        player_->stop();
        stopPlayback();
    }
}

void QVEAssetManagerAudioViewController::audioPlayerDidFinishPlaying(const Player* player) {
    // A finish report from a player that has since been replaced or dropped must not stop the
    // present preview.
    if (!player || player != player_.get()) return;
    stopPlayback();
    player_.reset();
}

void QVEAssetManagerAudioViewController::pageWillDisappear() {
    if (player_) player_->stop();
}

double QVEAssetManagerAudioViewController::sliderValue() const { return durationSlider_->value() / kSliderScale; }

void QVEAssetManagerAudioViewController::setSliderValue(double seconds) {
    // 1.25 seconds becomes 1250. QSlider clamps the value to its range, so with the initial empty
    // range any position lands on 0.
    durationSlider_->setValue(int(seconds * kSliderScale));
}

double QVEAssetManagerAudioViewController::sliderMaximum() const { return durationSlider_->maximum() / kSliderScale; }

void QVEAssetManagerAudioViewController::setSliderMaximum(double seconds) {
    durationSlider_->setRange(0, int(seconds * kSliderScale));
}

void QVEAssetManagerAudioViewController::showPauseImage(bool on) {
    showsPause_ = on;
    playButton_->setImageName(on ? QVEAssetManagerAudioPlayButton::PauseImage
                                 : QVEAssetManagerAudioPlayButton::PlayImage);
}
