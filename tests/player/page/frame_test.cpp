// The page's frame: the renderer callback's intervals, tilt and shake events, and
// the rendering order.

#include "page_test_support.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <gtest/gtest.h>

namespace {

// A page whose device tilt and shake are scripted and whose frame steps are recorded.
class ScriptedPage : public QFNViewController {
public:
    // Both angle overrides return this one value, so setting it scripts the raw and the adjusted
    // tilt alike.
    foundation::Vector3 tilt;
    quint64 shaking = 0;
    // Holds the intervals as they were passed in, in call order, including those from tests that
    // call updateWithInterval directly.
    QList<double> intervals;
    foundation::Vector3 rawParallaxAngle() const override { return tilt; }
    foundation::Vector3 parallaxAngle() const override { return tilt; }
    quint64 shakeState() const override { return shaking; }
    // The call to the base class keeps the real step running: tilt and shake events and the
    // rendering order, which the tests below check, come from there.
    void updateWithInterval(double interval) override {
        intervals << interval;
        QFNViewController::updateWithInterval(interval);
    }
};

class FrameTest : public ::testing::Test {
protected:
    // The clock and the main queue are shared by the whole process. Work left by an earlier test
    // is cancelled before the page exists, or frameAt's drain would run it in the middle of this
    // one.
    void SetUp() override {
        QFNRegisterRuntimeClasses();
        clock_ = foundation::useManualClock(50.0);
        foundation::MainQueue::main().cancelAll();
        page = std::make_shared<ScriptedPage>();
        page->initWithParameters({});
    }
    // Puts the system clock back, since the manual one would otherwise stand still for whatever
    // runs next in this process.
    void TearDown() override {
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(std::make_shared<foundation::SystemClock>());
    }
    // The time t goes to the renderer callback alone; clock_ stays where the test last set it. The
    // drain runs what is waiting on the main queue before the test looks at the page.
    void frameAt(double t) {
        page->rendererUpdateAtTime(page->view()->renderer(), t);
        foundation::MainQueue::main().drain();
    }
    std::shared_ptr<foundation::ManualClock> clock_;
    std::shared_ptr<ScriptedPage> page;
};

// Makes one rule for each option from 0 to 4, labelled with the option's number, so the log reads
// as the sequence of directions raised.
QList<QFNEventRuleRef> tiltRules(EventLog& log) {
    QList<QFNEventRuleRef> rules;
    for (qint64 option = 0; option <= 4; ++option) {
        auto rule = log.ruleFor(&QFNTiltEvent::staticMetaObject, QString(), QString::number(option));
        rule->addCondition(
            std::make_shared<QFNConditionPrimitive>("tiltOption", QFNConditionRelationEqual, double(option)));
        rules << rule;
    }
    return rules;
}

} // namespace

TEST_F(FrameTest, APausedSceneGetsNoFramesAndTheFirstShownFrameHasNoInterval) {
    // The page has not been shown yet, so this frame is dropped without a trace: even the last
    // update time keeps its starting value of -1.
    frameAt(1.0);
    EXPECT_TRUE(page->intervals.isEmpty());
    EXPECT_EQ(page->lastUpdateTime(), -1.0);
    page->willShowPage();
    page->viewWillAppear(false);
    frameAt(2.0);
    frameAt(2.5);
    EXPECT_EQ(page->intervals, (QList<double>{0.0, 0.5}));
}

TEST_F(FrameTest, TimeInTheBackgroundIsLeftOut) {
    page->willShowPage();
    page->viewWillAppear(false);
    frameAt(10.0);
    // The notification carries no time, so the clock must stand at 10.25 before it is posted. The
    // frame at 40 then counts 10.25 - 10 = 0.25 instead of 30, and the next one counts 0.1 from
    // 40.
    clock_->set(10.25);
    foundation::NotificationCenter::defaultCenter().post(QFNApplicationDidEnterBackgroundNotification);
    frameAt(40.0);
    frameAt(40.1);
    ASSERT_EQ(page->intervals.size(), 3);
    EXPECT_DOUBLE_EQ(page->intervals[1], 0.25);
    EXPECT_NEAR(page->intervals[2], 0.1, 1e-9);
    page->unload();
}

TEST_F(FrameTest, TiltRaisesOneEventPerChangeOfDirection) {
    EventLog log;
    page->eventMapper()->generateEventMappingFromRules(tiltRules(log));
    const QList<foundation::Vector3> tilts{
        {0, 0.5f, 0},     {0, 0.6f, 0},    // up, held
        {0, 0, 0},                         // level again
        {0.9f, -0.9f, 0},                  // down wins over right
        {-0.6f, 0, 0},    {0.6f, 0.2f, 0}, // left, right
        {0.5f, 0, 0},                      // exactly 0.5 is level
    };
    for (const foundation::Vector3& tilt : tilts) {
        page->tilt = tilt;
        page->updateWithInterval(1.0 / 60);
    }
    // Seven tilts give six ids, because the first two share a single "1". The tilt with both axes
    // at 0.9 gives "2", the vertical direction, and the last returns to "0".
    EXPECT_EQ(log.ids, QStringList({"1", "0", "2", "3", "4", "0"}));
}

