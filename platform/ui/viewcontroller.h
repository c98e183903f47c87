#pragma once

// View controllers: a lazily made view, the appearance calls (will/did appear,
// will/did disappear), child controllers, and a navigation stack whose push and pop
// cross-dissolve from the old top view to the new one.

#include <platform/ui/view.h>

#include <memory>
#include <vector>

namespace ui {

class ViewController;
class NavigationController;
using ViewControllerRef = std::shared_ptr<ViewController>;

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    ~ViewController() override;
    ViewControllerRef ref() { return shared_from_this(); }

    // Made on first use: loadView, then viewDidLoad.
    const ViewRef& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(ViewRef view);
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    // Whether it is between viewDidAppear and viewWillDisappear.
    bool isVisible() const { return appearance_ == Appearance::Shown; }

    ViewController* parentViewController() const { return parent_; }
    const std::vector<ViewControllerRef>& childViewControllers() const { return children_; }
    void addChildViewController(const ViewControllerRef& child);
    void removeFromParentViewController();
    NavigationController* navigationController() const;

    // Responder chain: the view's superview.
    Responder* nextResponder() const override;

    // Appearance transitions; the calls pair up (no did without will, none twice).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

private:
    enum class Appearance { Hidden, Appearing, Shown, Disappearing };
    ViewRef view_;
    ViewController* parent_ = nullptr;
    std::vector<ViewControllerRef> children_;
    Appearance appearance_ = Appearance::Hidden;
    bool animatedTransition_ = false;
};

class NavigationController : public ViewController {
public:
    NavigationController() = default;
    explicit NavigationController(const ViewControllerRef& root);

    const std::vector<ViewControllerRef>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<ViewControllerRef> controllers, bool animated);
    ViewControllerRef topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    void pushViewController(const ViewControllerRef& controller, bool animated);
    ViewControllerRef popViewController(bool animated);
    std::vector<ViewControllerRef> popToRootViewController(bool animated);
    std::vector<ViewControllerRef> popToViewController(const ViewControllerRef& controller, bool animated);
    // Seconds of the cross-dissolve.
    double transitionDuration() const { return duration_; }
    void setTransitionDuration(double d) { duration_ = d; }
    bool isTransitioning() const { return transitioning_; }

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void show(const ViewControllerRef& from, const ViewControllerRef& to, bool animated);
    std::vector<ViewControllerRef> stack_;
    double duration_ = 0.3;
    bool transitioning_ = false;
};

} // namespace ui
