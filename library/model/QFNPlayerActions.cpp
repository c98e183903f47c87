// The actions that act on the player: scene change, sound effect, video.

#include <library/model/QFNCoding.h>
#include <library/model/QFNSceneChangeAction.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNVideoNodeAction.h>

#include <mutex>

namespace {

const QString kDestinationKey = QStringLiteral("Destination");
const QString kSoundEffectIDKey = QStringLiteral("soundEffectID");
const QString kEffectTypeKey = QStringLiteral("effectType");
const QString kTargetIDKey = QStringLiteral("targetID");

const QFNCoding::FieldTable<QFNSceneChangeAction>& sceneChangeFields() {
    using S = QFNSceneChangeAction;
    static const auto& fields = *new QFNCoding::FieldTable<S>{
        {kDestinationKey, QFNCoding::Kind::Integer, &S::destination, &S::setDestination, 0},
    };
    return fields;
}

const QFNCoding::FieldTable<QFNSoundEffectAction>& soundEffectFields() {
    using S = QFNSoundEffectAction;
    static const auto& fields = *new QFNCoding::FieldTable<S>{
        {kSoundEffectIDKey, QFNCoding::Kind::String, &S::soundEffectID, &S::setSoundEffectID, QString()},
    };
    return fields;
}

// Decoding makes no new action: an archive without the effect type plays.
const QFNCoding::FieldTable<QFNVideoNodeAction>& videoFields() {
    using V = QFNVideoNodeAction;
    static const auto& fields = *new QFNCoding::FieldTable<V>{
        {kEffectTypeKey, QFNCoding::Kind::Integer, &V::effectType, &V::setEffectType, 0},
        {kTargetIDKey, QFNCoding::Kind::String, &V::targetID, &V::setTargetID, QString()},
    };
    return fields;
}

std::mutex navigatorLock;
std::weak_ptr<QFNSceneNavigating>& navigatorSlot() {
    static std::weak_ptr<QFNSceneNavigating> slot;
    return slot;
}

} // namespace

// ---- Scene change ----

void QFNSceneChangeAction::setNavigator(std::weak_ptr<QFNSceneNavigating> navigator) {
    std::lock_guard lock(navigatorLock);
    navigatorSlot() = std::move(navigator);
}

std::shared_ptr<QFNSceneNavigating> QFNSceneChangeAction::navigator() {
    std::lock_guard lock(navigatorLock);
    return navigatorSlot().lock();
}

void QFNSceneChangeAction::start() {
    running_ = true;
    const auto target = navigator();
    if (!target) return;
    switch (destination_) {
    case Next:
        target->transitionToNext();
        break;
    case Previous:
        target->transitionToPrevious();
        break;
    case Home:
        target->transitionToDefault();
        break;
    default:
        break;
    }
}

void QFNSceneChangeAction::stop() {
    if (!running_) return;
    const auto keepAlive = ref();
    running_ = false;
    reportFinish(false);
}

void QFNSceneChangeAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNSceneChangeAction*>(&action)) copy->destination_ = destination_;
}

void QFNSceneChangeAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encode(sceneChangeFields(), *this, coder);
}

bool QFNSceneChangeAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    QFNCoding::decode(sceneChangeFields(), *this, coder);
    return true;
}

// ---- Sound effect ----

QVariant QFNSoundEffectAction::audioMixerObject() const {
    const foundation::ObjectRef object = mixerObject_.lock();
    return object ? foundation::boxObject(object) : QVariant();
}

void QFNSoundEffectAction::setAudioMixerObject(const QVariant& mixer) {
    const foundation::ObjectRef object = foundation::unboxObject(mixer);
    mixerObject_ = object;
    mixer_ = std::dynamic_pointer_cast<QFNSoundEffectMixing>(object);
}

void QFNSoundEffectAction::start() {
    const auto keepAlive = ref();
    running_ = true;
    const auto mixer = audioMixer();
    player_ = mixer && !filePath_.isEmpty() ? mixer->activatePlayerWithPath(filePath_) : nullptr;
    if (!player_) {
        // Nothing will ever play: say so now instead of holding a sequence for ever.
        running_ = false;
        reportFinish(false);
        return;
    }
    // The action hears the end; the mixer that gave the player keeps hearing it too.
    playerMixerDelegate_ = player_->delegate();
    player_->setDelegate(std::shared_ptr<media::AudioPlayerDelegate>(keepAlive, this));
}

void QFNSoundEffectAction::stop() {
    if (!running_) return;
    const auto keepAlive = ref();
    running_ = false;
    if (player_) player_->stop();
    reportFinish(false);
}

void QFNSoundEffectAction::audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>& player,
                                                       bool successfully) {
    const auto keepAlive = ref();
    if (const auto mixer = playerMixerDelegate_.lock(); mixer && player == player_)
        mixer->audioPlayerDidFinishPlaying(player, successfully);
    if (!player || player != player_ || !running_) return;
    running_ = false;
    reportFinish(successfully);
}

void QFNSoundEffectAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNSoundEffectAction*>(&action)) {
        copy->soundEffectID_ = soundEffectID_;
        copy->filePath_ = filePath_;
        copy->mixer_ = mixer_;
        copy->mixerObject_ = mixerObject_;
    }
}

void QFNSoundEffectAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encode(soundEffectFields(), *this, coder);
}

bool QFNSoundEffectAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    QFNCoding::decode(soundEffectFields(), *this, coder);
    return true;
}

// ---- Video ----

QVariant QFNVideoNodeAction::targetObject() const {
    const auto object = std::dynamic_pointer_cast<foundation::Object>(target_);
    return object ? foundation::boxObject(object) : QVariant();
}

void QFNVideoNodeAction::setTargetObject(const QVariant& target) {
    target_ = std::dynamic_pointer_cast<QFNVideoPlayable>(foundation::unboxObject(target));
}

void QFNVideoNodeAction::start() {
    if (!target_) return;
    const auto keepAlive = ref();
    running_ = true;
    target_->setDelegate(std::shared_ptr<QFNVideoDelegate>(keepAlive, this));
    switch (effectType_) {
    case Play:
        target_->play();
        break;
    case Pause:
        target_->pause();
        break;
    case Stop: {
        const bool wasPlaying = target_->isPlaying();
        target_->stop();
        if (wasPlaying) {
            running_ = false;
            reportFinish(false);
        }
        break;
    }
    case Toggle:
        if (target_->isPlaying())
            target_->pause();
        else
            target_->play();
        break;
    default:
        break;
    }
}

void QFNVideoNodeAction::stop() {
    if (!running_) return;
    const auto keepAlive = ref();
    running_ = false;
    if (target_) target_->stop();
    reportFinish(false);
}

void QFNVideoNodeAction::videoPlayerDidFinishPlaying(QFNVideoPlayable* player, bool successfully) {
    if (!player || player != target_.get() || !running_) return;
    const auto keepAlive = ref();
    running_ = false;
    reportFinish(successfully);
}

void QFNVideoNodeAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNVideoNodeAction*>(&action)) {
        copy->effectType_ = effectType_;
        copy->target_ = target_;
        copy->targetID_ = targetID_;
    }
}

void QFNVideoNodeAction::migrateReferencedIDs(const QFNDuplicationRecord& record) {
    QFNAction::migrateReferencedIDs(record);
    targetID_ = QFNMigratedID(targetID_, record);
}

void QFNVideoNodeAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encode(videoFields(), *this, coder);
}

bool QFNVideoNodeAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    QFNCoding::decode(videoFields(), *this, coder);
    return true;
}
