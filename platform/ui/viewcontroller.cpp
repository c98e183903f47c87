/*
 * Ties views to the controllers that hold them, in a tree where parents own children through
 * shared pointers and children point back with raw ones. Four appearance states turn begin and end
 * calls into the will and did callbacks. Navigation changes its stack first, then hands the old
 * and new top to show, which swaps the views and drives both controllers' states. While the
 * navigation view is not loaded only the stack and the child list change, and viewWillAppear
 * installs the top view later.
 */
#include <platform/ui/viewcontroller.h>
#include <platform/ui/window.h>

#include <algorithm>

namespace ui {

ViewController::~ViewController() {
    // The view may belong to another controller by now, so its back pointer is cleared only if it
    // still names this one.
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    // Children can outlive this object through other shared pointers, and their raw parent_ would
    // dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

const ViewRef& ViewController::view() {
    if (!view_) {
        loadView();
        // Covers a loadView override that sets no view. An override must call setView before it
        // calls view(), which would otherwise recurse while view_ is null.
        if (!view_) setView(View::make());
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(ViewRef view) {
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->controller_ = this;
}

void ViewController::loadView() { setView(View::make()); }

void ViewController::addChildViewController(const ViewControllerRef& child) {
    if (!child || child.get() == this || child->parent_ == this) return;
    // Leaving the old parent first keeps the child in one children_ list at a time.
    child->removeFromParentViewController();
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
    ViewController* p = parent_;
    if (!p) return;
    // The parent's list may hold the last reference, so keep holds this object alive through the
    // erase.
    auto keep = shared_from_this();
    parent_ = nullptr;
    p->children_.erase(std::remove(p->children_.begin(), p->children_.end(), keep), p->children_.end());
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller finds the one enclosing it, not
    // itself.
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* n = dynamic_cast<NavigationController*>(p)) return n;
    return nullptr;
}

Responder* ViewController::nextResponder() const {
    if (view_ && view_->superview()) return view_->superview();
    return parent_;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Only repeats are dropped. A reversal passes: Appearing, then begin(false), becomes
    // Disappearing, and the end call sends viewDidDisappear without any viewDidAppear.
    if (appearing && (appearance_ == Appearance::Shown || appearance_ == Appearance::Appearing)) return;
    if (!appearing && (appearance_ == Appearance::Hidden || appearance_ == Appearance::Disappearing)) return;
    animatedTransition_ = animated;
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Shown;
        viewDidAppear(animatedTransition_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Hidden;
        viewDidDisappear(animatedTransition_);
    }
}

// ---- Navigation ----

NavigationController::NavigationController(const ViewControllerRef& root) {
    if (root) {
        // The root's view is not installed here: show needs shared_from_this, which does not work
        // during construction.
        stack_.push_back(root);
        addChildViewController(root);
    }
}

void NavigationController::show(const ViewControllerRef& from, const ViewControllerRef& to, bool animated) {
    const ViewRef& container = view();
    const bool onScreen = isVisible() || container->window();
    if (from == to) return;
    ViewRef toView = to ? to->view() : nullptr;
    if (toView) {
        toView->setFrame(container->bounds());
        toView->setProportions(View::Proportions{0.0, 0.0, 1.0, 1.0, {}, {}});
        container->addSubview(toView);
    }
    if (onScreen) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    // The captured references keep all three controllers alive until the dissolve ends, even a
    // popped one nobody else holds.
    auto finish = [self = std::static_pointer_cast<NavigationController>(shared_from_this()), from, to,
                   onScreen](bool) {
        // If B is pushed over A and popped before this runs, A is the top again and its view must
        // stay.
        if (from && from->isViewLoaded() && (!self->topViewController() || from != self->topViewController()))
            from->view()->removeFromSuperview();
        // The dissolve left this view at alpha 0, and it would be invisible when shown again.
        if (from && from->isViewLoaded()) from->view()->setAlpha(1);
        self->transitioning_ = false;
        if (onScreen) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
    };
    if (animated && duration_ > 0 && onScreen) {
        transitioning_ = true;
        ViewRef fromView = from && from->isViewLoaded() ? from->view() : nullptr;
        if (toView) View::performWithoutAnimation([&] { toView->setAlpha(0); });
        View::animate(
            duration_, 0, {AnimationCurve::EaseInOut, true, false},
            [&] {
                if (toView) toView->setAlpha(1);
                if (fromView) fromView->setAlpha(0);
            },
            finish);
    } else {
        if (toView) View::performWithoutAnimation([&] { toView->setAlpha(1); });
        finish(true);
    }
}

void NavigationController::pushViewController(const ViewControllerRef& controller, bool animated) {
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    ViewControllerRef from = topViewController();
    stack_.push_back(controller);
    addChildViewController(controller);
    if (isViewLoaded()) show(from, controller, animated);
}

ViewControllerRef NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) return nullptr;
    ViewControllerRef from = stack_.back();
    stack_.pop_back();
    if (isViewLoaded()) show(from, topViewController(), animated);
    // Detached after show, so that navigationController() still works in its viewWillDisappear.
    from->removeFromParentViewController();
    return from;
}

std::vector<ViewControllerRef> NavigationController::popToViewController(const ViewControllerRef& controller,
                                                                         bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // With A, B, C, D and a pop to B, this returns C and D. The dissolve runs from D to B, and C
    // gets no appearance calls.
    std::vector<ViewControllerRef> popped(it + 1, stack_.end());
    ViewControllerRef from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    if (isViewLoaded()) show(from, controller, animated);
    for (auto& p : popped) p->removeFromParentViewController();
    return popped;
}

std::vector<ViewControllerRef> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    // The reference into stack_ stays valid, since only elements after the front are erased.
    return popToViewController(stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<ViewControllerRef> controllers, bool animated) {
    ViewControllerRef from = topViewController();
    // Going from A, B to A, C detaches B, leaves A a child throughout and adds C. If the top is
    // unchanged, show returns early.
    for (auto& c : stack_)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
            c->removeFromParentViewController();
    stack_ = std::move(controllers);
    for (auto& c : stack_) addChildViewController(c);
    if (isViewLoaded()) show(from, topViewController(), animated);
}

void NavigationController::viewWillAppear(bool animated) {
    auto top = topViewController();
    if (top) {
        const ViewRef& v = top->view();
        if (v->superview() != view().get()) {
            v->setFrame(view()->bounds());
            v->setProportions(View::Proportions{0.0, 0.0, 1.0, 1.0, {}, {}});
            view()->addSubview(v);
        }
        top->beginAppearanceTransition(true, animated);
    }
}

void NavigationController::viewDidAppear(bool) {
    // The flag is ignored because the child remembers its own from the begin call.
    if (auto top = topViewController()) top->endAppearanceTransition();
}

void NavigationController::viewWillDisappear(bool animated) {
    if (auto top = topViewController()) top->beginAppearanceTransition(false, animated);
}

void NavigationController::viewDidDisappear(bool) {
    if (auto top = topViewController()) top->endAppearanceTransition();
}

} // namespace ui
