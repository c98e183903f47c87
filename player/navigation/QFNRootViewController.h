#pragma once

// The root controller: the player's one navigation controller. It shows one
// content controller at a time; every move shows a loading screen first, makes
// and loads the next page behind it while the music cross-fades, and swaps the
// page in once the page has loaded and the loading screen has held its time.
// It knows the books (content groups), the default and first-run content, a
// pending deep link, keeps the reading overlay and the scene picker in step with
// the page, answers the notifications of pages, overlay and picker, and turns
// remote-control input into cursor and button actions. Main thread only.
//
// A transition holds a lock; requests made while it is held are dropped. The
// lock is given back when the transition can no longer finish (its loading
// screen left the window before holding out, or the page never reports its
// load), so one broken page never stops navigation for the rest of the process.

#include <platform/foundation/notifications.h>
#include <platform/foundation/values.h>
#include <platform/ui/viewcontroller.h>
#include <library/model/QFNSceneChangeAction.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/navigation/QFNTransitionLoading.h>
#include <player/overlay/QFNOverlayControls.h>
#include <player/page/QFNViewController.h>

#include <QPointF>
#include <QVariant>

#include <functional>
#include <memory>

class QFNRootViewController : public ui::NavigationController, public QFNSceneNavigating {
public:
    using NavigatingRef = std::shared_ptr<QFNNavigating>;

    QFNRootViewController();
    ~QFNRootViewController() override;
    // The shared instance, made on first use.
    static std::shared_ptr<QFNRootViewController> mainInstance();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // ---- Orientation ----
    static constexpr quint64 supportedInterfaceOrientations() { return 24; }             // landscape left | right
    static constexpr qint64 preferredInterfaceOrientationForPresentation() { return 3; } // landscape right
    static constexpr bool shouldAutorotate() { return true; }

    // ---- Content ----
    void setContentGroups(const foundation::OrderedSet<QFNContentGroupRef>& groups);
    // Write-only: raises an internal inconsistency.
    [[noreturn]] foundation::OrderedSet<QFNContentGroupRef> contentGroups() const;
    QFNContentGroupRef contentGroupAtIndex(quint64 index) const;
    // -1 when absent.
    qint64 indexOfContentGroup(const QFNContentGroupRef& group) const;
    // The stored default, else the first group.
    NavigatingRef defaultContent() const;
    void setDefaultContent(NavigatingRef content) { defaultContent_ = std::move(content); }
    // The stored content, else the second group when the default is a group and
    // there are more, else the first.
    NavigatingRef initialPlayContent() const;
    void setInitialPlayContent(NavigatingRef content) { initialPlayContent_ = std::move(content); }
    QFNContentConfigurationRef appLoadConfiguration() const { return appLoadConfiguration_; }
    void setAppLoadConfiguration(QFNContentConfigurationRef configuration) {
        appLoadConfiguration_ = std::move(configuration);
    }
    // The loading screen shown when a page names none ("QFNGenericLoadingViewController").
    void setGenericLoadingConfiguration(QFNContentConfigurationRef configuration) {
        genericLoadingConfiguration_ = std::move(configuration);
        genericLoading_.reset();
    }
    QVariant deepLink() const { return deepLink_; }
    // A group index; null clears.
    void setDeepLink(const QVariant& link);
    bool transitionIsLocked() const { return transitionIsLocked_; }
    void setTransitionIsLocked(bool locked) { transitionIsLocked_ = locked; }
    // The page on screen once its transition finished; null while one runs.
    std::shared_ptr<QFNViewController> activeContent() const { return activeContent_.lock(); }
    void setActiveContent(const std::shared_ptr<QFNViewController>& content) { activeContent_ = content; }
    // Whether the running transition waits for its page to finish loading.
    bool isWaitingForContent() const { return contentLoading_; }
    // The content controller on top of the stack (page or loading screen), or null.
    std::shared_ptr<QFNViewController> topContentController() const;

    // ---- Navigation (requests made while a transition runs are dropped) ----
    void transitionToDefault() override;
    void transitionToNext() override;
    void transitionToPrevious() override;
    // Whether next or previous would move to another page than the book's start again:
    // the host's arrow keys do nothing at the ends of the story.
    bool hasNextContent() const;
    bool hasPreviousContent() const;
    void transitionToContentConfiguration(const QFNContentConfigurationRef& configuration);
    void transitionToFirstContentControllerForContentGroup(const NavigatingRef& content);
    void prepareTransitionToNext();
    // After a desktop window changed size: the pages on screen and the reading overlay
    // placed as a start at the new size would place them (the picker follows its superview;
    // a page still loading is placed as it appears).
    void screenDidChangeSize();

    // Seconds of both cross-fades of a transition, and of the music cross-fade.
    static constexpr double TransitionDuration = 0.5;
    static constexpr double MusicFadeDuration = 1.0;
    static constexpr double InterfaceAnimationDuration = 0.25;
    static constexpr double AssetDownloadDelay = 3.0;

    // ---- Hooks for subclasses ----
    virtual void willRemoveViewController(const std::shared_ptr<QFNViewController>& controller) { (void)controller; }
    virtual void didRemoveViewController(const std::shared_ptr<QFNViewController>& controller) { (void)controller; }
    virtual void willShowViewController(const std::shared_ptr<QFNViewController>& controller) { (void)controller; }
    virtual void didShowViewController(const std::shared_ptr<QFNViewController>& controller) { (void)controller; }

