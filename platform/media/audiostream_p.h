#pragma once

// A sound file decoded on a thread of its own into float samples at the mixing
// rate, in blocks of a few thousand frames: opening reads only the header, so
// starting a sound never waits for its decoding. The start of a sound is kept
// once decoded (loops and rewinds need it at once); past it, only the blocks
// around where the sound plays are held, so a long sound costs a few seconds of
// samples.

#include <platform/foundation/error.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace media::detail {

// Bounds checked on the header, before anything is decoded.
constexpr int kMinimumSampleRate = 1000;
constexpr int kMaximumSampleRate = 384000;
constexpr int kMaximumChannels = 32;
constexpr double kMaximumSeconds = 6 * 60 * 60;

class AudioStream {
public:
    // Reads the header and starts decoding; null with error when the file holds no
    // audio we can play. Files of a few kilobytes are decoded before this returns,
    // so what they hold (or that they hold nothing) is known at once.
    static std::shared_ptr<AudioStream> open(const QString& path, int sampleRate, foundation::Error* error);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int channels() const { return channels_; } // 1, or 2 (more are mixed down keeping each one's level)
    int sampleRate() const { return sampleRate_; }
    // The length decoded once the end was reached, the stated length before.
    int64_t frames() const;
    // The decoder reached the end (or gave up).
    bool isComplete() const;
    // Decoding met damage or the file ended well before its stated length.
    bool isDamaged() const;

    // Adds gain x frames [from, from + count) to out (stereo, interleaved), as far as
    // they are decoded; the number of frames added.
    int mixInto(int64_t from, int count, float gain, float* out) const;
    // The same with a gain that starts at gain and changes by step after every frame.
    int mixRampInto(int64_t from, int count, float gain, float step, float* out) const;
    // Copies frames [from, from + count) (channels() per frame) to out as far as decoded.
    int read(int64_t from, int count, float* out) const;
    // Where the sound plays now: the decoder works ahead of it.
    void setPlayhead(int64_t frame);
    // Waits until [from, until) is decoded, the stream is complete, or the time is up.
    void waitFor(int64_t from, int64_t until, std::chrono::milliseconds limit) const;

private:
    AudioStream() = default;
    struct Decoder;
    void run();
    // Hands take(samples, frames, framesBefore) each decoded run of [from, from + count).
    template <class Take> int walk(int64_t from, int count, Take&& take) const;

    QString path_;
    int channels_ = 0;
    int sampleRate_ = 0;
    int64_t statedFrames_ = 0;
    bool statedIsExact_ = false; // from the header, not guessed from the bit rate
    bool knownShort_ = false;    // found cut short before decoding reached the end, and said then
    bool probeEnd_ = false;      // the decoding thread reads the file's end for a cut (once)

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    // Guarded by mutex_:
    std::vector<std::shared_ptr<const std::vector<float>>> blocks_;
    int64_t playhead_ = 0;
    int64_t decodedFrames_ = -1; // the length, once the end is reached
    bool complete_ = false;
    bool damaged_ = false;
    bool decoding_ = true; // false once the decoding thread has ended
    // Set under mutex_ (waits test it), read without it by the decoding loop, which would
    // otherwise take the lock the mixer holds for every packet.
    std::atomic<bool> stop_ = false;

    std::unique_ptr<Decoder> decoder_;
    std::thread worker_;

    // The next block the decoder should make, or -1 when it has none to make; mutex_ held.
    int64_t blockToDecode() const;
    void reportCutShort() const;
    // Reads the file's last packets through a second opening; stopping the stream ends it.
    void probeEnd();
};

} // namespace media::detail