TEST_F(FrameTest, ShakeFiresOnceAndAgainOnlyAfterThirtyQuietFrames) {
    EventLog log;
    page->eventMapper()->generateEventMappingFromRules(
        {log.ruleFor(&QFNShakeEvent::staticMetaObject, QString(), "shake")});
    page->willShowPage();
    EXPECT_EQ(page->shakeStateCooldownTicks(), 30u);
    // Steps the page directly, without the renderer callback, so one call is exactly one tick for
    // the cooldown.
    auto frames = [&](int n, quint64 shaking) {
        page->shaking = shaking;
        for (int i = 0; i < n; ++i) page->updateWithInterval(1.0 / 60);
    };
    frames(10, 1); // shaking during the cooldown holds it
    EXPECT_TRUE(log.ids.isEmpty());
    frames(30, 0);
    EXPECT_EQ(page->shakeStateCooldownTicks(), 0u);
    // Twenty shaking steps in a row raise one event, as the first of them starts a new cooldown
    // and the rest hold it.
    frames(20, 2);
    EXPECT_EQ(log.ids, QStringList{"shake"});
    frames(29, 0);
    // A shaking step inside the cooldown neither counts as quiet nor starts the count again: after
    // 29 quiet steps and this one, a single further quiet step is enough for the next shake to
    // fire.
    frames(1, 1);
    EXPECT_EQ(log.ids.size(), 1) << "one quiet frame short";
    frames(1, 0);
    frames(1, 1);
    EXPECT_EQ(log.ids.size(), 2);
}

TEST_F(FrameTest, RenderingOrderKeepsTheBackgroundBehindAndNumbersDepthFirst) {
    auto first = QFNNode::node(), child = QFNNode::node(), second = QFNNode::node();
    first->addChildNode(child);
    page->addChildNode(first);
    page->addChildNode(second);
    page->setBackgroundColor(Qt::blue); // added after the layers
    // The step hands out the numbers, so it must follow the last change to the nodes. An interval
    // of 0 is enough. The child gets 3, ahead of its parent's sibling, because numbering goes down
    // before it goes across.
    page->updateWithInterval(0);
    EXPECT_EQ(page->backgroundNode()->renderingOrder(), 1);
    EXPECT_EQ(first->renderingOrder(), 2);
    EXPECT_EQ(child->renderingOrder(), 3);
    EXPECT_EQ(second->renderingOrder(), 4);
    // A second colour recolours the one background node.
    page->setBackgroundGradientColorTop(Qt::red, Qt::green);
    // The three are the two layers and the background; the nested child is not counted among the
    // page's own nodes.
    EXPECT_EQ(page->childNodes().size(), 3);
}

TEST_F(FrameTest, APageAtRestNeedsNoFramesUntilATiltMovesItsLayers) {
    QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    auto layer = QFNNode::node();
    layer->updateTextureWithTexture(QFNTexture::textureWithImage(picture), 1);
    // The depth gives the layer a parallax, which the tilt at the end of the test shifts.
    layer->setPointDepth(QFNParallaxDepthMake(0.5, 0.5, 20));
    page->addChildNode(layer);
    page->willShowPage();
    page->viewWillAppear(false);
    const scene::Renderer& renderer = page->view()->renderer();
    double t = 10;
    // The cooldown starts at 30 ticks, so 29 frames leave one to go and the page still asks for
    // updates. The thirtieth frame ends it, and with nothing else moving the page comes to rest.
    for (int i = 0; i < 29; ++i) frameAt(t += 1.0 / 60);
    EXPECT_TRUE(page->rendererNeedsUpdates(renderer)) << "the shake cooldown still counts down";
    frameAt(t += 1.0 / 60);
    EXPECT_FALSE(page->rendererNeedsUpdates(renderer)) << "a step that changed nothing";
    // After a rest only a frame's worth of time passes for the layers.
    frameAt(t += 30);
    EXPECT_NEAR(page->intervals.last(), 1.0 / 60, 1e-12);
    EXPECT_FALSE(page->rendererNeedsUpdates(renderer));
    // A tilt moves the layer's parallax: the next frames must show it.
    page->tilt = {0.2f, 0.1f, 0};
    // The frame that finds the new tilt asks for another one. That next frame sees the same tilt,
    // changes nothing and lets the page rest again.
    frameAt(t += 1.0 / 60);
    EXPECT_TRUE(page->rendererNeedsUpdates(renderer));
    frameAt(t += 1.0 / 60);
    EXPECT_FALSE(page->rendererNeedsUpdates(renderer)) << "held still, the tilt changes nothing more";
    page->unload();
}
