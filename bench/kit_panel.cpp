// bench-deps: Quillon::editor_widgets Quillon::appkit Qt6::Widgets
// A panel of 40 kit controls (buttons with titles, gradient bars, sliders, tinted
// icons with labels) in a shown window, painted into the window's image through the
// kit's painter, against a bare QPainter drawing the same shapes straight into the same
// image. Both run alternately in one loop; the minimum of each is reported, and the two
// images must agree to a level of rounding. (A hidden panel would look its screen up
// on every paint-device query, which a window on screen never does.)

#include "gui_main.h"

#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/view.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int kColumns = 4, kRows = 10;
constexpr double kWidth = 110, kHeight = 26;
constexpr QSize kPanel(4 * 120 + 10, 10 * 30 + 10);

QRectF controlFrame(int i) { return {10.0 + (i % kColumns) * 120, 10.0 + (i / kColumns) * 30, kWidth, kHeight}; }

std::shared_ptr<appkit::Image> icon() {
    static const auto image = [] {
        auto img = std::make_shared<appkit::Image>(QSizeF(16, 16));
        appkit::Painter p(&img->pixels(), img->size(), false);
        p.fillPath(graphics::Path::ellipse(QRectF(1, 1, 14, 14)), QColor(Qt::white));
        p.end();
        img->tint(QVEStyle::buttonIconColorNormalColor());
        return img;
    }();
    return image;
}

// One control of the panel, drawn with the kit's painter in its own (unflipped) coordinates.
class Control : public appkit::View<QWidget> {
public:
    Control(QWidget* parent, int kind, QString title) : View(parent), kind_(kind), title_(std::move(title)) {}
    // The button fills its bounds first.
    bool isOpaque() const override { return kind_ == 0; }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        const QRectF b = p.bounds();
        switch (kind_) {
        case 0:
            p.fillRect(b, QVEStyle::mainButtonColor());
            p.fillPath(graphics::Path::roundedRect(b.adjusted(1, 1, -1, -1), 4), QVEStyle::brighterButtonColor());
            p.drawText(title_, QVEStyle::mediumFont(), QVEStyle::brightestColorText(), b, Qt::AlignCenter);
            break;
        case 1:
            p.fillGradient(b.adjusted(2, 2, -2, -2), QVEStyle::logoGradient(), 0);
            break;
        case 2:
            p.fillRect(QRectF(0, b.height() / 2 - 2, b.width(), 4), QVEStyle::sliderTrackColor());
            p.fillRect(QRectF(0, b.height() / 2 - 2, b.width() * 0.6, 4), QVEStyle::sliderBarColor());
            p.fillPath(graphics::Path::ellipse(QRectF(b.width() * 0.6 - 6, b.height() / 2 - 6, 12, 12)),
                       QVEStyle::brightestColorText());
            break;
        default:
            p.drawImage(*icon(), QRectF(5, 5, 16, 16));
            p.drawText(title_, QVEStyle::smallFont(), QVEStyle::secondaryTextColor(),
                       QRectF(26, 0, b.width() - 26, b.height()), Qt::AlignLeft | Qt::AlignVCenter);
            break;
        }
    }

private:
    int kind_;
    QString title_;
};

class Panel : public appkit::View<QWidget> {
public:
    Panel() {
        resize(kPanel);
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* c = new Control(this, i % 4, QStringLiteral("Control %1").arg(i));
            appkit::setFrame(c, controlFrame(i));
        }
    }

    bool isOpaque() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillRect(p.bounds(), QVEStyle::sidePanelColor());
    }
};

// Ours: the panel and its controls rendered into the image, as a window's repaint does.
[[gnu::noinline]] void paintOurs(Panel& panel, QImage& image) {
    image.fill(Qt::transparent);
    panel.render(&image);
}

