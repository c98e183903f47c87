// Touches and the remote's cursor on a page: every input that hits layer nodes
// gets one recognizer per hit node until it ends; touches raise tap, press, drag
// and swipe events, the cursor picks nodes up and drops them.

#include <platform/foundation/mainqueue.h>
#include <player/page/QFNInputManager.h>
#include <player/page/QFNViewController.h>

#include <cmath>

namespace {

// Accepts a null recognizer and one without a node; both count as not dragging.
bool drags(const QFNInputRecognizerRef& recognizer) {
    const QFNNodeRef node = recognizer ? recognizer->node() : nullptr;
    return node && node->dragNode();
}

// Gives a null string when there is no recognizer or node, so the touch handlers can ask without a
// check of their own.
QString absoluteIDOf(const QFNInputRecognizerRef& recognizer) {
    const QFNNodeRef node = recognizer ? recognizer->node() : nullptr;
    return node ? node->absoluteID() : QString();
}

} // namespace

// ---- The platform's view controller ----

QFNPlatformViewController::QFNPlatformViewController(std::weak_ptr<QFNViewController> page) : page_(std::move(page)) {}

// The page's own view is used as this controller's view; the base class supplies one only when the
// page is already gone.
void QFNPlatformViewController::loadView() {
    if (auto page = page_.lock())
        setView(page->view());
    else
        ui::ViewController::loadView();
}

void QFNPlatformViewController::viewWillAppear(bool animated) {
    if (auto page = page_.lock()) page->viewWillAppear(animated);
}

// Here and in the other touch handlers the locked reference keeps the page alive until the call
// returns, even if an action run by the touch releases its other owners.
void QFNPlatformViewController::touchesBegan(const ui::Touches& touches) {
    if (auto page = page_.lock()) page->touchesBegan(touches);
}
void QFNPlatformViewController::touchesMoved(const ui::Touches& touches) {
    if (auto page = page_.lock()) page->touchesMoved(touches);
}
void QFNPlatformViewController::touchesEnded(const ui::Touches& touches) {
    if (auto page = page_.lock()) page->touchesEnded(touches);
}
void QFNPlatformViewController::touchesCancelled(const ui::Touches& touches) {
    if (auto page = page_.lock()) page->touchesCancelled(touches);
}

// Made at the first request and then kept. The page owns this controller while the controller
// holds the page weakly, so the two do not keep each other alive.
const std::shared_ptr<QFNPlatformViewController>& QFNViewController::platformViewController() {
    if (!platformViewController_)
        platformViewController_ = std::make_shared<QFNPlatformViewController>(refAs<QFNViewController>());
    return platformViewController_;
}

// ---- Device motion ----

foundation::Vector3 QFNViewController::parallaxAngle() const { return QFNInputManager::mainInstance().parallaxAngle(); }
foundation::Vector3 QFNViewController::rotationForce() const { return QFNInputManager::mainInstance().rotationForce(); }
foundation::Vector3 QFNViewController::rawParallaxAngle() const {
    return QFNInputManager::mainInstance().rawParallaxAngle();
}
quint64 QFNViewController::shakeState() const { return QFNInputManager::mainInstance().shakeState(); }

// ---- Recognizers ----

QList<QFNInputRecognizerRef> QFNViewController::recognizersForInput(const ui::ScreenInput* input) const {
    // The list is returned by value on purpose: cursorInputEnded removes recognizers from the
    // stored entry while it walks through its copy, and actions may alter the table during a loop.
    const auto it = activeInputResponders_.constFind(input);
    return it == activeInputResponders_.constEnd() ? QList<QFNInputRecognizerRef>() : it->recognizers;
}

// Looks through the recognizers of every input, the asking one included, so a node that turns up
// twice in one touch's hits gets a single recognizer.
bool QFNViewController::isTrackingNode(const QFNNodeRef& node) const {
    for (const InputEntry& entry : activeInputResponders_)
        for (const QFNInputRecognizerRef& recognizer : entry.recognizers)
            if (recognizer->node() == node) return true;
    return false;
}

