#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/problems.h>
#include <platform/media/audiooutput.h>
#include <platform/media/audiovoice_p.h>
#include <platform/media/samples_p.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace media {

namespace detail {
// One lock for every voice and output: mixing is short and players touch little.
std::mutex& mixMutex() {
    static auto* m = new std::mutex;
    return *m;
}
} // namespace detail

using detail::mixMutex;
using detail::Voice;

struct AudioOutput::State {
    std::vector<std::shared_ptr<Voice>> voices;
    std::function<void(const float*, int)> tap;
};

AudioOutput::AudioOutput(int sampleRate) : state_(std::make_unique<State>()), sampleRate_(sampleRate) {}

AudioOutput::~AudioOutput() {
    std::lock_guard lock(mixMutex());
    for (auto& v : state_->voices) v->playing = false;
    state_->voices.clear();
}

int AudioOutput::activeVoiceCount() const {
    std::lock_guard lock(mixMutex());
    return int(state_->voices.size());
}

void AudioOutput::setTap(std::function<void(const float*, int)> tap) {
    // What was due goes to the old tap; the new one records from now on.
    sync();
    std::lock_guard lock(mixMutex());
    state_->tap = std::move(tap);
}

void AudioOutput::addVoice(const std::shared_ptr<Voice>& voice) {
    sync();
    {
        std::lock_guard lock(mixMutex());
        if (std::find(state_->voices.begin(), state_->voices.end(), voice) == state_->voices.end())
            state_->voices.push_back(voice);
    }
    voicesChanged();
}

void AudioOutput::removeVoice(const std::shared_ptr<Voice>& voice) {
    sync();
    {
        std::lock_guard lock(mixMutex());
        std::erase(state_->voices, voice);
    }
    voicesChanged();
}

// Lock held by the caller.
void AudioOutput::mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * Channels, 0.0f);
    auto& voices = state_->voices;
    for (size_t i = 0; i < voices.size();) {
        Voice& v = *voices[i];
        detail::AudioStream& stream = *v.stream;
        int done = 0;
        while (v.playing && done < frames) {
            stream.setPlayhead(v.position);
            const int64_t length = stream.frames();
            const bool complete = stream.isComplete();
            int want = complete ? int(std::clamp<int64_t>(length - v.position, 0, frames - done)) : frames - done;
            // A fading copy plays only to the end of its fade.
            if (v.endsWhenSilent) want = std::min(want, v.rampLeft);
            if (waitsForDecoding()) stream.waitFor(v.position, v.position + want, DecodingPatience);
            float* o = out + size_t(done) * Channels;
            int n = 0;
            // A changing gain moves one step a frame, then the rest plays at the new gain.
            const int ramp = std::min(want, v.rampLeft);
            if (ramp > 0) {
                n = stream.mixRampInto(v.position, ramp, v.gain + v.rampStep, v.rampStep, o);
                v.gain += v.rampStep * float(n);
                v.rampLeft -= n;
                if (v.rampLeft == 0) v.gain = v.volume;
            }
            if (n == ramp && want > n) n += stream.mixInto(v.position + n, want - n, v.gain, o + size_t(n) * Channels);
            done += n;
            v.position += n;
            if (v.endsWhenSilent && v.rampLeft == 0) {
                v.playing = false;
                break;
            }
            if (stream.isComplete() && v.position >= stream.frames()) {
                v.position = 0;
                if (v.loopsLeft != 0) {
                    if (v.loopsLeft > 0) --v.loopsLeft;
                } else {
                    v.playing = false;
                    if (v.onFinish) v.onFinish();
                }
            } else if (n < want || n == 0) {
                // Not decoded yet: the sound waits (silent) rather than skipping ahead.
                break;
            }
        }
        stream.setPlayhead(v.position);
        if (!v.playing)
            voices.erase(voices.begin() + long(i));
        else
            ++i;
    }
    // Limited as a device limits what it plays, so what a tap records is what is heard.
    detail::clampToFullScale(out, size_t(frames) * Channels);
    if (state_->tap) state_->tap(out, frames);
}

namespace {

// Consumes the mix at the sample rate on the foundation clock: every query or
// change of a player first mixes what the clock says has played since, and a
// main-queue timer wakes it when the next sound is due to end.
class NullOutput final : public AudioOutput {
public:
    explicit NullOutput(int rate) : AudioOutput(rate) { epoch_ = foundation::clock().now(); }
    ~NullOutput() override { cancelTimer(); }

    bool isNull() const override { return true; }
    // Time stands still for the decoder here: what is due is mixed, never skipped.
    bool waitsForDecoding() const override { return true; }

    void sync() override {
        std::unique_lock lock(mixMutex());
        const double now = foundation::clock().now();
        // A tap records the quiet between sounds too, so what it hears keeps the clock's time.
        const bool recording = bool(state_->tap);
        if (state_->voices.empty() && !recording) {
            epoch_ = now;
            consumed_ = 0;
            return;
        }
        const int64_t target = int64_t(std::floor((now - epoch_) * sampleRate_));
        while (consumed_ < target && (recording || !state_->voices.empty())) {
            const int n = int(std::min<int64_t>(target - consumed_, ChunkFrames));
            mix(scratch_, n);
            consumed_ += n;
        }
        if (state_->voices.empty() && !recording) {
            epoch_ = now;
            consumed_ = 0;
        }
        lock.unlock();
        voicesChanged();
    }

protected:
    void voicesChanged() override {
        // Wake when the soonest finite voice has played out.
        std::unique_lock lock(mixMutex());
        int64_t soonest = std::numeric_limits<int64_t>::max();
        for (auto& v : state_->voices) {
            if (v->loopsLeft < 0) continue;
            const int64_t frames = v->stream->frames();
            const int64_t left = std::max<int64_t>(frames - v->position, 0) + int64_t(v->loopsLeft) * frames;
            soonest = std::min(soonest, left);
        }
        const double now = foundation::clock().now();
        lock.unlock();
        cancelTimer();
        if (soonest == std::numeric_limits<int64_t>::max()) return;
        // Half a frame past the last frame's time, so the floor in sync() reaches it.
        const double due = (double(consumed_ + soonest) + 0.5) / sampleRate_;
        const double delay = std::max(due - (now - epoch_), 0.5 / sampleRate_);
        timer_ = foundation::MainQueue::main().after(delay, [this] {
            timer_ = 0;
            sync();
        });
    }

private:
    void cancelTimer() {
        if (timer_) foundation::MainQueue::main().cancel(timer_);
        timer_ = 0;
    }

