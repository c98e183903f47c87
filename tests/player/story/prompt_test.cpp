// Prompts over a story page's scene view: the keyed queue, the indicator and its
// built-in gestures on the stepped clock, the drag curve, dialogue by sequence.

#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/story/QFNPromptController.h>
#include <player/story/QFNScene.h>

#include <gtest/gtest.h>

namespace {

// The tests move time by hand, and the indicator's presentation values are read at the clock's
// present time, so a sample at 0.4 s is exact and needs no waiting.
class PromptTest : public ::testing::Test {
protected:
    // Work queued by an earlier test is dropped before the clock is replaced, or it could run in
    // the middle of this one. The clock starts at 50, so times in the tests count from the moment
    // a hint starts and not from zero.
    void SetUp() override {
        QFNRegisterPlayerClasses();
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(50.0);
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
    }
    void TearDown() override { foundation::MainQueue::main().cancelAll(); }
    // A controller whose container lies in a page's scene view.
    QFNPromptControllerRef attached() {
        // The fixture keeps the page, and with it the scene view, for the length of the test. A
        // second call replaces it, so page then belongs to the newest controller.
        page = std::make_shared<QFNScene>();
        auto controller = QFNPromptController::controller();
        page->attachPromptController(controller);
        return controller;
    }
    // The presentation value is the place on screen during the animation, while center() gives the
    // resting place the animation starts from.
    QPointF shownCenter(const QFNPromptControllerRef& controller) {
        return controller->indicator()->presentationValue("center").toPointF();
    }
    double shownAlpha(const QFNPromptControllerRef& controller) {
        return controller->indicator()->presentationValue("alpha").toDouble();
    }
    std::shared_ptr<foundation::ManualClock> clock;
    std::shared_ptr<QFNScene> page;
};

// Each call makes a new prompt, so the tests can tell prompts apart by pointer.
QFNPromptRef touchPrompt() { return QFNPrompt::promptWithType(QFNPromptTypeTouch, nullptr); }

} // namespace

TEST_F(PromptTest, TheQueueKeepsKeysInOrderAndTheFirstPromptOfAKey) {
    auto controller = attached();
    const auto a = touchPrompt(), b = touchPrompt(), c = touchPrompt();
    controller->addPrompt(a, "A");
    controller->addPrompt(b, "B");
    controller->addPrompt(c, "C");
    // A different prompt under a key already queued: it is neither appended nor put in place of
    // the first, as index 2 still being c, index 3 being empty and key A still giving a show.
    controller->addPrompt(touchPrompt(), "A");
    EXPECT_EQ(controller->currentPrompt(), a);
    EXPECT_EQ(controller->promptAtIndex(2), c);
    EXPECT_EQ(controller->promptAtIndex(3), nullptr);
    EXPECT_EQ(controller->promptForKey("A"), a);
    EXPECT_EQ(a->maxPlayCount(), 2u);
    EXPECT_EQ(a->playCount(), 0u);
    EXPECT_TRUE(a->isReady());

    controller->startPrompting();
    // The queue goes from A, B, C to A, C and then to C. Only the removal of the current prompt
    // stops the hint, and the next one moves up without starting by itself.
    controller->removePromptForKey("B");
    EXPECT_EQ(controller->currentPrompt(), a);
    EXPECT_TRUE(controller->isPrompting()) << "removing another prompt leaves the hint running";
    controller->removePromptForKey("A");
    EXPECT_FALSE(controller->isPrompting());
    EXPECT_EQ(controller->currentPrompt(), c);
    EXPECT_EQ(controller->promptKeys(), QStringList{"C"});
    controller->popPrompt();
    EXPECT_EQ(controller->currentPrompt(), nullptr);
    // An empty queue gives an empty list of lines, so the caller needs no check for a current
    // prompt first.
    EXPECT_TRUE(controller->discourseLinesForCurrentPrompt().isEmpty());
}