// The first node creates the input's entry and later nodes add to it. The key is a bare address,
// so the entry has to be removed when the input is over; otherwise a later input at the same
// address would be taken for this one.
QFNInputRecognizerRef QFNViewController::addRecognizer(const std::shared_ptr<ui::ScreenInput>& input,
                                                       const QFNNodeRef& node) {
    auto recognizer = std::make_shared<QFNInputRecognizer>(input, node);
    InputEntry& entry = activeInputResponders_[input.get()];
    entry.input = input;
    entry.recognizers << recognizer;
    return recognizer;
}

// A point in the page's view, as the hit tests need it. The calls with nullptr elsewhere give
// window points for the input...AtWindowPoint methods.
QPointF QFNViewController::viewLocation(const ui::ScreenInput& input) const {
    return input.locationInView(view_.get());
}

// Locked dialogue holds back only the spoken lines; the touch is logged either way.
void QFNViewController::inputBegan(const QFNInputRecognizerRef& recognizer) {
    const QFNNodeRef node = recognizer ? recognizer->node() : nullptr;
    if (!node) return;
    logTouchOnNode(node);
    if (!discourseIsLocked()) playDiscourseForTrigger(node);
}

void QFNViewController::_beginDragWithInput(const QFNInputRecognizerRef& recognizer) {
    if (recognizer) beginDragOfNode(recognizer->node(), recognizer->locationInView(view_.get()));
}

void QFNViewController::_updateDragWithInput(const QFNInputRecognizerRef& recognizer) {
    if (recognizer) updateDragOfNode(recognizer->node(), recognizer->locationInView(view_.get()));
}

void QFNViewController::_endDragWithInput(const QFNInputRecognizerRef& recognizer) {
    if (recognizer) endDragOfNode(recognizer->node());
}

// The trigger has to be set before the actions run, since they are chosen by the event as it
// stands.
void QFNViewController::raiseEvent(QFNEvent& event, const QString& triggerID) {
    event.setTriggerID(triggerID);
    _runActionsFromEvent(event);
}

// A node whose press had no actions yields an empty list, and nothing is stopped.
void QFNViewController::stopPressActions(const QString& nodeID) {
    // The entry stays: the same press actions are found again by the next press.
    for (const QFNActionRef& action : pressActionsForNodes_.value(nodeID)) stopAction(action);
}

// ---- Touches ----

void QFNViewController::touchesBegan(const ui::Touches& touches) {
    // For each node that is hit and still free, the order is fixed: recognizer, log and dialogue,
    // tap, press, then the start of a drag. One touch can hold several nodes at once.
    FOUNDATION_ASSERT_MAIN_THREAD();
    for (const ui::TouchRef& touch : touches) {
        if (!touch) continue;
        // Reported for each touch, also for one that hits no node.
        inputBeganAtWindowPoint(touch->locationInView(nullptr));
        for (const QFNNodeRef& node : hitNodesAtLocation(viewLocation(*touch))) {
            // A node another input holds gets nothing from this one.
            if (isTrackingNode(node)) continue;
            // Registered before any event is raised, so the node already counts as tracked while
            // the actions of its tap and press run.
            const QFNInputRecognizerRef recognizer = addRecognizer(touch, node);
            inputBegan(recognizer);
            const QString id = node->absoluteID();
            QFNTapEvent tap;
            raiseEvent(tap, id);
            QFNPressEvent press;
            press.setTriggerID(id);
            // Mapped by hand and not through raiseEvent, because the actions found must be
            // remembered: stopPressActions looks them up by node ID when the touch ends or is
            // cancelled.
            if (const auto actions = eventMapper_->actionsForEvent(press)) {
                pressActionsForNodes_.insert(id, *actions);
                runActions(*actions);
            }
            // The drag is started before its event is raised, so actions of the event find it
            // under way.
            if (node->dragNode()) {
                _beginDragWithInput(recognizer);
                QFNDragBeganEvent began;
                raiseEvent(began, id);
            }
        }
    }
}