// The same shapes with a bare painter, in Qt's coordinates of the image. It leaves out
// what makes them controls (a widget each, its paint event and painter): that cost is
// what this measures.
[[gnu::noinline]] void paintBare(QImage& image) {
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(QRect(QPoint(0, 0), kPanel), QVEStyle::sidePanelColor());
    const QFont medium = graphics::layoutFont(QVEStyle::mediumFont());
    const QFont small = graphics::layoutFont(QVEStyle::smallFont());
    QImage text(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
    QLinearGradient logo;
    logo.setStops(QVEStyle::logoGradient().stops());
    for (int i = 0; i < kColumns * kRows; ++i) {
        const QRectF f = controlFrame(i);
        // Unflipped controls in an unflipped panel: Qt's top is panel height - y - h.
        const QRectF q(f.x(), kPanel.height() - f.y() - f.height(), f.width(), f.height());
        const QString title = QStringLiteral("Control %1").arg(i);
        p.save();
        p.translate(q.topLeft());
        const QRectF b(0, 0, q.width(), q.height());
        switch (i % 4) {
        case 0: {
            p.fillRect(b, QVEStyle::mainButtonColor());
            QPainterPath rounded;
            rounded.addRoundedRect(b.adjusted(1, 1, -1, -1), 4, 4);
            p.fillPath(rounded, QVEStyle::brighterButtonColor());
            p.setFont(medium);
            p.setPen(QVEStyle::brightestColorText());
            p.drawText(b, Qt::AlignCenter, title);
            break;
        }
        case 1: {
            const QRectF r = b.adjusted(2, 2, -2, -2);
            logo.setStart(r.left(), r.center().y());
            logo.setFinalStop(r.right(), r.center().y());
            QPainterPath path;
            path.addRect(r);
            p.fillPath(path, logo);
            break;
        }
        case 2: {
            // y up inside the control: the track's band is the same either way.
            p.fillRect(QRectF(0, b.height() / 2 - 2, b.width(), 4), QVEStyle::sliderTrackColor());
            p.fillRect(QRectF(0, b.height() / 2 - 2, b.width() * 0.6, 4), QVEStyle::sliderBarColor());
            QPainterPath knob;
            knob.addEllipse(QRectF(b.width() * 0.6 - 6, b.height() / 2 - 6, 12, 12));
            p.fillPath(knob, QVEStyle::brightestColorText());
            break;
        }
        default:
            p.drawImage(QRectF(5, b.height() - 5 - 16, 16, 16), icon()->pixels());
            // A label's text lies on nothing of its own: its glyphs blend onto transparent
            // pixels, then onto the panel.
            text.fill(Qt::transparent);
            {
                QPainter t(&text);
                t.setFont(small);
                t.setPen(QVEStyle::secondaryTextColor());
                t.drawText(QRectF(26, 0, b.width() - 26, b.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
            }
            p.drawImage(QPointF(0, 0), text);
            break;
        }
        p.restore();
    }
}

int largestDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                              std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
        }
    return worst;
}

void BM_KitPanelPaint(benchmark::State& state) {
    Panel panel;
    panel.show();
    QImage ours(kPanel, QImage::Format_ARGB32_Premultiplied);
    QImage bare(kPanel, QImage::Format_ARGB32_Premultiplied);
    using Clock = std::chrono::steady_clock;
    double oursMin = std::numeric_limits<double>::max(), bareMin = oursMin;
    // Fonts and glyph caches load on the first paint, long before a user's window repaints.
    paintOurs(panel, ours);
    paintBare(bare);
    for (auto _ : state) {
        auto t0 = Clock::now();
        paintOurs(panel, ours);
        auto t1 = Clock::now();
        paintBare(bare);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.constBits());
        benchmark::DoNotOptimize(bare.constBits());
        oursMin = std::min(oursMin, std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareMin = std::min(bareMin, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    // Source-over in another order rounds a level apart at most.
    const int difference = largestDifference(ours, bare);
    if (difference > 2) state.SkipWithError("the kit and the bare painter drew different panels");
    state.counters["ours_min_us"] = oursMin;
    state.counters["bare_min_us"] = bareMin;
    state.counters["ratio"] = oursMin / bareMin;
    state.counters["largest_difference"] = difference;
}

} // namespace

BENCHMARK(BM_KitPanelPaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return benchmain::runGuiBenchmarks<QApplication>(argc, argv, [] {
        registerApplicationFonts(editorFontFolders(QStringLiteral(QUILLON_SOURCE_DIR "/resources")));
    });
}
