#pragma once

// The sample story's sounds: narration spoken word by word (espeak-ng when it is
// installed, soft tones shaped like speech otherwise) with exact word and phoneme
// times, generated music and sound effects, all written as CAF files.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace audio {

constexpr int kSampleRate = 22050;

struct Clip {
    std::vector<int16_t> samples; // mono, kSampleRate
    double duration() const { return double(samples.size()) / kSampleRate; }
};

// A word of a narrated line and its ARPAbet phonemes ("HH AH L OW").
struct Word {
    QString text;
    QString phonemes;
};

// Times of a spoken line, as the dialogue timing files list them.
struct LineTimings {
    QList<double> wordStart, wordEnd;
    QStringList phonemes;
    QList<double> phonemeStart, phonemeEnd;
};

// Speaks the words one by one, trimmed and joined with short gaps, so the word
// times are exact; a word's phonemes share its time evenly. `spoken` says
// whether a speech synthesizer made it.
Clip narrate(const QList<Word>& words, LineTimings* timings, bool* spoken = nullptr);
// Speaks the words now, for narrate() to use: called before the program starts any
// thread, so no child process is started from a threaded one.
void prepareVoices(const QStringList& words);

// A gentle looping tune: notes as semitones above A3 (-100 for a rest), each `beat` seconds.
Clip melody(const QList<int>& notes, double beat, double brightness);
Clip pop();
Clip chime();
Clip swish();

// A CAF file of 16-bit big-endian PCM, written through FFmpeg's muxer.
bool writeCaf(const Clip& clip, const QString& path, QString* error = nullptr);

} // namespace audio
