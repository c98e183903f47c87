#pragma once

// The one mixing output. Every playing audio player is mixed into it. With a
// sound device, Qt Multimedia pulls the mix; without one (or when
// QUILLON_AUDIO=null, or on the offscreen platform) a clocked null output
// consumes the mix at the real rate on the foundation clock, so time stepped by
// hand plays sound without hardware.

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace media {

namespace detail {
struct Voice;
}

class AudioOutput {
public:
    // Channels of the mix (interleaved float, stereo).
    static constexpr int Channels = 2;

    // The process's output, made on first use.
    static AudioOutput& shared();
    // Replaces the shared output with a fresh clocked null output (tests and
    // benchmarks); players playing on the old one stop without a callback.
    static void useNullOutput(int sampleRate = 44100);
    // Drops the shared output; the next shared() chooses again from the environment.
    static void useDefaultOutput();

    virtual ~AudioOutput();

    int sampleRate() const { return sampleRate_; }
    // True for the clocked null output.
    virtual bool isNull() const = 0;
    // Mixes everything due on the clock (null output); nothing with a device.
    virtual void sync() {}
    // Number of voices being mixed now.
    int activeVoiceCount() const;
    // Sees every mixed block (interleaved, Channels per frame), on the mixing thread.
    void setTap(std::function<void(const float* samples, int frames)> tap);

    // Players: start or stop mixing a voice.
    void addVoice(const std::shared_ptr<detail::Voice>& voice);
    void removeVoice(const std::shared_ptr<detail::Voice>& voice);

protected:
    explicit AudioOutput(int sampleRate);
    // Mixes frames of every voice into out (Channels × frames, overwritten), limited to full scale.
    void mix(float* out, int frames);
    virtual void voicesChanged() {}
    // Whether the mix waits for sounds still being decoded (else they start late).
    virtual bool waitsForDecoding() const { return false; }
    static constexpr std::chrono::milliseconds DecodingPatience{5000};

    struct State;
    std::unique_ptr<State> state_;
    int sampleRate_;

    friend class AudioPlayer;
};

} // namespace media
