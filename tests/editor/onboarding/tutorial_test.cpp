#include <platform/foundation/userdefaults.h>
#include <editor/onboarding/QVESpotlightEffectView.h>
#include <editor/onboarding/QVETutorial.h>
#include <editor/onboarding/QVETutorialMessageMarker.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <memory>

namespace {

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        for (int i = 0; i < 3; ++i) {
            auto* button = new QPushButton(QStringLiteral("B%1").arg(i), window.get());
            button->setGeometry(100 + 200 * i, 300, 40, 20);
            buttons << button;
        }
        window->show();
    }
    void TearDown() override {
        window.reset();
        foundation::UserDefaults::setStandard(nullptr);
    }
    QVETutorial* overlay() const { return QVETutorial::overlayFor(window.get()); }
    void click(QWidget* target, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    void clickBubble() { click(overlay(), overlay()->messageBox()->geometry().center()); }
    void showThree() {
        QVETutorial::showTutorialFor(QStringLiteral("three"), {QStringLiteral("one"), "two", "three"},
                                     {buttons[0], buttons[1], buttons[2]}, window.get());
    }

    std::unique_ptr<QWidget> window;
    QList<QWidget*> buttons;
};

TEST_F(TutorialTest, ATourShowsOnceUntilTheFlagsAreReset) {
    const QString id = QVETutorial::sceneCreation();
    EXPECT_FALSE(QVETutorial::didShowTutroialFor(id));
    QVETutorial::showTutorialFor(id, QStringLiteral("Add a scene"), buttons[0], window.get());
    ASSERT_TRUE(overlay());
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(id)); // set on showing, not on finishing
    overlay()->dismiss();

    QVETutorial::showTutorialFor(id, QStringLiteral("Again"), buttons[0], window.get());
    EXPECT_TRUE(overlay()->isHidden());

    for (const QString& other : QVETutorial::allTutorials()) QVETutorial::markTutorialShownFor(other);
    QVETutorial::resetAllTutorials();
    for (const QString& other : QVETutorial::allTutorials()) EXPECT_FALSE(QVETutorial::didShowTutroialFor(other));
    QVETutorial::showTutorialFor(id, QStringLiteral("Again"), buttons[0], window.get());
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_EQ(overlay()->messageBox()->messageField()->text(), QStringLiteral("Again"));
    EXPECT_EQ(QVETutorial::allTutorials(),
              (QStringList{"tutorial-layer-creation", "tutorial-link-asset-manager", "tutorial-animation-creation",
                           "tutorial-interaction-creation", "tutorial-discourse-creation", "tutorial-scene-creation"}));
}

TEST_F(TutorialTest, ClicksStepThroughJumpByDotAndClose) {
    showThree();
    QVETutorial* tour = overlay();
    ASSERT_TRUE(tour);
    ASSERT_EQ(tour->messageBox()->markers().size(), 3);
    EXPECT_TRUE(tour->messageBox()->markers()[0]->selected());
    clickBubble();
    clickBubble();
    EXPECT_EQ(tour->currentIndex(), 2);
    EXPECT_EQ(tour->messageBox()->messageField()->text(), QStringLiteral("three"));
    EXPECT_TRUE(tour->messageBox()->markers()[2]->selected());
    // A dot takes the click itself.
    click(tour->messageBox()->markers()[0], QPoint(4, 4));
    EXPECT_EQ(tour->currentIndex(), 0);
    EXPECT_TRUE(tour->isVisible());
    // The close icon ends it at any step; so does a click outside the bubble.
    click(tour, tour->messageBox()->mapTo(tour, tour->messageBox()->closeIcon()->geometry().center()));
    EXPECT_TRUE(tour->isHidden());
    tour->present();
    click(tour, QPoint(2, 2));
    EXPECT_TRUE(tour->isHidden());
    // On the last step a click inside the bubble ends it.
    tour->setCurrentIndex(2);
    tour->present();
    clickBubble();
    EXPECT_TRUE(tour->isHidden());
}

TEST_F(TutorialTest, OneOverlayPerWindowAndANewTourReplacesTheSteps) {
    showThree();
    QVETutorial* first = overlay();
    clickBubble();
    QVETutorial::showTutorialFor(QStringLiteral("one"), QStringLiteral("only"), buttons[1], window.get());
    EXPECT_EQ(overlay(), first);
    EXPECT_EQ(window->findChildren<QVETutorial*>().size(), 1);
    EXPECT_EQ(first->currentIndex(), 0);
    EXPECT_EQ(first->descriptors().size(), 1);
    EXPECT_TRUE(first->messageBox()->markers().isEmpty()); // one step: no dots
    EXPECT_TRUE(QVETutorial::didShowTutroialFor(QStringLiteral("three")));
    // The overlay covers the window and takes its clicks.
    EXPECT_EQ(first->geometry(), window->rect());
    EXPECT_EQ(window->childAt(buttons[0]->geometry().center()), first);
}

