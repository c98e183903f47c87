#pragma once

// An editor project exported into the app template, built against the installed story
// library and played headless: the player's sound as samples, and how two runs' sounds
// differ. Needs programrun.h's build definitions.

#include <editor/export/QVEAppProjectExport.h>
#include <editor/project/QVEProjectDocument.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <tests/support/programrun.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace exportedapp {

// The interleaved stereo samples of the player's 16-bit WAV, and its rate.
inline std::vector<qint16> samplesOf(const QString& path, int* rate) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF")) return {};
    *rate = *reinterpret_cast<const qint32*>(bytes.constData() + 24);
    std::vector<qint16> samples(size_t(bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.constData() + 44, samples.size() * 2);
    return samples;
}

// How loud b differs from a over [from, to) seconds (root mean square, full scale 1).
inline double difference(const std::vector<qint16>& a, const std::vector<qint16>& b, int rate, double from, double to) {
    const size_t begin = size_t(from * rate) * 2, end = std::min({size_t(to * rate) * 2, a.size(), b.size()});
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += std::pow((b[i] - a[i]) / 32768.0, 2);
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0;
}

// Exports the saved project below the scratch folder and builds it against the prefix;
// the build folder, or nothing after a reported failure.
inline QString exportAndBuild(QVEProjectDocument& saved, const QString& prefix, const QString& scratch) {
    const QString exported = scratch + "/Exported", build = scratch + "/build";
    const auto resources = QVEAppProjectExport::EditorResources::forResourcesFolder(prefix + "/share/pagemill");
    foundation::Error error;
    if (!QVEAppProjectExport::exportToFolder(saved, resources.templateFolder, QUrl::fromLocalFile(exported),
                                             resources.imagesFolder, &error)) {
        ADD_FAILURE() << error.toString().toStdString();
        return {};
    }
    const programrun::ProgramRun compile = programrun::buildAppProject(exported, build, prefix);
    if (!compile.ok) {
        ADD_FAILURE() << compile.output.toStdString();
        return {};
    }
    return build;
}

struct Played {
    std::vector<qint16> samples;
    int rate = 0;
};

// Plays the built story headless at 10 frames a second, 1024 x 768, writing the frames to
// scratch/name and the sound to scratch/name.wav.
inline Played play(const QString& build, const QString& scratch, const QString& name, int frames,
                   const QStringList& extra = {}) {
    const programrun::ProgramRun run = programrun::run(
        build + "/quillon-player",
        QStringList{build + "/Story", "--frames", QString::number(frames), "--fps", "10", "--size", "1024x768",
                    "--audio-out", scratch + "/" + name + ".wav", "--out", scratch + "/" + name} +
            extra,
        programrun::headlessEnvironment());
    EXPECT_TRUE(run.ok) << run.output.toStdString();
    Played played;
    played.samples = samplesOf(scratch + "/" + name + ".wav", &played.rate);
    EXPECT_GT(played.rate, 0);
    return played;
}

} // namespace exportedapp
