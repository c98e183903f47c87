// bench-deps: Quillon::runtime
// A 40-word reading text laid out (once, broken into lines between words) and drawn
// into one texture per line, beside the bare work for the same lines: one QTextLayout
// line and one QPainter drawing into an image of the same pixel size per line. (The
// reading text's tests compare its line textures with each line drawn alone.) Both
// run alternately in every iteration; the minimum of each is kept. Target: ours at
// most 1.3x the bare work.

#include "gui_main.h"

#include <platform/graphics/fonts.h>
#include <platform/graphics/textlayout.h>
#include <library/runtime/QFNLabelNode.h>
#include <library/runtime/QFNReadingUIText.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

const QString kStory =
    "Once upon a time, at the edge of a quiet wood, there lived a small red fox who loved to listen to the "
    "wind. Every evening she climbed the hill behind her den to wait for the first bright star.";

struct Theme : QFNSubtitleTheme {
    QFont font = graphics::FontRegistry::shared().fontOrSystem("RobotoSlab-Light", 28);
    std::optional<QFont> subtitleFont() const override { return font; }
    std::optional<graphics::Color> subtitleNormalColor() const override { return graphics::Color::white(); }
    std::optional<graphics::Color> subtitleHighlightColor() const override {
        return graphics::Color::fromRGB255(255, 200, 0);
    }
};

// The floor: each final line shaped once and painted once.
int bareLines(const QStringList& lines, const QList<QSize>& pixelSizes, const QFont& font) {
    int drawn = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QTextLayout layout(lines.at(i), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QImage image(pixelSizes.at(i), QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        layout.draw(&painter, QPointF(0, 0));
        drawn += line.isValid();
    }
    return drawn;
}

void BM_ReadingTextAgainstBareLines(benchmark::State& state) {
    QFNSubtitleTheme::setCurrent(std::make_shared<Theme>());
    const QFont font = graphics::layoutFont(*QFNLabelNode::font());
    auto text = std::make_shared<QFNReadingUIText>(QSizeF(700, 200));
    text->setAttributedText(graphics::AttributedText(kStory, QFNLabelNode::textAttributesNormal()));
    QStringList lines;
    QList<QSize> sizes;
    for (const auto& line : text->lineArray()) {
        lines.append(line->attributedText()->string());
        sizes.append(line->texture()->pixelSize());
    }
    if (kStory.split(' ').size() != 40) state.SkipWithError("the story is not 40 words");

    using Clock = std::chrono::steady_clock;
    double ours = std::numeric_limits<double>::infinity(), bare = ours;
    for (auto _ : state) {
        auto t0 = Clock::now();
        text->setAttributedText(graphics::AttributedText(kStory, QFNLabelNode::textAttributesNormal()));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(bareLines(lines, sizes, font));
        auto t2 = Clock::now();
        ours = std::min(ours, std::chrono::duration<double, std::micro>(t1 - t0).count());
        bare = std::min(bare, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    state.counters["lines"] = double(lines.size());
    state.counters["ours_us"] = ours;
    state.counters["bare_us"] = bare;
    state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_ReadingTextAgainstBareLines)->Iterations(400)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return benchmain::runGuiBenchmarks(argc, argv, [] {
        graphics::FontRegistry::shared().registerFontsInFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts"));
    });
}
