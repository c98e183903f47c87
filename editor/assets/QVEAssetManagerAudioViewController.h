#pragma once

// The Music, Sound Effects and Dialogue pages: one audio store's assets sorted by name, a
// preview of the selected one through the media layer with a position slider, and "wav"
// imports. Music previews loop; sound effects and dialogue play once.

#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>

#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QSlider;
class QVEAssetManagerAudioPlayButton;
class QVEAudioAssetFileManager;

class QVEAssetManagerAudioViewController : public QVEAssetManagerAssetSelectionViewController {
    Q_OBJECT
public:
    // What the preview needs of a player; the media layer's file player by default.
    class Player {
    public:
        virtual ~Player() = default;
        virtual bool play() = 0;
        virtual void stop() = 0;
        virtual bool isPlaying() const = 0;
        virtual double duration() const = 0;
        virtual double currentTime() const = 0;
        virtual void setCurrentTime(double seconds) = 0;
        virtual void setVolume(float volume) = 0;
        // 0: once; negative: for ever.
        virtual void setNumberOfLoops(int loops) = 0;
        // Heard on the main thread when the sound has played out.
        virtual void setFinishHandler(std::function<void()> handler) = 0;
    };
    // None when the file holds no readable audio.
    using PlayerFactory = std::function<std::shared_ptr<Player>(const QUrl& file)>;
    static constexpr int UpdateInterval = 50; // milliseconds

    explicit QVEAssetManagerAudioViewController(QWidget* parent = nullptr);

    const QList<QFNElementMetaDataRef>& musicInfos() const { return musicInfos_; }
    QString assetTitle() const { return assetTitle_; }
    void setAssetTitle(const QString& title);

    std::optional<QStringList> allowedFileTypes() const override { return QStringList{QStringLiteral("wav")}; }
    QStringList requestUploadForAssetsAtURLs(const QList<QUrl>& urls) override;
    void reloadData() override;
    int numberOfRows() const override { return int(musicInfos_.size()); }
    QFNElementMetaDataRef assetMetaDataForRow(int row) const override;
    std::optional<int> rowForAssetID(const QString& identifier) const override;
    void tableViewSelectionDidChange() override;
    void deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) override;
    void pageWillDisappear() override;

    void playAudio(QObject* sender = nullptr);
    void dragSlider();
    void updateDurationSlider();
    void startPlayback();
    void stopPlayback();
    void audioPlayerDidFinishPlaying(const Player* player);

    virtual bool playbackShouldLoopForever() const { return false; }

    void setPlayerFactory(PlayerFactory factory) { makePlayer_ = std::move(factory); }
    const std::shared_ptr<Player>& currentAudioPlayer() const { return player_; }
    bool isUpdateTimerActive() const { return timer_.isActive(); }
    // The slider's position in seconds.
    double sliderValue() const;
    void setSliderValue(double seconds);
    double sliderMaximum() const;
    QVEAssetManagerAudioPlayButton* audioPlayButton() const { return playButton_; }
    // Whether the button shows the pause picture.
    bool showsPauseImage() const { return showsPause_; }

protected:
    // The store of the page; none without a window, project or asset manager.
    virtual std::shared_ptr<QVEAudioAssetFileManager> store() const { return nullptr; }

private:
    void showPauseImage(bool on);
    void setSliderMaximum(double seconds);

    QList<QFNElementMetaDataRef> musicInfos_;
    QString assetTitle_;
    std::shared_ptr<Player> player_;
    PlayerFactory makePlayer_;
    QTimer timer_;
    QSlider* durationSlider_;
    QVEAssetManagerAudioPlayButton* playButton_;
    QLabel* speakerIcon_;
    bool showsPause_ = false;
};