    static constexpr int ChunkFrames = 4096;
    float scratch_[ChunkFrames * Channels];
    double epoch_ = 0;
    int64_t consumed_ = 0;
    foundation::TaskId timer_ = 0;
};

// Qt pulls the mix from this device on its audio thread (or the thread of the sink).
class MixDevice final : public QIODevice {
public:
    MixDevice(AudioOutput* output, QAudioFormat format, std::function<void(float*, int)> mixer)
        : format_(format), mixer_(std::move(mixer)) {
        (void)output;
        open(QIODevice::ReadOnly);
    }
    qint64 bytesAvailable() const override { return std::numeric_limits<int>::max(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxlen) override {
        const int bytesPerFrame = format_.bytesPerFrame();
        const int frames = int(std::min<qint64>(maxlen / bytesPerFrame, 8192));
        if (frames <= 0) return 0;
        buffer_.resize(size_t(frames) * AudioOutput::Channels);
        mixer_(buffer_.data(), frames);
        if (format_.sampleFormat() == QAudioFormat::Float) {
            auto* out = reinterpret_cast<float*>(data);
            std::copy(buffer_.begin(), buffer_.end(), out);
        } else {
            auto* out = reinterpret_cast<int16_t*>(data);
            for (size_t i = 0; i < buffer_.size(); ++i) out[i] = int16_t(std::lrint(buffer_[i] * 32767.0f));
        }
        return qint64(frames) * bytesPerFrame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QAudioFormat format_;
    std::function<void(float*, int)> mixer_;
    std::vector<float> buffer_;
};

class DeviceOutput final : public AudioOutput {
public:
    DeviceOutput(const QAudioDevice& device, const QAudioFormat& format) : AudioOutput(format.sampleRate()) {
        device_ = std::make_unique<MixDevice>(this, format, [this](float* out, int frames) {
            std::lock_guard lock(mixMutex());
            mix(out, frames);
        });
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->setBufferSize(format.bytesForDuration(60000));
        sink_->start(device_.get());
    }
    ~DeviceOutput() override {
        sink_->stop();
        sink_.reset();
    }
    bool isNull() const override { return false; }

private:
    std::unique_ptr<MixDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
};

bool wantsNullOutput() {
    const QByteArray choice = qgetenv("QUILLON_AUDIO");
    if (choice == "null") return true;
    if (choice == "device") return false;
    return qgetenv("QT_QPA_PLATFORM") == "offscreen" || !QCoreApplication::instance();
}

std::unique_ptr<AudioOutput> makeOutput() {
    if (!wantsNullOutput()) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isNull()) {
            QAudioFormat format;
            format.setSampleRate(std::clamp(device.preferredFormat().sampleRate(), 8000, 192000));
            format.setChannelCount(AudioOutput::Channels);
            format.setSampleFormat(QAudioFormat::Float);
            if (!device.isFormatSupported(format)) format.setSampleFormat(QAudioFormat::Int16);
            if (device.isFormatSupported(format)) return std::make_unique<DeviceOutput>(device, format);
        }
        // Sound was wanted: the reader hears nothing, so say so once.
        foundation::Problems::report(foundation::ProblemSeverity::Warning, QStringLiteral("sound output"),
                                     device.isNull() ? QStringLiteral("No sound device was found: sound is off.")
                                                     : QStringLiteral("The sound device plays none of our formats: "
                                                                      "sound is off."));
    }
    return std::make_unique<NullOutput>(44100);
}

std::unique_ptr<AudioOutput>& sharedSlot() {
    static auto* slot = new std::unique_ptr<AudioOutput>;
    return *slot;
}

std::mutex& sharedSlotMutex() {
    static auto* m = new std::mutex;
    return *m;
}

} // namespace

AudioOutput& AudioOutput::shared() {
    std::lock_guard lock(sharedSlotMutex());
    auto& slot = sharedSlot();
    if (!slot) {
        // The sink is a Qt object of the application's thread.
        auto* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread() && !wantsNullOutput()) {
            std::unique_ptr<AudioOutput> made;
            QMetaObject::invokeMethod(
                app, [&] { made = makeOutput(); }, Qt::BlockingQueuedConnection);
            slot = std::move(made);
        } else {
            slot = makeOutput();
        }
    }
    return *slot;
}

void AudioOutput::useDefaultOutput() {
    std::lock_guard lock(sharedSlotMutex());
    sharedSlot().reset();
}

void AudioOutput::useNullOutput(int sampleRate) {
    std::lock_guard lock(sharedSlotMutex());
    sharedSlot() = std::make_unique<NullOutput>(sampleRate);
}

} // namespace media
