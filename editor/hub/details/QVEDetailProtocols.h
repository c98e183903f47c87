/*
 * Declares two layers of interfaces with placeholder views between them. A detail view reports a
 * gesture to its own delegate, naming itself as sender where the timeline is concerned; the
 * preview delegates carry much the same events one step further, without the sender, for the
 * editor to act on. Calls in the other direction, such as reloads and playback state, go straight
 * to virtual methods of the views. Each view starts with null pointers for its delegate, so it has
 * to be wired before it can report.
 */
#pragma once

// What the details area and its three detail views say to each other, and what it
// passes on to the editor: timeline playback, scrubbing and keyframe edits; dialogue-grid
// gestures; interactions made and removed in the interaction manager. The detail views
// themselves come with their own screens; until then the details area holds these
// bases, whose calls do nothing.

#include <platform/foundation/object.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNEventRule.h>
#include <editor/hub/details/QVEDetailsChildView.h>

#include <QList>
#include <QPointer>
#include <QString>

// The address of a dialogue line.
struct QVEDiscourseLineLocation {
    // The indexes start at 0 and not at -1, so a default location cannot be told from one set to
    // zeros; the struct has no mark for "nowhere".
    qint64 conversationIndex = 0;
    QString triggerID;
    qint64 topicIndex = 0;
    qint64 sequenceIndex = 0;
    qint64 lineIndex = 0;
    bool operator==(const QVEDiscourseLineLocation&) const = default;
};

// The delegate's methods name the view and the view stores the delegate, so one of the two must be
// declared ahead.
class QVEAnimationTimelineView;

class QFNAnimationTimelineViewDelegate {
public:
    virtual ~QFNAnimationTimelineViewDelegate() = default;
    virtual void animationTimelineDidSelectKeyframes(QVEAnimationTimelineView* timeline,
                                                     const QList<QFNAnimationKeyframeRef>& keyframes) = 0;
    // keyTime is the time asked for; the keyframe is handed over as it is, and the receiver makes
    // the edit.
    virtual void animationTimelineUpdatedKeyframe(QVEAnimationTimelineView* timeline,
                                                  const QFNAnimationKeyframeRef& keyframe, double keyTime) = 0;
    virtual void animationTimelineDidPressReload(QVEAnimationTimelineView* timeline) = 0;
    virtual void animationTimelineDidPressAddKeyframeForAnimations(QVEAnimationTimelineView* timeline,
                                                                   const QList<QFNAnimationRef>& animations) = 0;
    // Reports a change of playback made in the timeline; setPlaying is the opposite direction,
    // telling the timeline what the state is.
    virtual void animationTimelineDidUpdateAnimationPlaying(QVEAnimationTimelineView* timeline, bool playing,
                                                            const QList<QFNAnimationRef>& animations,
                                                            double beginTime) = 0;
    virtual void animationTimelineScrubbedToTime(QVEAnimationTimelineView* timeline, double time,
                                                 const QList<QFNAnimationRef>& animations) = 0;
};

class QVEAnimationTimelineView : public QVEDetailsChildView {
    Q_OBJECT
public:
    using QVEDetailsChildView::QVEDetailsChildView;
    QFNAnimationTimelineViewDelegate* delegate() const { return delegate_; }
    void setDelegate(QFNAnimationTimelineViewDelegate* delegate) { delegate_ = delegate; }
    // An override gets both values in one call; the casts only keep the unused parameters from
    // raising warnings.
    virtual void setPlaying(bool playing, double beginTime) {
        (void)playing;
        (void)beginTime;
    }
    virtual void reloadData() {}
    virtual void updateScrubbedAnimations() {}
    virtual QList<QFNAnimationRef> currentAnimations() const { return {}; }

private:
    QFNAnimationTimelineViewDelegate* delegate_ = nullptr;
};

