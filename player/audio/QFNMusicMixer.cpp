/*
 * Cross-fades music by moving players between three sets. queueMusicWithPaths fills the queue,
 * processMusicQueueWithDuration makes the queue active and sends the rest of the active music to
 * the fading set, and updateWithInterval then drives the fades frame by frame. When a fade-out
 * reaches silence, fadingAudioPlayerDidFinishFade stops the player and forgets it. Kept music sits
 * in the active set and the queue at once until the queue is processed.
 */
#include <player/audio/QFNMusicMixer.h>

#include <mutex>

QFNMusicMixer::QFNMusicMixer() = default;

std::shared_ptr<QFNMusicMixer> QFNMusicMixer::mainInstance() {
    static std::once_flag once;
    static std::shared_ptr<QFNMusicMixer> shared;
    // Made by make_shared because players can take the mixer as delegate only when a shared
    // pointer owns it.
    std::call_once(once, [] { shared = std::make_shared<QFNMusicMixer>(); });
    return shared;
}

void QFNMusicMixer::updateWithInterval(double interval) {
    QFNAudioMixer::updateWithInterval(interval);
    for (const auto& player : copyOf(activeMusicPlayers_)) player->updateWithInterval(interval);
    // A fade that ends during this loop erases its player from fadingMusicPlayers_ through the
    // callback below, so the loop needs the copy.
    for (const auto& player : copyOf(fadingMusicPlayers_)) player->updateWithInterval(interval);
}

void QFNMusicMixer::fadingAudioPlayerDidFinishFade(const QFNFadingAudioPlayerRef& player, bool fadingIn) {
    QFNAudioMixer::fadingAudioPlayerDidFinishFade(player, fadingIn);
    auto it = fadingMusicPlayers_.find(player);
    // Both conditions matter: the end of a fade-in is reported here as well, and a player rescued
    // into the queue has already left the fading set and must play on.
    if (it != fadingMusicPlayers_.end() && player->fadeStatus() == QFNAudioFadeStatusSilent) {
        player->stop();
        fadingMusicPlayers_.erase(it);
    }
}

QList<QFNFadingAudioPlayerRef> QFNMusicMixer::queueMusicWithPaths(const QVariantList& paths, bool looping) {
    // The latest call wins: a choice that was not yet processed is replaced, not added to.
    queuedMusicPlayers_.clear();
    QStringList wanted;
    for (const QVariant& v : paths) {
        // Repeated paths count once, so a, a, b asks for two players.
        if (v.typeId() == QMetaType::QString && !wanted.contains(v.toString())) wanted << v.toString();
    }
    for (const auto& player : copyOf(fadingMusicPlayers_)) {
        // removeAll answers how many entries it took out, so a match also strikes the path off the
        // list and no second player is made for it. With a fading, b playing and a, b, c wanted, a
        // leaves the fading set, b is queued while still active, and only c gets a new player.
        if (wanted.removeAll(player->path())) {
            fadingMusicPlayers_.erase(player);
            queuedMusicPlayers_.insert(player);
        }
    }
    for (const auto& player : copyOf(activeMusicPlayers_)) {
        if (wanted.removeAll(player->path())) queuedMusicPlayers_.insert(player);
    }
    for (const QString& path : wanted) {
        // looping reaches new players only; rescued and kept ones retain their loop setting. A
        // file that cannot be played is left out of the queue.
        if (auto player = playerForPath(path, looping, false)) queuedMusicPlayers_.insert(player);
    }
    return QList<QFNFadingAudioPlayerRef>(queuedMusicPlayers_.begin(), queuedMusicPlayers_.end());
}

QList<QFNFadingAudioPlayerRef> QFNMusicMixer::queueMusicWithPaths(const QStringList& paths, bool looping) {
    QVariantList list;
    for (const QString& p : paths) list << p;
    return queueMusicWithPaths(list, looping);
}

void QFNMusicMixer::processMusicQueueWithDuration(double duration) {
    // This must run before the queue is merged and cleared, since the queue tells which active
    // players stay. With an empty queue all active music fades out.
    for (const auto& player : copyOf(activeMusicPlayers_)) {
        if (!queuedMusicPlayers_.count(player)) {
            activeMusicPlayers_.erase(player);
            fadingMusicPlayers_.insert(player);
        }
    }
    activeMusicPlayers_.insert(queuedMusicPlayers_.begin(), queuedMusicPlayers_.end());
    queuedMusicPlayers_.clear();
    // The rate is the share of a full fade covered per second: a duration of 2 gives 0.5. Players
    // already fading out from an earlier call get the new rate too.
    const double rate = 1.0 / duration;
    for (const auto& player : copyOf(fadingMusicPlayers_)) {
        player->setFadeValue(rate);
        player->setFadeStatus(QFNAudioFadeStatusFadingOut);
    }
    for (const auto& player : copyOf(activeMusicPlayers_)) {
        player->setFadeValue(rate);
        player->setFadeStatus(QFNAudioFadeStatusFadingIn);
    }
}

void QFNMusicMixer::stopPlayer(const QFNFadingAudioPlayerRef& player) {
    QFNAudioMixer::stopPlayer(player);
    auto it = activeMusicPlayers_.find(player);
    // Music that is fading out or only queued is not found here and is left as it is. A player
    // both active and queued stays in the queue, so the next processing makes it active again.
    if (it == activeMusicPlayers_.end()) return;
    if (player->isPlaying()) player->stop();
    activeMusicPlayers_.erase(it);
}

void QFNMusicMixer::stopAllPlayers() {
    QFNAudioMixer::stopAllPlayers();
    for (const auto& player : copyOf(activeMusicPlayers_)) stopPlayer(player);
}

void QFNMusicMixer::removeAllPlayers() {
    stopAllPlayers();
    // stopAllPlayers leaves these players to finish their fade, so they are stopped here before
    // the set is emptied.
    for (const auto& player : copyOf(fadingMusicPlayers_)) player->stop();
    fadingMusicPlayers_.clear();
    for (const auto& player : copyOf(queuedMusicPlayers_)) player->stop();
    queuedMusicPlayers_.clear();
}