void QFNViewController::touchesMoved(const ui::Touches& touches) {
    // Scales the swipe limit below from the design size to this device.
    const double s = deviceAssetRelativeScale();
    for (const ui::TouchRef& touch : touches) {
        if (!touch) continue;
        inputMovedAtWindowPoint(touch->locationInView(nullptr));
        for (const QFNInputRecognizerRef& recognizer : recognizersForInput(touch.get())) {
            const QString id = absoluteIDOf(recognizer);
            if (drags(recognizer)) {
                _updateDragWithInput(recognizer);
                QFNDragMovedEvent moved;
                raiseEvent(moved, id);
            }
            // In spite of its name, the set holds the recognizers that have already swiped; being
            // in it bars a second swipe until the touch is over.
            if (!canSwipeForInputResponder_.contains(recognizer.get())) {
                const QPointF v = recognizer->velocityInView(view_.get());
                // Faster than 1000 points per second at the design scale.
                if (v.x() * v.x() + v.y() * v.y() > s * 1000000.0 * s) {
                    QFNSwipeEvent swipe;
                    // The angle is measured from the direction of negative y: a velocity of (0,
                    // -1500) gives 0, (-1500, 0) gives π/2 and (1500, 0) gives -π/2.
                    swipe.setThreshold(std::atan2(-v.x(), -v.y()));
                    raiseEvent(swipe, id);
                    canSwipeForInputResponder_.insert(recognizer.get());
                }
            }
            recognizer->touchDidUpdate();
            inputChanged(recognizer);
        }
    }
}

// Ends each recognizer in turn: last drag position, end report, drop with its events, then the
// press actions. The input's entry goes last.
void QFNViewController::touchesEnded(const ui::Touches& touches) {
    for (const ui::TouchRef& touch : touches) {
        if (!touch) continue;
        inputEndedAtWindowPoint(touch->locationInView(nullptr));
        for (const QFNInputRecognizerRef& recognizer : recognizersForInput(touch.get())) {
            recognizer->touchDidUpdate();
            // Asked once and kept, so that the last move and the drop are decided by the same
            // answer even if something run in between changes the node.
            const bool dragging = drags(recognizer);
            // Brings the node to the point of release first; without it the drop would start from
            // the last reported move.
            if (dragging) _updateDragWithInput(recognizer);
            inputEnded(recognizer);
            const QString id = absoluteIDOf(recognizer);
            if (dragging) {
                // What lies under the finger where the node was dropped, before it flies back;
                // a node that jumps back is home first, so it is no target of its own drop.
                const bool jumpsBack = draggedNodeReturnStyle(recognizer->node()) == 1;
                if (jumpsBack) _endDragWithInput(recognizer);
                const QList<QFNNodeRef> below = hitNodesAtLocation(viewLocation(*touch));
                if (!jumpsBack) _endDragWithInput(recognizer);
                // One event per node under the finger, with the dragged node as trigger and the
                // node below as target. If nothing lies there, no drag-ended event is raised.
                for (const QFNNodeRef& target : below) {
                    QFNDragEndedEvent ended;
                    ended.setTargetID(target->absoluteID());
                    raiseEvent(ended, id);
                }
            }
            stopPressActions(id);
            // The set is keyed by address: a leftover entry would keep a later recognizer at the
            // same address from swiping.
            canSwipeForInputResponder_.remove(recognizer.get());
        }
        // Removed after the loop, so the touch's nodes count as tracked while the actions of its
        // last events run.
        activeInputResponders_.remove(touch.get());
    }
}

