// The 2D overlay: actions on a stepped clock, touch delivery, and drawing over the 3D pass.

#include "scenetest.h"

#include <platform/foundation/clock.h>
#include <platform/scene/overlay.h>

using namespace scene;

namespace {

class TouchRecorder : public SpriteNode {
public:
    TouchRecorder(const QColor& c, const QSizeF& s) : SpriteNode(c, s) { setUserInteractionEnabled(true); }
    void touchesBegan(const std::vector<Touch>& t) override {
        events << QStringLiteral("began");
        where = t[0].locationInNode(*this);
    }
    void touchesMoved(const std::vector<Touch>&) override { events << QStringLiteral("moved"); }
    void touchesEnded(const std::vector<Touch>&) override { events << QStringLiteral("ended"); }
    QStringList events;
    QPointF where;
};

struct OverlayFixture : ::testing::Test {
    void SetUp() override {
        clock = foundation::useManualClock(0.0);
        overlay = OverlayScene::scene(QSizeF(1024, 768));
        overlay->setViewSize(QSizeF(1024, 768));
    }
    void TearDown() override { foundation::setClock(nullptr); }
    std::shared_ptr<foundation::ManualClock> clock;
    std::shared_ptr<OverlayScene> overlay;
};

} // namespace

TEST_F(OverlayFixture, FadeAndMoveReachTheirEndStatesOnTheClock) {
    auto sprite = SpriteNode::withColor(Qt::red, QSizeF(10, 10));
    sprite->setAlpha(0);
    overlay->addChild(sprite);
    bool done = false;
    sprite->runAction(OverlayAction::group({OverlayAction::fadeIn(0.5), OverlayAction::moveTo(QPointF(100, 40), 1.0)}),
                      QString(), [&] { done = true; });
    clock->advance(0.25);
    overlay->update(clock->now());
    EXPECT_DOUBLE_EQ(sprite->alpha(), 0.5);
    EXPECT_EQ(sprite->position(), QPointF(25, 10));
    clock->advance(5.0);
    overlay->update(clock->now());
    EXPECT_DOUBLE_EQ(sprite->alpha(), 1.0);
    EXPECT_EQ(sprite->position(), QPointF(100, 40));
    EXPECT_TRUE(done);
    EXPECT_FALSE(sprite->hasActions());

    // In a sequence each step starts from where the previous one left the node.
    sprite->runAction(OverlayAction::sequence({OverlayAction::moveBy(QPointF(10, 0), 1.0), OverlayAction::fadeOut(0),
                                               OverlayAction::moveBy(QPointF(0, 10), 1.0)}),
                      QStringLiteral("walk"));
    clock->advance(1.5);
    overlay->update(clock->now());
    EXPECT_EQ(sprite->position(), QPointF(110, 45));
    EXPECT_DOUBLE_EQ(sprite->alpha(), 0.0) << "a fade of duration 0 ends at once";
    // A run under the same key replaces the old one.
    sprite->runAction(OverlayAction::fadeIn(1.0), QStringLiteral("walk"));
    clock->advance(1.0);
    overlay->update(clock->now());
    EXPECT_EQ(sprite->position(), QPointF(110, 45));
    EXPECT_DOUBLE_EQ(sprite->alpha(), 1.0);
}

