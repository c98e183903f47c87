// The scene picker panel: sliding open and closed with its notifications, the
// strip of thumbnails from the book's pages, visited marks from the reader's
// progress, selection, and touches that pass through where it shows nothing.

#include <platform/foundation/notifications.h>
#include <platform/foundation/userdefaults.h>
#include <platform/ui/window.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentGroup.h>
#include <player/overlay/QFNSceneSelect.h>
#include <player/theme/QFNSettings.h>

#include <gtest/gtest.h>

#include "../clockedtest.h"

namespace {

graphics::Image filled(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGBA8888);
    // A QImage made from a size alone has undefined pixels, so it is filled before it is wrapped.
    image.fill(c);
    return graphics::Image(image);
}

// The picker hangs in a plain 1024 by 768 view without a window, and tests step time with
// advance(), so they can stop in the middle of a slide.
class ScenePicker : public ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        // Settings are reached through static calls and outlive the fixture, so they are reset on
        // both sides of a test to keep its theme images out of the next.
        QFNSettings::appSettings().reset();
        QFNSettings::setSceneSelectTabImage(filled(60, 30, Qt::red));
        QFNSettings::setSceneSelectScrollCapLeft(filled(10, 40, Qt::black));
        QFNSettings::setSceneSelectScrollCapRight(filled(10, 40, Qt::black));
        picker = std::make_shared<QFNSceneSelect>();
        root = ui::View::make(QRectF(0, 0, 1024, 768));
        root->addSubview(picker);
        // The observer is bound to no name and no sender; the prefix check in the callback does
        // the choosing, so other notifications cannot upset the counts made on posted.
        token = foundation::NotificationCenter::defaultCenter().addObserver(QString(), nullptr,
                                                                            [this](const foundation::Notification& n) {
                                                                                if (n.name.startsWith("QFNSceneSelect"))
                                                                                    posted << n;
                                                                            });
    }
    void TearDown() override {
        // The callback holds this, so it has to go before the fixture does, or a later
        // notification would append to a dead list.
        foundation::NotificationCenter::defaultCenter().removeObserver(token);
        QFNSettings::appSettings().reset();
        ClockedTest::TearDown();
    }
    // Makes one configuration per string, in order, so a position in thumbs is also the index for
    // contentConfigurationAtIndex. An empty string still takes up an index: with {"a", "", "b"},
    // page 1 has no thumbnail and "b" is page 2.
    QFNContentGroupRef book(const QString& name, const QStringList& thumbs) {
        auto group = std::make_shared<QFNContentGroup>();
        group->setName(name);
        QFNContentConfigurationSet set;
        for (const QString& thumb : thumbs) {
            auto c = QFNContentConfiguration::configurationWithClassName(
                "QFNScene", {{QFNConfigurationTrackedName, "scene " + thumb}});
            if (!thumb.isEmpty()) c->setThumbName(thumb);
            set.append(c);
        }
        group->setContentConfigurations(set);
        return group;
    }

    std::shared_ptr<QFNSceneSelect> picker;
    ui::ViewRef root;
    foundation::ObserverToken token = 0;
    // Kept in order of arrival; tests clear it just before an action so that the count belongs to
    // that action alone.
    QList<foundation::Notification> posted;
};

} // namespace

TEST_F(ScenePicker, TheTabOpensOverHalfASecondAndClosesOverAQuarter) {
    picker->makeInteractable(true);
    const double h = QFNSceneSelect::contentHeight();
    // While closed, the content sits exactly its own height above the top edge.
    ASSERT_DOUBLE_EQ(picker->contentView()->frame().top(), -h);
    ASSERT_FALSE(picker->isOpen());

    struct Step {
        bool opening;
        double duration;
    };
    // The order matters: the second step closes what the first one opened.
    for (const Step& step : {Step{true, 0.5}, Step{false, 0.25}}) {
        posted.clear();
        picker->tab()->sendActions(ui::TouchDown);
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(posted[0].name, QFNSceneSelectTabPressedNotification);
        // The flag tells where the picker is heading, so it is already true at the press that
        // starts the opening.
        EXPECT_EQ(posted[0].userInfo.value(QFNNotificationObjectKey).toBool(), step.opening);
        const double from = step.opening ? -h : 0, to = step.opening ? 0 : -h;
        // Half of the slide is 0.25 s when opening and 0.125 s when closing. The checks ask only
        // for a distance of more than 1 from both ends, so they do not fix the easing curve.
        advance(step.duration / 2);
        const double middle = picker->contentView()->presentationFrame().top();
        EXPECT_GT(std::abs(middle - from), 1) << "moving";
        EXPECT_GT(std::abs(middle - to), 1) << "not there yet";
        // The extra hundredth of a second keeps rounding in the two halves from stopping just
        // short of the end.
        advance(step.duration / 2 + 0.01);
        EXPECT_NEAR(picker->contentView()->presentationFrame().top(), to, 0.5);
        EXPECT_NEAR(picker->overlay()->presentationAlpha(), step.opening ? 1 : 0, 1e-6);
        EXPECT_EQ(picker->tab()->isSelected(), step.opening);
    }
}