// Like a title bar, the window's menu bar stays out of the overlay, so its menus still work.
TEST_F(TutorialTest, TheMenuBarStaysReachable) {
    auto* bar = new QMenuBar(window.get());
    bar->addMenu(QStringLiteral("File"));
    bar->setGeometry(0, 0, 800, 24);
    bar->show();
    QVETutorial::showTutorialFor(QStringLiteral("one"), QStringLiteral("m"), buttons[2], window.get());
    EXPECT_EQ(overlay()->geometry(), QRect(0, 24, 800, 576));
    EXPECT_EQ(window->childAt(QPoint(10, 10)), bar);
    // Its own geometry is y up from its bottom edge, whatever lies above it.
    EXPECT_EQ(overlay()->smallOverlay()->focus(), QPointF(520, 290));
}

TEST_F(TutorialTest, StepsWithoutAPlaceAreLeftOut) {
    QWidget elsewhere;
    auto* stranger = new QPushButton(&elsewhere);
    // More messages than views, and a view of another window.
    QVETutorial::showTutorialFor(QStringLiteral("short"), {QStringLiteral("a"), "b", "c"}, {buttons[0], stranger},
                                 window.get());
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->descriptors().size(), 1);
    // Nothing at all to show: no overlay change and no flag.
    QVETutorial::showTutorialFor(QStringLiteral("none"), QStringLiteral("x"), stranger, window.get());
    EXPECT_FALSE(QVETutorial::didShowTutroialFor(QStringLiteral("none")));
    QVETutorial::showTutorialFor(QStringLiteral("null"), QStringLiteral("x"), nullptr, window.get());
    EXPECT_FALSE(QVETutorial::didShowTutroialFor(QStringLiteral("null")));
}

