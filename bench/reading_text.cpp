// bench-deps: Quillon::runtime
// A 40-word reading text laid out (once, broken into lines between words) and drawn
// into one texture per line, beside the bare work for the same lines: one QTextLayout
// of the whole text broken at the same width and one QPainter drawing each line into an
// image of the same pixel size (the lines are checked equal; the reading text's tests
// compare its line textures with each line drawn alone). Both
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

// The floor: the whole text shaped once by one QTextLayout broken at the same width,
// each line painted once into an image of its line's pixel size. It leaves out the line
// nodes and their textures, the panel's own scene objects. Gives the lines' texts.
QStringList bareLines(const QString& text, double width, const QList<QSize>& pixelSizes, const QFont& font) {
    QString joined = text;
    for (QChar& c : joined)
        if (c.isSpace()) c = u' ';
    QTextLayout layout(joined, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(width);
    layout.endLayout();
    QStringList lines;
    for (int i = 0; i < layout.lineCount() && i < pixelSizes.size(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QImage image(pixelSizes.at(i), QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        line.draw(&painter, QPointF(0, -line.y()));
        lines << joined.mid(line.textStart(), line.textLength()).trimmed();
    }
    return lines;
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

    const double width = text->paragraphWidth();
    if (bareLines(kStory, width, sizes, font) != lines) state.SkipWithError("the floor broke the text elsewhere");

    using Clock = std::chrono::steady_clock;
    double ours = std::numeric_limits<double>::infinity(), bare = ours;
    for (auto _ : state) {
        auto t0 = Clock::now();
        text->setAttributedText(graphics::AttributedText(kStory, QFNLabelNode::textAttributesNormal()));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(bareLines(kStory, width, sizes, font));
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
