// The editor page's animations: the New Action window and the preview of the
// timeline's animations on the canvas.

#include <platform/foundation/undomanager.h>
#include <platform/animation/animation.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNElementMetaData.h>
#include <editor/hub/QVEEditorViewController.h>

#include <QPointer>

#include <algorithm>
#include <limits>

namespace {

// Proposes and creates new animations, and turns the timeline's play, pause, scrub and reload
// gestures into work for the canvas. Playing and scrubbing share one path: the timeline's
// animations are cloned, the clones' affected layers are widened through the page's reference
// cache, timing is set on the clones, and the canvas runs them. Play shifts their begin time,
// while scrub freezes them at an offset. The scrubbing flag links the gestures: play, pause and
// reload clear it, so the next scrub step knows it must first reset what the canvas is running.
const QString kKeyframeDeleted = QStringLiteral("keyframeDeleted");

// The maker is a function-local static handed out by reference, so it exists from the first call,
// even one during static initialisation, and the setter assigns straight into it. All pages share
// it.
std::function<QVEEditorViewController::CreateActionWindow(QVEEditorViewController*)>& windowMaker() {
    static std::function<QVEEditorViewController::CreateActionWindow(QVEEditorViewController*)> maker;
    return maker;
}

} // namespace

void QVEEditorViewController::setCreateActionWindowMaker(
    std::function<CreateActionWindow(QVEEditorViewController* page)> maker) {
    windowMaker() = std::move(maker);
}

// With three actions in the model this gives "Animation 4"; without a model it gives "Animation
// 1".
QString QVEEditorViewController::defaultAnimationName() const {
    return QStringLiteral("Animation %1").arg(model_ ? model_->actions().size() + 1 : 1);
}

void QVEEditorViewController::showCreateAnimationWindowWithCompletion(
    std::function<void(const std::shared_ptr<QFNAnimation>&)> completion) {
    if (!completion || !model_) return;
    // The window makes the animation; it starts with two keyframes 0.1 s apart.
    const auto withKeyframes = [completion](const QFNAnimationRef& animation) {
        // A null animation means the window was cancelled; the caller's completion is then not
        // called.
        if (!animation) return;
        animation->createKeyframe();
        animation->createKeyframe();
        completion(animation);
    };
    // A window set on this page wins over the shared maker, and a made window is kept for later
    // calls. If the maker returns an empty function, the default animation below is used.
    if (!createActionWindow_ && windowMaker()) createActionWindow_ = windowMaker()(this);
    if (createActionWindow_) {
        createActionWindow_(defaultAnimationName(), model_->allSubmodels(), withKeyframes);
        return;
    }
    // Without a window the animation is made as the window proposes it.
    auto animation = std::make_shared<QFNAnimation>();
    animation->setName(defaultAnimationName());
    withKeyframes(animation);
}

// Replaces each layer reference with its full identifiers from the cache, followed by the plain
// one: L with full identifiers L and F becomes F, L. Call it once per copy, since a second call
// would list F again.
void QVEEditorViewController::expandAffectedLayers(const QFNAnimationRef& copy) const {
    QList<QFNElementMetaDataRef> expanded;
    for (const QFNElementMetaDataRef& layer : copy->affectedLayers()) {
        if (!layer) continue;
        const QString plain = layer->documentID();
        for (const QString& full : documentIDToFullDocumentID_.value(plain))
            if (full != plain) expanded << QFNElementMetaData::metaDataWithID(full, layer->name());
        expanded << QFNElementMetaData::metaDataWithID(plain, layer->name());
    }
    copy->setAffectedLayers(expanded);
}

namespace {

// The result can be shorter than the input, because null animations and clones of another type are
// dropped; don't pair the two lists by index.
QList<QFNAnimationRef> runnableCopies(const QList<QFNAnimationRef>& animations) {
    QList<QFNAnimationRef> copies;
    for (const QFNAnimationRef& animation : animations) {
        if (!animation) continue;
        animation->setReplaceExisting(true);
        if (auto copy = std::dynamic_pointer_cast<QFNAnimation>(animation->clone())) copies << copy;
    }
    return copies;
}

} // namespace

