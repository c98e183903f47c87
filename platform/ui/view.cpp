/*
 * Carries the view tree: touch delivery up the responder chain, animated properties, geometry,
 * layout, hit testing and painting. A property setter hands its change to animatableChange, which
 * writes the model value at once and, inside an animation block, adds an animation whose samples
 * land in separate presentation values. Painting and coverage read the presentation values where
 * they exist, while frames and hit testing use the model. Changes that can move or resize a
 * picture drop the cached coverage boxes up to the root and mark the window region both before and
 * after. Painting walks down from paintTree through paintContent and paintSubviews, using an
 * offscreen layer where alpha, a mask or a dissolve must act on a whole subtree.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/values.h>
#include <platform/animation/animation.h>
#include <platform/ui/gesture.h>
#include <platform/ui/view.h>
#include <platform/ui/viewcontroller.h>
#include <platform/ui/window.h>

#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

namespace ui {

// ---- Touch ----

Touch::Touch(int id, Window* window, const QPointF& windowPoint, double timestamp)
    : id_(id), window_(window), location_(windowPoint), previous_(windowPoint), timestamp_(timestamp) {}

void Touch::update(TouchPhase phase, const QPointF& windowPoint, double timestamp) {
    phase_ = phase;
    // The old location must be saved before it is overwritten, or every move would measure as
    // zero.
    previous_ = location_;
    location_ = windowPoint;
    timestamp_ = timestamp;
}

QPointF Touch::locationInView(const View* view) const {
    // The touch stores window points and converts when asked, so the answer follows a view that
    // has moved since. A null view means window points.
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

QPointF Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFromView(previous_, nullptr) : previous_;
}

// ---- Responder: what is not handled goes up the chain ----

void Responder::touchesBegan(const Touches& t) {
    // The default for every event here is to pass it on; at the end of the chain, where there is
    // no next responder, it is dropped.
    if (auto* n = nextResponder()) n->touchesBegan(t);
}
void Responder::touchesMoved(const Touches& t) {
    if (auto* n = nextResponder()) n->touchesMoved(t);
}
void Responder::touchesEnded(const Touches& t) {
    if (auto* n = nextResponder()) n->touchesEnded(t);
}
void Responder::touchesCancelled(const Touches& t) {
    if (auto* n = nextResponder()) n->touchesCancelled(t);
}
void Responder::pressesBegan(const std::vector<Press>& p) {
    if (auto* n = nextResponder()) n->pressesBegan(p);
}
void Responder::pressesEnded(const std::vector<Press>& p) {
    if (auto* n = nextResponder()) n->pressesEnded(p);
}

// ---- Animation blocks ----

namespace {

// Joins the animations of one block into a single completion. Each animation adds to pending when
// created and leaves when it stops. With two animations, one finished and one interrupted, the
// block gets false.
struct CompletionCounter {
    int pending = 0;
    // Set once the block has returned. Until then a count of zero may just mean that one animation
    // ended before the next was added, so nothing fires.
    bool sealed = false;
    bool finished = true;
    View::Completion block;
    void fire() {
        if (!block) return;
        // The block is moved out before it runs, so calling fire again, even from inside the
        // block, does nothing.
        auto b = std::move(block);
        block = nullptr;
        b(finished);
    }
    void leave(bool f) {
        finished = finished && f;
        if (--pending == 0 && sealed) fire();
    }
};

// The settings of one running block. Blocks nest on a stack and the innermost one decides, so
// performWithoutAnimation inside animate switches animation off for its part and the outer
// settings return afterwards.
struct AnimationContext {
    double duration = 0;
    double delay = 0;
    AnimationOptions options;
    std::shared_ptr<CompletionCounter> counter;
    bool disabled = false;
};

std::vector<AnimationContext>& contexts() {
    static std::vector<AnimationContext> stack;
    return stack;
}

// Null means that a change applies at once: outside any block, in a disabled one, or with neither
// duration nor delay. The pointer goes into the stack's vector and holds until the stack next
// changes.
const AnimationContext* activeContext() {
    auto& s = contexts();
    if (s.empty() || s.back().disabled) return nullptr;
    if (!(s.back().duration > 0) && !(s.back().delay > 0)) return nullptr;
    return &s.back();
}

// A 2D transform stored in the cells of a 4x4 matrix: the linear part in 0, 1, 4 and 5, the offset
// in 12 and 13. transformFromVariant reads back the same cells, so the two must change together;
// perspective terms are not carried.
QVariant transformVariant(const QTransform& t) {
    foundation::Transform3D m;
    m.m[0] = t.m11();
    m.m[1] = t.m12();
    m.m[4] = t.m21();
    m.m[5] = t.m22();
    m.m[12] = t.dx();
    m.m[13] = t.dy();
    return QVariant::fromValue(m);
}

QTransform transformFromVariant(const QVariant& v) {
    auto m = v.value<foundation::Transform3D>();
    return QTransform(m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]);
}

// These keys must match the literal names the setters pass to animatableChange. A name that
// matches none yields an empty model value, and its samples are not stored.
const QString kAlpha = QStringLiteral("alpha");
const QString kCenter = QStringLiteral("center");
const QString kBounds = QStringLiteral("bounds");
const QString kTransform = QStringLiteral("transform");
const QString kBackground = QStringLiteral("backgroundColor");
const QString kFade = QStringLiteral("transitionFade");

} // namespace

animation::TimingFunction timingFunctionFor(AnimationCurve curve) {
    switch (curve) {
    case AnimationCurve::EaseIn:
        return animation::TimingFunction::named(animation::TimingFunctionName::EaseIn);
    case AnimationCurve::EaseOut:
        return animation::TimingFunction::named(animation::TimingFunctionName::EaseOut);
    case AnimationCurve::Linear:
        return animation::TimingFunction();
    // Leaves the switch for the shared return, which also serves a value outside the enum.
    case AnimationCurve::EaseInOut:
        break;
    }
    return animation::TimingFunction::named(animation::TimingFunctionName::EaseInEaseOut);
}

void View::animate(double duration, double delay, AnimationOptions options, const Animations& animations,
                   Completion completion) {
    // Shared because the stop handlers of the animations hold on to it after this call has
    // returned.
    auto counter = std::make_shared<CompletionCounter>();
    counter->block = std::move(completion);
    contexts().push_back({std::max(0.0, duration), std::max(0.0, delay), options, counter, false});
    if (animations) animations();
    contexts().pop_back();
    counter->sealed = true;
    // When the block animated nothing, the completion still runs, but on a later turn of the main
    // queue, so the caller doesn't see it run inside animate.
    if (counter->pending == 0 && counter->block) foundation::dispatchAsyncMain([counter] { counter->fire(); });
}

void View::performWithoutAnimation(const Animations& changes) {
    // The null counter is not touched, because activeContext returns null for a disabled entry.
    contexts().push_back({0, 0, {}, nullptr, true});
    if (changes) changes();
    contexts().pop_back();
}

void View::transition(const ViewRef& view, double duration, const Animations& changes, Completion completion) {
    if (!view) {
        if (changes) changes();
        if (completion) foundation::dispatchAsyncMain([completion] { completion(true); });
        return;
    }
    // An unfinished dissolve is closed first: its completion runs with false, and its picture is
    // gone before the new one is taken.
    view->endTransition();
    // Taken before the changes run, since this is the picture to fade from.
    QImage old = view->snapshot(view->window() ? view->window()->scale() : 1.0);
    performWithoutAnimation(changes);
    // With no time to fade over or nothing to fade from, the changes simply stand and the
    // completion gets true on a later turn.
    if (!(duration > 0) || old.isNull()) {
        if (completion) foundation::dispatchAsyncMain([completion] { completion(true); });
        return;
    }
    view->invalidateCoverage();
    view->transitionImage_ = old;
    view->transitionFade_ = 1.0;
    // A new number per dissolve lets the stop handler of an earlier fade see that the picture now
    // shown is not its own.
    ++view->transitionSerial_;
    // Whoever comes first runs it: the fade's end, or endTransition.
    auto pending = std::make_shared<Completion>(std::move(completion));
    view->transitionCompletion_ = pending;
    std::weak_ptr<View> weak = view;
    animate(
        duration, 0, {AnimationCurve::EaseInOut, true, false},
        [&] { view->animatableChange("transitionFade", 1.0, [] {}); },
        [weak, pending](bool finished) {
            // Compared first, so a late stop of an old fade leaves the completion of a newer
            // transition in place.
            if (auto v = weak.lock(); v && v->transitionCompletion_ == pending) v->transitionCompletion_.reset();
            if (!*pending) return;
            const Completion block = std::move(*pending);
            *pending = nullptr;
            block(finished);
        });
}

void View::endTransition() {
    // Taken out of the member before anything runs, so a completion that starts another transition
    // finds this view free.
    const std::shared_ptr<Completion> pending = std::move(transitionCompletion_);
    transitionCompletion_.reset();
    if (!pending) return;
    // The fade's own stop, a turn later, finds its picture gone and its completion run.
    invalidateCoverage();
    transitionFade_.reset();
    transitionImage_.reset();
    removeAnimationForKey(kFade);
    invalidateCoverage();
    if (!*pending) return;
    const Completion block = std::move(*pending);
    *pending = nullptr;
    // Run last, when the picture, the fade and the animation are cleared, because it may change
    // the view again.
    block(false);
}

void View::removeAllViewAnimations() { removeAllAnimations(); }

// The common path of the animated setters. Apply must write the model value and nothing that needs
// undoing: it runs in any case, and the animation only covers the way there. The region is marked
// on both sides of it so that the old and the new box are repainted.
void View::animatableChange(const char* keyPath, const QVariant& from, const std::function<void()>& apply) {
    const QString key = QString::fromLatin1(keyPath);
    const AnimationContext* ctx = activeContext();
    QVariant start = from;
    // An alpha of 0.4 on its way to 1, when sent back to 0, starts at 0.4 and not at 1. It is read
    // before apply, while the old state still stands. The fade starts from the value passed in.
    if (ctx && ctx->options.beginFromCurrentState && key != kFade) start = presentationValue(key);
    invalidateCoverage();
    apply();
    invalidateCoverage();
    if (!ctx) return;
    auto anim = animation::BasicAnimation::animationWithKeyPath(key);
    anim->setFromValue(start);
    // Apply has run, so the model already holds the target. The fade has no model field and runs
    // down to 0, where the old picture has vanished.
    anim->setToValue(key == kFade ? QVariant(0.0) : modelValueForKeyPath(key));
    anim->setDuration(ctx->duration);
    if (ctx->delay > 0) anim->setBeginTime(animation::currentMediaTime() + ctx->delay);
    // During a delay the start value is shown; without this fill the view would jump to the new
    // model value and back when the animation begins.
    anim->setFillMode(animation::FillMode::Backwards);
    anim->setTimingFunction(timingFunctionFor(ctx->options.curve));
    auto counter = ctx->counter;
    // Counted before the animation is added, so a stop that comes at once still finds its entry.
    counter->pending++;
    if (key == kFade) {
        // The old picture was put up by hand, so it is taken down by hand too: an animator
        // that never showed the fade (a first sample past its end) has nothing to clear.
        std::weak_ptr<View> weak = weak_from_this();
        anim->setStopHandler(
            [counter, weak, serial = transitionSerial_](const animation::AnimationRef&, bool finished) {
                // Acts while the view lives and still shows the picture of this very dissolve. The
                // weak reference keeps a running fade from holding the view alive.
                if (auto v = weak.lock(); v && v->transitionSerial_ == serial && v->transitionImage_) {
                    v->invalidateCoverage();
                    v->transitionFade_.reset();
                    v->transitionImage_.reset();
                    v->invalidateCoverage();
                }
                counter->leave(finished);
            });
    } else {
        anim->setStopHandler([counter](const animation::AnimationRef&, bool finished) { counter->leave(finished); });
    }
    addAnimation(anim, key);
    if (auto* w = window()) w->requestFrame();
}

QVariant View::modelValueForKeyPath(const QString& keyPath) const {
    if (keyPath == kAlpha) return alpha_;
    if (keyPath == kCenter) return center_;
    if (keyPath == kBounds) return bounds_;
    if (keyPath == kTransform) return transformVariant(transform_);
    // No background reads as transparent black, which gives colour animations a value to run to
    // and from. An unknown key returns an invalid variant.
    if (keyPath == kBackground) return background_ ? *background_ : QColor(0, 0, 0, 0);
    if (keyPath == kFade) return 0.0;
    return {};
}

// Stores an animation sample beside the model value, which stays untouched. The region is marked
// before and after because the sample may move the box.
void View::applyPresentationValue(const QString& keyPath, const QVariant& value) {
    invalidateCoverage();
    if (keyPath == kAlpha)
        pAlpha_ = value.toDouble();
    else if (keyPath == kCenter)
        pCenter_ = value.toPointF();
    else if (keyPath == kBounds)
        pBounds_ = value.toRectF();
    else if (keyPath == kTransform)
        pTransform_ = transformFromVariant(value);
    else if (keyPath == kBackground)
        pBackground_ = value.value<QColor>();
    else if (keyPath == kFade)
        transitionFade_ = value.toDouble();
    invalidateCoverage();
}

// Emptying the override brings the model value back into effect. For the fade, the old picture
// goes with it.
void View::presentationValueCleared(const QString& keyPath) {
    invalidateCoverage();
    if (keyPath == kAlpha)
        pAlpha_.reset();
    else if (keyPath == kCenter)
        pCenter_.reset();
    else if (keyPath == kBounds)
        pBounds_.reset();
    else if (keyPath == kTransform)
        pTransform_.reset();
    else if (keyPath == kBackground)
        pBackground_.reset();
    else if (keyPath == kFade) {
        transitionFade_.reset();
        transitionImage_.reset();
    }
    invalidateCoverage();
}

std::optional<QColor> View::presentationBackgroundColor() const {
    // An empty result means no background at all, as opposed to a transparent colour from an
    // animation.
    if (pBackground_) return *pBackground_;
    return background_;
}

// ---- Construction ----

View::View() = default;

View::View(const QRectF& frame) { setFrame(frame); }

View::~View() {
    // Subviews may have other owners and live on, so they must not keep a pointer to this view.
    for (auto& s : subviews_) s->superview_ = nullptr;
}

// ---- Geometry ----

QTransform View::transformToSuperview(bool presentation) const {
    const QRectF b = presentation ? presentationBounds() : bounds_;
    const QPointF c = presentation ? presentationCenter() : center_;
    const QTransform& t = presentation && pTransform_ ? *pTransform_ : transform_;
    const QPointF a = anchorIn(b);
    if (t.isIdentity()) return QTransform::fromTranslate(c.x() - a.x(), c.y() - a.y());
    // Qt applies the factors from left to right: the anchor goes to the origin, the transform acts
    // about it, and the result moves to the centre point. Swapping the order would turn the view
    // about another point.
    return QTransform::fromTranslate(-a.x(), -a.y()) * t * QTransform::fromTranslate(c.x(), c.y());
}

QTransform View::transformToWindow(bool presentation) const {
    QTransform t = transformToSuperview(presentation);
    // Each step up appends the parent's transform on the right, so the view's own acts first. For
    // a view without a superview the result is just its own step.
    for (const View* v = superview_; v; v = v->superview_) t *= v->transformToSuperview(presentation);
    return t;
}

// The upright box around the transformed bounds; for a turned view it is larger than the bounds.
QRectF View::frame() const { return transformToSuperview(false).mapRect(bounds_); }

QRectF View::presentationFrame() const { return transformToSuperview(true).mapRect(presentationBounds()); }

// Splits a frame into bounds size and centre, keeping the bounds origin and so any scroll offset.
// With a middle anchor, (10, 20, 100, 50) gives a centre of (60, 45). The transform is not taken
// into account.
void View::setFrame(const QRectF& rect) {
    QRectF b = bounds_;
    b.setSize(rect.size());
    setBounds(b);
    setCenter(QPointF(rect.x() + anchor_.x() * rect.width(), rect.y() + anchor_.y() * rect.height()));
}

void View::setBounds(const QRectF& bounds) {
    if (bounds == bounds_) return;
    const QRectF old = bounds_;
    animatableChange("bounds", old, [&] { bounds_ = bounds; });
    // A moved origin alone asks for no layout here; a subclass that needs it, such as a scroll
    // view, asks in boundsDidChange. That call comes for any change, when the new bounds already
    // stand.
    if (old.size() != bounds.size()) setNeedsLayout();
    boundsDidChange(old);
}

void View::setCenter(const QPointF& center) {
    if (center == center_) return;
    animatableChange("center", center_, [&] { center_ = center; });
}

void View::setTransform(const QTransform& t) {
    if (t == transform_) return;
    animatableChange("transform", transformVariant(transform_), [&] { transform_ = t; });
}

// The centre stays, so the view moves. A 100x50 view centred at (50, 25) whose anchor goes from
// the middle to (0, 0) jumps from (0, 0) to (50, 25). This is not animated.
void View::setAnchorPoint(const QPointF& anchor) {
    if (anchor == anchor_) return;
    invalidateCoverage();
    anchor_ = anchor;
    invalidateCoverage();
}

void View::setAnchorPointInPlace(const QPointF& anchor) {
    // The anchor's new point in bounds space must land where it lands now.
    const QPointF p(bounds_.x() + anchor.x() * bounds_.width(), bounds_.y() + anchor.y() * bounds_.height());
    const QPointF there = transformToSuperview(false).map(p);
    invalidateCoverage();
    anchor_ = anchor;
    // For the same 100x50 view the centre becomes (0, 0), and the frame stays put.
    center_ = there;
    invalidateCoverage();
}

// ---- Appearance ----

void View::setAlpha(double a) {
    if (a == alpha_) return;
    animatableChange("alpha", alpha_, [&] { alpha_ = a; });
}

void View::setHidden(bool h) {
    if (h == hidden_) return;
    // Hidden views are left out of their parents' boxes, so the region is marked while the view
    // still counts and again after. Hiding is not animated.
    invalidateCoverage();
    hidden_ = h;
    invalidateCoverage();
}

void View::setBackgroundColor(std::optional<QColor> c) {
    if (c == background_) return;
    const QColor from = background_ ? *background_ : QColor(0, 0, 0, 0);
    animatableChange("backgroundColor", from, [&] { background_ = c; });
}

void View::setCornerRadius(double r) {
    if (r == cornerRadius_) return;
    cornerRadius_ = r;
    // Rounding does not alter the covered box, so the cached boxes can stay.
    setNeedsDisplay();
}

void View::setClipsToBounds(bool c) {
    if (c == clips_) return;
    // Clipping shrinks the box to the bounds and switching it off lets subviews count again, so
    // both boxes are marked.
    invalidateCoverage();
    clips_ = c;
    invalidateCoverage();
}

// A mask bounds what the view covers: both the old and the new box are repainted.
void View::setMaskView(ViewRef mask) {
    invalidateCoverage();
    maskView_ = std::move(mask);
    invalidateCoverage();
}

void View::setMaskImage(const QImage& image) {
    invalidateCoverage();
    maskImage_ = image;
    invalidateCoverage();
}

// ---- Tree ----

Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    // Read from the root alone, so one field places a whole tree in its window and a detached tree
    // gives what its own root holds.
    return v->rootWindow_;
}

// A view counts as its own descendant; insertSubview uses this to refuse an ancestor, which would
// close a loop in the tree.
bool View::isDescendantOf(const View* ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == ancestor) return true;
    return false;
}

// Tells the whole subtree before the did-move calls. On insertion window() already gives the new
// window at this point; on removal it still gives the old one.
void View::notifyWindowChange(Window* newWindow) {
    willMoveToWindow(newWindow);
    for (auto& s : subviews_) s->notifyWindowChange(newWindow);
}

namespace {
void didMoveToWindowTree(View& v) {
    v.didMoveToWindow();
    // Walks a copy, since a callback may add or remove subviews.
    for (auto& s : std::vector<ViewRef>(v.subviews())) didMoveToWindowTree(*s);
}
} // namespace

// Adds a view or moves it within the tree; null, the view itself and any ancestor are ignored. An
// index past the end means the front. The order of steps matters to overrides: told before,
// detached, attached, told after.
void View::insertSubview(const ViewRef& view, size_t index) {
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    ViewRef keep = view;
    Window* oldWindow = view->window();
    Window* newWindow = window();
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const size_t at = size_t(it - subviews_.begin());
        subviews_.erase(it); // `view` may be that very element (bringSubviewToFront): use keep
        // The index counts positions before the removal. Moving B in A, B, C, D to index 3 erases
        // it at 1 and inserts at 2, giving A, C, B, D, so B ends up just behind D.
        if (index > at) --index;
        subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), keep);
        keep->invalidateCoverage();
        // A reorder changes neither superview nor window, so no move callbacks are sent.
        return;
    }
    view->willMoveToSuperview(this);
    if (View* old = view->superview_) {
        // Marked while still attached, so the place it leaves is repainted in the old window.
        view->invalidateCoverage();
        old->subviews_.erase(std::find(old->subviews_.begin(), old->subviews_.end(), view));
        old->setNeedsLayout();
    }
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    view->superview_ = this;
    // Told with the superview in place, so a view can size itself to it.
    if (oldWindow != newWindow) view->notifyWindowChange(newWindow);
    // Asked for after attaching, so the waiting mark climbs the new ancestors and the layout pass
    // finds the view.
    view->setNeedsLayout();
    view->invalidateCoverage();
    view->didMoveToSuperview();
    if (oldWindow != newWindow) didMoveToWindowTree(*view);
}

void View::addSubview(const ViewRef& view) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    insertSubview(view, view && view->superview_ == this ? subviews_.size() : subviews_.size());
}

void View::insertSubviewBelow(const ViewRef& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewRef& v) { return v.get() == sibling; });
    // Taking the sibling's own index pushes the sibling one step forward. An unknown sibling sends
    // the view to the front.
    insertSubview(view, it == subviews_.end() ? subviews_.size() : size_t(it - subviews_.begin()));
}

void View::insertSubviewAbove(const ViewRef& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewRef& v) { return v.get() == sibling; });
    insertSubview(view, it == subviews_.end() ? subviews_.size() : size_t(it - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewRef& v) { return v.get() == view; });
    if (it != subviews_.end()) insertSubview(*it, subviews_.size());
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewRef& v) { return v.get() == view; });
    if (it != subviews_.end()) insertSubview(*it, 0);
}

void View::removeFromSuperview() {
    View* old = superview_;
    if (!old) return;
    // The superview may hold the last reference; this one keeps the view alive through the
    // callbacks below.
    ViewRef keep = shared_from_this();
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWindowChange(nullptr);
    // Must come before the detachment, as window() is found through the superview.
    invalidateCoverage();
    old->subviews_.erase(std::find(old->subviews_.begin(), old->subviews_.end(), keep));
    superview_ = nullptr;
    old->setNeedsLayout();
    didMoveToSuperview();
    if (oldWindow) didMoveToWindowTree(*this);
}

ViewRef View::viewWithTag(int tag) {
    // Searches depth first, starting with this view and then from back to front; the first match
    // wins.
    if (tag_ == tag) return shared_from_this();
    for (auto& s : subviews_)
        if (auto v = s->viewWithTag(tag)) return v;
    return nullptr;
}

Responder* View::nextResponder() const {
    // A view's controller is asked before its superview.
    if (controller_) return controller_;
    return superview_;
}

void View::unload() {
    // Each subview removes itself from the list being walked, so a copy is needed.
    for (auto& s : std::vector<ViewRef>(subviews_)) s->unload();
    removeFromSuperview();
}

// ---- Layout ----

void View::setNeedsLayout() {
    needsLayout_ = true;
    // The layout pass walks down only where something waits.
    View* v = superview_;
    // Stops at an ancestor that is already marked, since the marking that reached it went on
    // upwards too. This keeps repeated calls cheap.
    for (; v && !v->descendantNeedsLayout_; v = v->superview_) v->descendantNeedsLayout_ = true;
    if (auto* w = window()) w->requestFrame();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the layout runs, so a request made during it stays set instead of being
        // wiped.
        needsLayout_ = false;
        layoutSubviews();
        descendantNeedsLayout_ = true; // its layout may have moved any subview
    }
    if (!descendantNeedsLayout_) return;
    descendantNeedsLayout_ = false;
    // Goes by index and rereads the size, because a child's layout may add or remove siblings and
    // so invalidate iterators.
    for (size_t i = 0; i < subviews_.size(); ++i) {
        View* child = subviews_[i].get();
        if (!child->needsLayout_ && !child->descendantNeedsLayout_) continue;
        ViewRef keep = subviews_[i]; // its layout may remove it
        keep->layoutIfNeeded();
    }
}

// Places the subviews that have proportions. An override that does not call this leaves them
// unplaced.
void View::layoutSubviews() {
    for (auto& s : subviews_)
        if (s->proportions_) s->applyProportions();
}

void View::setProportions(std::optional<Proportions> p) {
    proportions_ = std::move(p);
    // The superview's layout applies the proportions, so it is the one marked.
    if (superview_) superview_->setNeedsLayout();
}

void View::applyProportions() {
    if (!superview_ || !proportions_) return;
    const QSizeF s = superview_->bounds_.size();
    const Proportions& p = *proportions_;
    if (!p.x && !p.y && !p.width && !p.height) {
        // Only the centre: the size (and any transform) stays as it is.
        setCenter(QPointF(p.centerX ? s.width() * *p.centerX : center_.x(),
                          p.centerY ? s.height() * *p.centerY : center_.y()));
        return;
    }
    // Unset parts keep their present value. Sizes come before positions, since centring depends on
    // the size: in a 200-wide superview, width 0.5 and centerX 0.5 give 100 points starting at 50.
    // A centre, applied last, overrides x or y.
    QRectF f = frame();
    if (p.width) f.setWidth(s.width() * *p.width);
    if (p.height) f.setHeight(s.height() * *p.height);
    if (p.x) f.moveLeft(s.width() * *p.x);
    if (p.y) f.moveTop(s.height() * *p.y);
    if (p.centerX) f.moveCenter(QPointF(s.width() * *p.centerX, f.center().y()));
    if (p.centerY) f.moveCenter(QPointF(f.center().x(), s.height() * *p.centerY));
    setFrame(f);
}

QSizeF View::sizeThatFits(const QSizeF& size) const {
    (void)size;
    return bounds_.size();
}

void View::sizeToFit() {
    const QSizeF size = sizeThatFits(bounds_.size());
    if (!transform_.isIdentity()) {
        // Turned or scaled: the size changes about the anchor.
        setBounds(QRectF(bounds_.topLeft(), size));
        return;
    }
    // The top-left corner stays in place and the view grows or shrinks to the right and downwards.
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), size));
}

// ---- Coordinates ----

QPointF View::convertPointToView(const QPointF& p, const View* other) const {
    const QPointF w = transformToWindow().map(p);
    // Goes by way of window space, so both views need the same root for the result to mean
    // anything. A null view stands for window space itself.
    return other ? other->transformToWindow().inverted().map(w) : w;
}

QPointF View::convertPointFromView(const QPointF& p, const View* other) const {
    const QPointF w = other ? other->transformToWindow().map(p) : p;
    return transformToWindow().inverted().map(w);
}

QRectF View::convertRectToView(const QRectF& r, const View* other) const {
    QTransform t = transformToWindow();
    if (other) t *= other->transformToWindow().inverted();
    // For a turned view this is the upright box around the mapped corners, so converting there and
    // back may give a larger rectangle.
    return t.mapRect(r);
}

QRectF View::convertRectFromView(const QRectF& r, const View* other) const {
    QTransform t = other ? other->transformToWindow() : QTransform();
    t *= transformToWindow().inverted();
    return t.mapRect(r);
}

// ---- Hit testing ----

bool View::pointInside(const QPointF& point) const { return bounds_.contains(point); }

ViewRef View::hitTest(const QPointF& point) {
    // A view that is hidden, switched off or nearly transparent takes its whole subtree out of the
    // search.
    if (hidden_ || !interaction_ || alpha_ < 0.01) return nullptr;
    // Checked before the subviews, so a part of a subview that sticks out of this view cannot be
    // hit.
    if (!pointInside(point)) return nullptr;
    // From front to back, so the topmost view under the point wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const ViewRef& s = *it;
        bool invertible = true;
        const QTransform toSub = s->transformToSuperview().inverted(&invertible);
        // A subview scaled to zero has no inverse transform and covers no area to hit.
        if (!invertible) continue;
        if (auto hit = s->hitTest(toSub.map(point))) return hit;
    }
    return shared_from_this();
}

// ---- Gestures ----

void View::addGestureRecognizer(const GestureRecognizerRef& g) {
    if (!g) return;
    // A recogniser belongs to one view at a time. Adding it again to the same view moves it to the
    // end of the list instead of listing it twice.
    if (auto* old = g->view()) old->removeGestureRecognizer(g.get());
    gestures_.push_back(g);
    g->setView(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* g) {
    auto it =
        std::find_if(gestures_.begin(), gestures_.end(), [&](const GestureRecognizerRef& r) { return r.get() == g; });
    if (it == gestures_.end()) return;
    (*it)->setView(nullptr);
    // Erased after its view pointer is cleared, as the list may hold the last reference.
    gestures_.erase(it);
}

// ---- Drawing ----

void View::draw(QPainter& painter, const QRectF& rect) const {
    (void)painter;
    (void)rect;
}

void View::invalidateCoverage() {
    // Each ancestor's box includes this one, so all kept boxes up to the root go stale together.
    // The window then gets the box worked out afresh, which fills part of the cache again; a
    // change made after this call needs a second call.
    for (View* v = this; v; v = v->superview_) {
        v->coverage_.reset();
        v->superCoverage_.reset();
    }
    if (auto* w = window()) w->invalidate(windowCoverage());
}

// The picture changes, not the box it covers: the kept boxes stay.
void View::setNeedsDisplay() {
    if (auto* w = window()) w->invalidate(windowCoverage());
}

// The box of the view and its subviews in its own bounds space.
QRectF localCoverage(const View& v) {
    // Kept until invalidateCoverage clears it. Code that changes bounds, centre, transform,
    // clipping, masks or the subview list has to call that, or painting may skip a view by an
    // outdated box.
    if (v.coverage_) return *v.coverage_;
    QRectF r = v.presentationBounds();
    // A clip or mask limits the picture to the bounds; otherwise subviews that stick out widen the
    // box.
    if (!v.clipsToBounds() && !v.maskView() && v.maskImage().isNull())
        for (auto& s : v.subviews())
            if (!s->isHidden()) r |= s->transformToSuperview(true).mapRect(localCoverage(*s));
    v.coverage_ = r;
    return r;
}

namespace {

// Snapshots also show what the window's scene layer draws (the last scene frames).
int snapshotDepth = 0;

QImage transparentImage(const QSize& px) {
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    // A QImage of a given size starts with undefined pixels, so it has to be filled before
    // painting on it.
    image.fill(Qt::transparent);
    return image;
}

// Points of a layer whose top-left is origin land on its pixels at scale.
void pointToLayer(QPainter& p, double scale, const QPointF& origin) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The later call acts first on a point: with origin (5, 5) and scale 2, the point (15, 5)
    // moves to (10, 0) and lands on pixel (20, 0).
    p.scale(scale, scale);
    p.translate(-origin);
}

} // namespace

// The same box in the superview's space, kept so that paintSubviews can compare it with the region
// without a matrix product per view.
void View::keepSuperCoverage() const { superCoverage_ = transformToSuperview(true).mapRect(localCoverage(*this)); }

namespace {

// Whether a box of a view's superview space misses the repainted region's device box. The
// painter mostly only scales and moves: the region is then mapped once into that space and
// each box compared as it is.
class ClipTest {
public:
    ClipTest(const QRectF& deviceClip, const QTransform& world) : clip_(deviceClip), world_(world) {
        const double sx = world.m11(), sy = world.m22();
        // Turning and shearing fall outside this range and take the slower path; zero factors are
        // excluded because the edges are divided by them.
        local_ = world.type() <= QTransform::TxScale && sx != 0 && sy != 0;
        if (!local_) return;
        // With a scale of 2 and an offset of 10, a device edge at 30 lies at 10 in the local
        // space.
        left_ = (deviceClip.left() - world.dx()) / sx;
        right_ = (deviceClip.right() - world.dx()) / sx;
        top_ = (deviceClip.top() - world.dy()) / sy;
        bottom_ = (deviceClip.bottom() - world.dy()) / sy;
        if (sx < 0) std::swap(left_, right_); // mirrored
        if (sy < 0) std::swap(top_, bottom_);
    }
    bool misses(const QRectF& box) const {
        // A box that merely touches the region's edge counts as missing it.
        if (local_)
            return box.x() + box.width() <= left_ || box.x() >= right_ || box.y() + box.height() <= top_ ||
                   box.y() >= bottom_;
        const QRectF device = world_.mapRect(box);
        return device.right() <= clip_.left() || device.left() >= clip_.right() || device.bottom() <= clip_.top() ||
               device.top() >= clip_.bottom();
    }

private:
    // Both are held by reference, so the caller's rectangle and transform must outlive the test.
    const QRectF& clip_;
    const QTransform& world_;
    bool local_ = false;
    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

} // namespace

QRectF View::windowCoverage() const {
    QRectF r = localCoverage(*this);
    // Most views are only moved, not turned or scaled: their offsets add up without matrix products.
    const View* v = this;
    for (; v && (v->pTransform_ ? *v->pTransform_ : v->transform_).isIdentity(); v = v->superview_)
        r.translate(v->presentationCenter() - v->anchorIn(v->presentationBounds()));
    // No ancestor was turned or scaled, so the added offsets are the whole way. Otherwise the loop
    // below goes on from the first view that is, with r already in that view's bounds space.
    if (!v) return r;
    QTransform t;
    for (; v; v = v->superview_) t *= v->transformToSuperview(true);
    return t.mapRect(r);
}

// Paints one view's own picture and then its subviews, with the world transform and opacity
// already worked out by the caller. The order is the stacking order: scene picture in snapshots,
// background, own drawing, subviews. The painter's transform and opacity are left as last set, so
// each view that paints sets its own.
void View::paintContent(QPainter& painter, double scale, const QRectF* deviceClip, const QTransform& world,
                        double opacity) const {
    const QRectF b = presentationBounds();
    const auto bg = presentationBackgroundColor();
    const bool fills = bg && bg->alpha() > 0;
    // Compares the exact type: a plain View has an empty draw, so the call and the transform it
    // would need are spared.
    const bool draws = !drawsNothing_ && typeid(*this) != typeid(View);
    // In a snapshot, views that draw nothing in the window show what the window's lower
    // layers show there (a scene), so it lies under their background as on screen.
    const bool drawsBehind = drawsNothing_ && snapshotDepth > 0;
    // The painter takes this view's transform only when something here draws or clips:
    // setting it costs, and views that only hold others need none.
    if (fills || draws || drawsBehind || clips_) {
        // Setting either value makes the painter update its state, so equal ones are skipped.
        if (painter.worldTransform() != world) painter.setWorldTransform(world);
        if (painter.opacity() != opacity) painter.setOpacity(opacity);
    }
    // Only a clip needs the painter's whole state saved; that is costly per view.
    if (clips_) painter.save();
    if (drawsBehind) draw(painter, b);
    if (fills) {
        if (cornerRadius_ > 0) {
            QPainterPath path;
            path.addRoundedRect(b, cornerRadius_, cornerRadius_);
            painter.fillPath(path, *bg);
        } else {
            painter.fillRect(b, *bg);
        }
    }
    // Set after the background, which already has the view's shape, and before draw, so the view's
    // own drawing and its subviews are both cut to it. It intersects with the clips of outer
    // views.
    if (clips_) {
        if (cornerRadius_ > 0) {
            QPainterPath path;
            path.addRoundedRect(b, cornerRadius_, cornerRadius_);
            painter.setClipPath(path, Qt::IntersectClip);
        } else {
            painter.setClipRect(b, Qt::IntersectClip);
        }
    }
    if (draws) draw(painter, b);
    paintSubviews(painter, scale, deviceClip, world, opacity);
    if (clips_) painter.restore();
}

void View::paintSubviews(QPainter& painter, double scale, const QRectF* deviceClip, const QTransform& world,
                         double opacity) const {
    if (subviews_.empty()) return;
    if (!deviceClip) {
        // In list order, so later subviews come out on top, the reverse of the order hitTest
        // searches in. Without a region nothing is skipped except what paintTree itself leaves
        // out.
        for (auto& s : subviews_) s->paintTree(painter, scale, nullptr, world, opacity);
        return;
    }
    // Views whose picture lies outside the repainted region are skipped here, before any call.
    const ClipTest test(*deviceClip, world);
    for (auto& s : subviews_)
        if (!s->hidden_ && !test.misses(s->superCoverage())) s->paintTree(painter, scale, deviceClip, world, opacity);
}

// The entry for painting a tree into someone else's painter. The painter's present transform and
// opacity become the outer ones and are put back at the end, because the tree changes them without
// saving.
void View::paint(QPainter& painter, double scale, const QRectF* windowClip) const {
    const QTransform outerWorld = painter.worldTransform();
    const double outerOpacity = painter.opacity();
    if (windowClip) {
        // The region comes in window points and is compared in pixels: (10, 20, 30, 40) at scale 2
        // becomes (20, 40, 60, 80).
        const QRectF deviceClip(windowClip->topLeft() * scale, windowClip->size() * scale);
        if (!ClipTest(deviceClip, outerWorld).misses(superCoverage()))
            paintTree(painter, scale, &deviceClip, outerWorld, outerOpacity);
    } else {
        paintTree(painter, scale, nullptr, outerWorld, outerOpacity);
    }
    painter.setWorldTransform(outerWorld);
    painter.setOpacity(outerOpacity);
}

void View::paintTree(QPainter& painter, double scale, const QRectF* deviceClip, const QTransform& outerWorld,
                     double outerOpacity) const {
    const double a = presentationAlpha();
    if (hidden_ || (a <= 0 && !transitionFade_)) return;
    const QTransform world = transformToSuperview(true) * outerWorld;
    const bool masked = maskView_ || !maskImage_.isNull();
    // A fading parent with subviews needs a layer: painted one by one at 0.5, its background would
    // show through an opaque child. A single view without subviews can take the alpha directly.
    const bool group = (a < 1 && !subviews_.empty()) || transitionFade_.has_value();
    if (!masked && !group) {
        // Alphas multiply down the tree: 0.8 outside and 0.5 here paint at 0.4.
        paintContent(painter, scale, deviceClip, world, outerOpacity * a);
        return;
    }
    // Without a mask or clip, subviews may stick out of the bounds, so the layer has to cover them
    // too.
    const QRectF area = (masked || clips_) ? presentationBounds() : localCoverage(*this);
    const QSize px(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    if (px.width() > 0 && px.height() > 0) {
        QImage layer = transparentImage(px);
        {
            QPainter lp(&layer);
            pointToLayer(lp, scale, area.topLeft());
            const QTransform base = lp.worldTransform();
            // The region is in the outer painter's pixels and has no meaning in the layer, so null
            // is passed. Opacity starts at 1, as the view's alpha is applied once when the layer
            // is drawn.
            paintContent(lp, scale, nullptr, base, 1.0);
            lp.setWorldTransform(base); // the content left it wherever it drew last
            lp.setOpacity(1);
            if (masked) {
                // Keeps the layer's pixels in proportion to the mask's alpha: opaque keeps them,
                // transparent clears them. A mask image and a mask view, when both are set,
                // multiply.
                lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                if (!maskImage_.isNull()) lp.drawImage(presentationBounds(), maskImage_);
                if (maskView_) {
                    // The mask view is painted as a whole picture first. Laid over the full layer,
                    // it also clears the pixels where the mask has drawn nothing.
                    QImage mask = transparentImage(px);
                    QPainter mp(&mask);
                    pointToLayer(mp, scale, area.topLeft());
                    maskView_->paint(mp, scale, nullptr);
                    mp.end();
                    // The mask has the layer's own pixel size, so it is laid on pixel by pixel
                    // without scaling.
                    lp.resetTransform();
                    lp.drawImage(0, 0, mask);
                }
            }
        }
        const double fade = transitionFade_.value_or(0);
        if (transitionImage_ && fade > 0) {
            // Old and new pictures weighted to sum to one, so the dissolve never dims.
            QImage mixed = transparentImage(px);
            QPainter mp(&mixed);
            pointToLayer(mp, scale, area.topLeft());
            mp.setOpacity(fade);
            mp.drawImage(presentationBounds(), *transitionImage_);
            mp.resetTransform();
            // Adding gives full cover for two opaque pictures: a fade of 0.3 gives 0.3 + 0.7 = 1.
            // Ordinary blending would give 0.7 + 0.3 * 0.3 = 0.79 and let the background through.
            mp.setCompositionMode(QPainter::CompositionMode_Plus);
            mp.setOpacity(1 - fade);
            mp.drawImage(0, 0, layer);
            mp.end();
            layer = mixed;
        }
        painter.setWorldTransform(world);
        painter.setOpacity(outerOpacity * a);
        painter.drawImage(area, layer);
    }
}

QImage View::snapshot(double scale) const {
    const QRectF b = presentationBounds();
    // Rounded up so that a part of a pixel at the edge still gets one: 10.3 points at scale 2 give
    // 21 pixels. An empty size returns a null image.
    const QSize px(int(std::ceil(b.width() * scale)), int(std::ceil(b.height() * scale)));
    if (px.width() <= 0 || px.height() <= 0) return {};
    // Done by the outermost snapshot before the depth rises; one taken while another is being
    // painted uses the frames already there.
    if (snapshotDepth == 0)
        if (Window* w = window()) w->updateSceneFrames(*this);
    QImage image = transparentImage(px);
    QPainter p(&image);
    pointToLayer(p, scale, b.topLeft());
    ++snapshotDepth;
    // Lowers the depth on every way out, exceptions included; a depth left above zero would make
    // scene views paint their last frame in the window too.
    const auto done = qScopeGuard([] { --snapshotDepth; });
    if (!maskView_ && maskImage_.isNull()) {
        // Starts below paintTree, so the view's own transform, alpha and running dissolve stay out
        // of the picture, while those of its subviews apply.
        paintContent(p, scale, nullptr, p.worldTransform(), p.opacity());
    } else {
        // The mask applies: paint as if at the origin of the superview with no transform.
        QTransform undo = transformToSuperview(true).inverted();
        // paintTree multiplies by the view's transform to its superview; the inverse put in front
        // of the layer's transform cancels it, and the bounds land on the image's top-left.
        p.setWorldTransform(undo * p.worldTransform());
        paint(p, scale, nullptr);
    }
    return image;
}

} // namespace ui
