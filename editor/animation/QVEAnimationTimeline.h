#pragma once

// The animation timeline under the canvas while the Actions section is open: one row
// per animation of the selected actions (a group's title above its animations), a
// diamond per keyframe by key time, the bars of its course with repeats and reverse
// passes, a ruler, and a scrubber that follows the canvas while the animations play
// and scrubs the preview when dragged. Keyframes are selected by clicks and dragged in
// time; each press is one undoable step, never before 0 s. Play, add keyframe and
// reload sit in the details header while the timeline shows.
// Every time it reads comes from the media clock.

#include <library/model/QFNAction.h>
#include <editor/animation/QVEAnimationTimelineLayout.h>
#include <editor/hub/details/QVEAnimationTimelineView.h>

#include <QHash>
#include <QPointer>

#include <cstdint>
#include <optional>

class QPushButton;
class QScrollBar;
class QTimer;
namespace foundation {
class UndoManager;
}

class QVEAnimationTimeline : public QVEAnimationTimelineView {
    Q_OBJECT
public:
    static constexpr double ShortClick = 0.3;
    static constexpr double ScrubberWidth = 4;
    static constexpr double HeadSize = 14;

    explicit QVEAnimationTimeline(QWidget* parent = nullptr);
    ~QVEAnimationTimeline() override;

    // ---- The details view's calls ----
    void reloadData() override;
    void selectItems(const QVEItemList& items, bool extendingSelection) override;
    void focusItems(const QVEItemList& items, bool extendingSelection) override;
    void willShowDetailsChildView() override;
    void willHideDetailsChildView() override;
    void setPlaying(bool playing, double beginTime) override;
    void updateScrubbedAnimations() override;
    QList<QFNAnimationRef> currentAnimations() const override { return allAnimations_; }

    const QVEAnimationTimelineLayout::Plan& plan() const { return plan_; }
    // The rows' titles as drawn: same-named actions told apart ("Hop", "Hop (2)").
    QStringList rowTitles() const;
    QList<QFNActionRef> selectedActions() const { return selectedActions_; }
    QList<QFNAnimationKeyframe::Ref> selectedKeyframes() const { return selectedKeyframes_; }
    void addSelectedKeyframes(const QList<QFNAnimationKeyframe::Ref>& keyframes);
    void removeSelectedKeyframe(const QFNAnimationKeyframe::Ref& keyframe);
    void removeAllSelectedKeyframes();
    double timelineLength() const;

    // ---- Scrolling ----
    // The rows scroll under a ruler that stays at the top and a title column that stays
    // at the left; the bars show when the document outgrows the view.
    QScrollBar* horizontalScrollBar() const { return horizontalBar_; }
    QScrollBar* verticalScrollBar() const { return verticalBar_; }
    // The part of the view the rows show in, without the scroll bars.
    QSizeF visibleSize() const;
    // The document's point under a point of the view.
    QPointF documentPoint(const QPointF& viewPoint) const;
    // The bars a row shows up to the length, in place of the list's: while keyframes are
    // dragged, in the order of their shown times.
    void barsOfRow(const QVEAnimationTimelineLayout::Row& row, double length,
                   QList<QVEAnimationTimelineLayout::Bar>& bars) const;

    // ---- Scrubber ----
    // Its centre's x in the document; while playing it runs on the media clock.
    double scrubberX() const;
    bool isPlaying() const { return playBegin_.has_value(); }
    // One frame of playback, as the frame timer runs it: the scrubber redrawn and kept in
    // sight, the timer stopped once every animation has ended.
    void playbackFrame();
    void moveScrubberToTime(double time, bool scrubAnimation);
    // The canvas follows the scrubber: set by play and every scrub, cleared by reload.
    bool isScrubbing() const { return scrubbing_; }

    // ---- Header buttons ----
    QPushButton* playButton() const { return playButton_; }
    QPushButton* addKeyframeButton() const { return addKeyframeButton_; }
    QPushButton* reloadButton() const { return reloadButton_; }
    void handlePlayButton();
    void handleReloadButton();
    void handleAddKeyframeButton();

    // ---- Pointer, in the view's coordinates ----
    // The keyframe whose marker shows under the point, or none.
    QFNAnimationKeyframe::Ref keyframeAt(const QPointF& point) const;
    QPointF markerCenter(const QFNAnimationKeyframe::Ref& keyframe) const;
    void pressAt(const QPointF& point, Qt::KeyboardModifiers modifiers);
    void dragTo(const QPointF& point);
    void releaseAt(const QPointF& point);
    // The window's undo manager unless one is set.
    void setUndoManager(const std::shared_ptr<foundation::UndoManager>& undo) { undoManager_ = undo; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Grab { None, Marker, Scrubber, Background };
    std::shared_ptr<foundation::UndoManager> undoManager() const;
    double now() const;
    void layoutHeader();
    void replan();
    // Places the scroll bars for the plan and the length, and keeps their values in range.
    void placeScrollBars(double length, double visibleWidth, double visibleHeight);
    // Scrolls sideways so that the document's x shows.
    void scrollToShow(double x);
    void reportSelection();
    // The key times a drag shows before the release writes them.
    double shownKeyTime(const QFNAnimationKeyframe::Ref& keyframe) const;
    const QVEAnimationTimelineLayout::Row* rowAt(double y) const;

    QList<QFNAnimationRef> allAnimations_;
    QList<QFNActionRef> selectedActions_;
    QList<QFNAnimationKeyframe::Ref> selectedKeyframes_;
    QVEAnimationTimelineLayout::Plan plan_;
    QPushButton* playButton_ = nullptr;
    QPushButton* addKeyframeButton_ = nullptr;
    QPushButton* reloadButton_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    QScrollBar* verticalBar_ = nullptr;
    // The view's size without the bars, from the last plan.
    QSizeF visible_;
    std::shared_ptr<foundation::UndoManager> undoManager_;

    double scrubberTime_ = 0;
    std::optional<double> playBegin_;
    bool scrubbing_ = false;

    Grab grab_ = Grab::None;
    QPointF lastPoint_;
    double lastMouseDown_ = -1e9;
    Qt::KeyboardModifiers pressModifiers_;
    QFNAnimationKeyframe::Ref pressed_;
    QFNAnimationKeyframe::Ref recentlySelected_;
    // Key times at the press, and the shift dragged so far.
    QHash<const QFNAnimationKeyframe*, double> pressTimes_;
    double dragShift_ = 0;
};
