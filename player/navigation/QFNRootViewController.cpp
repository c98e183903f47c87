/*
 * Moves the reader between pages, putting a loading screen in between and keeping the reading
 * overlay, scene picker and music in step. A request goes to _pushContentConfiguration, which
 * takes a lock, resets the interface, makes the page and its loading screen, and shows the latter.
 * When the page has loaded and the loading screen is done, _finishLoadingForContentController
 * cross-fades to the page, which then becomes the active content. Requests made under the lock are
 * dropped, and callbacks carry a serial number so that those of a superseded transition do
 * nothing.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/foundation/exceptions.h>
#include <platform/foundation/mainqueue.h>
#include <platform/ui/control.h>
#include <player/audio/QFNAudioMixer.h>
#include <player/audio/QFNMusicMixer.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentGroup.h>
#include <player/navigation/QFNRootViewController.h>
#include <player/overlay/QFNCursor.h>
#include <player/overlay/QFNReadingUI.h>
#include <player/overlay/QFNSceneSelect.h>
#include <player/page/QFNInputManager.h>
#include <player/services/QFNAssetManager.h>
#include <player/theme/QFNSettings.h>

#include <atomic>
#include <mutex>

namespace {

const QString kGenericLoadingClass = QStringLiteral("QFNGenericLoadingViewController");
const QString kBeginDownloadingSelector = QStringLiteral("beginAssetDownloading");
// The remote's cursor as a touch of the overlay, apart from every finger's.
constexpr int kCursorTouchIdentifier = -2;

// Shared by the whole process: the first request for a loading screen sets it, and later ones no
// longer get the app's launch screen.
std::atomic<bool> firstLoadingScreenUsedFlag{false};

// Calls `abandoned` when dropped without having been called: a completion that
// its holder let go of can no longer finish its transition.
class CompletionGuard {
public:
    explicit CompletionGuard(std::function<void()> abandoned) : abandoned_(std::move(abandoned)) {}
    ~CompletionGuard() {
        // Posted to the main queue instead of being called here, because the last reference may be
        // dropped on another thread or in the middle of its holder's own code.
        if (!called_ && abandoned_) foundation::dispatchAsyncMain(std::move(abandoned_));
    }
    void markCalled() { called_ = true; }

private:
    std::function<void()> abandoned_;
    bool called_ = false;
};

// The shared reading overlay as the root controller drives it.
class ReadingOverlay : public QFNReadingInterfaceControl {
public:
    explicit ReadingOverlay(std::shared_ptr<QFNReadingUI> overlay) : overlay_(std::move(overlay)) {}
    void setVisibility(quint64 visibility) override { overlay_->setVisibility(visibility); }
    void setReadable(bool readable) override { overlay_->setReadable(readable); }
    void setInteractable(bool interactable) override { overlay_->setInteractable(interactable); }
    void updateText(const QString& text, foundation::Range range) override { overlay_->updateText(text, range); }
    void markCompleted(bool completed) override { overlay_->markCompleted(completed); }
    std::shared_ptr<scene::OverlayScene> overlayScene() override { return overlay_; }
    void updateForScreen() override { overlay_->updateForScreen(); }

private:
    std::shared_ptr<QFNReadingUI> overlay_;
};

// Gives null for a null controller, so callers can compare configurations without checking first.
QFNContentConfigurationRef configurationOf(const std::shared_ptr<QFNViewController>& content) {
    return content ? content->initializingConfiguration() : nullptr;
}

} // namespace

// ---- Creation ----

QFNRootViewController::QFNRootViewController()
    : genericLoadingConfiguration_(QFNContentConfiguration::configurationWithClassName(kGenericLoadingClass)) {
    // Kept after launch as well: _finishLoadingForContentController compares a shown page with
    // this class to tell a loading screen from real content.
    appLoadConfiguration_ = QFNContentConfiguration::loadingConfigurationWithClassName(kGenericLoadingClass);
    if (!appLoadConfiguration_)
        appLoadConfiguration_ = QFNContentConfiguration::configurationWithClassName(kGenericLoadingClass);
    QFNInputManager::mainInstance().startDeviceMotionUpdates();
}

QFNRootViewController::~QFNRootViewController() {
    // Observers and delayed calls are both registered under this object's address, so they are
    // withdrawn before the address becomes invalid.
    foundation::NotificationCenter::defaultCenter().removeObserversOf(this);
    foundation::MainQueue::main().cancelPreviousPerformRequests(this);
}

std::shared_ptr<QFNRootViewController> QFNRootViewController::mainInstance() {
    static std::mutex lock;
    static std::shared_ptr<QFNRootViewController> instance;
    // Held during the wiring too, so another thread gets the instance with picker, overlay and
    // navigator in place. The mutex is not recursive: nothing called from the block below may ask
    // for mainInstance() again.
    std::lock_guard guard(lock);
    if (!instance) {
        instance = std::make_shared<QFNRootViewController>();
        instance->setScenePicker(QFNSceneSelect::mainInstance());
        // The preparer is stored statically, so it holds the controller weakly and does nothing
        // once the controller is gone.
        const std::weak_ptr<QFNRootViewController> weak = instance;
        QFNViewController::setTransitionToNextPreparer([weak] {
            if (auto root = weak.lock()) root->prepareTransitionToNext();
        });
        if (auto overlay = QFNReadingUI::mainInstance())
            instance->setReadingInterface(std::make_shared<ReadingOverlay>(overlay));
        QFNSceneChangeAction::setNavigator(instance);
    }
    return instance;
}

std::shared_ptr<QFNRootViewController> QFNRootViewController::self() {
    return std::static_pointer_cast<QFNRootViewController>(ref());
}

bool QFNRootViewController::firstLoadingScreenUsed() { return firstLoadingScreenUsedFlag.load(); }

// Makes the next transition use the launch loading screen again.
void QFNRootViewController::resetForTesting() { firstLoadingScreenUsedFlag = false; }

void QFNRootViewController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    // A second call must not register the handlers again, or each notification would be handled
    // twice.
    if (observing_) return;
    observing_ = true;
    auto& center = foundation::NotificationCenter::defaultCenter();
    const std::weak_ptr<QFNRootViewController> weak = self();
    // Ties a notification from any sender to a member function. The weak reference is locked per
    // notification and held during the handler; the last argument lets the destructor remove the
    // observers.
    auto route = [&](const QString& name, void (QFNRootViewController::*handler)(const foundation::Notification&)) {
        center.addObserver(
            name, nullptr,
            [weak, handler](const foundation::Notification& n) {
                if (auto root = weak.lock()) ((*root).*handler)(n);
            },
            this);
    };
    route(QFNSceneInterfaceInteractibilityNotification,
          &QFNRootViewController::bookContentViewControllerInterfaceInteractibility);
    route(QFNSceneReadNotification, &QFNRootViewController::bookContentViewControllerRead);
    route(QFNSceneCompletedNotification, &QFNRootViewController::bookContentViewControllerCompleted);
    route(QFNSceneSelectHomePressedNotification, &QFNRootViewController::sceneSelectHomePressed);
    route(QFNSceneSelectScenePressedNotification, &QFNRootViewController::sceneSelectScenePressed);
    route(QFNSceneSelectTabPressedNotification, &QFNRootViewController::sceneSelectTabPressed);
}

// Called when a transition prepares its page, not in viewDidLoad, so the previous and next buttons
// have no effect before the first page. The flag keeps later transitions from registering again.
void QFNRootViewController::observeReadingButtons() {
    if (observingReadingButtons_) return;
    observingReadingButtons_ = true;
    auto& center = foundation::NotificationCenter::defaultCenter();
    const std::weak_ptr<QFNRootViewController> weak = self();
    center.addObserver(
        QFNReadingUIPreviousPressedNotification, nullptr,
        [weak](const foundation::Notification& n) {
            if (auto root = weak.lock()) root->readingUIPreviousPressed(n);
        },
        this);
    center.addObserver(
        QFNReadingUINextPressedNotification, nullptr,
        [weak](const foundation::Notification& n) {
            if (auto root = weak.lock()) root->readingUINextPressed(n);
        },
        this);
}

void QFNRootViewController::viewDidAppear(bool animated) {
    ui::NavigationController::viewDidAppear(animated);
    // With something on the stack the view has only reappeared, and the page shown stays.
    if (!topViewController()) {
        NavigatingRef content = defaultContent();
        // Until the story has been started the reader goes straight to the first book, provided
        // its assets are there; otherwise the default content comes up.
        if (!QFNSettings::isStoryInitiated()) {
            const NavigatingRef first = initialPlayContent();
            if (first && first->assetsAreAvailable()) content = first;
        }
        transitionToFirstContentControllerForContentGroup(content);
    }
    if (picker_)
        if (const ui::ViewRef pickerView = picker_->pickerView()) {
            // Repeated at each appearance, so the picker takes the current bounds and returns to
            // the front.
            pickerView->setFrame(view()->bounds());
            view()->addSubview(pickerView);
        }
    // Replaces a request that is still waiting, so several appearances within the delay start the
    // downloads once.
    foundation::MainQueue::main().cancelPreviousPerformRequests(this, kBeginDownloadingSelector);
    foundation::MainQueue::main().performAfterDelay(this, kBeginDownloadingSelector, AssetDownloadDelay, [] {
        if (auto manager = QFNAssetManager::mainInstance()) manager->beginAssetDownloading();
    });
}

// ---- Content ----

void QFNRootViewController::setContentGroups(const foundation::OrderedSet<QFNContentGroupRef>& groups) {
    contentGroups_ = groups;
}

foundation::OrderedSet<QFNContentGroupRef> QFNRootViewController::contentGroups() const {
    // Reading through the property is refused by throwing; code in this class uses contentGroups_
    // directly.
    throw foundation::InternalInconsistencyException(QStringLiteral("Error! Content groups property is write-only."));
}

QFNContentGroupRef QFNRootViewController::contentGroupAtIndex(quint64 index) const {
    // Null past the last group. transitionToNext and hasNextContent rely on this when they ask for
    // the index after the current one.
    return index < quint64(contentGroups_.size()) ? contentGroups_.at(qsizetype(index)) : nullptr;
}

qint64 QFNRootViewController::indexOfContentGroup(const QFNContentGroupRef& group) const {
    return group ? qint64(contentGroups_.indexOf(group)) : -1;
}

QFNRootViewController::NavigatingRef QFNRootViewController::defaultContent() const {
    // An explicitly set default wins over the first group; with neither the result is null.
    if (defaultContent_) return defaultContent_;
    return contentGroups_.size() > 0 ? contentGroups_.at(0) : nullptr;
}

QFNRootViewController::NavigatingRef QFNRootViewController::initialPlayContent() const {
    if (initialPlayContent_) return initialPlayContent_;
    if (contentGroups_.size() == 0) return nullptr;
    const auto home = std::dynamic_pointer_cast<QFNContentGroup>(defaultContent());
    // The default group serves as the home screen, so play begins after it: groups {home, A, B}
    // give A. With one group, or a default that is not in the list, the first group is used.
    if (home && contentGroups_.contains(home) && contentGroups_.size() > 1) return contentGroups_.at(1);
    return contentGroups_.at(0);
}

std::shared_ptr<QFNViewController> QFNRootViewController::topContentController() const {
    // The controller last put on the stack, which may be a loading screen. activeContent(), by
    // contrast, is empty until a page's cross-fade has ended.
    return stackContent_.empty() ? nullptr : stackContent_.back();
}

std::vector<std::shared_ptr<QFNViewController>> QFNRootViewController::stackContent() const { return stackContent_; }

void QFNRootViewController::keepPickerInFront() {
    // Pages draw their scenes under every view, but a page's view added after the
    // picker would still take the touches meant for the picker's tab and tiles.
    const ui::ViewRef pickerView = picker_ ? picker_->pickerView() : nullptr;
    if (pickerView && isViewLoaded() && pickerView->superview() == view().get())
        view()->bringSubviewToFront(pickerView.get());
}

void QFNRootViewController::screenDidChangeSize() {
    for (const auto& page : stackContent_)
        if (page) page->updateForScreen();
    if (reading_) reading_->updateForScreen();
}

// ---- Transitions ----

std::shared_ptr<QFNViewController>
QFNRootViewController::_loadingViewControllerForContentController(const std::shared_ptr<QFNViewController>& content) {
    std::shared_ptr<QFNViewController> loading;
    // exchange() reads and sets the flag in one step, so the launch screen is tried once. That
    // attempt is used up even if no screen comes of it, and the generic screen below then stands
    // in.
    if (!firstLoadingScreenUsedFlag.exchange(true)) {
        if (appLoadConfiguration_) loading = appLoadConfiguration_->initializeConfiguredObjectAs<QFNViewController>();
    } else if (const auto configuration = configurationOf(content)) {
        if (const auto loadingConfiguration = configuration->loadingConfiguration())
            loading = loadingConfiguration->initializeConfiguredObjectAs<QFNViewController>();
    }
    if (loading) return loading;
    // The generic loading screen, made once and shown whenever nothing else is.
    if (!genericLoading_ && genericLoadingConfiguration_)
        genericLoading_ = genericLoadingConfiguration_->initializeConfiguredObjectAs<QFNViewController>();
    return genericLoading_;
}

void QFNRootViewController::transitionToContentConfiguration(const QFNContentConfigurationRef& configuration) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    _pushContentConfiguration(configuration, TransitionDuration);
}

void QFNRootViewController::transitionToFirstContentControllerForContentGroup(const NavigatingRef& content) {
    // When the group's assets are missing, this call runs the whole fallback to the default
    // content, including its own priority update. The update below comes later and wins, so the
    // content asked for is what downloads first.
    _pushContentConfiguration(content ? content->contentConfigurationAtIndex(0) : nullptr, TransitionDuration);
    // The first tag still missing, or the first tag when all are there: for {a, b} with a
    // available it is b. Content without tags, or content that is not a group, passes a null tag.
    QString activeTag;
    if (const auto group = std::dynamic_pointer_cast<QFNContentGroup>(content)) {
        const QStringList tags = group->assetTags();
        const auto manager = QFNAssetManager::mainInstance();
        for (const QString& tag : tags)
            if (manager && !manager->assetsAreAvailableForTag(tag)) {
                activeTag = tag;
                break;
            }
        if (activeTag.isNull() && !tags.isEmpty()) activeTag = tags.first();
    }
    if (auto manager = QFNAssetManager::mainInstance()) manager->updatePrioritiesWithActiveTag(activeTag);
}

void QFNRootViewController::transitionToDefault() {
    FOUNDATION_ASSERT_MAIN_THREAD();
    transitionToFirstContentControllerForContentGroup(defaultContent());
}

void QFNRootViewController::_pushContentConfiguration(const QFNContentConfigurationRef& configuration,
                                                      double duration) {
    // A request made while a page is loading is dropped, not queued. Callers that must get through
    // release the lock first, as the deep link branch of _showViewController does.
    if (transitionIsLocked_) return;
    if (configuration) {
        const QFNContentGroupRef group = configuration->contentGroup();
        if (group && !group->assetsAreAvailable()) {
            // Falls back to the default content once; when that is unavailable too,
            // nothing can be shown and the request ends here.
            if (fallingBack_) {
                _resetInterfaceWithContentConfiguration(nullptr);
                return;
            }
            // The nested request runs to its return before the flag is cleared, and the lock has
            // not been taken yet, so the default content can start its own transition here.
            fallingBack_ = true;
            transitionToDefault();
            fallingBack_ = false;
            return;
        }
    }
    transitionIsLocked_ = true;
    // From here no page counts as shown: reading text sent by the outgoing page is refused, and
    // both hasNextContent and hasPreviousContent answer false.
    activeContent_.reset();
    finishingContent_.reset();
    _resetInterfaceWithContentConfiguration(configuration);
    // A request for nothing clears the interface and unlocks; the page on the stack is left where
    // it is.
    if (!configuration) {
        transitionIsLocked_ = false;
        return;
    }
    // Identifies this transition. Each callback below keeps a copy and compares it with the
    // member, so a late answer cannot finish a newer transition.
    const quint64 serial = ++transitionSerial_;
    const auto content = configuration->initializeConfiguredObjectAs<QFNViewController>();
    const auto loading = _loadingViewControllerForContentController(content);
    auto* loadingScreen = dynamic_cast<QFNTransitionLoading*>(loading.get());
    // The page's music starts quietly under the loading screen, unless that screen forbids it.
    // _finishLoadingForContentController queues the same paths again and raises the volume, so a
    // forbidding screen merely delays the music.
    if (content && (!loadingScreen || loadingScreen->doesAllowTransitionMusic())) {
        const auto music = QFNMusicMixer::mainInstance();
        music->queueMusicWithPaths(content->loopingAudioPaths(), true);
        music->processMusicQueueWithDuration(MusicFadeDuration);
        music->setVolume(0.25);
        if (reading_ && content->view()) content->view()->renderer().setOverlayScene(reading_->overlayScene());
        observeReadingButtons();
    }

    const std::weak_ptr<QFNRootViewController> weak = self();
    // Runs when the loading screen's cross-fade has ended, or at once when there is none. Starting
    // the page's load here keeps it from competing with that fade.
    auto begin = [weak, content, loading, serial, duration](bool) {
        const auto root = weak.lock();
        if (!root || root->transitionSerial_ != serial) return;
        // Whichever of the page's load and the loading screen's hold ends second finishes.
        struct Progress {
            bool contentLoaded = false;
            bool loadingDone = false;
        };
        // Shared by both completions. If the load ends first it sets contentLoaded, and the
        // loading screen's completion then calls finish(); in the other order loadingDone is set
        // first and the load's completion calls it. Each flag is tested before it is set, so a
        // completion called twice has no second effect.
        auto progress = std::make_shared<Progress>();
        auto finish = [weak, content, serial, duration] {
            const auto r = weak.lock();
            if (r && r->transitionSerial_ == serial) r->_finishLoadingForContentController(content, duration);
        };
        auto abandon = [weak, serial] {
            if (auto r = weak.lock()) r->abandonTransition(serial);
        };
        // With no page to load this half counts as done, and the loading screen alone decides when
        // to finish.
        progress->contentLoaded = !content;
        if (content) {
            // The completion owns the guard. If the page drops the completion without calling it,
            // the guard posts abandon, which releases the lock; otherwise later requests would be
            // refused for good.
            auto guard = std::make_shared<CompletionGuard>(abandon);
            root->contentLoading_ = true;
            content->loadWithCompletion([guard, progress, finish, weak, serial](bool) {
                guard->markCalled();
                // The load may answer on another thread or before loadWithCompletion returns. The
                // hop to the main queue keeps the flags on one thread and lets the code below run
                // first.
                foundation::dispatchAsyncMain([progress, finish, weak, serial] {
                    if (progress->contentLoaded) return;
                    if (auto r = weak.lock(); r && r->transitionSerial_ == serial) r->contentLoading_ = false;
                    if (progress->loadingDone) finish();
                    progress->contentLoaded = true;
                });
            });
        }
        auto* screen = dynamic_cast<QFNTransitionLoading*>(loading.get());
        if (!screen) {
            // No loading screen to hold: the page's load alone finishes.
            if (progress->contentLoaded) finish();
            progress->loadingDone = true;
            return;
        }
        // A second guard, for the loading screen may also drop its completion, for instance when
        // it is torn down early.
        auto guard = std::make_shared<CompletionGuard>(abandon);
        screen->beginTransitionWithCompletion([guard, progress, finish] {
            guard->markCalled();
            if (progress->loadingDone) return;
            if (progress->contentLoaded) finish();
            progress->loadingDone = true;
        });
    };
    if (loading)
        _showViewController(loading, duration, begin);
    else
        begin(true);
}

void QFNRootViewController::abandonTransition(quint64 serial) {
    // Finishing a transition unlocks without changing the serial, so a matching serial is not
    // enough: the lock must still be held for there to be anything to abandon.
    if (transitionSerial_ != serial || !transitionIsLocked_) return;
    // Disowns whatever callbacks of this transition are still to come, so the page cannot turn up
    // after the lock has been released.
    ++transitionSerial_;
    transitionIsLocked_ = false;
    contentLoading_ = false;
}

void QFNRootViewController::_finishLoadingForContentController(const std::shared_ptr<QFNViewController>& content,
                                                               double duration) {
    // Released before the cross-fade, so the reader can already move on while the page fades in.
    // finishingContent_ stands in for the active page until the fade ends.
    transitionIsLocked_ = false;
    finishingContent_ = content;
    const auto music = QFNMusicMixer::mainInstance();
    music->queueMusicWithPaths(content ? content->loopingAudioPaths() : QStringList(), true);
    music->processMusicQueueWithDuration(MusicFadeDuration);
    music->setVolume(0.5);
    if (!content) {
        // A configuration that made nothing: the loading screen goes, nothing comes.
        stackContent_.clear();
        ui::View::transition(view(), duration, [this] { setViewControllers({}, false); });
        return;
    }
    const std::weak_ptr<QFNRootViewController> weak = self();
    _showViewController(content, duration, [weak, content, serial = transitionSerial_](bool) {
        const auto root = weak.lock();
        if (!root) return;
        // Cleared only when it still names this page; a transition begun during the fade may have
        // put its own page there.
        if (root->finishingContent_.lock() == content) root->finishingContent_.reset();
        const QMetaObject* loadClass =
            root->appLoadConfiguration_ ? root->appLoadConfiguration_->configuredClass() : nullptr;
        // The story counts as started once a page that is not of the launch screen's class has
        // been shown. This comes before the serial check on purpose of order: a page already
        // overtaken by a newer request still counts.
        if (!loadClass || !content->metaObject()->inherits(loadClass)) QFNSettings::initiateStory();
        // A transition that began during this cross-fade owns the interface now.
        if (root->transitionSerial_ != serial) return;
        // The interface was hidden when the request began; it comes back here with the settings of
        // the page now shown.
        root->activeContent_ = content;
        root->_makeInterfaceVisible(content->visibility());
        root->_makeInterfaceReadable(content->isReadable());
    });
}

void QFNRootViewController::_showViewController(const std::shared_ptr<QFNViewController>& controller, double duration,
                                                std::function<void(bool finished)> completion) {
    // A pending deep link is taken up at the next controller to be shown, be it a loading screen
    // or a page. If that controller belongs to the linked group it goes ahead; otherwise it is
    // unloaded and the linked group is opened in its place.
    if (!deepLink_.isNull()) {
        const QFNContentGroupRef linked = contentGroupAtIndex(deepLink_.toULongLong());
        // Cleared before the new transition starts, because that transition comes through this
        // method again and would find the same link.
        deepLink_ = QVariant();
        const auto configuration = configurationOf(controller);
        if (!configuration || configuration->contentGroup() != linked) {
            if (controller) controller->unload();
            // Voids the transition under way, whose completion is not called on this path. The
            // lock must be released before the next call, which would otherwise be dropped.
            ++transitionSerial_;
            transitionIsLocked_ = false;
            transitionToFirstContentControllerForContentGroup(linked);
            return;
        }
    }
    const std::weak_ptr<QFNRootViewController> weak = self();
    foundation::dispatchAsyncMain([weak, controller, duration, completion = std::move(completion)] {
        const auto root = weak.lock();
        if (!root) return;
        // A cross-fade still running ends first: its pages are told they were removed
        // and shown before this transition tells them anything.
        if (root->isViewLoaded()) root->view()->endTransition();
        // A copy, since stackContent_ is replaced before the fade while the completion still has
        // to tell these pages that they are gone.
        const auto old = root->stackContent();
        for (const auto& page : old) {
            page->willRemovePage();
            root->willRemoveViewController(page);
        }
        if (controller) {
            controller->willShowPage();
            root->willShowViewController(controller);
        }
        std::vector<ui::ViewControllerRef> stack;
        if (controller) stack.push_back(controller->platformViewController());
        // The stack's controllers hold their pages weakly; the root keeps them.
        root->stackContent_ = controller ? std::vector<std::shared_ptr<QFNViewController>>{controller}
                                         : std::vector<std::shared_ptr<QFNViewController>>{};
        // The changes block captures locals by reference and so depends on running before this
        // call returns. The completion runs later and therefore holds its own copies.
        ui::View::transition(
            root->view(), duration,
            [&] {
                root->setViewControllers(stack, false);
                root->keepPickerInFront();
            },
            [weak, old, controller, completion](bool finished) {
                const auto r = weak.lock();
                if (!r) return;
                for (const auto& page : old) {
                    // The shared generic loading screen can follow itself, for example after an
                    // abandoned load. It is then told that it was shown, but not that it was
                    // removed.
                    if (page == controller) continue;
                    page->didRemovePage();
                    r->didRemoveViewController(page);
                }
                if (controller) {
                    controller->didShowPage();
                    r->didShowViewController(controller);
                }
                if (completion) completion(finished);
            });
    });
}

// ---- Previous and next ----

void QFNRootViewController::transitionToPrevious() {
    // During the last cross-fade the page coming in counts as the page shown.
    const auto current = activeContent() ? activeContent() : finishingContent_.lock();
    // Within a group this goes one page back. On the group's first page, or without a group, the
    // lookup gives null and the default content is shown.
    const QFNContentGroupRef group = current ? current->contentGroup() : nullptr;
    const auto previous = group ? group->previousContentConfigurationForContentController(current.get()) : nullptr;
    if (previous)
        _pushContentConfiguration(previous, TransitionDuration);
    else
        transitionToDefault();
}

void QFNRootViewController::transitionToNext() {
    const auto current = activeContent() ? activeContent() : finishingContent_.lock();
    if (!current) {
        transitionToDefault();
        return;
    }
    // Tries the next page of the group, then the first page of the following group, then the
    // default content. With groups {home, A, B}, the last page of A leads to B, and the last page
    // of B asks for index 3, gets null and leads to the default content.
    const QFNContentGroupRef group = current->contentGroup();
    if (const auto next = group ? group->nextContentConfigurationForContentController(current.get()) : nullptr) {
        _pushContentConfiguration(next, TransitionDuration);
        return;
    }
    NavigatingRef nextGroup;
    const qint64 index = indexOfContentGroup(group);
    if (index >= 0)
        nextGroup = contentGroupAtIndex(quint64(index + 1));
    else
        nextGroup = initialPlayContent();
    if (nextGroup)
        transitionToFirstContentControllerForContentGroup(nextGroup);
    else
        transitionToDefault();
}

bool QFNRootViewController::hasNextContent() const {
    // Follows the same lookups as transitionToNext but leaves out its fallback to the default
    // content, so the last page of the last group answers false. The two must be changed together.
    const auto current = activeContent() ? activeContent() : finishingContent_.lock();
    if (!current) return false;
    const QFNContentGroupRef group = current->contentGroup();
    if (group && group->nextContentConfigurationForContentController(current.get())) return true;
    const qint64 index = indexOfContentGroup(group);
    return index >= 0 ? bool(contentGroupAtIndex(quint64(index + 1))) : bool(initialPlayContent());
}

bool QFNRootViewController::hasPreviousContent() const {
    const auto current = activeContent() ? activeContent() : finishingContent_.lock();
    const QFNContentGroupRef group = current ? current->contentGroup() : nullptr;
    // False on the first page of a group, although transitionToPrevious would still go to the
    // default content from there.
    return group && group->previousContentConfigurationForContentController(current.get());
}

void QFNRootViewController::prepareTransitionToNext() {
    // Reached through the preparer set in mainInstance(). Nothing happens between pages, when
    // there is no active content; otherwise the page first frees what it no longer needs and is
    // then told that the move is prepared.
    if (const auto page = activeContent()) {
        page->unloadUnneeded();
        page->transitionPrepared();
    }
}

// ---- Deep link ----

void QFNRootViewController::setDeepLink(const QVariant& link) {
    // Stored before any check so that it can wait for a moment when it can be followed. A null
    // link cancels one that is still waiting.
    deepLink_ = link;
    if (link.isNull()) return;
    const QFNContentGroupRef group = contentGroupAtIndex(link.toULongLong());
    if (!group || !group->assetsAreAvailable()) {
        // The notice carries the link as it was asked for; the stored one then becomes index 0,
        // the first group. With three groups, link 7 is announced as 7 and opens group 0.
        foundation::NotificationCenter::defaultCenter().post(
            QFNDeepLinkUpdatedNotification, foundation::NotificationObject(), {{QFNNotificationObjectKey, link}});
        deepLink_ = QVariant::fromValue(quint64(0));
    }
    // Before the first page, or while a transition holds the lock, the link stays stored and
    // _showViewController picks it up with the next controller.
    if (viewControllers().empty()) return;
    if (transitionIsLocked_) return;
    const QFNContentGroupRef linked = contentGroupAtIndex(deepLink_.toULongLong());
    // Cleared first, or the transition started below would find it still pending and treat it a
    // second time.
    deepLink_ = QVariant();
    const auto active = activeContent();
    // A reader already inside the linked group keeps the current page instead of being sent back
    // to its first one.
    if (linked && !linked->containsContentConfiguration(configurationOf(active)))
        transitionToFirstContentControllerForContentGroup(linked);
}

// ---- Interface ----

void QFNRootViewController::_resetInterfaceWithContentConfiguration(const QFNContentConfigurationRef& configuration) {
    // The state between pages: hidden, with no reading text and no completion mark. Interaction is
    // switched on, so a page that turned it off does not leave it off for the next one.
    _makeInterfaceVisible(0);
    _makeInterfaceReadable(false);
    _makeInterfaceInteractable(true);
    if (reading_) {
        reading_->updateText(QString(), foundation::Range{0, 0});
        reading_->markCompleted(false);
    }
    if (picker_) {
        // A null configuration also clears the picker's group. The group is set before the scene,
        // since the selection is made among that group's scenes.
        picker_->setContentGroup(configuration ? configuration->contentGroup() : nullptr);
        picker_->selectSceneForContentConfiguration(configuration);
    }
}

namespace {
// One place for the timing, so visibility, readability and interaction change with the same
// duration and curve.
void animateInterface(const std::function<void()>& changes) {
    ui::View::animate(QFNRootViewController::InterfaceAnimationDuration, 0,
                      {ui::AnimationCurve::EaseInOut, true, false}, changes);
}
} // namespace

void QFNRootViewController::_makeInterfaceVisible(quint64 visibility) {
    // The overlay receives the whole mask, while the picker looks at the scene select bit alone. A
    // mask of 0 hides the picker and is what the reset passes.
    animateInterface([this, visibility] {
        if (reading_) reading_->setVisibility(visibility);
        if (picker_)
            if (const ui::ViewRef v = picker_->pickerView())
                v->setAlpha((visibility & QFNInterfaceVisibilitySceneSelectTab) ? 1.0 : 0.0);
    });
}

void QFNRootViewController::_makeInterfaceReadable(bool readable) {
    animateInterface([this, readable] {
        if (reading_) reading_->setReadable(readable);
        if (picker_) picker_->makeReadable(readable);
    });
}

void QFNRootViewController::_makeInterfaceInteractable(bool interactable) {
    animateInterface([this, interactable] {
        if (reading_) reading_->setInteractable(interactable);
        if (picker_) picker_->makeInteractable(interactable);
    });
}

// ---- Notification handlers ----

void QFNRootViewController::bookContentViewControllerInterfaceInteractibility(const foundation::Notification& n) {
    // A notification without the key reads as false and turns interaction off.
    _makeInterfaceInteractable(n.userInfo.value(QFNSceneInterfaceInteractibilityNotificationInteractibleKey).toBool());
}

void QFNRootViewController::bookContentViewControllerRead(const foundation::Notification& n) {
    if (!reading_) return;
    // The reading text belongs to its page: a page that is going (or gone) shows none,
    // so its last line cannot come back over the next page.
    if (!n.object.isNull()) {
        // A page still fading in counts as shown, so its first line is not lost. A notification
        // without a sender skips this check.
        const auto shownPage = activeContent() ? activeContent() : finishingContent_.lock();
        if (!shownPage || !(foundation::NotificationObject(shownPage) == n.object)) return;
    }
    // Text without a usable range is still shown, with a default range in its place.
    const QVariant range = n.userInfo.value(QFNSceneReadNotificationHighlightedRangeKey);
    reading_->updateText(n.userInfo.value(QFNSceneReadNotificationTextKey).toString(),
                         range.canConvert<foundation::Range>() ? range.value<foundation::Range>()
                                                               : foundation::Range{});
}

void QFNRootViewController::bookContentViewControllerCompleted(const foundation::Notification&) {
    if (reading_) reading_->markCompleted(true);
}

void QFNRootViewController::readingUIPreviousPressed(const foundation::Notification&) { transitionToPrevious(); }

void QFNRootViewController::readingUINextPressed(const foundation::Notification&) { transitionToNext(); }

void QFNRootViewController::sceneSelectHomePressed(const foundation::Notification&) { transitionToDefault(); }

void QFNRootViewController::sceneSelectScenePressed(const foundation::Notification& n) {
    const auto configuration =
        foundation::unboxObjectAs<QFNContentConfiguration>(n.userInfo.value(QFNNotificationContentConfigurationKey));
    // A notification that carries no configuration is ignored; passing null on would clear the
    // interface.
    if (configuration) transitionToContentConfiguration(configuration);
}

void QFNRootViewController::sceneSelectTabPressed(const foundation::Notification& n) {
    const bool open = n.userInfo.value(QFNNotificationObjectKey).toBool();
    const QString name = open ? QStringLiteral("sound-effect-rope-cut-2") : QStringLiteral("sound-effect-rope-cut-1");
    const QString path = foundation::Bundle::mainBundle()->pathForResource(name, QStringLiteral("caf"));
    // When the bundle does not contain the sound the tab simply moves silently.
    if (!path.isEmpty()) QFNMusicMixer::mainInstance()->activatePlayerWithPath(path);
}

// ---- Remote control ----

void QFNRootViewController::remoteControlSingleButtonUpdatePressed(bool pressed) {
    // Offers the button to four takers in turn: a control in the root's view, a control in the top
    // controller's view, the overlay, and finally the page. The first that takes it ends the
    // search. Without a loaded view there is nothing to hit.
    if (!isViewLoaded()) return;
    const auto& cursor = QFNCursor::mainInstance();
    if (cursor) cursor->setState(pressed ? 1 : 0);
    // A button under the cursor: the front-most one of the root's view, else of
    // the top controller's view. A press only arms it; the release presses it.
    auto button = std::dynamic_pointer_cast<ui::Control>(view()->hitTest(cursorPosition_));
    if (!button)
        if (const auto top = topViewController(); top && top->isViewLoaded()) {
            const auto& subviews = top->view()->subviews();
            // Walked backwards because later subviews lie in front. The first view hit ends the
            // search even if it is not a control, so a plain view hides the buttons behind it.
            for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
                const ui::ViewRef found = (*it)->hitTest((*it)->convertPointFromView(cursorPosition_, view().get()));
                if (!found) continue;
                button = std::dynamic_pointer_cast<ui::Control>(found);
                break;
            }
        }
    if (button) {
        // The lookup is done afresh for press and release, so the control under the cursor at the
        // release is the one that acts. The press itself is swallowed and does not reach the page.
        if (!pressed) button->sendActions(ui::TouchUpInside);
        return;
    }
    if (pressOverlayAtCursor(pressed)) return;
    if (const auto page = topContentController()) {
        if (pressed)
            page->cursorInputBegan(cursor);
        else
            page->cursorInputEnded(cursor);
    }
}

bool QFNRootViewController::pressOverlayAtCursor(bool pressed) {
    const auto page = topContentController();
    // The overlay is reached through the page's own renderer, where the transition placed it; a
    // page without one leaves the press to the page.
    const auto sceneView = page ? page->view() : nullptr;
    const auto overlay = sceneView ? sceneView->renderer().overlayScene() : nullptr;
    if (!overlay) {
        cursorInOverlay_ = false;
        return false;
    }
    // The overlay's nodes lie over the page: a press over one of its buttons is the
    // button's, as a tap there is.
    scene::Touch touch;
    touch.id = kCursorTouchIdentifier;
    // The cursor position is kept in the root view's coordinates and has to be converted into the
    // page's.
    touch.location = sceneView->convertPointFromView(cursorPosition_, view().get());
    touch.timestamp = foundation::clock().now();
    // The assignment is intended: it remembers whether the overlay took the press, and the release
    // follows that answer. A press taken by the page thus ends at the page, even if the cursor has
    // moved over an overlay button meanwhile.
    if (pressed) return cursorInOverlay_ = overlay->touchBegan(touch);
    if (!cursorInOverlay_) return false;
    cursorInOverlay_ = false;
    overlay->touchEnded(touch);
    return true;
}

void QFNRootViewController::remoteControlCursorUpdatedPosition() {
    const auto& cursor = QFNCursor::mainInstance();
    // The cursor's centre is expressed in its superview's coordinates; without a superview the
    // root's position is used as it is.
    if (cursor)
        cursor->setCenter(cursor->superview() ? cursor->superview()->convertPointFromView(cursorPosition_, view().get())
                                              : cursorPosition_);
    // Movement goes to the active page, so neither a loading screen nor a page still fading in
    // receives it.
    if (const auto page = activeContent()) page->cursorInputMoved(cursor);
}

void QFNRootViewController::remoteControlPauseButtonPressed() {
    // Asks the controller on top of the stack, so a loading screen can decide what the button does
    // as well.
    const auto page = topContentController();
    if (!page) return;
    switch (page->homeButtonBehavior()) {
    case 0:
        break;
    case 1:
        transitionToDefault();
        break;
    case 3:
        page->menuButtonPressed();
        break;
    default:
        // Any value not listed above suspends the app through the handler, if one has been set.
        if (suspend_) suspend_();
        break;
    }
}

void QFNRootViewController::pressesBegan(const std::vector<ui::Press>& presses) {
    // Only the select and play/pause buttons act on the way down; menu and the arrows wait for
    // pressesEnded.
    for (const ui::Press& press : presses)
        if (press.type == ui::PressType::Select || press.type == ui::PressType::PlayPause)
            remoteControlSingleButtonUpdatePressed(true);
}

void QFNRootViewController::pressesEnded(const std::vector<ui::Press>& presses) {
    for (const ui::Press& press : presses) switch (press.type) {
        case ui::PressType::Select:
        case ui::PressType::PlayPause:
            remoteControlSingleButtonUpdatePressed(false);
            break;
        case ui::PressType::Menu:
            remoteControlPauseButtonPressed();
            break;
        case ui::PressType::RightArrow:
            // The check comes first because transitionToNext falls back to the default content:
            // without it, the right arrow on the very last page would send the reader home. The
            // left arrow is held back in the same way.
            if (hasNextContent()) transitionToNext();
            break;
        case ui::PressType::LeftArrow:
            if (hasPreviousContent()) transitionToPrevious();
            break;
        default:
            break;
        }
}