class QVEDiscourseGridViewDelegate {
public:
    virtual ~QVEDiscourseGridViewDelegate() = default;
    // Both ends are full addresses, so a move can cross sequences, topics or conversations.
    // createNewSequence is passed separately because the address has no way to say it.
    virtual void moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                      bool createNewSequence) = 0;
    // line: none when the selection became empty.
    virtual void didSelectLine(const foundation::ObjectRef& line) = 0;
    virtual void didPressAddTopicInConversation(qint64 conversationIndex) = 0;
    // Hands over the line and its address together, so the receiver need not search for either.
    virtual void didPressDeleteLine(const foundation::ObjectRef& line, const QVEDiscourseLineLocation& location) = 0;
    // The topic comes first and its conversation second; both are qint64, so swapped arguments
    // would still compile.
    virtual void didPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) = 0;
};

class QVEDiscourseGridView : public QVEDetailsChildView {
    Q_OBJECT
public:
    using QVEDetailsChildView::QVEDetailsChildView;
    QVEDiscourseGridViewDelegate* gridDelegate() const { return gridDelegate_; }
    void setGridDelegate(QVEDiscourseGridViewDelegate* delegate) { gridDelegate_ = delegate; }
    QVEEditorChildViewDataSource* dataSource() const { return dataSource_; }
    // Only stores the source. The grid does not reload by itself, so call reloadData afterwards to
    // have an override read from it.
    void setDataSource(QVEEditorChildViewDataSource* dataSource) { dataSource_ = dataSource; }
    virtual void reloadData() {}

private:
    // Neither pointer is owned, and both may be null until the details area sets them.
    QVEDiscourseGridViewDelegate* gridDelegate_ = nullptr;
    QVEEditorChildViewDataSource* dataSource_ = nullptr;
};

// Used at both steps of the relay: the interaction view reports to it, and the details area looks
// for the same interface on the editor's side.
class QVEEventRuleFormationDelegate {
public:
    virtual ~QVEEventRuleFormationDelegate() = default;
    virtual void addNewEventRule(const QFNEventRuleRef& rule) = 0;
    virtual void removeEventRule(const QFNEventRuleRef& rule) = 0;
};

class QVEEventRuleDetail : public QVEDetailsChildView {
    Q_OBJECT
public:
    using QVEDetailsChildView::QVEDetailsChildView;
    QVEEventRuleFormationDelegate* eventRuleFormationDelegate() const { return formationDelegate_; }
    // Unlike the other two views, this one takes no calls of its own from the area beyond those of
    // the base class.
    void setEventRuleFormationDelegate(QVEEventRuleFormationDelegate* delegate) { formationDelegate_ = delegate; }

private:
    QVEEventRuleFormationDelegate* formationDelegate_ = nullptr;
};

// What the editor does with timeline playback and scrubbing.
class QVEAnimationPreviewDelegate {
public:
    virtual ~QVEAnimationPreviewDelegate() = default;
    // From here on the sender is dropped, since the details area stands between the timeline and
    // the editor.
    virtual void animationPreviewDidPressReload() = 0;
    virtual void animationPreviewDidPressAddKeyframeForAnimations(const QList<QFNAnimationRef>& animations) = 0;
    virtual void animationPreviewDidUpdateAnimationPlaying(bool playing, const QList<QFNAnimationRef>& animations,
                                                           double beginTime) = 0;
    virtual void animationPreviewDidScrubbedToTime(double time, const QList<QFNAnimationRef>& animations) = 0;
};

// What the editor does with the dialogue grid's gestures.
class QVEDialoguePreviewDelegate {
public:
    virtual ~QVEDialoguePreviewDelegate() = default;
    virtual void dialoguePreviewMoveLineFromLocation(const QVEDiscourseLineLocation& from,
                                                     const QVEDiscourseLineLocation& to, bool createNewSequence) = 0;
    virtual void dialoguePreviewDidPressDeleteLine(const foundation::ObjectRef& line,
                                                   const QVEDiscourseLineLocation& location) = 0;
    virtual void dialoguePreviewDidPressAddTopicInConversationIndex(qint64 conversationIndex) = 0;
    virtual void dialoguePreviewDidPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) = 0;
};
