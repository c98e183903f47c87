// The details area under the canvas: the open section picks the detail on show under
// the shared header, what the detail views report reaches the editor in its form, and
// the area's height and the page's divider rule.

#include <library/model/QFNAnimation.h>
#include <library/model/QFNEventRule.h>
#include <editor/hub/QVEAnimationPreviewDelegate.h>
#include <editor/hub/QVEDialoguePreviewDelegate.h>
#include <editor/hub/details/QVEDetailsView.h>
#include <editor/widgets/chrome/QVEDetailHeaderView.h>

#include <gtest/gtest.h>

#include <QSplitter>

namespace {

// A timeline that counts its hooks.
class CountingTimeline : public QVEAnimationTimelineView {
public:
    using QVEAnimationTimelineView::QVEAnimationTimelineView;
    // Each override only counts its call and does not call the base class, so the numbers tell how
    // often the details view used a hook, whatever the real timeline would do in it.
    int shows = 0, hides = 0, selections = 0;
    // Keeps the on or off flag of each call in order and drops the time.
    QList<bool> playing;
    void willShowDetailsChildView() override { ++shows; }
    void willHideDetailsChildView() override { ++hides; }
    void selectItems(const QVEItemList&, bool) override { ++selections; }
    void setPlaying(bool on, double) override { playing << on; }
};

// The editor side: records every relay as one line.
struct Editor : QVEEditorChildViewDelegate,
                QVEAnimationPreviewDelegate,
                QVEDialoguePreviewDelegate,
                QVEEventRuleFormationDelegate {
    // One list for all four delegate interfaces, so a test can check the order of relays across
    // them as well as their content.
    QStringList log;
    // Replaced at each selection, so it has to be read before the next one is reported. The log
    // holds only the number of items.
    QVEItemList lastItems;
    void editorChildViewUpdatedValue(QVEEditorChildView*, const QVariant& value, const QString& key,
                                     const foundation::ObjectRef&) override {
        log << QStringLiteral("value %1=%2").arg(key, value.toString());
    }
    void editorChildViewDidSelect(QVEEditorChildView*, const QVEItemList& items, bool) override {
        lastItems = items;
        log << QStringLiteral("select %1").arg(items.size());
    }
    void editorChildViewDidFocus(QVEEditorChildView*, const QVEItemList& items, bool) override {
        log << QStringLiteral("focus %1").arg(items.size());
    }
    void animationPreviewDidPressReload() override { log << "reload"; }
    void animationPreviewDidPressAddKeyframeForAnimations(const QList<QFNAnimationRef>& a) override {
        log << QStringLiteral("add keyframe %1").arg(a.size());
    }
    void animationPreviewDidUpdateAnimationPlaying(bool playing, const QList<QFNAnimationRef>&, double t) override {
        // The flag prints as 1 or 0 and a whole time prints without decimals, so true at 2.0 reads
        // "playing 1 at 2".
        log << QStringLiteral("playing %1 at %2").arg(playing).arg(t);
    }
    void animationPreviewDidScrubToTime(double t, const QList<QFNAnimationRef>&) override {
        log << QStringLiteral("scrub %1").arg(t);
    }
    void dialoguePreviewMoveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                             bool newSequence) override {
        log << QStringLiteral("move %1>%2 %3").arg(from.lineIndex()).arg(to.lineIndex()).arg(newSequence);
    }
    void dialoguePreviewDidPressDeleteLine(const foundation::ObjectRef&, const QVEDiscourseLineLocation& at) override {
        log << QStringLiteral("delete line %1").arg(at.lineIndex());
    }
    void dialoguePreviewDidPressAddTopicInConversationIndex(qint64 c) override {
        log << QStringLiteral("add topic %1").arg(c);
    }
    void dialoguePreviewDidPressDeleteTopicAtIndex(qint64 t, qint64 c) override {
        log << QStringLiteral("delete topic %1 of %2").arg(t).arg(c);
    }
    void addNewEventRule(const QFNEventRuleRef&) override { log << "add rule"; }
    void removeEventRule(const QFNEventRuleRef&) override { log << "remove rule"; }
};

