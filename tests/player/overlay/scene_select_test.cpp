// The scene picker's tiles and tab.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/ui/window.h>
#include <player/overlay/QFNSceneSelect.h>
#include <player/overlay/QFNSceneSelectScene.h>
#include <player/overlay/QFNSceneSelectTab.h>
#include <player/theme/QFNSettings.h>

#include <gtest/gtest.h>

#include <cmath>

#include "../clockedtest.h"

namespace {

// The flat colour serves as the image's name: reading one pixel tells which image a tile is
// showing.
graphics::Image tagged(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(c);
    return graphics::Image(image);
}

class SceneSelectTest : public ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        QFNSettings::appSettings().reset();
        // Stands in for the thumbnails on disk: each picture has a colour version and one with
        // "-bw" after its name. Other names give a null image, which is how a tile without a
        // picture is tested.
        QFNSceneSelectScene::setImageProvider([](const QString& name) {
            if (name == "forest") return tagged(10, 10, Qt::green);
            if (name == "forest-bw") return tagged(10, 10, Qt::gray);
            return graphics::Image();
        });
    }
    void TearDown() override {
        QFNSceneSelectScene::setImageProvider(nullptr);
        QFNSettings::appSettings().reset();
        ClockedTest::TearDown();
    }
};

} // namespace

TEST_F(SceneSelectTest, AHostsPickerClassIsMadeByTheThemesName) {
    // The subclass adds nothing, so only its type, seen through the dynamic cast, shows which
    // factory ran.
    struct HostPicker : QFNSceneSelect {};
    QFNSceneSelect::registerInterfaceClass("HostPicker", [] { return std::make_shared<HostPicker>(); });
    QFNSettings::setSceneSelectInterfaceClass("HostPicker");
    EXPECT_EQ(QFNSettings::sceneSelectInterfaceClass(), "HostPicker");
    EXPECT_TRUE(std::dynamic_pointer_cast<HostPicker>(QFNSceneSelect::makeForTheme()));
    QFNSettings::setSceneSelectInterfaceClass("NoSuchPicker");
    // An unregistered name is not handed back; the getter already answers with the standard class,
    // and makeForTheme() follows it.
    EXPECT_EQ(QFNSettings::sceneSelectInterfaceClass(), "QFNSceneSelect");
    const auto plain = QFNSceneSelect::makeForTheme();
    EXPECT_TRUE(plain && !std::dynamic_pointer_cast<HostPicker>(plain));
}

TEST_F(SceneSelectTest, ThumbnailInColourOnlyOnceVisited) {
    QFNSceneSelectScene tile("forest", nullptr);
    EXPECT_EQ(tile.bounds().size(), QFNSceneSelectScene::tileSize());
    // The tile was given "forest" but shows the grey "forest-bw" until it is visited.
    EXPECT_EQ(tile.currentImage().pixelColor(0, 0), QColor(Qt::gray));
    tile.setVisited(true);
    EXPECT_EQ(tile.currentImage().pixelColor(0, 0), QColor(Qt::green));
    QFNSceneSelectScene unknown("meadow", nullptr);
    EXPECT_TRUE(unknown.currentImage().isNull());
}

TEST_F(SceneSelectTest, StateImagesCrossFadeAndLieAroundTheThumbnail) {
    // Four of the state images are set before the tile is made. The highlighted overlay stays
    // unset, so the tile must have no view for it.
    QFNSettings::setSceneSelectSceneUnderneathNormal(tagged(4, 4, Qt::red));
    QFNSettings::setSceneSelectSceneUnderneathHighlighted(tagged(4, 4, Qt::red));
    QFNSettings::setSceneSelectSceneUnderneathSelected(tagged(4, 4, Qt::red));
    QFNSettings::setSceneSelectSceneOverlayNormal(tagged(4, 4, Qt::blue));
    auto tile = std::make_shared<QFNSceneSelectScene>("forest", nullptr);
    EXPECT_FALSE(tile->overlayHighlightedView()) << "unset images make no views";
    const auto& subs = tile->subviews();
    // Gives a view's place among the subviews. Later subviews are drawn over earlier ones, so the
    // comparisons below read from the back to the front.
    auto at = [&](const ui::ViewRef& v) { return std::find(subs.begin(), subs.end(), v) - subs.begin(); };
    EXPECT_LT(at(tile->underneathSelectedView()), at(tile->underneathHighlightedView()));
    EXPECT_LT(at(tile->underneathHighlightedView()), at(tile->underneathNormalView()));
    EXPECT_LT(at(tile->underneathNormalView()), at(tile->imageView()));
    EXPECT_LT(at(tile->imageView()), at(tile->overlayNormalView()));
    EXPECT_EQ(tile->underneathNormalView()->alpha(), 1);
    EXPECT_EQ(tile->underneathSelectedView()->alpha(), 0);

    // Both states are on together to show which one decides the picture.
    tile->setSelected(true);
    tile->setHighlighted(true);
    // Alpha 0.5 after 0.125 s is the middle of the fade; the further 0.2 s brings the total to
    // 0.325 s, well past its end.
    advance(0.125);
    EXPECT_NEAR(tile->underneathSelectedView()->presentationAlpha(), 0.5, 1e-9);
    advance(0.2);
    EXPECT_EQ(tile->underneathSelectedView()->presentationAlpha(), 1) << "selected wins over highlighted";
    EXPECT_EQ(tile->underneathHighlightedView()->presentationAlpha(), 0);
    // The normal overlay fades out although no selected overlay was set to take its place.
    EXPECT_EQ(tile->overlayNormalView()->presentationAlpha(), 0);
}

TEST_F(SceneSelectTest, TabTakesTouchesAboveItsDiagonalAndTurnsItsArrow) {
    auto tab = std::make_shared<QFNSceneSelectTab>(QRectF(0, 0, 100, 100));
    // On this 100 by 100 tab the diagonal is where x + y = 100. The point (5, 5) adds up to 10 and
    // is inside, (95, 95) to 190 and is outside, and (50, 50) lies on the line and counts as
    // inside.
    EXPECT_TRUE(tab->pointInside(QPointF(5, 5)));
    EXPECT_FALSE(tab->pointInside(QPointF(95, 95)));
    EXPECT_TRUE(tab->pointInside(QPointF(50, 50))) << "on the diagonal";
    QImage arrow(20, 10, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(Qt::white);
    tab->setIndicator(arrow);
    tab->layoutIfNeeded();
    EXPECT_EQ(tab->indicatorView()->center(), QPointF(25, 25)) << "a quarter of the way in";
    EXPECT_EQ(tab->indicatorView()->bounds().size(), QSizeF(20, 10));
    // For a pure rotation, atan2 of m12 and m11 gives back the angle, so this reads the arrow's
    // turn from its transform.
    EXPECT_NEAR(std::atan2(tab->indicatorView()->transform().m12(), tab->indicatorView()->transform().m11()),
                QFNSceneSelectTab::UnselectedTurn, 1e-9);
    tab->setSelected(true);
    EXPECT_TRUE(tab->indicatorView()->transform().isIdentity());
    ui::Window window(QSizeF(200, 200));
    window.rootView()->addSubview(tab);
    int taps = 0;
    tab->addTarget(nullptr, ui::TouchUpInside, [&](ui::Control&) { ++taps; });
    // The tab lies at the window's origin, so the points are the same in both. The first tap is
    // inside the tab's rectangle but beyond the diagonal, so only the second is counted.
    for (QPointF p : {QPointF(95, 95), QPointF(5, 5)}) {
        window.touchBegan(1, p);
        window.touchEnded(1, p);
    }
    EXPECT_EQ(taps, 1);
}
