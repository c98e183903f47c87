#pragma once

// The motion path of the first selected animation on the canvas, while the Actions
// section shows and that animation moves its layers: the curve, a diamond for every
// keyframe in its colour and, for selected keyframes, the round handles of the curve's
// control points with lines to them. Clicks select keyframes (Shift and Command
// extend; a quick click on a selected one selects it alone, with Command deselects
// it); a drag moves the selected keyframes together, or one control point; every
// grab is one undo step. Handles that do not show are never grabbed.
//
// It draws over the canvas's click overlay and never takes the mouse itself: the
// canvas hands it the overlay's presses, drags and releases in overlay space
// (origin at the canvas centre, y up, canvas points).

#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <editor/hub/QVEEditorChildView.h>

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>

namespace foundation {
class UndoManager;
}

class QVECanvasKeyframePath : public QWidget {
    Q_OBJECT
public:
    static constexpr double KeyframeHandleSize = 32;
    static constexpr double ControlHandleSize = 20;
    static constexpr double ShortClick = 0.3;

    // What it needs of its canvas.
    struct Host {
        std::function<QTransform()> overlayTransform; // overlay space to this view's points
        std::function<QPointF()> deviceOrigin;        // where the device layout's origin lies
        std::function<double()> deviceScale;
        std::function<quint64()> deviceSpecification;
        std::function<bool()> actionsShowing;
        // Where an animation that begins at the current state starts: its layer's place.
        std::function<QPointF(const QFNAnimationRef&)> startingPlace;
        std::function<std::shared_ptr<foundation::UndoManager>()> undoManager;
        std::function<void(const QVEItemList&)> reportFocus;
        std::function<void(const QVariant&, const QString&, const foundation::ObjectRef&)> reportValue;
    };
    explicit QVECanvasKeyframePath(Host host, QWidget* parent = nullptr);

    QList<QFNAnimationRef> selectedAnimations() const { return selectedAnimations_; }
    void addSelectedAnimations(const QVEItemList& items);
    void removeAllSelectedAnimations();
    QList<QFNAnimationKeyframe::Ref> selectedKeyframes() const { return selectedKeyframes_; }
    void addSelectedKeyframes(const QList<QFNAnimationKeyframe::Ref>& keyframes);
    void removeSelectedKeyframe(const QFNAnimationKeyframe::Ref& keyframe);
    void removeAllSelectedKeyframes();
    void focusItems(const QVEItemList& items, bool extendingSelection);
    // Rebuilds the handles from the first selected animation.
    void updateCurrentAnimation();

    // One handle as drawn: a keyframe's diamond or one of its control points.
    struct Handle {
        enum Kind { Keyframe, PreviousControl, NextControl } kind = Keyframe;
        qsizetype index = 0; // the keyframe's
        QPointF center;      // overlay space
        bool visible = true;
    };
    QList<Handle> handles() const { return handles_; }
    bool showsPath() const { return showsPath_; }
    QPainterPath path() const { return path_; }

    // Overlay-space mouse; time from the media clock. True when the press took a handle.
    bool mouseDown(const QPointF& point, Qt::KeyboardModifiers modifiers);
    void mouseDragged(const QPointF& point);
    void mouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFNAnimationRef current() const;
    QList<std::shared_ptr<QFNAnimationPositionKeyframe>> keyframes() const;
    void reportFocus();

    Host host_;
    QList<QFNAnimationRef> selectedAnimations_;
    QList<QFNAnimationKeyframe::Ref> selectedKeyframes_;
    QList<Handle> handles_;
    bool showsPath_ = false;
    QPainterPath path_;
    QPointF start_; // added to the keyframes' positions where they are drawn

    int grabbed_ = -1; // into handles_
    QFNAnimationKeyframe::Ref recentlySelected_;
    double lastMouseDown_ = -1e9;
    Qt::KeyboardModifiers pressModifiers_;
};
