/*
 * Keeps the cursor's look in step with its moves and presses. setCenter and setState both bring it
 * to full alpha through setRecentlyActive; a move inside a superview or a release then queues a
 * delayed setInactive, while a press leaves none pending, so a cursor pressed and held still does
 * not dim. Queued and cancelled requests are matched by the pair of this and kSetInactive, so both
 * sides must use the same key.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNRuntimeExtensions.h>
#include <player/overlay/QFNCursor.h>

#include <algorithm>
#include <mutex>

namespace {
const QString kSetInactive = QStringLiteral("_setInactive");
QImage resource(const char* name) { return ui::ImageView::fromImage(qfnResourceImageNamed(QString::fromLatin1(name))); }
} // namespace

const std::shared_ptr<QFNCursor>& QFNCursor::mainInstance() {
    static std::shared_ptr<QFNCursor> instance;
    static std::once_flag once;
    std::call_once(once, [] { instance = std::make_shared<QFNCursor>(); });
    return instance;
}

QFNCursor::QFNCursor() {
    setUserInteractionEnabled(false);
    globe_ = std::make_shared<ui::ImageView>(resource("ui-cursor"));
    addSubview(globe_);
    setBounds(globe_->bounds());
    auto mask = std::make_shared<ui::ImageView>(resource("ui-cursor-mask"));
    mask->setCenter(globe_->center());
    // Refraction and shine hang in a masked container, so the shine can slide about and still show
    // only within the globe's mask.
    auto container = ui::View::make(bounds());
    container->setMaskView(mask);
    addSubview(container);
    refraction_ = std::make_shared<ui::ImageView>(resource("ui-cursor-refraction"));
    container->addSubview(refraction_);
    refraction_->setCenter(container->bounds().center());
    refraction_->setAnchorPoint(QPointF(0.56, 0.34)); // that point of the picture on the centre
    shine_ = std::make_shared<ui::ImageView>(resource("ui-cursor-shine"));
    container->addSubview(shine_);
    // Starts invisible; the first setRecentlyActive call, from a move or a press, gives it its
    // alpha.
    setAlpha(0);
}

// The delayed closure holds its own reference to the alive_ flag, so it can still read the flag
// after the cursor is gone and skip the call.
QFNCursor::~QFNCursor() {
    *alive_ = false;
    foundation::MainQueue::main().cancelPreviousPerformRequests(this, kSetInactive);
}

// The old centre must be saved before View::setCenter overwrites it. The shine is offset against
// the cursor's distance from the superview's middle, scaled by half the longer side on both axes:
// in a 1280 x 720 superview, a 64-point globe 320 points right of the middle gets 320 * 32 / 640 =
// 16, so its shine sits 16 points left of the globe's centre. Without a superview only the two
// positions change.
void QFNCursor::setCenter(const QPointF& c) {
    previousLocation_ = center();
    View::setCenter(c);
    View* super = superview();
    if (!super) return;
    const QRectF sb = super->bounds();
    const double r = std::max(sb.width(), sb.height()) / 2;
    const QRectF b = bounds();
    if (r > 0) {
        const QPointF off = c - sb.center();
        const QPointF d(off.x() * (b.width() / 2) / r, off.y() * (b.height() / 2) / r);
        shine_->setCenter(b.center() - d);
    }
    setRecentlyActive(true);
    queueRecentUpdateFade();
}

// Callers run setRecentlyActive(true) first; it cancels the earlier request, so the idle delay
// counts from the latest move or release.
void QFNCursor::queueRecentUpdateFade() {
    auto alive = alive_;
    foundation::MainQueue::main().performAfterDelay(this, kSetInactive, IdleDelay, [this, alive] {
        if (*alive) setInactive();
    });
}

// Cancelling comes first so that a fade queued by an earlier move cannot dim a cursor just used.
// Brightening is immediate, dimming takes half a second.
void QFNCursor::setRecentlyActive(bool active) {
    foundation::MainQueue::main().cancelPreviousPerformRequests(this, kSetInactive);
    recentlyActive_ = active;
    ui::View::animate(active ? 0 : 0.5, 0, {ui::AnimationCurve::EaseInOut, true, false},
                      [&] { setAlpha(active ? 1.0 : 0.7); });
}

void QFNCursor::setCursorType(unsigned type) {
    if (type == cursorType_) return;
    if (type == 1) {
        globe_->setImage(resource("ui-cursor-target"));
        refraction_->setHidden(true);
    } else if (type == 0) {
        globe_->setImage(resource("ui-cursor"));
        refraction_->setHidden(false);
    } else {
        globe_->setImage(QImage());
    }
    cursorType_ = type;
}

void QFNCursor::setState(unsigned state) {
    state_ = state;
    setRecentlyActive(true);
    if (state == 0) {
        queueRecentUpdateFade();
    } else {
        lastPressDownLocation_ = center();
        lastPressDown_ = foundation::clock().now();
    }
}

// Converts by way of the space a null view stands for, so the target view need not be related to
// the cursor's superview. With no superview the point comes back unchanged.
QPointF QFNCursor::fromSuperview(const QPointF& p, const ui::View* view) const {
    const View* super = superview();
    if (!super) return p;
    return view ? view->convertPointFromView(super->convertPointToView(p, nullptr), nullptr)
                : super->convertPointToView(p, nullptr);
}

QPointF QFNCursor::locationInView(const ui::View* view) const { return fromSuperview(center(), view); }
QPointF QFNCursor::previousLocationInView(const ui::View* view) const { return fromSuperview(previousLocation_, view); }

QPointF QFNCursor::originalLocationInView(const ui::View* view) const {
    if (state_ == 1) return fromSuperview(lastPressDownLocation_, view);
    return locationInView(view);
}

double QFNCursor::timestamp() const { return lastPressDown_ ? foundation::clock().now() - *lastPressDown_ : 0.0; }