// Goes the way of touchesEnded, but drops without looking for targets: a cancelled drag returns
// its node and raises no drag-ended event.
void QFNViewController::touchesCancelled(const ui::Touches& touches) {
    for (const ui::TouchRef& touch : touches) {
        if (!touch) continue;
        inputCancelledAtWindowPoint(touch->locationInView(nullptr));
        for (const QFNInputRecognizerRef& recognizer : recognizersForInput(touch.get())) {
            recognizer->touchDidUpdate();
            const bool dragging = drags(recognizer);
            if (dragging) _updateDragWithInput(recognizer);
            inputEnded(recognizer);
            if (dragging) _endDragWithInput(recognizer);
            stopPressActions(absoluteIDOf(recognizer));
            canSwipeForInputResponder_.remove(recognizer.get());
        }
        activeInputResponders_.remove(touch.get());
    }
}

// ---- The remote's cursor ----

void QFNViewController::cursorInputBegan(const std::shared_ptr<ui::ScreenInput>& cursor) {
    // The cursor drags in two presses: the first picks nodes up, the release leaves them attached,
    // and the next press drops them.
    if (!cursor) return;
    inputBeganAtWindowPoint(cursor->locationInView(nullptr));
    const QList<QFNInputRecognizerRef> held = recognizersForInput(cursor.get());
    // Recognizers are left from an earlier press only if cursorInputEnded kept them, which it does
    // for nodes that can be dragged.
    if (!held.isEmpty()) {
        // The nodes picked up by the previous press are dropped; nothing else happens.
        for (const QFNInputRecognizerRef& recognizer : held) {
            const bool dragging = drags(recognizer);
            if (dragging) _updateDragWithInput(recognizer);
            inputEnded(recognizer);
            if (dragging) _endDragWithInput(recognizer);
        }
        // Without this the following press would again find held nodes and could not pick anything
        // up.
        activeInputResponders_.remove(cursor.get());
        return;
    }
    // Logs the touch, plays dialogue and picks up nodes, but raises no tap, press or drag events,
    // unlike a touch.
    for (const QFNNodeRef& node : hitNodesAtLocation(viewLocation(*cursor))) {
        const QFNInputRecognizerRef recognizer = addRecognizer(cursor, node);
        inputBegan(recognizer);
        if (node->dragNode()) _beginDragWithInput(recognizer);
    }
}

void QFNViewController::cursorInputMoved(const std::shared_ptr<ui::ScreenInput>& cursor) {
    if (!cursor) return;
    inputMovedAtWindowPoint(cursor->locationInView(nullptr));
    // Also runs between two presses, while the entry is kept for picked-up nodes; this is how they
    // follow the cursor.
    for (const QFNInputRecognizerRef& recognizer : recognizersForInput(cursor.get())) {
        recognizer->touchDidUpdate();
        if (drags(recognizer)) _updateDragWithInput(recognizer);
        inputChanged(recognizer);
    }
}

// Sorts the recognizers of the press: those with a draggable node stay, the others end here. After
// a press on a draggable A and a fixed B, the entry holds only A, and the next press drops it.
void QFNViewController::cursorInputEnded(const std::shared_ptr<ui::ScreenInput>& cursor) {
    if (!cursor) return;
    inputEndedAtWindowPoint(cursor->locationInView(nullptr));
    for (const QFNInputRecognizerRef& recognizer : recognizersForInput(cursor.get())) {
        recognizer->touchDidUpdate();
        if (drags(recognizer)) {
            // The node stays picked up until the next press.
            _updateDragWithInput(recognizer);
            // Reported as a change and not as an end, since inputEnded for this recognizer follows
            // with the press that drops the node.
            inputChanged(recognizer);
            continue;
        }
        inputEnded(recognizer);
        // Looked up anew each time, because inputEnded may have altered the table and an older
        // iterator could be invalid.
        auto it = activeInputResponders_.find(cursor.get());
        if (it != activeInputResponders_.end()) it->recognizers.removeAll(recognizer);
    }
    auto it = activeInputResponders_.find(cursor.get());
    // An empty entry is erased; one with picked-up nodes must stay, as cursorInputBegan tells by
    // it whether to drop or to pick up.
    if (it != activeInputResponders_.end() && it->recognizers.isEmpty()) activeInputResponders_.erase(it);
}
