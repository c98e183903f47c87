#pragma once

// A video file shown in an editor screen: a thin view over one desktop video player,
// to which every playback call goes. Once the view has its video layer (wantsLayer),
// it shows the player's picture whole, letterboxed, and follows each new film. The
// view keeps no playback state: playing, repeating, time and duration are the
// player's, and a new content URL starts a player that pauses at its end again.

#include <platform/appkit/view.h>
#include <library/desktop/QFNVideoPlayer.h>

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>

class QVEVideoPreviewView : public appkit::View<QWidget>, public QFNVideoPlayable {
    Q_OBJECT
public:
    explicit QVEVideoPreviewView(QWidget* parent = nullptr);
    // Over a player of the caller's.
    QVEVideoPreviewView(std::shared_ptr<QFNVideoPlayer> player, QWidget* parent = nullptr);

    const std::shared_ptr<QFNVideoPlayer>& player() const { return player_; }
    QUrl contentURL() const { return contentURL_; }
    void setContentURL(const QUrl& url);

    // The video layer: made when the view first wants one, showing the player's
    // current platform player (none before any content).
    bool wantsLayer() const { return wantsLayer_; }
    void setWantsLayer(bool on);
    const std::shared_ptr<QFNDelegatingPlayer>& layerPlayer() const { return layerPlayer_; }
    // Where the picture lands: the whole frame, aspect kept, centred in the bounds (Qt's coordinates).
    QRectF videoRect() const;

    // ---- QFNVideoPlayable, passed to the player ----
    void play() override { player_->play(); }
    void pause() override { player_->pause(); }
    void stop() override { player_->stop(); }
    std::shared_ptr<QFNVideoDelegate> delegate() const override { return player_->delegate(); }
    void setDelegate(std::weak_ptr<QFNVideoDelegate> delegate) override { player_->setDelegate(std::move(delegate)); }
    bool isRepeating() const override { return player_->isRepeating(); }
    void setRepeating(bool repeating) override { player_->setRepeating(repeating); }
    bool isPlaying() const override { return player_->isPlaying(); }
    double currentPlaybackTime() const { return player_->currentPlaybackTime(); }
    void setCurrentPlaybackTime(double seconds) { player_->setCurrentPlaybackTime(seconds); }
    double duration() const { return player_->duration(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void attachLayer(std::shared_ptr<QFNDelegatingPlayer> player);
    void refresh();

    std::shared_ptr<QFNVideoPlayer> player_;
    QUrl contentURL_;
    bool wantsLayer_ = false;
    std::shared_ptr<QFNDelegatingPlayer> layerPlayer_;
    uint64_t shownSerial_ = 0;
    // The layer redraws when its player has a new picture.
    QTimer frames_;
};
