#pragma once

// The transport of a film over a media player, shared by the video layer's material
// and the editor's video player: the end of the item is observed only while playing
// (once), a repeating film goes back to its start at the end, and the owner hears
// whether a film that does not repeat played to its end.

#include <platform/foundation/notifications.h>
#include <platform/media/videoplayer.h>

#include <functional>
#include <memory>
#include <optional>

class QFNVideoTransport {
public:
    using EndHandler = std::function<void(const foundation::Notification&)>;

    QFNVideoTransport() = default;
    ~QFNVideoTransport();
    QFNVideoTransport(const QFNVideoTransport&) = delete;
    QFNVideoTransport& operator=(const QFNVideoTransport&) = delete;

    const std::shared_ptr<media::VideoPlayer>& player() const { return player_; }
    // Ends the observation, pauses the old player and takes the new one (which
    // pauses at the end of its item).
    void setPlayer(std::shared_ptr<media::VideoPlayer> player);

    // Observes the end of the current item with the handler, then starts the player.
    // False (and nothing done) while playing or without a player.
    bool play(const EndHandler& handler);
    void pause();
    // Pauses and goes back to the start.
    void stop();
    bool isRepeating() const;
    void setRepeating(bool repeating);
    bool isPlaying() const;
    double currentTime() const { return player_ ? player_->currentTime() : 0.0; }
    double duration() const { return player_ ? player_->duration() : 0.0; }

    // For an end notification: none for another item's or when the film repeats (it
    // goes back to its start); otherwise the observation ends and the answer is
    // whether the item played to its end.
    std::optional<bool> finish(const foundation::Notification& notification);

private:
    void stopObserving();

    std::shared_ptr<media::VideoPlayer> player_;
};
