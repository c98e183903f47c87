// bench-deps: Quillon::runtime
// The lip-sync choreography of a 30-second line (about 75 words, 300 phonemes) for a
// five-tile mouth, built as the line is prepared. Target: under 1 ms.

#include <platform/foundation/bundle.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNTexture.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QJsonObject>
#include <QStringList>

namespace {

// Measures how long it takes to turn the phoneme timings of one spoken line into the sprite steps
// of a mouth. A made-up line supplies phonemes, their times and the word times as comma-joined
// strings in a JSON object, and the line object is built from it once. The timed loop then derives
// a new choreography from that same line and mouth on each pass, so parsing and set-up stay
// outside the measurement.
QJsonObject thirtySecondLine() {
    const QStringList symbols = {"HH", "AH0", "L", "OW1", "F", "AA1", "K", "S", "W", "EH1", "R", "IY", "T", "NG"};
    QStringList phonemes, starts, ends, wordStarts, wordEnds;
    double t = 0;
    int k = 0;
    // A word takes 4 x 0.085 + 0.06 = 0.4 seconds, so words start at 0, 0.4 and so on up to 29.2,
    // which gives 74 words and 296 phonemes.
    while (t < 29.5) {
        wordStarts.append(QString::number(t));
        for (int p = 0; p < 4; ++p, ++k) {
            phonemes.append(symbols.at(k % symbols.size()));
            starts.append(QString::number(t));
            t += 0.085;
            ends.append(QString::number(t));
        }
        wordEnds.append(QString::number(t));
        t += 0.06;
    }
    return QJsonObject{{"phonemes", phonemes.join(',')},
                       {"phonemestart", starts.join(',')},
                       {"phonemeend", ends.join(',')},
                       {"wordstart", wordStarts.join(',')},
                       {"wordend", wordEnds.join(',')}};
}

void BM_LipSyncOfAThirtySecondLine(benchmark::State& state) {
    foundation::Bundle::setMainBundlePath(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
    const auto line = QFNDiscourseLine::lineWithSpeakingNode(nullptr, QString(), "line", {}, "", thirtySecondLine());
    QImage sheet(50, 10, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::red);
    auto mouth = QFNNode::node();
    mouth->updateTextureWithTexture(QFNTexture::textureWithImage(sheet), 5, 1, 5);
    // Without a mapping the error keeps the timed loop from running, so no figure is reported for
    // an empty choreography.
    if (!QFNCharacterNode::phonemeMappingForNumberOfTiles(5)) state.SkipWithError("no phoneme mapping for 5 tiles");
    qsizetype steps = 0;
    for (auto _ : state) {
        const auto choreography = QFNCharacterNode::spriteChoreographyForDiscourseLine(line, *mouth);
        steps = choreography->indices().size();
        benchmark::DoNotOptimize(choreography);
    }
    state.counters["phonemes"] = double(line->discourseTimings()->phonemes()->size());
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_LipSyncOfAThirtySecondLine)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

} // namespace

BENCHMARK_MAIN();