TEST_F(PromptTest, ATouchHintSitsOnItsNodeAndPulsesEveryTwoSeconds) {
    auto controller = attached();
    auto node = QFNNode::node();
    node->setPosition({100, 50, 0});
    page->addChildNode(node);
    controller->addPrompt(QFNPrompt::promptWithType(QFNPromptTypeTouch, node), "fox");
    controller->startPrompting();
    ASSERT_TRUE(controller->indicator());
    // The scene's origin is the middle of the 1024 by 768 page and its y axis points up, while the
    // view's points down: 512 + 100 = 612 and 384 - 50 = 334.
    EXPECT_EQ(controller->indicator()->center(), QPointF(612, 334));
    EXPECT_EQ(controller->indicator()->animationKeys(), QStringList{QFNPromptController::PromptAnimationKey});
    const auto running = controller->indicator()->animationForKey(QFNPromptController::PromptAnimationKey);
    controller->startPrompting();
    EXPECT_EQ(controller->indicator()->animationForKey(QFNPromptController::PromptAnimationKey), running)
        << "a running hint is not restarted";

    EXPECT_EQ(shownAlpha(controller), 0.0);
    clock->advance(0.4);
    EXPECT_NEAR(shownAlpha(controller), 1.0, 1e-9);
    // m[0] is the horizontal scale, so the hint is half its size when fully visible.
    EXPECT_NEAR(controller->indicator()->presentationValue("transform").value<foundation::Transform3D>().m[0], 0.5,
                1e-9);
    clock->advance(1.2); // 1.6 s: the pulse is over, waiting
    EXPECT_NEAR(shownAlpha(controller), 0.0, 1e-9);
    clock->advance(0.6); // 2.2 s: the next pulse fades in
    EXPECT_GT(shownAlpha(controller), 0.0);

    controller->stopPrompting();
    EXPECT_FALSE(controller->isPrompting());
    // The resting alpha is zero too, so nothing stays on the page once the animation is taken off.
    EXPECT_EQ(controller->indicator()->alpha(), 0.0);
}

TEST_F(PromptTest, ASwipeHintMovesUpWhileShownOnEveryCycle) {
    foundation::Device::overrideForTesting(foundation::DeviceProfile::phone());
    auto controller = attached();
    controller->addPrompt(QFNPrompt::promptWithType(QFNPromptTypeSwipe, nullptr), "swipe");
    controller->startPrompting();
    // The prompt has no node, so the movement is measured from wherever the indicator was placed.
    const QPointF start = controller->indicator()->center();
    struct Sample {
        double at;
        double dy;
    };
    double now = 0;
    // The times are counted from the start of the hint, and the loop advances by the difference to
    // the last one. The hint rests until 0.5 s and then rises 100 points in a second. The last two
    // samples lie in the second cycle: -75 is the height of 1.25 s, so 3.2 s fits a cycle of 1.95
    // s.
    for (const Sample& s : {Sample{0.5, 0}, Sample{1.0, -50}, Sample{1.5, -100}, Sample{2.3, 0}, Sample{3.2, -75}}) {
        clock->advance(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(shownCenter(controller).y() - start.y(), s.dy, 1e-6);
        EXPECT_NEAR(shownCenter(controller).x(), start.x(), 1e-9);
    }
}

TEST_F(PromptTest, TheDragCurveBowsByAThirdOfItsLength) {
    struct Case {
        const char* name;
        foundation::DeviceProfile device;
        std::optional<foundation::Vector3> end; // the prompt's end when it differs from its start
        QPointF to, first, second;
    };
    // The control points start from the thirds of the straight line. Straight up, these are y
    // -33.3333 and -66.6667, moved 100/6 = 16.6667 to the right and to the left, which puts them a
    // third of the length apart. On the tablet the first third (33.3333, -66.6667) moves by
    // (33.3333, -16.6667), and the second by the opposite. Without an end of its own the prompt
    // gets a default drag, half as long on the phone.
    const Case cases[] = {
        {"phone",
         foundation::DeviceProfile::phone(),
         std::nullopt,
         {50, -100},
         {33.3333, -41.6667},
         {16.6667, -58.3333}},
        {"tablet",
         foundation::DeviceProfile::tablet(),
         std::nullopt,
         {100, -200},
         {66.6667, -83.3333},
         {33.3333, -116.6667}},
        {"straight up",
         foundation::DeviceProfile::tablet(),
         foundation::Vector3{0, 100, 0},
         {0, -100},
         {16.6667, -33.3333},
         {-16.6667, -66.6667}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::Device::overrideForTesting(c.device);
        auto controller = attached();
        auto prompt = QFNPrompt::promptWithType(QFNPromptTypeDrag, nullptr);
        if (c.end) prompt->setEndLocation(*c.end);
        const QPainterPath path = controller->_pathForPrompt(prompt);
        // QPainterPath stores a move as one element and a cubic curve as three: two control
        // points, then the end. The path is relative and starts at (0, 0), whatever the node's
        // place.
        ASSERT_EQ(path.elementCount(), 4);
        EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 0));
        auto near = [](QPointF a, QPointF b) {
            return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3;
        };
        EXPECT_TRUE(near(path.elementAt(1), c.first)) << path.elementAt(1).x << ", " << path.elementAt(1).y;
        EXPECT_TRUE(near(path.elementAt(2), c.second)) << path.elementAt(2).x << ", " << path.elementAt(2).y;
        EXPECT_TRUE(near(path.elementAt(3), c.to));
    }
}

