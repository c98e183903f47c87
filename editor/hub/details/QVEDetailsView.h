#pragma once

// The area below the canvas: one detail view per side-panel section under one shared
// header — the animation timeline for Actions, the interaction manager for
// Interactions, the dialogue grid for Dialogue, nothing for Layers. It owns the three
// views, is their delegate and passes what they report on to the editor: keyframe
// choices and key times as focus and value edits, playback and scrubbing to the
// animation preview, grid gestures to the dialogue edits, interactions to the structural
// edits. It is never lower than 100 points.

#include <editor/hub/QVEDetailsViewBase.h>
#include <editor/hub/details/QVEAnimationTimelineView.h>
#include <editor/hub/details/QVEDiscourseGridView.h>
#include <editor/hub/details/QVEEventRuleDetail.h>

#include <QList>
#include <QPointer>
#include <QRect>

#include <functional>

class QSplitter;
class QVEDetailHeaderView;

class QVEDetailsView : public QVEDetailsViewBase,
                       public QFNAnimationTimelineViewDelegate,
                       public QVEDiscourseGridViewDelegate,
                       public QVEEventRuleFormationDelegate {
    Q_OBJECT
public:
    static constexpr int MinimumHeight = 100;
    static constexpr int HeaderHeight = 20;

    struct DetailViews {
        QVEAnimationTimelineView* timeline = nullptr;
        QVEDiscourseGridView* discourseGrid = nullptr;
        QVEEventRuleDetail* eventGrid = nullptr;
    };
    // The detail views of new details areas (their screens register them); missing
    // ones are the bases.
    using DetailViewFactory = std::function<DetailViews(QWidget* parent)>;
    static void setDetailViewFactory(DetailViewFactory factory);

    explicit QVEDetailsView(QWidget* parent = nullptr);
    QVEDetailsView(const DetailViews& views, QWidget* parent);

    QVEAnimationTimelineView* timelineView() const { return timelineView_; }
    QVEDiscourseGridView* discourseGrid() const { return discourseGrid_; }
    QVEEventRuleDetail* eventGrid() const { return eventGrid_; }
    // Timeline, dialogue grid, interaction manager.
    QList<QVEDetailsChildView*> childViews() const;
    QVEDetailHeaderView* headerView() const { return headerView_; }
    QVEDetailsChildView* activeDetailView() const { return activeDetailView_; }
    // The canvas above takes the rest of the page's height.
    QSize sizeHint() const override { return {600, 160}; }

    // ---- The editor's calls ----
    void setAnimationTimelinePlaying(bool playing, double beginTime) override;
    void reloadAnimationTimeline() override;
    void updateScrubbedAnimations() override;
    QList<QFNAnimationRef> currentAnimations() const override;
    void reloadDiscourseGrid() override;

    // ---- Child-view hooks ----
    void panelWillHideSection(quint64 section) override;
    void panelDidShowSection(quint64 section) override;
    void selectItems(const QVEItemList& items, bool extendingSelection) override;
    void focusItems(const QVEItemList& items, bool extendingSelection) override;
    // The grid reads the scene's conversations from the same source.
    void setDataSource(QVEEditorChildViewDataSource* dataSource);

    // Coach marks: (tutorial, message, focus, radius multiplier); none shows nothing.
    using TutorialPresenter =
        std::function<void(const QString& tutorial, const QString& message, QWidget* focus, double radius)>;
    void setTutorialPresenter(TutorialPresenter presenter) { tutorials_ = std::move(presenter); }

    // The editor page's divider rule: the divider at index 1 cannot be dragged, every
    // other keeps the proposed rectangle.
    static QRect splitViewEffectiveRect(const QRect& proposed, int dividerIndex);
    // Applies the rule to a Qt splitter (whose handle i + 1 is divider i).
    static void applyDividerRule(QSplitter* splitter);

    // ---- Relays of the detail views ----
    void animationTimelineDidSelectKeyframes(QVEAnimationTimelineView* timeline,
                                             const QList<QFNAnimationKeyframe::Ref>& keyframes) override;
    void animationTimelineUpdatedKeyframe(QVEAnimationTimelineView* timeline, const QFNAnimationKeyframe::Ref& keyframe,
                                          double keyTime) override;
    void animationTimelineDidPressReload(QVEAnimationTimelineView* timeline) override;
    void animationTimelineDidPressAddKeyframeForAnimations(QVEAnimationTimelineView* timeline,
                                                           const QList<QFNAnimationRef>& animations) override;
    void animationTimelineDidUpdateAnimationPlaying(QVEAnimationTimelineView* timeline, bool playing,
                                                    const QList<QFNAnimationRef>& animations,
                                                    double beginTime) override;
    void animationTimelineScrubbedToTime(QVEAnimationTimelineView* timeline, double time,
                                         const QList<QFNAnimationRef>& animations) override;
    void moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                              bool createNewSequence) override;
    void didSelectLine(const foundation::ObjectRef& line) override;
    void didPressAddTopicInConversation(qint64 conversationIndex) override;
    void didPressDeleteLine(const foundation::ObjectRef& line, const QVEDiscourseLineLocation& location) override;
    void didPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) override;
    void addNewEventRule(const QFNEventRuleRef& rule) override;
    void removeEventRule(const QFNEventRuleRef& rule) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The page's split view ("splitView") takes the divider rule once the area is shown in it.
    void showEvent(QShowEvent* event) override;

private:
    void fitMinimumHeight();
    void setup(const DetailViews& views);
    void showDetail(QVEDetailsChildView* view);
    void hideDetail(QVEDetailsChildView* view);
    void layoutDetail();

    QPointer<QVEAnimationTimelineView> timelineView_;
    QPointer<QVEDiscourseGridView> discourseGrid_;
    QPointer<QVEEventRuleDetail> eventGrid_;
    QVEDetailHeaderView* headerView_ = nullptr;
    QPointer<QVEDetailsChildView> activeDetailView_;
    TutorialPresenter tutorials_;
};