// Light and bubble geometry, y up, in a 800 x 600 overlay.
TEST(TutorialPlacement, RadiiSideAndVerticalClamp) {
    using A = QVETutorialBubbleArrangement;
    struct Case {
        const char* name;
        QRectF focus;
        double multiplier;
        std::optional<double> inner;
        QPointF offsetMultiplier;
        A current;
        double light_y, innerRadius, outerRadius;
        A side;
        QPointF origin;
    };
    const Case cases[] = {
        // 40 wide: inner 44, outer 94, the arrow's tip 104 from the centre; right side fits.
        {"default", {80, 290, 40, 20}, 1.1, {}, {}, A::left, 300, 44, 94, A::left, {204, 235}},
        {"inner radius wins", {80, 290, 40, 20}, 1.1, 30.0, {}, A::left, 300, 30, 80, A::left, {190, 235}},
        {"offset multiplier moves down",
         {80, 290, 40, 100},
         1.1,
         {},
         {0, -0.22},
         A::left,
         318,
         44,
         94,
         A::left,
         {204, 253}},
        // Near the right edge only the left fits: the bubble moves left of the light.
        {"right edge", {700, 290, 40, 20}, 1.1, {}, {}, A::left, 300, 44, 94, A::right, {366, 235}},
        // Both fit: it keeps its side.
        {"both fit keeps right", {380, 290, 40, 20}, 1.1, {}, {}, A::right, 300, 44, 94, A::right, {46, 235}},
        // Neither fits: it keeps its side.
        {"neither fits", {380, 290, 40, 20}, 5, {}, {}, A::left, 300, 200, 250, A::left, {660, 235}},
        // Near the top the bubble's top stops 20 below the overlay's top.
        {"top clamp", {80, 580, 40, 20}, 1.1, {}, {}, A::left, 590, 44, 94, A::left, {204, 450}},
        // Near the bottom nothing holds it.
        {"bottom free", {80, 0, 40, 20}, 1.1, {}, {}, A::left, 10, 44, 94, A::left, {204, -55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVETutorialDescriptor step(QStringLiteral("m"), nullptr);
        step.setRadiusMultiplier(c.multiplier);
        step.setInnerRadius(c.inner);
        step.setOffsetMultiplier(c.offsetMultiplier);
        const auto place = QVETutorial::placement(step, c.focus, {800, 600}, 800, c.current, 65);
        EXPECT_DOUBLE_EQ(place.light.y(), c.light_y);
        EXPECT_DOUBLE_EQ(place.innerRadius, c.innerRadius);
        EXPECT_DOUBLE_EQ(place.outerRadius, c.outerRadius);
        EXPECT_EQ(place.arrangement, c.side);
        EXPECT_EQ(place.bubbleOrigin, c.origin);
    }
    QVETutorialDescriptor shifted(QStringLiteral("m"), nullptr);
    shifted.setOffset(QPointF(2.5, -3));
    EXPECT_EQ(QVETutorial::placement(shifted, {80, 290, 40, 20}, {800, 600}, 800, A::left, 65).light,
              QPointF(102.5, 297));
}

// The bubble lands where the placement says, converted to Qt's y-down geometry.
TEST_F(TutorialTest, TheBubbleStandsBesideTheFocusView) {
    QVETutorial::showTutorialFor(QStringLiteral("one"), QStringLiteral("m"), buttons[2], window.get());
    QVETutorial* tour = overlay();
    // Button 2: x 500..540, Qt y 300..320, so y up 280..300, centre (520, 290).
    EXPECT_EQ(tour->smallOverlay()->focus(), QPointF(520, 290));
    EXPECT_DOUBLE_EQ(tour->smallOverlay()->radius(), 44);
    EXPECT_DOUBLE_EQ(tour->largeOverlay()->radius(), 94);
    EXPECT_EQ(tour->messageBox()->arrowConfiguration(), QVETutorialBubbleArrangement::right);
    EXPECT_EQ(tour->messageBox()->geometry(), QRect(520 - 104 - 250, 600 - 225 - 130, 250, 130));
}

TEST(SpotlightEffect, DimsAllButTheCircleAndStacksTwice) {
    // Darkness over white, 0 to 255, at a Qt point of a white host holding the layers.
    const auto darkness = [](const QList<std::pair<double, QPointF>>& layers, QPoint at) {
        QWidget host;
        host.resize(200, 200);
        host.setAutoFillBackground(true);
        host.setPalette(QPalette(Qt::white));
        for (const auto& [radius, focus] : layers) {
            auto* view = new QVESpotlightEffectView(&host);
            view->setGeometry(host.rect());
            view->setRadius(radius);
            view->setFocus(focus);
        }
        return 255 - qGray(host.grab().toImage().pixel(at));
    };
    // y up: the centre is 50 below the top.
    const QList<std::pair<double, QPointF>> stacked{{70, {100, 150}}, {20, {100, 150}}};
    EXPECT_LE(darkness(stacked, {100, 50}), 1);                 // inside both circles
    EXPECT_NEAR(darkness(stacked, {100, 95}), 64, 3);           // the ring: once (0.25)
    EXPECT_NEAR(darkness(stacked, {5, 195}), 112, 3);           // outside both: 1 - 0.75 * 0.75
    EXPECT_NEAR(darkness({{0, {100, 150}}}, {100, 50}), 64, 3); // no circle: all tinted
    EXPECT_NEAR(darkness({{30, {0, 0}}}, {5, 195}), 0, 1);      // a circle partly outside
    EXPECT_NEAR(darkness({{30, {0, 0}}}, {100, 100}), 64, 3);
}

TEST(SpotlightEffect, ARedrawInPiecesPaintsTheShadeWithItsSoftEdge) {
    // What moves under the overlay redraws it a piece at a time.
    for (const auto& [radius, focus] :
         QList<std::pair<double, QPointF>>{{70, {100, 80}}, {30, {0, 0}}, {0, {50, 50}}}) {
        QVESpotlightEffectView view;
        view.resize(200, 160);
        view.setRadius(radius);
        view.setFocus(focus);
        QImage shade(view.size(), QImage::Format_ARGB32_Premultiplied);
        shade.fill(Qt::transparent);
        QImage whole = shade, pieces = shade;
        {
            // The shade is the window less an antialiased disc.
            QPainter p(&shade);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            path.addRect(view.rect());
            path.addEllipse(QPointF(focus.x(), view.height() - focus.y()), radius, radius);
            p.fillPath(path, view.shadowColor());
        }
        view.render(&whole, {}, QRegion(), QWidget::RenderFlags());
        for (int y = 0; y < view.height(); y += 17)
            for (int x = 0; x < view.width(); x += 23)
                view.render(&pieces, {x, y}, QRegion(x, y, 23, 17), QWidget::RenderFlags());
        EXPECT_EQ(whole, shade) << "radius " << radius;
        EXPECT_EQ(pieces, shade) << "radius " << radius;
    }
}

TEST(TutorialBubble, SwitchingSidesMovesTheBoxAndKeepsTheFrame) {
    QVETutorialBubble bubble(nullptr);
    bubble.setMarkers(
        {new QVETutorialMessageMarker(0), new QVETutorialMessageMarker(1), new QVETutorialMessageMarker(2)});
    EXPECT_EQ(bubble.contentFrame(), QRect(14, 0, 236, 130));
    EXPECT_EQ(bubble.messageSelectorStack()->geometry(), QRect(24, 108, 32, 8)); // 3 dots 4 apart, 14 above the bottom
    EXPECT_EQ(bubble.closeIcon()->geometry(), QRect(230, 10, 10, 10));
    bubble.setArrowConfiguration(QVETutorialBubbleArrangement::right);
    EXPECT_EQ(bubble.contentFrame(), QRect(0, 0, 236, 130));
    EXPECT_EQ(bubble.messageSelectorStack()->geometry().x(), 10);
    EXPECT_EQ(bubble.closeIcon()->geometry(), QRect(216, 10, 10, 10));
    EXPECT_EQ(bubble.size(), QSize(250, 130));
}

} // namespace
