/*
 * Creates sound effect players, keeps the active ones in activePlayers_ and holds them under one
 * master volume. Each new player gets the mixer as its delegate, so the end of a sound comes back
 * to audioPlayerDidFinishPlaying, which drops the player from the set. stopPlayer drops it earlier
 * on request. Loops that may lead to a removal run over a copy of the set.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/problems.h>
#include <player/audio/QFNAudioMixer.h>

#include <QDebug>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The set is keyed by shared pointer to the derived player type while callbacks bring the base
// type, so this compares plain addresses one by one instead of using the set's own lookup.
QFNFadingAudioPlayerSet::iterator findPlayer(QFNFadingAudioPlayerSet& set, const media::AudioPlayer* player) {
    return std::find_if(set.begin(), set.end(), [&](const auto& p) { return p.get() == player; });
}

} // namespace

QFNAudioMixer::QFNAudioMixer() { setVolume(1.0); }

// With a new volume of 0.5, a player at 0.8 drops to 0.5 and one at 0.2, perhaps in mid-fade,
// stays at 0.2; both get 0.5 as their maximum.
void QFNAudioMixer::setVolume(double volume) {
    volume_.store(volume);
    for (const auto& player : activePlayers_) {
        player->setVolume(std::min(float(volume), player->volume()));
        player->setMaximumVolume(volume);
    }
}

void QFNAudioMixer::updateWithInterval(double interval) {
    // An update can end in a callback that erases a player from the set, which would invalidate a
    // live iterator. The copy also keeps each player alive until the loop is done.
    for (const auto& player : copyOf(activePlayers_)) player->updateWithInterval(interval);
}

void QFNAudioMixer::audioPlayerDidBeginPlaying(const std::shared_ptr<media::AudioPlayer>&, bool) {}

void QFNAudioMixer::audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>& player, bool successfully) {
    // A sound that stopped short of its end (cut short or damaged) is named once.
    if (!successfully && player)
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("sound ") + player->path(),
            QStringLiteral("sound: %1 ended early (cut short or damaged)").arg(player->path()));
    // A player that stopPlayer has already removed is not found here, and the call then changes
    // nothing.
    auto it = findPlayer(activePlayers_, player.get());
    if (it != activePlayers_.end()) activePlayers_.erase(it);
}

void QFNAudioMixer::fadingAudioPlayerDidFinishFade(const QFNFadingAudioPlayerRef&, bool) {}

QFNFadingAudioPlayerRef QFNAudioMixer::playerForPath(const QString& path, bool loops, bool meteringEnabled) {
    if (path.isEmpty()) return nullptr;
    foundation::Error error;
    auto player = QFNFadingAudioPlayer::playerWithContentsOfFile(path, &error);
    if (!player) {
        // The story plays on without this sound; its file is named once.
        foundation::Problems::report(foundation::ProblemSeverity::Warning, QStringLiteral("sound ") + path,
                                     QStringLiteral("sound: cannot play %1 - %2").arg(path, error.message()));
        return nullptr;
    }
    // The delegates need a shared pointer to this mixer. If the cast gives null, the player is
    // returned without delegates and the mixer does not hear when its sound or fade ends.
    if (auto self = std::dynamic_pointer_cast<QFNAudioMixer>(ref())) {
        player->setDelegate(std::static_pointer_cast<media::AudioPlayerDelegate>(self));
        player->setFadeDelegate(std::static_pointer_cast<QFNAudioFadeDelegate>(self));
    }
    player->setVolume(float(volume()));
    player->setMaximumVolume(volume());
    if (loops) player->setNumberOfLoops(-1);
    player->setMeteringEnabled(meteringEnabled);
    player->prepareToPlay();
    return player;
}

QFNFadingAudioPlayerRef QFNAudioMixer::activatePlayerWithPath(const QString& path) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    auto player = playerForPath(path, false, false);
    if (player) {
        // Effects skip the fade-in: the status goes straight to full, while music passes through
        // the fading-in status.
        player->setFadeStatus(QFNAudioFadeStatusFull);
        activePlayers_.insert(player);
    }
    return player;
}

void QFNAudioMixer::stopPlayer(const QFNFadingAudioPlayerRef& player) {
    auto it = activePlayers_.find(player);
    // A player outside the set is not stopped, so whoever took one from playerForPath must stop
    // it.
    if (it == activePlayers_.end()) return;
    if (player->isPlaying()) player->stop();
    activePlayers_.erase(it);
}

void QFNAudioMixer::stopAllPlayers() {
    // stopPlayer is virtual, so a derived mixer's version runs for each effect too. It erases from
    // the set, hence the copy.
    for (const auto& player : copyOf(activePlayers_)) stopPlayer(player);
}
