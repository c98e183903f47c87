/*
 * Draws through Painter into plain images and into child views of a window, then checks single
 * pixels against worked-out colours or against a reference drawing. Drawing coordinates in
 * unflipped painters run upwards from the bottom edge, while pixel reads count Qt rows from the
 * top, so many shapes sit centred and land on the same rows either way. An image's Painter lives
 * in an inner scope that closes before the pixels are read. Views paint when grab() asks for them,
 * so whatever a drawing depends on must be set before that call.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/shadowskirt.h>
#include <platform/appkit/view.h>

#include <gtest/gtest.h>

#include <functional>

using namespace appkit;

namespace {

// QImage leaves new pixels uninitialised, so the fill is what lets a test read alpha 0 as "nothing
// was drawn here".
QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A view whose drawing is a function handed in by the test. The parent widget owns it, which is
// why the tests create it with new and seldom delete it.
class Sketch : public View<QWidget> {
public:
    Sketch(QWidget* parent, std::function<void(Painter&)> draw) : View(parent), draw_(std::move(draw)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // A fresh Painter for every paint event: alpha, clip or shadow set by one run of the
        // drawing cannot leak into the next.
        Painter p(this);
        draw_(p);
    }

private:
    std::function<void(Painter&)> draw_;
};

} // namespace

TEST(PainterPixels, TranslucentCopyFillReplacesOnlyTheViewsOwnPixels) {
    // In the view's own pixels the copy replaces what it drew before: still translucent.
    QImage img = blank(20, 20);
    {
        Painter p(&img, QSizeF(20, 20), false);
        p.fillRect(p.bounds(), QColor(255, 0, 0));
        // No compositing mode is given, and the test relies on the default being a copy:
        // source-over on the opaque red would leave alpha 255 and some red instead of 128 and 0.
        p.fillRect(QRectF(5, 5, 10, 10), QColor(0, 0, 255, 128));
    }
    EXPECT_EQ(qAlpha(img.pixel(10, 10)), 128);
    EXPECT_EQ(qRed(QColor::fromRgba(img.pixel(10, 10)).rgb()), 0);
    // In a window, what lies beneath the view still shows through it.
    QWidget window;
    window.resize(40, 40);
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    window.setPalette(palette);
    auto* view = new Sketch(&window, [](Painter& p) { p.fillRect(p.bounds(), QColor(0, 0, 255, 128)); });
    setFrame(view, QRectF(10, 10, 20, 20));
    const QImage shot = window.grab().toImage();
    const QColor c = shot.pixelColor(20, 20);
    EXPECT_EQ(c.alpha(), 255);
    // Blue at alpha 128 over opaque red leaves 255 * (1 - 128/255) = 127 of the red and adds 128
    // of blue.
    EXPECT_NEAR(c.red(), 127, 3);
    EXPECT_NEAR(c.blue(), 128, 3);
}

TEST(PainterPixels, ShadowOffsetDownFallsBelowTheShapeInFlippedAndUnflippedViews) {
    for (bool flipped : {false, true}) {
        QImage img = blank(40, 40);
        {
            Painter p(&img, QSizeF(40, 40), flipped);
            // Negative y means down, whichever way the painter is flipped. The blur is 0, so the
            // shadow has a hard edge and covers rows 14...33.
            p.setShadow(Shadow{QPointF(0, -4), 0, QColor(0, 0, 0)});
            p.fillRect(QRectF(10, 10, 20, 20), QColor(255, 255, 255), Compositing::SourceOver);
        }
        // The shape covers Qt rows 10...29 either way; its shadow shows below them.
        EXPECT_EQ(img.pixelColor(20, 20), QColor(255, 255, 255)) << flipped;
        // Row 32 lies past the shape's last row, 29, but inside the shadow, so it shows pure
        // black.
        EXPECT_EQ(img.pixelColor(20, 32), QColor(0, 0, 0)) << flipped;
        // Were the offset to follow the flip, the shadow would cover rows 6...25 and darken row 8.
        EXPECT_EQ(qAlpha(img.pixel(20, 8)), 0) << flipped;
    }
}

TEST(PainterPixels, ShadowStateEndsWithRestoreAndBlursAsAGaussian) {
    QImage img = blank(60, 60);
    {
        Painter p(&img, QSizeF(60, 60), true);
        p.save();
        // The painter is flipped, so the square covers rows 10...29 and its shadow, 10 lower, rows
        // 20...39 before blurring. Row 36 is therefore inside the shadow and row 41 just past its
        // edge.
        p.setShadow(Shadow{QPointF(0, -10), 4, QColor(0, 0, 0)});
        p.fillPath(graphics::Path::rect(QRectF(10, 10, 20, 20)), QColor(255, 255, 255));
        p.restore();
        EXPECT_FALSE(p.shadow());
        // Had the shadow outlived restore(), this square would cast one on rows 20...29, where
        // pixel (45, 25) is read. The first square's shadow, around columns 10...29, is too far
        // left to reach it.
        p.fillPath(graphics::Path::rect(QRectF(40, 10, 10, 10)), QColor(255, 255, 255));
    }
    // Blurred: soft at the shadow's edge, solid inside it.
    EXPECT_GT(qAlpha(img.pixel(20, 36)), 200);
    const int edge = qAlpha(img.pixel(20, 41));
    EXPECT_GT(edge, 10);
    EXPECT_LT(edge, 245);
    // The second shape casts nothing.
    EXPECT_EQ(qAlpha(img.pixel(45, 25)), 0);
}

TEST(PainterPixels, EvenOddRingKeepsItsCentreClear) {
    QImage img = blank(40, 40);
    {
        Painter p(&img, QSizeF(40, 40), false);
        graphics::Path ring;
        ring.addEllipse(QRectF(0, 0, 40, 40));
        ring.addEllipse(QRectF(10, 10, 20, 20));
        // Both ellipses are added the same way round, so a winding fill would count the centre
        // twice and paint it. Even-odd counts two crossings there and leaves it empty.
        ring.setUsesEvenOddFill(true);
        p.fillPath(ring, QColor(0, 255, 0));
    }
    EXPECT_EQ(qAlpha(img.pixel(20, 20)), 0);
    // Row 5 lies between the outer edge at 0 and the inner one at 10, so it is on the ring itself.
    EXPECT_EQ(img.pixelColor(20, 5), QColor(0, 255, 0));
}

TEST(PainterPixels, SourceAtopTintKeepsTransparency) {
    Image transparent(QSizeF(10, 10));
    // Source-atop keeps the alpha of what is already there, so even an opaque tint adds nothing to
    // an empty pixel.
    transparent.tint(QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(transparent.pixels().pixel(5, 5)), 0);

    Image shape(QSizeF(10, 10), 2.0);
    shape.pixels().fill(QColor(0, 0, 255, 128));
    // One opaque pixel among translucent ones lets a single tint be checked on both kinds.
    shape.pixels().setPixelColor(0, 0, QColor(0, 0, 255));
    // A half-transparent tint mixes with the image's own colour.
    shape.tint(QColor(255, 0, 0, 128));
    const QColor opaque = shape.pixels().pixelColor(0, 0);
    EXPECT_EQ(opaque.alpha(), 255);
    // The tint weighs 128/255: red becomes 128 and the blue keeps 127, while alpha stays 255.
    EXPECT_NEAR(opaque.red(), 128, 2);
    EXPECT_NEAR(opaque.blue(), 127, 2);
    EXPECT_NEAR(qAlpha(shape.pixels().pixel(10, 10)), 128, 1);
}

TEST(PainterPixels, TextAndImagesDrawUprightInUnflippedViews) {
    QImage picture = blank(10, 10);
    for (int x = 0; x < 10; ++x) picture.setPixelColor(x, 0, QColor(255, 0, 0)); // a red top row
    for (bool flipped : {false, true}) {
        QImage img = blank(20, 20);
        {
            Painter p(&img, QSizeF(20, 20), flipped);
            // The rectangle is centred in the image, so its place is the same in both runs and
            // only the picture's own direction could differ.
            p.drawImage(picture, QRectF(5, 5, 10, 10));
        }
        // The picture's red row must come out on top, at row 5. Drawn upside down it would land on
        // row 14, which the next check expects to be empty.
        EXPECT_EQ(img.pixelColor(8, 5), QColor(255, 0, 0)) << flipped;
        EXPECT_EQ(qAlpha(img.pixel(8, 14)), 0) << flipped;
    }
}

TEST(NamedImages, OneSharedMutableObjectPerName) {
    // The catalogue is shared by the whole process, so it is emptied here and again at the end to
    // keep names from passing between tests.
    Image::resetCatalogue();
    EXPECT_EQ(Image::named(QStringLiteral("Nothing")), nullptr);
    // A name that reads as a path out of the directory must find nothing, just like an unknown
    // one.
    EXPECT_EQ(Image::named(QStringLiteral("../etc/passwd")), nullptr);
    auto image = std::make_shared<Image>(QSizeF(8, 8), 2.0);
    image->pixels().fill(Qt::white);
    Image::setNamed(QStringLiteral("Dot"), image);
    // The tint goes through the looked-up pointer and is then read through the original one, which
    // proves that named() hands out the registered object and not a copy.
    Image::named(QStringLiteral("Dot"))->tint(QColor(0, 0, 255));
    EXPECT_EQ(Image::named(QStringLiteral("Dot")).get(), image.get());
    EXPECT_EQ(image->pixels().pixelColor(3, 3), QColor(0, 0, 255));
    // Points are not pixels.
    EXPECT_EQ(image->size(), QSizeF(8, 8));
    // 8 points at scale 2 make 16 pixels a side, while size() goes on answering points.
    EXPECT_EQ(image->pixels().size(), QSize(16, 16));
    EXPECT_EQ(image->scale(), 2.0);
    Image::resetCatalogue();
}

TEST(PainterPixels, OpaqueViewsPaintTheSamePixelsWithoutALayer) {
    struct Opaque : Sketch {
        using Sketch::Sketch;
        // Set after construction but before the grab, so the first paint already sees it.
        bool opaque = false;
        bool isOpaque() const override { return opaque; }
    };
    QImage shots[2];
    for (int i = 0; i < 2; ++i) {
        QWidget window;
        window.resize(30, 30);
        auto* view = new Opaque(&window, [](Painter& p) {
            // An opaque fill of the whole bounds comes first, so the view keeps the promise
            // isOpaque() makes in the second run. The later fills then blend with the same pixels
            // in both runs.
            p.fillRect(p.bounds(), QColor(10, 20, 30));
            p.fillRect(QRectF(2, 2, 10, 10), QColor(200, 0, 0), Compositing::Copy);
            p.fillRect(QRectF(0, 0, 6, 6), QColor(0, 0, 200, 100), Compositing::SourceAtop);
            p.fillPath(graphics::Path::ellipse(QRectF(5, 5, 15, 15)), QColor(0, 200, 0, 128));
        });
        view->opaque = i == 1;
        setFrame(view, QRectF(5, 5, 20, 20));
        shots[i] = window.grab().toImage();
    }
    EXPECT_EQ(shots[0], shots[1]);
}

TEST(PainterPixels, AViewShadowFallsBelowWhatTheViewDraws) {
    QWidget window;
    window.resize(40, 40);
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    window.setPalette(palette);
    // The view is unflipped: y 20...30 of 40 points up from the bottom becomes Qt rows 10...19.
    auto* view = new Sketch(&window, [](Painter& p) { p.fillRect(QRectF(10, 20, 20, 10), QColor(0, 0, 255)); });
    setFrame(view, QRectF(0, 0, 40, 40));
    view->setShadow(Shadow{QPointF(0, -4), 0, QColor(0, 0, 0)});
    const QImage shot = window.grab().toImage();
    // The square covers Qt rows 10...19; its shadow shows in rows 20...23, not above it.
    EXPECT_EQ(shot.pixelColor(20, 15), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(20, 22), QColor(0, 0, 0));
    // A shadow cast upwards would cover rows 6...15 and blacken row 7.
    EXPECT_EQ(shot.pixelColor(20, 7), QColor(255, 255, 255));
    // Taking the shadow away must also repaint: the row it had darkened turns white again in the
    // next grab.
    view->setShadow(std::nullopt);
    EXPECT_EQ(window.grab().toImage().pixelColor(20, 22), QColor(255, 255, 255));
}

// What the shadow casts past the view lands on the window beneath, and goes where the
// view goes: moved, hidden, raised over a sibling, or left without a shadow.
TEST(PainterPixels, AViewShadowFallsOutsideTheViewAndFollowsIt) {
    QWidget window;
    window.resize(80, 60);
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    window.setPalette(palette);
    auto* view = new Sketch(&window, [](Painter& p) { p.fillRect(p.bounds(), QColor(0, 0, 255)); });
    // The shadow covers rows 14...33, so rows 30...33 lie outside the view's own rectangle, where
    // its painting cannot reach.
    view->setGeometry(10, 10, 20, 20); // Qt's rows 10...29
    view->setShadow(Shadow{QPointF(0, -4), 0, QColor(0, 0, 0)});
    auto shot = [&] { return window.grab().toImage(); };
    shot(); // the view's first paint casts the shadow; what lies beneath draws it from then on
    EXPECT_EQ(shot().pixelColor(20, 32), QColor(0, 0, 0)) << "below the view, outside it";
    EXPECT_EQ(shot().pixelColor(20, 7), QColor(255, 255, 255)) << "nothing above";
    ASSERT_TRUE(ShadowSkirt::of(view));
    // The skirt spreads over neighbouring widgets, so it must let mouse events through to them.
    EXPECT_TRUE(ShadowSkirt::of(view)->testAttribute(Qt::WA_TransparentForMouseEvents));

    view->move(50, 10);
    EXPECT_EQ(shot().pixelColor(20, 32), QColor(255, 255, 255)) << "moved away with the view";
    EXPECT_EQ(shot().pixelColor(60, 32), QColor(0, 0, 0));

    // A sibling under the view is covered by its shadow; raised above, it covers the shadow.
    auto* other = new Sketch(&window, [](Painter& p) { p.fillRect(p.bounds(), QColor(0, 200, 0)); });
    // Rows 30...39 and columns 40...79 take in the strip where the shadow falls, including the
    // probed pixel (60, 32).
    other->setGeometry(40, 30, 40, 10);
    // Stacked under the skirt and not merely under the view, since it is the skirt that has to
    // cover this sibling.
    other->stackUnder(ShadowSkirt::of(view));
    EXPECT_EQ(shot().pixelColor(60, 32), QColor(0, 0, 0));
    other->raise();
    EXPECT_EQ(shot().pixelColor(60, 32), QColor(0, 200, 0));
    view->raise();
    EXPECT_EQ(shot().pixelColor(60, 32), QColor(0, 0, 0)) << "the shadow rises with its view";

    view->hide();
    EXPECT_FALSE(ShadowSkirt::of(view)->isVisible());
    view->show();
    view->setShadow(std::nullopt);
    EXPECT_EQ(shot().pixelColor(60, 32), QColor(0, 200, 0)) << "no shadow any more";
    // The view goes before its window does; the grab after it checks that the window still paints
    // properly without it.
    delete view;
    EXPECT_EQ(shot().pixelColor(60, 32), QColor(0, 200, 0));
}

// Checked in points, so a run at pixel ratio 2 (QT_SCALE_FACTOR=2) makes the same checks.
TEST(PainterPixels, ShadowsSitSymmetricallyAboutTheShapeAtEveryPixelRatio) {
    struct Opaque : Sketch {
        using Sketch::Sketch;
        bool opaque = false;
        bool isOpaque() const override { return opaque; }
    };
    for (int way = 0; way < 3; ++way) {
        QWidget window;
        window.resize(40, 40);
        window.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(255, 255, 255));
        window.setPalette(palette);
        // Three ways to the same picture: 0 is a view not declared opaque, 1 an opaque one, and 2
        // leaves the shadow to the view instead of the painter.
        const bool viewShadow = way == 2;
        auto* view = new Opaque(&window, [viewShadow](Painter& p) {
            if (!viewShadow) {
                p.fillRect(p.bounds(), QColor(255, 255, 255));
                // Set after the white fill, so that only the square casts a shadow and not the
                // background.
                p.setShadow(Shadow{QPointF(0, 0), 4, QColor(0, 0, 0)});
            }
            p.fillRect(QRectF(15, 15, 10, 10), QColor(0, 0, 255));
        });
        view->opaque = way == 1; // straight onto the window, no layer of its own
        if (viewShadow) view->setShadow(Shadow{QPointF(0, 0), 4, QColor(0, 0, 0)});
        setFrame(view, QRectF(0, 0, 40, 40));
        QImage shot = window.grab().toImage();
        // At ratio 1 the probes are pixels 13 and 26, whose centres lie 1.5 points outside the
        // square's edges at 15 and 25. At ratio 2 they are 27 and 52, again mirror images, since
        // 27 + 52 = 79.
        const double ratio = shot.devicePixelRatio();
        // Black at alpha a over white leaves red at 255 - a, so this gives back the shadow's
        // alpha.
        auto alphaAt = [&](int x, int y) { return 255 - shot.pixelColor(x, y).red(); }; // how dark
        // Pixels 1.5 points beside the square and their mirror images.
        const int near = int(13.5 * ratio), far = int(40 * ratio) - 1 - near, mid = int(20 * ratio);
        EXPECT_EQ(shot.pixelColor(int(20 * ratio), int(20 * ratio)), QColor(0, 0, 255)) << way;
        const int left = alphaAt(near, mid), right = alphaAt(far, mid), above = alphaAt(mid, near),
                  below = alphaAt(mid, far);
        // Without this lower bound, a shadow that was never drawn would pass as perfectly
        // symmetric.
        EXPECT_GT(left, 20) << way;
        EXPECT_NEAR(right, left, 8) << way;
        EXPECT_NEAR(above, left, 8) << way;
        EXPECT_NEAR(below, left, 8) << way;
    }
}

// A view's drawing lands as its own layer composited over the window would, whether the
// painter needed a layer for it or painted straight onto the window. Checked in points,
// so the run at pixel ratio 2 makes the same checks.
TEST(PainterPixels, ViewsDrawAsIfOnALayerOfTheirOwn) {
    // Stripes beneath the view, so anything that reaches the window's pixels shows.
    struct Stripes : QWidget {
        void paintEvent(QPaintEvent*) override {
            QPainter q(this);
            for (int x = 0; x < width(); x += 4) q.fillRect(QRect(x, 0, 2, height()), QColor(250, 200, 0));
            for (int x = 2; x < width(); x += 4) q.fillRect(QRect(x, 0, 2, height()), QColor(20, 60, 120));
        }
    };
    const QImage picture = [] {
        QImage img = blank(8, 8);
        img.fill(QColor(0, 0, 255, 100));
        return img;
    }();
    const graphics::Path disc = graphics::Path::ellipse(QRectF(4, 4, 16, 16));
    // Each drawing runs twice, once in the view and once into the reference layer, so it must give
    // the same result every time and keep no state of its own.
    const std::pair<const char*, std::function<void(Painter&)>> cases[] = {
        {"source-over at half alpha",
         [&](Painter& p) {
             p.setAlpha(0.5);
             p.fillPath(disc, QColor(0, 200, 0));
             p.strokeRect(QRectF(2, 2, 10, 10), QColor(200, 0, 0, 180), 2);
         }},
        {"opaque copy", [](Painter& p) { p.fillRect(QRectF(3, 3, 12, 12), QColor(200, 0, 0)); }},
        {"translucent copy over the view's own shape",
         [&](Painter& p) {
             p.fillPath(disc, QColor(0, 200, 0));
             p.fillRect(QRectF(6, 6, 12, 12), QColor(0, 0, 255, 128));
         }},
        {"opaque copy at half alpha",
         [&](Painter& p) {
             p.fillPath(disc, QColor(0, 200, 0));
             p.setAlpha(0.5);
             p.fillRect(QRectF(6, 6, 12, 12), QColor(0, 0, 255));
         }},
        {"source-atop tint",
         [&](Painter& p) {
             p.fillPath(disc, QColor(0, 200, 0));
             p.fillRect(p.bounds(), QColor(200, 0, 200, 160), Compositing::SourceAtop);
         }},
        {"clear",
         [](Painter& p) {
             p.fillRect(p.bounds(), QColor(200, 0, 0));
             // Clearing may empty only the view's own pixels: the stripes have to show through the
             // hole.
             p.fillRect(QRectF(5, 5, 10, 10), QColor(0, 0, 0), Compositing::Clear);
         }},
        {"raw painter",
         [&](Painter& p) {
             p.fillPath(disc, QColor(0, 200, 0));
             // qt() reaches the underlying QPainter directly. Erasing this way must also stop at
             // the view's own drawing and leave the window's pixels alone.
             p.qt().setCompositionMode(QPainter::CompositionMode_DestinationOut);
             p.qt().fillRect(QRectF(8, 8, 8, 8), QColor(0, 0, 0));
         }},
        {"translucent image copied",
         [&](Painter& p) {
             p.fillPath(disc, QColor(0, 200, 0));
             p.drawImage(picture, QRectF(8, 8, 8, 8), Compositing::Copy);
         }},
        {"saved state ends with restore",
         [&](Painter& p) {
             p.save();
             p.translate(4, 0);
             p.clipToRect(QRectF(0, 0, 10, 24));
             p.setAlpha(0.3);
             p.fillPath(disc, QColor(0, 200, 0));
             p.restore();
             p.fillRect(QRectF(14, 14, 6, 6), QColor(200, 0, 0));
         }},
    };
    for (const auto& [name, draw] : cases) {
        Stripes window;
        window.resize(40, 30);
        auto* view = new Sketch(&window, draw);
        setFrame(view, QRectF(8, 3, 24, 24));
        // Both grabs are brought to one format, so that pixel() values can be compared channel by
        // channel.
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const double ratio = shot.devicePixelRatio();
        // The reference: the drawing in a transparent layer, laid over the stripes.
        view->hide();
        // With the view hidden this grab holds the bare stripes, onto which the reference layer is
        // then laid.
        QImage expected = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage layer = blank(int(24 * ratio), int(24 * ratio));
        {
            // The size is given in points while the layer has 24 * ratio pixels a side, so at
            // ratio 2 the drawing is scaled up to 48 pixels.
            Painter p(&layer, QSizeF(24, 24), false);
            draw(p);
        }
        // Set only once the drawing is done; it makes drawImage() lay the 48 pixels out over 24
        // points again.
        layer.setDevicePixelRatio(ratio);
        // The temporary QPainter ends with this statement, so the result is complete before it is
        // compared.
        QPainter(&expected).drawImage(view->pos(), layer);
        int worst = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb a = shot.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        // One step per channel is allowed for rounding, as the two routes blend in a different
        // order.
        EXPECT_LE(worst, 1) << name;
    }
}
