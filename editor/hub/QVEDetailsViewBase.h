#pragma once

// What the editor asks of the details area under the canvas (timeline, interaction
// manager, dialogue grid). The details view derives from this class; the defaults do
// nothing.

#include <library/model/QFNAnimation.h>
#include <editor/hub/QVEEditorChildView.h>

#include <QList>

class QVEDetailsViewBase : public QVEEditorChildView {
    Q_OBJECT
public:
    using QVEEditorChildView::QVEEditorChildView;

    virtual void reloadAnimationTimeline() {}
    virtual void setAnimationTimelinePlaying(bool playing, double beginTime) { (void)playing, (void)beginTime; }
    virtual void reloadDiscourseGrid() {}
    virtual void updateScrubbedAnimations() {}
    // The animations the timeline shows as rows.
    virtual QList<QFNAnimationRef> currentAnimations() const { return {}; }
};
