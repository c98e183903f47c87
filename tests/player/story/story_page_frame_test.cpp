// One frame of a story page in the middle of its narration, drawn headless: the
// scene, the reading overlay with the spoken word lit, and a touch hint pulsing
// over the character. Compared with the expected picture within a small tolerance.

#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <platform/foundation/notifications.h>
#include <platform/animation/animatable.h>
#include <platform/graphics/fonts.h>
#include <platform/ui/window.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNReadingUIText.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/overlay/QFNReadingUI.h>
#include <player/story/QFNPromptController.h>
#include <player/story/QFNScene.h>
#include <player/theme/QFNSettings.h>

#include <QDir>
#include <QPainter>

#include <limits>

#include "../../platform/media/mediatest.h"

namespace {

// The macro has to expand to a string literal, because it is joined with the path after it at
// compile time.
const QString kExpected =
    QStringLiteral(QUILLON_SOURCE_DIR "/tests/player/story/fixtures/story-page-mid-narration.png");

QImage drawn(QSize size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without the fill the parts outside the shapes
    // would change from run to run and the picture comparison with them.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

// The character of the page: a round orange creature with two eyes.
QImage creature() {
    // The eyes are painted over the body and the pupils over the eyes, so the order of the calls
    // matters. The corners stay transparent and let the page's background show through.
    return drawn(QSize(160, 160), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 124, 46));
        p.drawEllipse(QRectF(10, 20, 140, 130));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(45, 55, 26, 30));
        p.drawEllipse(QRectF(89, 55, 26, 30));
        p.setBrush(QColor(40, 30, 30));
        p.drawEllipse(QRectF(53, 65, 12, 14));
        p.drawEllipse(QRectF(97, 65, 12, 14));
    });
}

QImage arrow(bool right) {
    return drawn(QSize(80, 80), [right](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(QRectF(4, 4, 72, 72));
        p.setBrush(QColor(60, 90, 140));
        // The sign mirrors the triangle about x = 40. To the right its base is at 28 and its tip
        // at 56, to the left they are at 52 and 24.
        const double d = right ? 1 : -1;
        QPolygonF triangle{QPointF(40 - 12 * d, 22), QPointF(40 - 12 * d, 58), QPointF(40 + 16 * d, 40)};
        p.drawPolygon(triangle);
    });
}

QImage textArea() {
    return drawn(QSize(720, 76), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 236, 235));
        p.drawRoundedRect(QRectF(0, 0, 720, 76), 18, 18);
    });
}

// Returns the mean over all pixels of the largest difference among red, green and blue, from 0 to
// 255, and writes the share of pixels differing by more than 48. Channel differences of 10, 60 and
// 5 add 60 and count as large. Alpha is not compared. Both pictures must have the same size and at
// least one pixel, because b is walked by a's rows and columns and the sums are divided by the
// pixel count.
double difference(const QImage& a, const QImage& b, double* largeShare) {
    // In this format each pixel is one QRgb with plain colour values, which the casts below rely
    // on.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double total = 0;
    qint64 large = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            total += d;
            if (d > 48) ++large;
        }
    }
    // Dividing by a double keeps the fraction of the integer count.
    const double pixels = double(x.width()) * x.height();
    *largeShare = large / pixels;
    return total / pixels;
}

} // namespace

class StoryPageFrame : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        QFNRegisterPlayerClasses();
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        foundation::Bundle::setMainBundlePath(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
        graphics::FontRegistry::shared().registerFontsInFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts"));
        // This index is static, so a value left by an earlier test in the same process would
        // otherwise carry over into the picture.
        QFNReadingUIText::setPreviousGlyphIndex(std::numeric_limits<quint64>::max());
    }
    // The observer is registered under this fixture, so it is removed before the fixture ends. The
    // bundle path and the settings are shared by the process and are put back for the next test.
    void TearDown() override {
        foundation::NotificationCenter::defaultCenter().removeObserversOf(this);
        QFNSettings::appSettings().reset();
        foundation::Bundle::setMainBundlePath(QString());
        MediaTest::TearDown();
    }
    // The order matters: the clock moves first, then the animations take their values for the new
    // time, then the work queued by either is run.
    void step(double seconds) {
        advance(seconds);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    }
};

