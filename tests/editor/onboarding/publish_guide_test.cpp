/*
 * Walks the publishing guide by its arrows, its section selector and the page dots, and checks
 * that all three agree on where the reader is. The guide presents one tutorial for the chosen
 * section, and that tutorial shows one page at a time. An arrow moves a page within the tutorial
 * and crosses into the neighbouring section at its ends, while a selector or dot jumps directly
 * and the arrows' enabled state must follow. The last test builds tutorial contents from loose
 * views, to check how tags sort them into pages.
 */
#include <editor/onboarding/QVEPublishTutorialWindowController.h>
#include <editor/widgets/sections/QVEMenuNavigationClickView.h>

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// The tag is the page number counted from 1, while active pages count from 0. A view tagged 0
// belongs to no page.
QWidget* tagged(int tag) {
    auto* view = new QLabel(QString::number(tag));
    view->setProperty(QVEPublishTutorialContent::TagProperty, tag);
    return view;
}

// Each test gets a new guide, which starts at the first page of the first section. The helpers ask
// for the presented tutorial at each call, because changing section changes which one that is.
class PublishGuideTest : public ::testing::Test {
protected:
    QVEPublishTutorialWindowController guide;
    int section() const { return guide.sectionSelector()->selectedIndex(); }
    int page() const { return guide.presentedTutorial()->activeSection(); }
    int pages() const { return int(guide.presentedTutorial()->sections().size()); }
    bool back() const { return guide.goBackClickView()->isEnabled(); }
    bool forward() const { return guide.goForwardClickView()->isEnabled(); }
    // Only the current page's views show.
    void expectOnlyPageVisible() {
        const auto sections = guide.presentedTutorial()->sections();
        for (int p = 0; p < sections.size(); ++p)
            for (QWidget* view : sections[p]) EXPECT_EQ(!view->isHidden(), p == page()) << section() << "/" << p;
    }
    // Calls the guide's mouse-up handler directly. The default point lies inside the arrow; a test
    // passes a point outside to check that it is ignored.
    void clickArrow(QVEMenuNavigationClickView* arrow, QPointF at = {5, 5}) {
        guide.didMouseUpInView(arrow, at, {}, 0, 0);
    }
};

TEST_F(PublishGuideTest, ArrowsWalkEveryPageBothWaysAndStopAtTheEnds) {
    ASSERT_EQ(guide.sectionSelector()->segmentCount(), 6);
    EXPECT_EQ(guide.sectionSelector()->segments()[0]->text(), QStringLiteral("Apple Developer\nAccount"));
    EXPECT_EQ(section(), 0);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(back());
    EXPECT_TRUE(forward());

    // The starting page is put in by hand, as the loop records a page only after a click.
    QList<std::pair<int, int>> walked{{0, 0}};
    while (forward()) {
        clickArrow(guide.goForwardClickView());
        walked.append({section(), page()});
        expectOnlyPageVisible();
    }
    EXPECT_EQ(section(), 5); // the last page of "Approval"
    EXPECT_EQ(page(), pages() - 1);
    int total = 0;
    // Counts the pages apart from the guide, by building each section's content by name. Together
    // with the step check below this rules out a skipped page: a jump to the next section too
    // early would be a valid step but make the walk too short.
    for (const QString& name : QVEPublishTutorialWindowController::sectionNames())
        total += int(QVEPublishTutorialContent(name).sections().size());
    EXPECT_EQ(walked.size(), total);
    for (int i = 1; i < walked.size(); ++i) // a page on, or the next section's first page
        EXPECT_TRUE(walked[i] == std::make_pair(walked[i - 1].first, walked[i - 1].second + 1) ||
                    walked[i] == std::make_pair(walked[i - 1].first + 1, 0));

    // Back retraces the same pages, reaching each section at its last page.
    for (int i = int(walked.size()) - 2; i >= 0; --i) {
        ASSERT_TRUE(back());
        clickArrow(guide.goBackClickView());
        EXPECT_EQ(std::make_pair(section(), page()), walked[i]);
        expectOnlyPageVisible();
    }
    EXPECT_FALSE(back());
    // A disabled end and a click outside the arrow change nothing.
    guide.goBack();
    // Forward is enabled here, so only the point left of the arrow can stop this click.
    clickArrow(guide.goForwardClickView(), {-3, 5});
    EXPECT_EQ(std::make_pair(section(), page()), std::make_pair(0, 0));
}

TEST_F(PublishGuideTest, DotsChangeThePageAndTheArrowsFollow) {
    guide.sectionSelector()->setSelectedIndex(1); // "Xcode": three pages
    ASSERT_EQ(pages(), 3);
    EXPECT_TRUE(back()); // the section before
    // The dots belong to the presented tutorial, not to the guide, yet the guide's arrows must
    // take the change into account.
    guide.presentedTutorial()->sectionSelector()->setSelectedIndex(2);
    EXPECT_EQ(page(), 2);
    expectOnlyPageVisible();
    EXPECT_TRUE(forward());
    clickArrow(guide.goForwardClickView());
    EXPECT_EQ(section(), 2); // "Device Testing" at page 1
    EXPECT_EQ(page(), 0);

    // The last section at its last page by dot: forward stops.
    guide.sectionSelector()->setSelectedIndex(5);
    guide.presentedTutorial()->sectionSelector()->setSelectedIndex(pages() - 1);
    EXPECT_FALSE(forward());
    // Out-of-range pages and sections are refused.
    guide.presentedTutorial()->setActiveSection(7);
    guide.presentedTutorial()->setActiveSection(-1);
    EXPECT_EQ(page(), pages() - 1);
    // The six sections are numbered 0 to 5, so 6 is the first index past the end. The nib name
    // then shows that the last section is still the one presented.
    guide.segmentedControl(guide.sectionSelector(), 6);
    guide.segmentedControl(guide.sectionSelector(), -1);
    EXPECT_EQ(guide.presentedTutorial()->nibName(), QStringLiteral("QVEPublishTutorialApproval"));
}

TEST(PublishTutorialContent, PagesComeFromTagsAndUntaggedViewsStay) {
    QWidget* always = tagged(0);
    QVEPublishTutorialContent content({tagged(1), tagged(3), tagged(1), always});
    const auto pages = content.sections();
    ASSERT_EQ(pages.size(), 3); // tags 1 and 3 leave an empty page 2
    EXPECT_EQ(pages[0].size(), 2);
    EXPECT_TRUE(pages[1].isEmpty());
    EXPECT_EQ(content.sectionSelector()->indexCount(), 3);
    content.viewWillAppear();
    // Starts with the empty page, where only the untagged view may show, and ends by going back to
    // the first.
    for (int p : {1, 2, 0}) {
        content.setActiveSection(p);
        EXPECT_FALSE(always->isHidden());
        for (int q = 0; q < 3; ++q)
            for (QWidget* view : pages[q]) EXPECT_EQ(!view->isHidden(), q == p);
    }
    // One page: no dots.
    QVEPublishTutorialContent single({tagged(1)});
    EXPECT_TRUE(single.sectionSelector()->size().isEmpty());
    // The list type is spelled out because a content can also be built from a section name. With
    // no views there are no pages, and the active one stays 0.
    QVEPublishTutorialContent none(QList<QWidget*>{});
    none.viewWillAppear();
    EXPECT_EQ(none.activeSection(), 0);
}

} // namespace
