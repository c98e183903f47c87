/*
 * Plays one decoded sound by sharing a voice with the mixing output: the player sets the voice's
 * position, gain, loops and playing flag, and the mix advances them. Since the mix may run on
 * another thread, these fields are touched under the mix lock. Most calls first sync the output,
 * so that a clocked output has mixed what is due before state is read or changed. The end of a
 * sound travels back from the mix through the voice's callback, is posted to the main queue, and
 * reaches the subclass hook, the delegate and the handler in that order.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/media/audiooutput.h>
#include <platform/media/audioplayer.h>
#include <platform/media/audiovoice_p.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace media {

namespace detail {
// Defined with the output, whose mixing holds this same lock. It is not recursive, so it must be
// released before calling sync(), addVoice() or removeVoice(), which take it themselves.
std::mutex& mixMutex();
}
using detail::mixMutex;

namespace {

constexpr double kMeterWindowSeconds = 0.05;

// Amplitude to decibels, floored at SilencePower: 1.0 gives 0, 0.1 gives -20. The negated test
// sends NaN to silence along with zero.
float decibels(double level) {
    if (!(level > 0)) return SilencePower;
    return float(std::max(20.0 * std::log10(level), double(SilencePower)));
}

} // namespace

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    // The mix drops a voice that stopped; touching no output here lets players held
    // by process-wide objects go during exit.
    if (!voice_) return;
    std::lock_guard lock(mixMutex());
    voice_->playing = false;
    // Cleared under the lock because the mix calls it with the lock held.
    voice_->onFinish = nullptr;
}

// Reopening starts with a new voice, so volume, loops and position are not carried over. After a
// failure path_ names the new file but there is no voice, and the player counts as not open.
bool AudioPlayer::open(const QString& path, foundation::Error* error) {
    if (voice_) {
        AudioOutput::shared().removeVoice(voice_);
        voice_.reset();
    }
    path_ = path;
    // Decoded to the output's rate, so positions and lengths count output frames, not the file's
    // own.
    auto stream = detail::AudioStream::open(path, AudioOutput::shared().sampleRate(), error);
    if (!stream) return false;
    voice_ = std::make_shared<detail::Voice>();
    voice_->stream = std::move(stream);
    average_.assign(size_t(voice_->stream->channels()), SilencePower);
    peak_ = average_;
    return true;
}

std::shared_ptr<AudioPlayer> AudioPlayer::playerWithContentsOfFile(const QString& path, foundation::Error* error) {
    auto player = std::make_shared<AudioPlayer>();
    if (!player->open(path, error)) return nullptr;
    return player;
}

double AudioPlayer::durationOfFile(const QString& path) {
    auto player = playerWithContentsOfFile(path);
    return player ? player->duration() : 0.0;
}

bool AudioPlayer::isOpen() const { return bool(voice_); }

QUrl AudioPlayer::url() const { return path_.isEmpty() ? QUrl() : QUrl::fromLocalFile(path_); }

// The length is the one the file states until decoding reaches the end, then the decoded one, so
// it can change while playing.
double AudioPlayer::duration() const {
    return voice_ ? double(voice_->stream->frames()) / voice_->stream->sampleRate() : 0.0;
}

int AudioPlayer::numberOfChannels() const { return voice_ ? voice_->stream->channels() : 0; }

bool AudioPlayer::prepareToPlay() {
    if (!voice_) return false;
    AudioOutput::shared().sync();
    return true;
}

bool AudioPlayer::play() {
    FOUNDATION_ASSERT_MAIN_THREAD();
    if (!voice_) return false;
    auto& output = AudioOutput::shared();
    output.sync();
    {
        std::lock_guard lock(mixMutex());
        // Tested after the sync, which may just have played the sound to its end.
        if (voice_->playing) return true;
        voice_->playing = true;
        // From the start a sound begins at its own level; resumed mid-sound it fades in.
        voice_->gain = voice_->position > 0 ? 0.0f : voice_->volume;
        voice_->rampTo(voice_->volume, voice_->framesFor(detail::kStopFadeSeconds));
        // Runs on the mixing thread with the lock held: only posts.
        voice_->onFinish = [weak = weak_from_this(), stream = std::weak_ptr(voice_->stream)] {
            const auto s = stream.lock();
            const bool damaged = !s || s->isDamaged();
            foundation::dispatchAsyncMain([weak, damaged] {
                if (auto self = weak.lock()) self->finished(!damaged);
            });
        };
    }
    output.addVoice(voice_);
    return true;
}

void AudioPlayer::pause() {
    if (!voice_) return;
    auto& output = AudioOutput::shared();
    output.sync();
    std::shared_ptr<detail::Voice> tail;
    {
        std::lock_guard lock(mixMutex());
        if (voice_->playing && voice_->gain > 0.0f) {
            // What was sounding fades out from where it is; the player keeps its position.
            tail = std::make_shared<detail::Voice>(*voice_);
            // If the sound runs out during the fade, the mix would call this and report a pause as
            // a finish.
            tail->onFinish = nullptr;
            tail->endsWhenSilent = true;
            tail->rampTo(0.0f, tail->framesFor(detail::kStopFadeSeconds));
        }
        // Cleared before removeVoice(), whose own sync could otherwise advance the position past
        // where the tail was copied.
        voice_->playing = false;
    }
    output.removeVoice(voice_);
    if (tail) output.addVoice(tail);
}

void AudioPlayer::stop() { pause(); }

bool AudioPlayer::isPlaying() const {
    if (!voice_) return false;
    AudioOutput::shared().sync();
    std::lock_guard lock(mixMutex());
    return voice_->playing;
}

double AudioPlayer::currentTime() const {
    if (!voice_) return 0.0;
    AudioOutput::shared().sync();
    std::lock_guard lock(mixMutex());
    return double(voice_->position) / voice_->stream->sampleRate();
}

void AudioPlayer::setCurrentTime(double seconds) {
    if (!voice_) return;
    auto& output = AudioOutput::shared();
    output.sync();
    {
        std::lock_guard lock(mixMutex());
        auto& stream = *voice_->stream;
        double frame = std::isfinite(seconds) ? seconds * stream.sampleRate() : 0.0;
        // Held to the last frame: in a sound of 44100 frames at 44100 Hz, seeking to 2 s gives
        // 88200, clamped to 44099. An empty sound gives 0.
        frame = std::clamp(frame, 0.0, std::max(double(stream.frames() - 1), 0.0));
        voice_->position = int64_t(std::llround(frame));
        stream.setPlayhead(voice_->position);
    }
    // The end of a playing sound moved.
    output.removeVoice(voice_);
    // Playing is read again because the sync in removeVoice() may have ended the sound.
    std::unique_lock lock(mixMutex());
    if (voice_->playing) {
        lock.unlock();
        output.addVoice(voice_);
    }
}

float AudioPlayer::volume() const {
    if (!voice_) return 1.0f;
    std::lock_guard lock(mixMutex());
    return voice_->volume;
}

void AudioPlayer::setVolume(float volume) {
    if (!voice_) return;
    AudioOutput::shared().sync();
    std::lock_guard lock(mixMutex());
    // NaN needs its own test, as std::max(NaN, 0) returns NaN. Values above 1 are kept; the mix
    // limits its sum to full scale.
    const float target = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
    voice_->rampTo(target, voice_->playing ? voice_->framesFor(detail::kGainRampSeconds) : 0);
}

// Counts down as the mix wraps around: set to 2, it reads 1 during the second pass. A negative
// setting stays -1.
int AudioPlayer::numberOfLoops() const {
    if (!voice_) return 0;
    std::lock_guard lock(mixMutex());
    return voice_->loopsLeft;
}

void AudioPlayer::setNumberOfLoops(int loops) {
    if (!voice_) return;
    auto& output = AudioOutput::shared();
    output.sync();
    bool playing;
    {
        std::lock_guard lock(mixMutex());
        voice_->loopsLeft = loops < 0 ? -1 : loops;
        playing = voice_->playing;
    }
    // A voice already in the output is not added twice.
    if (playing) output.addVoice(voice_); // re-times the end
}

void AudioPlayer::setMeteringEnabled(bool enabled) {
    metering_ = enabled;
    if (!enabled) {
        std::fill(average_.begin(), average_.end(), SilencePower);
        std::fill(peak_.begin(), peak_.end(), SilencePower);
    }
}

void AudioPlayer::updateMeters() {
    if (!voice_ || !metering_) return;
    AudioOutput::shared().sync();
    std::lock_guard lock(mixMutex());
    const auto& stream = *voice_->stream;
    const int channels = stream.channels();
    if (!voice_->playing) {
        std::fill(average_.begin(), average_.end(), SilencePower);
        std::fill(peak_.begin(), peak_.end(), SilencePower);
        return;
    }
    // At 44100 Hz this is 2205 frames. Just after the start or a loop fewer lie behind the
    // position, and at 0 none, which reads as silence.
    const int64_t window = std::max<int64_t>(1, int64_t(kMeterWindowSeconds * stream.sampleRate()));
    const int64_t end = voice_->position;
    const int64_t start = std::max<int64_t>(0, end - window);
    meterScratch_.resize(size_t(end - start) * channels);
    // May return fewer frames than asked where blocks are not held in memory, so the levels below
    // are taken over n frames.
    const int64_t n = stream.read(start, int(end - start), meterScratch_.data());
    for (int c = 0; c < channels; ++c) {
        double sum = 0, top = 0;
        for (int64_t f = 0; f < n; ++f) {
            const double x = meterScratch_[size_t(f * channels + c)];
            sum += x * x;
            top = std::max(top, std::abs(x));
        }
        // The average is the root mean square over the window, the peak its largest absolute
        // sample.
        average_[size_t(c)] = n > 0 ? decibels(std::sqrt(sum / double(n))) : SilencePower;
        peak_[size_t(c)] = n > 0 ? decibels(top) : SilencePower;
    }
}

float AudioPlayer::averagePowerForChannel(int channel) const {
    return channel >= 0 && size_t(channel) < average_.size() ? average_[size_t(channel)] : SilencePower;
}

float AudioPlayer::peakPowerForChannel(int channel) const {
    return channel >= 0 && size_t(channel) < peak_.size() ? peak_[size_t(channel)] : SilencePower;
}

void AudioPlayer::didFinishPlaying(bool) {}

void AudioPlayer::finished(bool successfully) {
    // A player restarted before this turn has not finished any more.
    if (isPlaying()) return;
    auto self = shared_from_this();
    didFinishPlaying(successfully);
    // A delegate that no longer exists is skipped.
    if (auto d = delegate_.lock()) d->audioPlayerDidFinishPlaying(self, successfully);
    if (finishHandler_) finishHandler_(successfully);
}

} // namespace media