TEST_F(OverlayFixture, TouchesReachTheFrontMostNodeThatAcceptsThem) {
    auto back = std::make_shared<TouchRecorder>(Qt::red, QSizeF(200, 200));
    back->setPosition(QPointF(100, 100));
    auto front = std::make_shared<TouchRecorder>(Qt::green, QSizeF(50, 50));
    front->setPosition(QPointF(120, 100));
    auto cover = SpriteNode::withColor(Qt::blue, QSizeF(300, 300)); // on top, takes no touches
    cover->setPosition(QPointF(100, 100));
    overlay->addChild(back);
    overlay->addChild(front);
    overlay->addChild(cover);

    // View (130, 660) is scene (130, 108): inside both recorders.
    Touch t;
    t.id = 7;
    t.location = QPointF(130, 660);
    ASSERT_TRUE(overlay->touchBegan(t));
    EXPECT_EQ(front->events, QStringList{"began"});
    EXPECT_EQ(front->where, QPointF(10, 8));
    EXPECT_TRUE(back->events.isEmpty());
    t.location = QPointF(400, 400);
    EXPECT_TRUE(overlay->touchMoved(t)) << "moves go where the touch began";
    EXPECT_TRUE(overlay->touchEnded(t));
    EXPECT_EQ(front->events, (QStringList{"began", "moved", "ended"}));
    EXPECT_FALSE(overlay->touchEnded(t));

    // Hidden or fully transparent nodes take nothing; higher zPosition wins.
    front->setAlpha(0);
    t.location = QPointF(130, 660);
    ASSERT_TRUE(overlay->touchBegan(t));
    EXPECT_EQ(back->events, QStringList{"began"});
    front->setAlpha(1);
    back->setZPosition(5);
    ASSERT_TRUE(overlay->touchBegan(t));
    EXPECT_EQ(back->events, (QStringList{"began", "began"}));
    // Nothing that accepts touches there: not taken (the 3D scene gets it).
    t.location = QPointF(900, 100);
    EXPECT_FALSE(overlay->touchBegan(t));
}

TEST_F(OverlayFixture, TouchesOnAPartThatTakesNoneGoToItsNearestTakingAncestor) {
    // A corner button as the reading overlay builds it: centred on the corner, its icon
    // (no touches) a quarter of the button's size further in, mostly outside the button.
    auto button = std::make_shared<TouchRecorder>(Qt::red, QSizeF(96, 96));
    auto icon = SpriteNode::withColor(Qt::blue, QSizeF(96, 96));
    icon->setPosition(QPointF(48, 48));
    button->addChild(icon);
    auto label = SpriteNode::withColor(Qt::white, QSizeF(40, 40)); // no touches, no taker above it
    label->setPosition(QPointF(300, 300));
    overlay->addChild(button);
    overlay->addChild(label);
    Touch t;
    t.id = 1;
    t.location = QPointF(80, 768 - 80); // on the icon, outside the button's own square
    ASSERT_TRUE(overlay->touchBegan(t));
    EXPECT_EQ(button->events, QStringList{"began"});
    EXPECT_EQ(button->where, QPointF(80, 80));
    t.location = QPointF(300, 768 - 300);
    EXPECT_FALSE(overlay->touchBegan(t));
}

class OverlayDraw : public scenetest::GLTest {};

TEST_F(OverlayDraw, SpritesDrawOverTheScene) {
    scenetest::addPlane(world, 1024, 768, scenetest::colorMaterial(Qt::blue));
    auto overlay = OverlayScene::scene(QSizeF(1024, 768));
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    auto sprite = SpriteNode::withTexture(Texture::withImage(picture));
    sprite->setAnchorPoint(QPointF(0, 0));
    sprite->setPosition(QPointF(100, 50));
    overlay->addChild(sprite);
    auto half = SpriteNode::withColor(Qt::green, QSizeF(10, 10));
    half->setPosition(QPointF(500, 500));
    half->setAlpha(0.5);
    overlay->addChild(half);
    offscreen->renderer().setOverlayScene(overlay);
    QImage img = render();
    // Scene (100..120, 50..60) is view x 100..119, y 708..717.
    EXPECT_TRUE(scenetest::near(at(img, 100, 717), QColor(255, 0, 0)));
    EXPECT_TRUE(scenetest::near(at(img, 119, 708), QColor(255, 0, 0)));
    EXPECT_TRUE(scenetest::near(at(img, 99, 717), QColor(0, 0, 255)));
    EXPECT_TRUE(scenetest::near(at(img, 100, 718), QColor(0, 0, 255)));
    EXPECT_TRUE(scenetest::near(at(img, 500, 268), QColor(0, 128, 127)));
}