TEST_F(ScenePicker, TouchesWhereThePickerShowsNothingGoBelowIt) {
    picker->makeInteractable(true);
    advance(1);
    EXPECT_EQ(picker->hitTest(QPointF(500, 500)), nullptr) << "closed: the dimming button is transparent";
    EXPECT_EQ(picker->hitTest(QPointF(5, 5)), picker->tab());
    // No time passes before the next hit test, so the overlay has to take touches as soon as this
    // call returns.
    picker->slideOpen(true, false);
    EXPECT_EQ(picker->hitTest(QPointF(500, 500)), picker->overlay());
    picker->overlay()->sendActions(ui::TouchDown);
    advance(1);
    EXPECT_FALSE(picker->isOpen());
    picker->makeInteractable(false);
    EXPECT_DOUBLE_EQ(picker->tab()->alpha(), 0);
}

TEST_F(ScenePicker, TheStripShowsThePagesWithThumbnailsMarkedAsVisited) {
    // The visit is stored under the page's tracked name and the group's name, so both must match
    // what book() produces: "scene b" for thumbnail "b", and "Book".
    QFNSettings::visitScene("scene b", "Book");
    auto group = book("Book", {"a", "", "b", "c"});
    picker->setContentGroup(group);
    // The picker was never opened here, yet asking for the entries yields them. Entry and page
    // indexes differ from now on: entry 1 is page 2 and entry 2 is page 3.
    const auto entries = picker->sceneEntries();
    ASSERT_EQ(entries.size(), 3u) << "pages without a thumbnail are left out";
    const bool visited[] = {false, true, false};
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->visited(), visited[i]) << i;
    EXPECT_LT(entries[0]->frame().left(), entries[1]->frame().left());
    // Pages 0 and 2 end up exactly one cell apart, so the page left out between them leaves no
    // gap.
    EXPECT_DOUBLE_EQ(entries[1]->frame().left() - entries[0]->frame().left(), QFNSceneSelect::sceneCellSize());

    const auto third = group->contentConfigurationAtIndex(3);
    picker->selectSceneForContentConfiguration(third);
    EXPECT_EQ(picker->contentConfigurationForSelectedScene(), third);
    EXPECT_TRUE(entries[2]->isSelected());
    // This entry was unvisited above; selecting its page is what marked it.
    EXPECT_TRUE(entries[2]->visited());
    picker->selectSceneForContentConfiguration(group->contentConfigurationAtIndex(1));
    EXPECT_FALSE(picker->selectedScene()) << "a page without an entry leaves nothing selected";
    EXPECT_FALSE(entries[2]->isSelected());

    posted.clear();
    entries[0]->sendActions(ui::TouchUpInside);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].name, QFNSceneSelectScenePressedNotification);
    EXPECT_EQ(foundation::unboxObjectAs<QFNContentConfiguration>(
                  posted[0].userInfo.value(QFNNotificationContentConfigurationKey)),
              group->contentConfigurationAtIndex(0));
    // The list is not cleared first, so the home press is the second notification.
    picker->home()->sendActions(ui::TouchUpInside);
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[1].name, QFNSceneSelectHomePressedNotification);
}

