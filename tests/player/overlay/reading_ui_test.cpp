// The reading overlay: its landscape size (a window's shape in a window), what each
// visibility shows, button icons fitted into the buttons, press notifications, the
// shared instance and the margin its lines keep.

#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/graphics/fonts.h>
#include <platform/graphics/textlayout.h>
#include <player/app/QFNHost.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/overlay/QFNReadingUI.h>
#include <player/theme/QFNSettings.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

graphics::Image picture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return graphics::Image(image);
}

class ReadingUITest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterPlayerClasses();
        // Button icons arrive through the main queue, so work left by an earlier test is dropped
        // before this one starts.
        foundation::MainQueue::main().cancelAll();
        // A fixed device, so that the overlay's size does not depend on the machine running the
        // tests.
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
    }
    void TearDown() override {
        // The observers capture locals of the test by reference; left registered, they would write
        // to dead variables at the next post.
        foundation::NotificationCenter::defaultCenter().removeObserversOf(this);
        foundation::MainQueue::main().cancelAll();
    }
};

} // namespace

TEST_F(ReadingUITest, APortraitScreenGivesALandscapeOverlayWithItsPartsInTheCorners) {
    auto device = foundation::DeviceProfile::tablet();
    device.screenSize = QSizeF(768, 1024);
    // Must come before the overlay is made, since the overlay takes its size from the device at
    // that moment.
    foundation::Device::overrideForTesting(device);
    auto overlay = std::make_shared<QFNReadingUI>();
    // The two sides are swapped so that the longer one becomes the width.
    EXPECT_EQ(overlay->size(), QSizeF(1024, 768));
    EXPECT_EQ(overlay->previousButton()->position(), QPointF(0, 0));
    // Scene positions count up from the bottom-left, and a button's position is its lower-left
    // corner, so the right-hand button starts one button width before the edge, at 928.
    EXPECT_EQ(overlay->nextButton()->position(), QPointF(1024 - 96, 0));
    EXPECT_EQ(overlay->nextButton()->size(), QSizeF(96, 96));
    // The text is placed by its middle instead: half the width, and half of the 96-point content
    // height.
    EXPECT_EQ(overlay->displayedText()->position(), QPointF(512, 48));
    EXPECT_EQ(overlay->previousButton()->name(), QStringLiteral("Previous Button"));
    EXPECT_FALSE(overlay->isUserInteractionEnabled());
    EXPECT_FALSE(overlay->canBecomeFocused());
    EXPECT_EQ(QFNReadingUI::contentHeight(), 96);
}

// Buttons need the page to be interactable; the text only needs to be readable, so a
// page narrating itself (not interactable) shows its lit words.
TEST_F(ReadingUITest, ButtonsNeedInteractionAndTheTextOnlyReadingAndItsBit) {
    struct Case {
        bool readable, interactable;
        // The bits used here are 2 for previous, 4 for next and 8 for the text; 1 shows none of
        // the three parts.
        quint64 visibility;
        double previous, next, text;
    };
    // The buttons need both flags as well as their own bit: the first row is interactable with all
    // bits set, yet shows nothing because it is not readable. With 6 and no interaction the
    // buttons stay hidden, and the text does too, as its bit is off.
    const Case cases[] = {
        {false, true, 15, 0, 0, 0}, {true, true, 10, 1, 0, 1}, {true, false, 10, 0, 0, 1}, {false, false, 8, 0, 0, 0},
        {true, false, 6, 0, 0, 0},  {true, true, 15, 1, 1, 1}, {true, true, 1, 0, 0, 0},   {true, true, 4, 0, 1, 0},
    };
    // One overlay goes through all the rows, so each row also checks that nothing lingers from the
    // row before.
    auto overlay = std::make_shared<QFNReadingUI>();
    EXPECT_EQ(overlay->nextButton()->alpha(), 0) << "a new overlay shows nothing";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.readable << c.interactable << " " << c.visibility);
        overlay->setReadable(c.readable);
        overlay->setInteractable(c.interactable);
        overlay->setVisibility(c.visibility);
        EXPECT_EQ(overlay->previousButton()->alpha(), c.previous);
        EXPECT_EQ(overlay->nextButton()->alpha(), c.next);
        EXPECT_EQ(overlay->displayedText()->alpha(), c.text);
    }
}