TEST_F(StoryPageFrame, MidNarrationTheSpokenWordIsLitAndTheHintPulses) {
    QFNSettings::setSubtitleFont(graphics::FontRegistry::shared().font("RobotoSlab-Light", 34));
    QFNSettings::setSubtitleNormalColor(graphics::Color::fromHex(0x3A2E28));
    QFNSettings::setSubtitleHighlightColor(graphics::Color::fromHex(0xD2452C));
    QFNSettings::setNavigationGoToNextImage(graphics::Image(arrow(true)));
    QFNSettings::setTextAreaMask(graphics::Image(textArea()));

    auto page = std::make_shared<QFNScene>();
    page->initWithParameters({});
    page->beginPreloadingWithCompletion([](bool) {});
    page->commitPreload();
    page->setBackgroundGradientColorTop(QColor(126, 192, 238), QColor(206, 236, 196));
    auto character = QFNNode::node();
    character->updateTextureWithTexture(QFNTexture::textureWithImage(creature()), 1);
    // In view points this is (512 - 180, 384 - 40) = (332, 344), and the touch hint is placed over
    // it.
    character->setPosition({-180, 40, 0});
    page->addChildNode(character);

    // The overlay as the root controller attaches and feeds it.
    auto overlay = std::make_shared<QFNReadingUI>();
    page->view()->renderer().setOverlayScene(overlay);
    overlay->setReadable(true);
    overlay->setInteractable(true);
    overlay->setVisibility(15);
    // The handler holds its own reference to the overlay, so the overlay lives until the observer
    // is removed in TearDown.
    foundation::NotificationCenter::defaultCenter().addObserver(
        QFNSceneReadNotification, page.get(),
        [overlay](const foundation::Notification& n) {
            overlay->updateText(
                n.userInfo.value(QFNSceneReadNotificationTextKey).toString(),
                n.userInfo.value(QFNSceneReadNotificationHighlightedRangeKey).value<foundation::Range>());
        },
        this);

    auto prompts = QFNPromptController::controller();
    page->attachPromptController(prompts);
    prompts->addPrompt(QFNPrompt::promptWithType(QFNPromptTypeTouch, character), "creature");

    ui::Window window(QSizeF(1024, 768));
    window.rootView()->addSubview(page->view());
    page->willShowPage();
    page->viewWillAppear(false);
    page->didShowPage();
    prompts->startPrompting();

    // Eight words and eight start times, 0.2 s apart. The counts have to match for the words to be
    // lit one by one.
    const auto line = QFNDiscourseLine::lineWithSpeakingNodes(
        {}, QStringLiteral(QUILLON_SOURCE_DIR "/tests/library/runtime/fixtures/hello-little-fox.caf"),
        "Pip ran all the way up the hill", {0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4}, "pip");
    page->discourseController()->playDiscourseLines({line}, "tap");
    // A frame lights one word at most, so the time is passed in small steps. At 0.13 s the first
    // word is lit, at 0.26 s the second, at 0.39 s none as the third starts at 0.4 s, at 0.52 s
    // the third and at 0.65 s the fourth. The index then points at the next word, 4.
    for (int i = 0; i < 5; ++i) {
        step(0.13);
        page->updateWithInterval(0.13);
        foundation::MainQueue::main().drain();
    }
    // 0.65 s in: "Pip ran all the" read, "the" lit; the hint at full strength, half size.
    ASSERT_EQ(page->currentTextTimingIndex(), 4u);
    // No time passes, but the animations are sampled and the queue is run once more, so the
    // picture includes what the last frame posted.
    step(0.0);

    const QImage frame = window.renderFrame();
    ASSERT_EQ(frame.size(), QSize(1024, 768));
    const QString written = QDir::temp().filePath("story-page-mid-narration.png");
    // Saved before any comparison, so the picture is there to look at even when the expected one
    // cannot be loaded.
    frame.save(written);
    const QImage expected(kExpected);
    ASSERT_FALSE(expected.isNull()) << "no expected picture; this run's frame is " << written.toStdString();
    // difference() needs equal sizes, so a mismatch has to stop the test here.
    ASSERT_EQ(expected.size(), frame.size());
    double largeShare = 0;
    const double mean = difference(frame, expected, &largeShare);
    // The two limits catch different changes. The mean reacts to a slight shift of the whole
    // picture, the share to a strong change in a small place: 0.003 of 1024 x 768 is about 2359
    // pixels.
    EXPECT_LT(mean, 1.5) << "frame written to " << written.toStdString();
    EXPECT_LT(largeShare, 0.003) << "frame written to " << written.toStdString();
}