TEST_F(ScenePicker, ShadowsShowWhereThereIsMoreToScroll) {
    QStringList thumbs;
    for (int i = 0; i < 12; ++i) thumbs << QStringLiteral("t%1").arg(i);
    picker->setContentGroup(book("Long", thumbs));
    picker->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(picker->scrollShadowLeft()->alpha(), 0);
    EXPECT_DOUBLE_EQ(picker->scrollShadowRight()->alpha(), 1);
    EXPECT_DOUBLE_EQ(picker->scrollCapLeft()->alpha(), 0);
    // The left shadow grows with the offset: half a cell scrolled gives 0.5. The cap does not fade
    // along with it and is already at full alpha here.
    picker->scroll()->setContentOffset(QPointF(QFNSceneSelect::sceneCellSize() / 2, 0));
    EXPECT_NEAR(picker->scrollShadowLeft()->alpha(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(picker->scrollCapLeft()->alpha(), 1);

    // The only page has no thumbnail, so the strip must shrink to nothing and the right shadow
    // left by the long book must go.
    picker->setContentGroup(book("Empty", {""}));
    EXPECT_TRUE(picker->sceneEntries().empty());
    EXPECT_DOUBLE_EQ(picker->scroll()->contentSize().width(), 0);
    EXPECT_DOUBLE_EQ(picker->scrollShadowRight()->alpha(), 0);
}

// A book's entries cost a thumbnail each: none are made until the picker opens, and
// the page selected before that is the one marked when they are.
TEST_F(ScenePicker, EntriesAreMadeWhenThePickerOpens) {
    picker->makeInteractable(true);
    QStringList thumbs;
    for (int i = 0; i < 300; ++i) thumbs << QStringLiteral("t%1").arg(i);
    auto group = book("Long", thumbs);
    picker->setContentGroup(group);
    const auto shown = group->contentConfigurationAtIndex(7), earlier = group->contentConfigurationAtIndex(3);
    // Two selections are made while no entry exists. Only the last stays selected, but both must
    // count as visited once the entries are made.
    picker->selectSceneForContentConfiguration(earlier);
    picker->selectSceneForContentConfiguration(shown);
    // Asked this way, and not through sceneEntries(), because that call returned entries for an
    // unopened picker in the strip test.
    EXPECT_FALSE(picker->hasSceneEntries());
    EXPECT_TRUE(picker->scroll()->subviews().empty());
    EXPECT_EQ(picker->contentConfigurationForSelectedScene(), shown);
    // The strip has its full width before any entry is made; 300 pages need more than 299 cells.
    EXPECT_GT(picker->scroll()->contentSize().width(), 299 * QFNSceneSelect::sceneCellSize());

    picker->tab()->sendActions(ui::TouchDown);
    ASSERT_TRUE(picker->hasSceneEntries());
    EXPECT_EQ(picker->scroll()->subviews().size(), 300u);
    const auto entries = picker->sceneEntries();
    ASSERT_EQ(entries.size(), 300u);
    EXPECT_EQ(picker->selectedScene(), entries[7]);
    EXPECT_TRUE(entries[7]->isSelected());
    EXPECT_FALSE(entries[3]->isSelected());
    EXPECT_TRUE(entries[3]->visited()) << "a page shown before is marked visited";
    EXPECT_FALSE(entries[4]->visited());

    // A new book while open shows its entries at once.
    picker->setContentGroup(book("Short", {"a", "b"}));
    // Two and not 302: the old book's entries have left the scroll view.
    EXPECT_EQ(picker->scroll()->subviews().size(), 2u);
}

// A reader's tap on a tile of the open picker in a window presses it: nothing over the
// strip takes the touch.
TEST_F(ScenePicker, ATapOnATileInAWindowPressesIt) {
    ui::Window window(QSizeF(1024, 768));
    root->removeFromSuperview();
    picker->removeFromSuperview();
    window.rootView()->addSubview(picker);
    QFNSceneSelectScene::setImageProvider([](const QString&) { return filled(128, 96, Qt::green); });
    auto group = book("Book", {"a", "b", "c"});
    picker->setContentGroup(group);
    picker->makeInteractable(true);
    picker->slideOpen(true, false);
    advance(1);
    // The slide and the frame come before the tile's middle is worked out, since the point holds
    // only for where the tile lies at that moment.
    window.prepareFrame();
    const auto entries = picker->sceneEntries();
    ASSERT_EQ(entries.size(), 3u);
    const QPointF middle = entries[2]->convertPointToView(entries[2]->bounds().center(), nullptr);
    posted.clear();
    // The touch goes through the window and not through sendActions, so a view lying over the
    // strip would catch it and fail the test. Both calls use touch 1, making them one tap.
    window.touchBegan(1, middle);
    advance(0.05);
    window.touchEnded(1, middle);
    advance(0.05);
    ASSERT_EQ(posted.size(), 1) << middle.x() << "," << middle.y();
    EXPECT_EQ(posted[0].name, QFNSceneSelectScenePressedNotification);
    EXPECT_EQ(foundation::unboxObjectAs<QFNContentConfiguration>(
                  posted[0].userInfo.value(QFNNotificationContentConfigurationKey)),
              group->contentConfigurationAtIndex(2));
    // The provider is static and would otherwise serve green tiles to later tests.
    QFNSceneSelectScene::setImageProvider(nullptr);
}
