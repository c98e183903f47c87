/*
 * Builds a complete WAV file in memory: the samples are written first, because the header in front
 * of them needs their total size.
 */
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <numbers>

// A WAV of a 440 Hz sine at amplitude 0.5, as 16-bit integers or 32-bit floats.
inline QByteArray sineWav(int rate, int channels, bool floatSamples, int seconds = 1) {
    const int bytesPerSample = floatSamples ? 4 : 2;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // QDataStream writes floats as 8-byte doubles by default, which would contradict the 4 bytes
    // per sample given in the header.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (int i = 0; i < rate * seconds; ++i) {
        const double v = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (floatSamples)
                out << float(v);
            else
                out << qint16(std::lround(v * 32767));
        }
    }
    QByteArray wav;
    QDataStream w(&wav, QIODevice::WriteOnly);
    w.setByteOrder(QDataStream::LittleEndian);
    w.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    w << quint32(36 + data.size());
    w.writeRawData("WAVEfmt ", 8);
    // Format 3 is IEEE float and 1 is integer PCM.
    w << quint32(16) << quint16(floatSamples ? 3 : 1) << quint16(channels) << quint32(rate)
      << quint32(rate * channels * bytesPerSample) << quint16(channels * bytesPerSample) << quint16(bytesPerSample * 8);
    w.writeRawData("data", 4);
    w << quint32(data.size());
    wav.append(data);
    return wav;
}