// Builds the details area with a counting timeline in place of its own. The two grids are the ones
// the area supplies, read back through eventGrid() and discourseGrid().
class DetailsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        timeline = new CountingTimeline(QStringLiteral("Timeline"));
        QVEDetailsView::DetailViews views;
        views.timeline = timeline;
        details = std::make_unique<QVEDetailsView>(views, nullptr);
        // The test of the shared header relies on this size: 240 high less a header of 20 leaves
        // 220 for the detail.
        details->resize(700, 240);
        // A Qt widget counts as visible only when its ancestors are shown too, so without this
        // every isVisible() check on a child would be false.
        details->show();
        details->setEditorChildViewDelegate(&editor);
        // Takes the place of the real coach mark: the texts and the radius go into one line, and
        // the widget pointed at is kept apart to be compared by address.
        details->setTutorialPresenter(
            [this](const QString& tutorial, const QString& message, QWidget* focus, double radius) {
                tutorials << QStringLiteral("%1|%2|%3").arg(tutorial, message).arg(radius);
                tutorialFocus = focus;
            });
    }
    QString title() const { return details->headerView()->title(); }

    CountingTimeline* timeline = nullptr;
    std::unique_ptr<QVEDetailsView> details;
    Editor editor;
    QStringList tutorials;
    QWidget* tutorialFocus = nullptr;
};

} // namespace

TEST_F(DetailsViewTest, TheOpenSectionPicksTheDetailUnderTheSharedHeader) {
    // One move of the panel from a section to the next. A null expected means that the section has
    // no detail, and then the header is hidden as well.
    struct Step {
        quint64 hide, show;
        QVEDetailsChildView* expected;
        bool header;
    };
    // Section 1 has no detail, 2 has the timeline, 3 the event grid and 4 the discourse grid. The
    // last two steps go back to 1 and 2, so that closing the area and opening it again are covered
    // too.
    const Step steps[] = {
        {0, 1, nullptr, false},
        {1, 2, timeline, true},
        {2, 3, details->eventGrid(), true},
        {3, 4, details->discourseGrid(), true},
        {4, 1, nullptr, false},
        {1, 2, timeline, true},
    };
    for (const Step& s : steps) {
        // The old section is hidden before the new one is shown, so each step starts with the
        // former detail put away.
        details->panelWillHideSection(s.hide);
        details->panelDidShowSection(s.show);
        EXPECT_EQ(details->activeDetailView(), s.expected) << "section " << s.show;
        EXPECT_EQ(details->headerView()->isVisible(), s.header) << "section " << s.show;
        // Looks at every child view, so a detail left visible from an earlier step fails here.
        // With a null expected, none may be visible.
        for (QVEDetailsChildView* view : details->childViews())
            EXPECT_EQ(view->isVisible(), view == s.expected) << view->title().toStdString();
        if (s.expected) {
            EXPECT_EQ(title(), s.expected->title());
            EXPECT_EQ(s.expected->geometry(), QRect(0, 20, 700, 220)) << "below the header, to the edges";
            // The details share one header object, so the one on show must hold that very header
            // and not one of its own.
            EXPECT_EQ(s.expected->headerView(), details->headerView());
        }
    }
    // The timeline is opened by the second and the last step, which makes two showings. It is left
    // once, for section 3, since no step follows the last.
    EXPECT_EQ(timeline->shows, 2);
    EXPECT_EQ(timeline->hides, 1);

    // Showing the section whose detail is on show changes nothing.
    details->panelDidShowSection(2);
    EXPECT_EQ(timeline->shows, 2);

    // The interaction manager's coach mark, offered at each showing (the presenter shows it once).
    EXPECT_EQ(tutorials, QStringList{"tutorial-interaction-creation|Drag a trigger to a layer in the canvas to add an "
                                     "input|0.2"});
    // Section 3 is opened once in the steps, which is why the list above has a single entry, and
    // the mark points at the event grid.
    EXPECT_EQ(tutorialFocus, details->eventGrid());
}

TEST_F(DetailsViewTest, SelectionsReachEveryDetailShownOrNot) {
    // The first selection comes before any section is open and the second while the event grid is
    // on show. The timeline is hidden both times and still has to count two.
    details->selectItems({}, false);
    details->panelDidShowSection(3);
    details->selectItems({}, true);
    EXPECT_EQ(timeline->selections, 2);
}