TEST_F(PromptTest, ADragHintStartsAtTheNodeAndFollowsTheCurve) {
    auto controller = attached();
    auto node = QFNNode::node();
    node->setPosition({-200, 100, 0});
    page->addChildNode(node);
    auto prompt = QFNPrompt::promptWithType(QFNPromptTypeDrag, node);
    controller->addPrompt(prompt, "drag");
    controller->startPrompting();
    const QPointF start(512 - 200, 384 - 100);
    EXPECT_EQ(controller->indicator()->center(), start);
    clock->advance(0.5);
    EXPECT_EQ(shownCenter(controller), start) << "the hint shrinks in place first";
    // Now 3.4 s in, the hint has reached the end of the tablet's default curve, 100 to the right
    // and 200 up.
    clock->advance(0.1 + 2.8);
    EXPECT_NEAR(shownCenter(controller).x() - start.x(), 100, 1e-6);
    EXPECT_NEAR(shownCenter(controller).y() - start.y(), -200, 1e-6);
    clock->advance(0.65); // 4.05 s: the next cycle starts at the node again
    EXPECT_NEAR(shownCenter(controller).x(), start.x(), 1e-6);
}

TEST_F(PromptTest, AStanzaIsHandedOutOneSequenceAtATimeStartingOverAfterTheLast) {
    auto controller = attached();
    auto stanza = QFNDiscourseStanza::passiveStanza();
    const auto s1 = QFNDiscourseLine::lineWithSpeakingNodes({}, "", "first", {}, "s1");
    const auto s2 = QFNDiscourseLine::lineWithSpeakingNodes({}, "", "second", {}, "s2");
    stanza->appendLine(s1);
    stanza->appendLine(s2);
    controller->addPrompt(QFNPrompt::promptWithType(QFNPromptTypeTouch, nullptr, stanza), "tap");
    QStringList heard;
    for (int i = 0; i < 5; ++i) {
        const QList<QFNDiscourseLineRef> lines = controller->discourseLinesForCurrentPrompt();
        ASSERT_EQ(lines.size(), 1);
        heard << lines.first()->text();
    }
    // The call after the last line starts over with "first" but does not move on, so the fourth
    // call gives "first" again and the fifth "second".
    EXPECT_EQ(heard, (QStringList{"first", "second", "first", "first", "second"}));
}

TEST_F(PromptTest, OutsideASceneViewOrAfterUnloadNothingShows) {
    auto loose = QFNPromptController::controller();
    loose->addPrompt(touchPrompt(), "a");
    // With no scene view around the controller no indicator is made, so starting is without
    // effect.
    loose->startPrompting();
    EXPECT_FALSE(loose->indicator());
    EXPECT_FALSE(loose->isPrompting());

    auto controller = attached();
    controller->addPrompt(touchPrompt(), "a");
    controller->startPrompting();
    ASSERT_TRUE(controller->isPrompting());
    // Taken before the unload, since the controller drops its indicator there and the test still
    // has to see that it left its superview.
    const auto indicator = controller->indicator();
    controller->unload();
    EXPECT_EQ(controller->view()->superview(), nullptr);
    EXPECT_EQ(indicator->superview(), nullptr);
    EXPECT_FALSE(controller->indicator());
    EXPECT_TRUE(controller->promptKeys().isEmpty());
    controller->startPrompting();
    EXPECT_FALSE(controller->indicator());
}

TEST_F(PromptTest, AnUnknownGestureShowsNothing) {
    auto controller = attached();
    // 7 is not a gesture with a built-in animation. The indicator is made all the same, but it
    // stays invisible and the controller does not count as prompting.
    controller->addPrompt(QFNPrompt::promptWithType(7, nullptr), "odd");
    controller->startPrompting();
    ASSERT_TRUE(controller->indicator());
    EXPECT_FALSE(controller->isPrompting());
    EXPECT_EQ(controller->indicator()->alpha(), 0.0);
}