TEST_F(ReadingUITest, IconsAreFittedIntoTheButtonOnTheNextTurnAndNeverEnlarged) {
    auto overlay = std::make_shared<QFNReadingUI>();
    overlay->setNextButtonImage(picture(200, 100));
    EXPECT_FALSE(overlay->nextButton()->iconView()) << "the icon arrives on the next turn";
    // Setting an image only queues the work; draining the queue stands for the next turn.
    foundation::MainQueue::main().drain();
    ASSERT_TRUE(overlay->nextButton()->iconView());
    // The tighter side decides: min(96 / 200, 96 / 100) = 0.48, which turns 200 x 100 into 96 x 48
    // and keeps the shape.
    EXPECT_EQ(overlay->nextButton()->iconView()->size(), QSizeF(96, 48));
    // The icon is placed by its middle, at half of the 96-point button.
    EXPECT_EQ(overlay->nextButton()->iconView()->position(), QPointF(48, 48));

    overlay->setPreviousButtonImage(picture(40, 40));
    overlay->setPreviousButtonImage(picture(60, 30)); // the later of two in one turn wins
    foundation::MainQueue::main().drain();
    // Both sides are below 96, so the image keeps its own size.
    EXPECT_EQ(overlay->previousButton()->iconView()->size(), QSizeF(60, 30));
    EXPECT_EQ(overlay->previousButton()->iconView()->texture()->pixelSize(), QSize(60, 30));
}

TEST_F(ReadingUITest, ATouchDownOnAButtonPostsItsNotificationOnceAndAWrongSenderNothing) {
    auto overlay = std::make_shared<QFNReadingUI>();
    overlay->setReadable(true);
    overlay->setInteractable(true);
    // Shows both buttons; together with the two flags above this makes them open to touches.
    overlay->setVisibility(15);
    QStringList posted;
    auto& center = foundation::NotificationCenter::defaultCenter();
    for (const QString& name : {QFNReadingUIPreviousPressedNotification, QFNReadingUINextPressedNotification})
        center.addObserver(
            name, {}, [&](const foundation::Notification& n) { posted << n.name; }, this);

    // With the view as large as the overlay, one view point equals one scene point.
    overlay->setViewSize(overlay->size());
    scene::Touch touch;
    touch.id = 1;
    // Flipped to scene coordinates this is (20, 20), well inside the 96-point previous button.
    touch.location = QPointF(20, 768 - 20); // view points, y down: the bottom-left corner
    EXPECT_TRUE(overlay->touchBegan(touch));
    EXPECT_EQ(posted, QStringList{QFNReadingUIPreviousPressedNotification});
    overlay->touchMoved(touch);
    overlay->touchEnded(touch);
    EXPECT_EQ(posted.size(), 1) << "moves and ends post nothing";

    // Each handler checks its sender: the other button and null are both ignored.
    overlay->_handleNext(overlay->previousButton().get());
    overlay->_handlePrevious(nullptr);
    EXPECT_EQ(posted.size(), 1);
    overlay->_handleNext(overlay->nextButton().get());
    EXPECT_EQ(posted.last(), QFNReadingUINextPressedNotification);
}

TEST_F(ReadingUITest, TheSharedOverlayIsMadeOnceAndTakesTheStoryImages) {
    const auto overlay = QFNReadingUI::mainInstance();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(QFNReadingUI::mainInstance(), overlay);
    QFNThemeParameters theme;
    theme.nextButtonImageName = "next";
    // The callback turns an image name into a file path; an empty path means there is no image for
    // that name.
    QFNSettings::updateWithParameters(theme, [](const QString& name) {
        return name == "next"
                   ? QStringLiteral(QUILLON_SOURCE_DIR "/resources/QFNResources-iOS.bundle/prompt-indicator.png")
                   : QString();
    });
    // The overlay existed before the settings changed, so this shows that it picks up new images,
    // again through the main queue.
    foundation::MainQueue::main().drain();
    EXPECT_TRUE(overlay->nextButton()->iconView());
    // Settings are shared, so the test's image must not reach the tests that follow.
    QFNSettings::appSettings().reset();
}

TEST_F(ReadingUITest, TheTextShowsTheReadText) {
    auto overlay = std::make_shared<QFNReadingUI>();
    // The range starts at 4 and is 3 long, which is "two". It marks a part of the text and does
    // not cut it, so the whole string is expected below.
    overlay->updateText("One two three", foundation::Range{4, 3});
    ASSERT_TRUE(overlay->displayedText()->attributedText());
    EXPECT_EQ(overlay->displayedText()->attributedText()->string(), QStringLiteral("One two three"));
}