    // ---- Interface ----
    void setReadingInterface(std::shared_ptr<QFNReadingInterfaceControl> reading) { reading_ = std::move(reading); }
    const std::shared_ptr<QFNReadingInterfaceControl>& readingInterface() const { return reading_; }
    void setScenePicker(std::shared_ptr<QFNScenePickerControl> picker) { picker_ = std::move(picker); }
    const std::shared_ptr<QFNScenePickerControl>& scenePicker() const { return picker_; }
    void _resetInterfaceWithContentConfiguration(const QFNContentConfigurationRef& configuration);
    void _makeInterfaceVisible(quint64 visibility);
    void _makeInterfaceReadable(bool readable);
    void _makeInterfaceInteractable(bool interactable);

    // ---- Notification handlers ----
    void bookContentViewControllerInterfaceInteractibility(const foundation::Notification& notification);
    void bookContentViewControllerRead(const foundation::Notification& notification);
    void bookContentViewControllerCompleted(const foundation::Notification& notification);
    void readingUIPreviousPressed(const foundation::Notification& notification);
    void readingUINextPressed(const foundation::Notification& notification);
    void sceneSelectHomePressed(const foundation::Notification& notification);
    void sceneSelectScenePressed(const foundation::Notification& notification);
    void sceneSelectTabPressed(const foundation::Notification& notification);

    // ---- Remote control ----
    // The remote's cursor position in root-view points (set by the host's remote input).
    void setCursorPosition(const QPointF& position) { cursorPosition_ = position; }
    QPointF cursorPosition() const { return cursorPosition_; }
    void remoteControlSingleButtonUpdatePressed(bool pressed);
    void remoteControlAButtonUpdateToValue(float value, bool pressed) { (void)value, (void)pressed; }
    void remoteControlXButtonUpdateToValue(float value, bool pressed) { (void)value, (void)pressed; }
    void remoteControlDpadUpdateToXValue(float x, float y) { (void)x, (void)y; }
    void remoteControlCursorUpdatedPosition();
    void remoteControlPauseButtonPressed();
    // Remote presses: menu is the pause button, select and play/pause the single
    // button, left and right turn pages.
    void pressesBegan(const std::vector<ui::Press>& presses) override;
    void pressesEnded(const std::vector<ui::Press>& presses) override;
    // Asked by the pause button when the page's home behaviour sends the app away.
    void setSuspendHandler(std::function<void()> handler) { suspend_ = std::move(handler); }

    // Whether the first transition of the process has run (it shows the app loading screen).
    static bool firstLoadingScreenUsed();
    // Tests: back to a fresh process.
    static void resetForTesting();

    // The loading controller shown before a content controller.
    std::shared_ptr<QFNViewController>
    _loadingViewControllerForContentController(const std::shared_ptr<QFNViewController>& content);
    void _pushContentConfiguration(const QFNContentConfigurationRef& configuration, double duration);
    void _finishLoadingForContentController(const std::shared_ptr<QFNViewController>& content, double duration);
    void _showViewController(const std::shared_ptr<QFNViewController>& controller, double duration,
                             std::function<void(bool finished)> completion);

private:
    std::shared_ptr<QFNRootViewController> self();
    void observeReadingButtons();
    // Ends the running transition (serial) when it can no longer finish.
    void abandonTransition(quint64 serial);
    void watchLoadingScreen(const std::shared_ptr<QFNViewController>& loading, quint64 serial);
    std::vector<std::shared_ptr<QFNViewController>> stackContent() const;
    // The picker stays over the pages' views.
    void keepPickerInFront();
    // Hands the cursor's press or release to the top page's overlay; true when it took it.
    bool pressOverlayAtCursor(bool pressed);

    bool transitionIsLocked_ = false;
    QVariant deepLink_;
    foundation::OrderedSet<QFNContentGroupRef> contentGroups_;
    NavigatingRef defaultContent_;
    NavigatingRef initialPlayContent_;
    QFNContentConfigurationRef appLoadConfiguration_;
    std::weak_ptr<QFNViewController> activeContent_;
    // The content controllers of the navigation stack, in order.
    std::vector<std::shared_ptr<QFNViewController>> stackContent_;
    std::shared_ptr<QFNReadingInterfaceControl> reading_;
    std::shared_ptr<QFNScenePickerControl> picker_;
    QPointF cursorPosition_;
    std::function<void()> suspend_;
    // The generic loading screen, made once.
    QFNContentConfigurationRef genericLoadingConfiguration_;
    std::shared_ptr<QFNViewController> genericLoading_;
    // The page of the last cross-fade while it runs (next and previous start from it).
    std::weak_ptr<QFNViewController> finishingContent_;
    // Inside the fall-back to the default content (which must not fall back again).
    bool fallingBack_ = false;
    bool contentLoading_ = false;
    bool observingReadingButtons_ = false;
    bool observing_ = false;
    // The cursor's press went to the page's overlay, which gets its release too.
    bool cursorInOverlay_ = false;
    // Counts transitions; a completion of an abandoned one is ignored.
    quint64 transitionSerial_ = 0;
};

using QFNRootViewControllerRef = std::shared_ptr<QFNRootViewController>;