void QVEEditorViewController::animationPreviewDidPressReload() {
    canvas_->redrawScene();
    details_->setAnimationTimelinePlaying(false, 0);
    scrubbing_ = false;
}

// Each new keyframe is one undoable step; its undo takes it away again.
void QVEEditorViewController::animationPreviewDidPressAddKeyframeForAnimations(
    const QList<QFNAnimationRef>& animations) {
    const auto undo = undoManager();
    QPointer<QVEEditorViewController> self(this);
    // The group makes all keyframes of one press undo together. Nothing between begin and end may
    // return early, or the group would stay open.
    if (undo) undo->beginUndoGrouping();
    for (const QFNAnimationRef& animation : animations) {
        if (!animation) continue;
        const QFNAnimationKeyframe::Ref keyframe = animation->createKeyframe();
        if (!keyframe) continue;
        // The undo step holds the animation and keyframe by shared reference, so both outlive
        // their removal from the model, but the page only weakly. Without an undo manager the
        // keyframes are still added.
        if (undo)
            undo->registerUndo(animation.get(), [self, animation, keyframe] {
                if (!self) return;
                self->edits_->updateItem(animation, foundation::boxObject(keyframe), kKeyframeDeleted);
                self->controls_->reloadData();
            });
    }
    if (undo) {
        undo->setActionName(QStringLiteral("Add Keyframe"));
        undo->endUndoGrouping();
    }
    if (!animations.isEmpty()) markRootModelChanged();
    edits_->snapshotKeyframes();
    canvas_->updateCurrentAnimation();
    details_->reloadAnimationTimeline();
    controls_->reloadData();
}

void QVEEditorViewController::animationPreviewDidUpdateAnimationPlaying(bool playing,
                                                                        const QList<QFNAnimationRef>& animations,
                                                                        double beginTime) {
    scrubbing_ = false;
    if (!playing) {
        canvas_->pauseAnimations();
        details_->setAnimationTimelinePlaying(false, 0);
        return;
    }
    const double now = animation::currentMediaTime();
    QList<QFNAnimationRef> copies = runnableCopies(animations);
    for (const QFNAnimationRef& copy : copies) {
        expandAffectedLayers(copy);
        // Starting in the past puts playback at the timeline's position: at media time 100 with a
        // begin time of 2, the copy starts at 98 and is already 2 s in.
        copy->setBeginTime(now - beginTime);
        copy->setReplaceExisting(true);
    }
    canvas_->runAnimations(copies);
}

QList<QFNAnimationRef> QVEEditorViewController::scrubbedCopies(double time,
                                                               const QList<QFNAnimationRef>& animations) const {
    QList<QFNAnimationRef> copies = runnableCopies(animations);
    for (const QFNAnimationRef& copy : copies) {
        expandAffectedLayers(copy);
        copy->setSpeed(0);
        const auto& keyframes = copy->sortedKeyframes();
        const double duration = keyframes.isEmpty() ? 0 : keyframes.last()->keyTime();
        double limit = std::numeric_limits<double>::max();
        // The offset stops at the end of the last repeat: keyframes ending at 2 s, repeated 3
        // times with autoreverse, give a limit of 12 s. Endless animations keep the largest double
        // as their limit.
        if (!copy->repeatForever()) limit = duration * copy->repeatCount() * (copy->autoreverses() ? 2 : 1);
        copy->setOffset(std::min(time, limit));
        copy->setResets(true);
        copy->setReplaceExisting(true);
        // Exactly on a keyframe that is not the last, the frame shows the segment after it.
        for (qsizetype i = 0; i + 1 < keyframes.size(); ++i)
            if (keyframes.at(i)->keyTime() == copy->offset()) copy->setOffset(copy->offset() + 1e-9);
    }
    return copies;
}

void QVEEditorViewController::animationPreviewDidScrubToTime(double time, const QList<QFNAnimationRef>& animations) {
    if (!scrubbing_ && model_) {
        // The first scrub step after a play, pause or reload takes the running animations off.
        canvas_->updatedNodeForModel(model_, QVENodeInfluenceAnimationReset);
        scrubbing_ = true;
    }
    canvas_->runAnimations(scrubbedCopies(time, animations));
}