// A desktop window keeps its shape: the overlay fits the 1024 x 768 design into it, so
// the panel and buttons keep their proportions and stay inside the window; a resize lays
// the overlay out as one made at the new size.
TEST_F(ReadingUITest, InAWindowTheOverlayFitsTheDesignAndFollowsAResize) {
    foundation::Device::overrideForTesting(deviceProfileForWindow(QSize(1024, 768)));
    auto resized = std::make_shared<QFNReadingUI>();
    EXPECT_EQ(resized->size(), QSizeF(1024, 768));
    // The same shape at half the size, a wider one, a taller one and finally the starting size
    // again, which shows that repeated resizes do not add up.
    const QSize windows[] = {{512, 384}, {1600, 900}, {768, 1024}, {1024, 768}};
    for (const QSize& window : windows) {
        SCOPED_TRACE(window.width());
        foundation::Device::overrideForTesting(deviceProfileForWindow(window));
        const auto fresh = std::make_shared<QFNReadingUI>();
        const QSizeF size = fresh->size();
        // A window keeps its own shape even when it is upright, unlike the portrait tablet screen,
        // whose sides are swapped.
        EXPECT_NEAR(size.width() / size.height(), double(window.width()) / window.height(), 1e-9) << "not drawn out";
        EXPECT_TRUE(size.width() >= 1024 - 1e-9 && size.height() >= 768 - 1e-9) << "the design fits";
        // One side meets the design exactly and the other may be longer: 1600 x 900 gives a height
        // of 768 and a width of about 1365, and 768 x 1024 gives 1024 by about 1365.
        EXPECT_TRUE(std::abs(size.width() - 1024) < 1e-9 || std::abs(size.height() - 768) < 1e-9) << "and fills";
        EXPECT_EQ(fresh->nextButton()->position(), QPointF(size.width() - 96, 0));
        EXPECT_EQ(fresh->displayedText()->position(), QPointF(size.width() / 2, 48));

        // The existing overlay is told to read the new device profile; it is then compared with
        // one made from scratch at that size.
        resized->updateForScreen();
        EXPECT_EQ(resized->size(), size);
        EXPECT_EQ(resized->nextButton()->position(), fresh->nextButton()->position());
        EXPECT_EQ(resized->previousButton()->position(), QPointF(0, 0));
        EXPECT_EQ(resized->displayedText()->position(), fresh->displayedText()->position());
    }
}

// Words keep a margin from the panel's sides: a sentence as wide as the panel wraps.
TEST_F(ReadingUITest, LinesKeepClearOfThePanelsBorder) {
    // Fonts have to be registered before the next line can ask for one by name.
    graphics::FontRegistry::shared().registerFontsInFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts"));
    QFNSettings::setSubtitleFont(graphics::FontRegistry::shared().font("RobotoSlab-Bold", 32));
    QFNSettings::setSubtitleNormalColor(graphics::Color::black());
    // The mask's size becomes the size of the text area, so it is set before the overlay is made.
    QFNSettings::setTextAreaMask(picture(780, 150));
    auto overlay = std::make_shared<QFNReadingUI>();
    const auto& text = overlay->displayedText();
    EXPECT_EQ(text->size(), QSizeF(780, 150));
    EXPECT_GT(text->horizontalInset(), 0);
    // The inset is kept on both sides, hence twice.
    const double room = 780 - 2 * text->horizontalInset();
    // One sentence a little narrower than the panel, one a little wider than the room left.
    const QString sentence = QStringLiteral("Good night, little fox. Sweet dreams, said the moon.");
    // The width the sentence takes on one line, measured with the attributes the label itself
    // uses.
    const double natural =
        graphics::TextLayout::singleLine(graphics::AttributedText(sentence, QFNLabelNode::textAttributesNormal()))
            .lines()
            .front()
            .rect.width();
    // Guards the setup: a sentence that fitted the room would not wrap, and the checks below would
    // say nothing about the margin.
    ASSERT_TRUE(natural > room && natural < 800) << natural;
    overlay->updateText(sentence, foundation::Range{0, 4});
    ASSERT_EQ(text->lineArray().size(), 2);
    for (const auto& line : text->lineArray()) EXPECT_LE(line->size().width(), room);
    // Puts the shared settings back to unset, so other tests do not inherit this font, colour or
    // mask.
    QFNSettings::setSubtitleFont(std::nullopt);
    QFNSettings::setSubtitleNormalColor(std::nullopt);
    QFNSettings::setTextAreaMask(graphics::Image());
}