TEST_F(DetailsViewTest, WhatTheDetailViewsReportReachesTheEditor) {
    auto keyframe = std::make_shared<QFNAnimationKeyframe>();
    auto animation = std::make_shared<QFNAnimation>();
    // Selected keyframes travel on as a focus, not as a selection. The same keyframe given twice
    // counts as two, so the relay does not remove duplicates.
    details->animationTimelineDidSelectKeyframes(timeline, {keyframe, keyframe});
    // A keyframe's new time becomes an ordinary value edit under the key keyTime.
    details->animationTimelineUpdatedKeyframe(timeline, keyframe, 1.5);
    details->animationTimelineDidPressReload(timeline);
    details->animationTimelineDidPressAddKeyframeForAnimations(timeline, {animation});
    details->animationTimelineDidUpdateAnimationPlaying(timeline, true, {animation}, 2);
    details->animationTimelineScrubbedToTime(timeline, 0.25, {animation});
    // The last argument is the line index, so the move below is logged as 1>3.
    const QVEDiscourseLineLocation from(0, QString(), 0, 0, 1), to(0, QString(), 0, 0, 3);
    details->moveLineFromLocation(from, to, true);
    // A null line must become an empty list and not a list holding one null item, which would log
    // "select 1".
    details->didSelectLine(nullptr);
    EXPECT_TRUE(editor.lastItems.isEmpty()) << "no line is an empty selection";
    // The relay passes on whatever object it is given, so a keyframe can serve as the line here.
    details->didSelectLine(keyframe);
    details->didPressAddTopicInConversation(0);
    details->didPressDeleteLine(keyframe, to);
    // The topic comes first and the conversation second, as the log's "2 of 0" shows. Swapped
    // arguments would read "0 of 2".
    details->didPressDeleteTopicAtIndex(2, 0);
    details->addNewEventRule(std::make_shared<QFNEventRule>());
    details->removeEventRule(std::make_shared<QFNEventRule>());
    // The whole log is compared, so a relay that is missing, doubled or out of order fails, not
    // only one with wrong values.
    EXPECT_EQ(editor.log, QStringList({"focus 2", "value keyTime=1.5", "reload", "add keyframe 1", "playing 1 at 2",
                                       "scrub 0.25", "move 1>3 1", "select 0", "select 1", "add topic 0",
                                       "delete line 3", "delete topic 2 of 0", "add rule", "remove rule"}));

    // The other direction: the editor tells the area whether animations play, and the area hands
    // it to the timeline even with no section open.
    details->setAnimationTimelinePlaying(true, 3);
    details->setAnimationTimelinePlaying(false, 0);
    EXPECT_EQ(timeline->playing, QList<bool>({true, false}));
}

TEST_F(DetailsViewTest, TheAreaIsNeverLowerThan100PointsAndTheSecondDividerStays) {
    details->resize(700, 40);
    EXPECT_EQ(details->height(), 100);
    // An empty rectangle leaves nothing to grab at divider 1, while divider 0 keeps the rectangle
    // it was given.
    EXPECT_EQ(QVEDetailsView::splitViewEffectiveRect(QRect(10, 0, 1, 500), 1), QRect());
    EXPECT_EQ(QVEDetailsView::splitViewEffectiveRect(QRect(10, 0, 1, 500), 0), QRect(10, 0, 1, 500));

    // Builds a page of three columns with the area inside a vertical splitter in the middle one.
    // The divider rule must therefore reach the outer splitter, not the area's direct parent.
    QSplitter page(Qt::Horizontal);
    page.setObjectName("splitView");
    page.addWidget(new QWidget);
    auto* middle = new QSplitter(Qt::Vertical);
    page.addWidget(middle);
    page.addWidget(new QWidget);
    auto* inPage = new QVEDetailsView;
    middle->addWidget(inPage);
    page.show();
    // QSplitter numbers a handle by the widget to its right, and handle 0 is always hidden. So
    // handle 1 is the divider at index 0 and handle 2 the one at index 1.
    EXPECT_TRUE(page.handle(1)->isEnabled());
    EXPECT_FALSE(page.handle(2)->isEnabled()) << "the divider at index 1 cannot be dragged";
}
