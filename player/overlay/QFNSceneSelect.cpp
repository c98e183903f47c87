/*
 * Runs the scene picker: a panel that slides down from the top edge, with a home button, a
 * scrolling strip of scene tiles, a tab hanging below it and a dark overlay behind.
 * setContentGroup turns a group into a list of weak entries, and makeEntries builds the tiles
 * later, when the panel opens or someone asks for them. slideOpen moves the panel by changing top_
 * and forcing a layout, which derives the frames from it. Selection is remembered by
 * configuration, so it works before tiles exist. Scene, home and tab presses leave as
 * notifications.
 */
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/overlay/QFNInterfaceButton.h>
#include <player/overlay/QFNSceneSelect.h>
#include <player/theme/QFNSettings.h>

#include <algorithm>
#include <mutex>

namespace {

// The four lengths scale together: the default set is twice the phone's and the TV's four times,
// so a change to one row needs the same change in the others.
struct Sizes {
    double contentHeight, homeCenterX, scrollMarginLeft, sceneCellSize;
};

const Sizes& sizes() {
    static const Sizes s = [] {
        switch (foundation::Device::idiom()) {
        case foundation::DeviceIdiom::Phone:
            return Sizes{80, 30, 55, 80};
        case foundation::DeviceIdiom::TV:
            return Sizes{320, 120, 220, 320};
        default:
            return Sizes{160, 60, 110, 160};
        }
    }();
    return s;
}

constexpr double kOpenDuration = 0.5;
constexpr double kCloseDuration = 0.25;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

QSizeF imageSize(const ui::ImageView& view) { return view.sizeThatFits({}); }

} // namespace

double QFNSceneSelect::contentHeight() { return sizes().contentHeight; }
double QFNSceneSelect::homeCenterX() { return sizes().homeCenterX; }
double QFNSceneSelect::scrollMarginLeft() { return sizes().scrollMarginLeft; }
double QFNSceneSelect::sceneCellSize() { return sizes().sceneCellSize; }

QFNSceneSelect::QFNSceneSelect() {
    FOUNDATION_ASSERT_MAIN_THREAD();
    // Built back to front by inserting each part at the back, as the parts stack:
    // picker: overlay, tab, content view; content view: strip, shadows, cover,
    // free layer, caps, home.
    contentView_ = ui::View::make();
    // A theme without this colour leaves the panel with no background, and the cover, which copies
    // it below, with none either.
    const auto color = QFNSettings::sceneSelectBackgroundColor();
    contentView_->setBackgroundColor(color ? std::optional<QColor>(color->toQColor()) : std::nullopt);
    insertSubview(contentView_, 0);

    home_ = std::make_shared<QFNInterfaceButton>(QRectF());
    home_->setImage(QFNSettings::sceneSelectHomeImage().qimage());
    home_->setImage(QFNSettings::sceneSelectHomeHighlightedImage().qimage(), ui::StateHighlighted);
    home_->addTarget(this, ui::TouchUpInside, [this](ui::Control& sender) { _handleHome(sender); });
    contentView_->insertSubview(home_, 0);

    scrollOverlayMask_ = ui::View::make();
    // It lies over the strip only to shape the cover: taps go through to the tiles.
    scrollOverlayMask_->setUserInteractionEnabled(false);
    capLeft_ = ui::ImageView::withImage(QFNSettings::sceneSelectScrollCapLeft().qimage());
    // With the anchor on the middle of the left edge, setCenter in layoutSubviews places that edge
    // and not the cap's middle. The right cap does the same with its right edge.
    capLeft_->setAnchorPoint(QPointF(0, 0.5));
    scrollOverlayMask_->insertSubview(capLeft_, 0);
    capRight_ = ui::ImageView::withImage(QFNSettings::sceneSelectScrollCapRight().qimage());
    capRight_->setAnchorPoint(QPointF(1, 0.5));
    scrollOverlayMask_->insertSubview(capRight_, 0);
    contentView_->insertSubview(scrollOverlayMask_, 0);

    // The cover paints the panel colour over the strip's ends in the caps' shape.
    scrollOverlay_ = ui::View::make();
    scrollOverlay_->setUserInteractionEnabled(false);
    scrollOverlay_->setMaskView(scrollOverlayMask_);
    // Copied from the content view, so it has to come after that view's colour is set; a later
    // change of the panel's colour must be made here too.
    scrollOverlay_->setBackgroundColor(contentView_->backgroundColor());
    contentView_->insertSubview(scrollOverlay_, 0);

    shadowLeft_ = ui::ImageView::withImage(QFNSettings::sceneSelectScrollShadowLeft().qimage());
    contentView_->insertSubview(shadowLeft_, 0);
    shadowRight_ = ui::ImageView::withImage(QFNSettings::sceneSelectScrollShadowRight().qimage());
    contentView_->insertSubview(shadowRight_, 0);

    scroll_ = std::make_shared<ui::ScrollView>();
    contentView_->insertSubview(scroll_, 0);

    tab_ = std::make_shared<QFNSceneSelectTab>();
    tab_->setImage(QFNSettings::sceneSelectTabImage().qimage());
    tab_->setImage(QFNSettings::sceneSelectTabSelectedImage().qimage(), ui::StateSelected);
    tab_->setIndicator(QFNSettings::setSceneSelectTabArrow().qimage());
    tab_->setAdjustsImageWhenHighlighted(false);
    tab_->addTarget(this, ui::TouchDown, [this](ui::Control& sender) { _handleTab(sender); });
    insertSubview(tab_, 0);

    // Lies behind the panel and the tab, so a touch beside them lands on it and closes the picker.
    overlay_ = std::make_shared<ui::Button>();
    overlay_->setBackgroundColor(QColor(0, 0, 0, int(0.8 * 255)));
    overlay_->addTarget(this, ui::TouchDown, [this](ui::Control& sender) { _handleOverlay(sender); });
    insertSubview(overlay_, 0);
}

QFNSceneSelect::~QFNSceneSelect() = default;

namespace {
// Lock and table are local statics, made on first use, so a registration during start-up finds
// them ready whatever the order of initialisation.
std::mutex& factoriesLock() {
    static std::mutex lock;
    return lock;
}
QHash<QString, QFNSceneSelect::Factory>& factories() {
    static QHash<QString, QFNSceneSelect::Factory> table;
    return table;
}
} // namespace

// Registering a name again replaces its factory. The lock covers just the table and is released
// before the settings are called.
void QFNSceneSelect::registerInterfaceClass(const QString& name, Factory factory) {
    {
        std::lock_guard guard(factoriesLock());
        factories().insert(name, std::move(factory));
    }
    QFNSettings::addSceneSelectInterfaceClass(name);
}

std::shared_ptr<QFNSceneSelect> QFNSceneSelect::makeForTheme() {
    Factory factory;
    {
        std::lock_guard guard(factoriesLock());
        // The factory is copied out and run after the lock is released, so it may itself register
        // a class without a deadlock. An unregistered name gives an empty factory; that and a
        // factory returning null both end in the plain picker.
        factory = factories().value(QFNSettings::sceneSelectInterfaceClass());
    }
    std::shared_ptr<QFNSceneSelect> picker = factory ? factory() : nullptr;
    return picker ? picker : std::make_shared<QFNSceneSelect>();
}

std::shared_ptr<QFNSceneSelect> QFNSceneSelect::mainInstance() {
    static std::mutex lock;
    static std::shared_ptr<QFNSceneSelect> instance;
    std::lock_guard guard(lock);
    // The theme's class is looked up once, on first use; makeForTheme, by contrast, builds a new
    // picker at each call.
    if (!instance) instance = makeForTheme();
    return instance;
}

void QFNSceneSelect::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // Always covers its superview.
    if (superview()) {
        setFrame(superview()->bounds());
        setProportions(Proportions{0.0, 0.0, 1.0, 1.0, {}, {}});
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void QFNSceneSelect::layoutSubviews() {
    ui::View::layoutSubviews();
    // Set at the first layout and not in the constructor, since ref() needs a shared owner, which
    // exists only after construction. The pointer made here shares that ownership but points at
    // the delegate base.
    if (!scroll_->delegate())
        scroll_->setDelegate(
            std::shared_ptr<ui::ScrollViewDelegate>(ref(), static_cast<ui::ScrollViewDelegate*>(this)));
    const QRectF b = bounds();
    const double h = contentHeight();
    overlay_->setFrame(b);
    // top_ is 0 when open and minus the height when closed. At height 160 the closed panel spans
    // -160 to 0, just above the edge, and the tab below it sits at 0; opened, the tab sits at 160.
    contentView_->setFrame(QRectF(b.left(), b.top() + top_, b.width(), h));
    const QSizeF tabSize = tab_->sizeThatFits({});
    tab_->setFrame(QRectF(QPointF(b.left(), b.top() + top_ + h), tabSize));

    const QRectF c = contentView_->bounds();
    const QSizeF homeSize = home_->sizeThatFits({});
    home_->setFrame(
        QRectF(QPointF(homeCenterX() - homeSize.width() / 2, c.center().y() - homeSize.height() / 2), homeSize));
    // The strip takes what is left beside the margin; a panel narrower than the margin gives width
    // 0 and not a negative one.
    scroll_->setFrame(QRectF(scrollMarginLeft(), 0, std::max(0.0, c.width() - scrollMarginLeft()), c.height()));
    const QRectF s = scroll_->frame();
    const QSizeF shadowLeft = imageSize(*shadowLeft_), shadowRight = imageSize(*shadowRight_);
    shadowLeft_->setFrame(QRectF(QPointF(s.left(), c.center().y() - shadowLeft.height() / 2), shadowLeft));
    // Ends where the right cap begins, so the cap's width is taken off before the shadow's own.
    shadowRight_->setFrame(QRectF(QPointF(s.right() - imageSize(*capRight_).width() - shadowRight.width(),
                                          c.center().y() - shadowRight.height() / 2),
                                  shadowRight));
    scrollOverlay_->setFrame(c);
    if (contentAboveScroll_) contentAboveScroll_->setFrame(c);
    // A layout may run inside slideOpen's animation; the mask and caps are kept out of it, so they
    // take their places at once and do not slide across the cover.
    ui::View::performWithoutAnimation([&] {
        scrollOverlayMask_->setFrame(scrollOverlay_->bounds());
        const double middle = scrollOverlayMask_->bounds().center().y();
        capLeft_->setBounds(QRectF(QPointF(), imageSize(*capLeft_)));
        capLeft_->setCenter(QPointF(scrollMarginLeft(), middle));
        capRight_->setBounds(QRectF(QPointF(), imageSize(*capRight_)));
        capRight_->setCenter(QPointF(scrollOverlayMask_->bounds().width(), middle));
    });
    // Comes last because it reads the height of the strip's bounds, set above.
    layoutStrip();
}

void QFNSceneSelect::layoutStrip() {
    const double capLeft = imageSize(*capLeft_).width(), capRight = imageSize(*capRight_).width();
    const double middle = scroll_->bounds().height() / 2;
    if (!entriesMade_) {
        // Until the entries are made, the strip is as long as tiles of the theme's size make it.
        const size_t n = sceneConfigurations_.size();
        // Tiles start one cell apart, whatever their width. Three tiles 150 wide with cells of 160
        // and caps of 20 need 2 * 160 + 20 + 150 + 20 = 510. Zero is handled apart because n - 1
        // would wrap around.
        const double width =
            n == 0 ? 0.0
                   : double(n - 1) * sceneCellSize() + capLeft + QFNSceneSelectScene::tileSize().width() + capRight;
        scroll_->setContentSize(QSizeF(width, scroll_->bounds().height()));
        return;
    }
    double right = 0;
    const auto entries = madeEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const QSizeF size = entries[i]->sizeThatFits({});
        // i counts the tiles that exist, so an entry without one leaves no gap. The first tile
        // starts after the left cap's width, which keeps it clear of the cover at offset 0.
        const double left = double(i) * sceneCellSize() + capLeft;
        entries[i]->setFrame(QRectF(QPointF(left, middle - size.height() / 2), size));
        right = left + size.width();
    }
    scroll_->setContentSize(QSizeF(entries.empty() ? 0.0 : right + capRight, scroll_->bounds().height()));
}

// The entries refer to their tiles weakly and the strip's view tree keeps them alive; those not
// made or already gone are left out.
std::vector<std::shared_ptr<QFNSceneSelectScene>> QFNSceneSelect::madeEntries() const {
    std::vector<std::shared_ptr<QFNSceneSelectScene>> out;
    for (const Entry& e : sceneConfigurations_)
        if (auto scene = e.scene.lock()) out.push_back(scene);
    return out;
}

// Asking for the tiles builds them even while the panel is closed.
std::vector<std::shared_ptr<QFNSceneSelectScene>> QFNSceneSelect::sceneEntries() {
    makeEntries();
    return madeEntries();
}

void QFNSceneSelect::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != scroll_.get()) return;
    const double x = scrollView.contentOffset().x();
    // Each shadow fades in over one cell of hidden content. With cells of 160, offset 80 gives the
    // left one 0.5. On the right, content 1000 in a view of 600 at offset 320 leaves 80, again
    // 0.5. Overscrolling or content shorter than the view gives a negative value, which is clamped
    // to 0.
    shadowLeft_->setAlpha(clamp01(x / sceneCellSize()));
    shadowRight_->setAlpha(
        clamp01((scrollView.contentSize().width() - scrollView.bounds().width() - x) / sceneCellSize()));
    ui::View::performWithoutAnimation([&] {
        // A cap is either on or off. The caps are the cover's mask, so a cap at 0 stops the cover
        // from painting over that end once nothing more is hidden there.
        capLeft_->setAlpha(shadowLeft_->alpha() == 0 ? 0 : 1);
        capRight_->setAlpha(shadowRight_->alpha() == 0 ? 0 : 1);
    });
    didScrollToOffset(x);
}

// The picker spans its whole superview, so a hit on the picker itself, and not on one of its
// parts, is turned into null and the touch can reach what lies behind.
ui::ViewRef QFNSceneSelect::hitTest(const QPointF& point) {
    ui::ViewRef hit = ui::View::hitTest(point);
    return hit.get() == this ? nullptr : hit;
}

void QFNSceneSelect::setContentGroup(const QFNContentGroupRef& group) {
    // Compared by identity: giving the same group again keeps the tiles, the selection and the
    // scroll position.
    const bool changed = group != contentGroup_.lock();
    contentGroup_ = group;
    if (changed) _updateScenes();
}

void QFNSceneSelect::_updateScenes() {
    // The tiles must leave the strip before the list is cleared, as the list is how they are
    // found.
    for (const auto& entry : madeEntries()) entry->removeFromSuperview();
    sceneConfigurations_.clear();
    entriesMade_ = false;
    selected_.reset();
    selectedConfiguration_.reset();
    visitedConfigurations_.clear();
    scroll_->setContentSize(QSizeF());
    if (const QFNContentGroupRef group = contentGroup_.lock())
        for (const QFNContentConfigurationRef& configuration : group->contentConfigurations())
            if (configuration && !configuration->thumbName().isNull())
                sceneConfigurations_.push_back({configuration, {}});
    layoutStrip();
    scroll_->setContentOffset(QPointF());
    scroll_->layoutIfNeeded();
    // Called by hand because setting an offset that is already zero need not report a scroll, yet
    // the shadows and caps must fit the new length.
    scrollViewDidScroll(*scroll_);
    // An open panel needs its new tiles now; a closed one leaves them to slideOpen.
    if (open_) makeEntries();
}

void QFNSceneSelect::makeEntries() {
    if (entriesMade_) return;
    // Set before the tiles are made, since layoutStrip below reads it to choose between the
    // estimated length and the real tiles.
    entriesMade_ = true;
    const QFNContentGroupRef group = contentGroup_.lock();
    const auto selected = selectedConfiguration_.lock();
    for (Entry& e : sceneConfigurations_) {
        const QFNContentConfigurationRef configuration = e.configuration.lock();
        if (!configuration || !group) continue;
        auto entry = std::make_shared<QFNSceneSelectScene>(configuration->thumbName(), configuration);
        const bool visited =
            std::any_of(visitedConfigurations_.begin(), visitedConfigurations_.end(),
                        [&](const std::weak_ptr<QFNContentConfiguration>& v) { return v.lock() == configuration; });
        // A scene counts as visited if it was selected before its tile existed or if the settings
        // have it on record for this group.
        entry->setVisited(visited || QFNSettings::isSceneVisited(configuration->contentTrackedName(), group->name()));
        // A shared pointer caught in the tile's own action would keep the tile alive for ever. The
        // raw one is enough, because the action belongs to the tile.
        QFNSceneSelectScene* raw = entry.get();
        entry->addTarget(this, ui::TouchUpInside, [this, raw](ui::Control&) { _handleScene(*raw); });
        // Later entries lie behind earlier ones.
        scroll_->insertSubview(entry, 0);
        // Stored weakly, after the strip has taken the tile in; the local pointer ends with this
        // pass of the loop.
        e.scene = entry;
        if (configuration == selected) {
            selected_ = entry;
            entry->setSelected(true);
        }
    }
    // The remembered visits now live in the tiles, and later selections mark their tile directly.
    visitedConfigurations_.clear();
    layoutStrip();
    scroll_->layoutIfNeeded();
    scrollViewDidScroll(*scroll_);
}

// The old selection is dropped first, so null or a configuration not in the list leaves nothing
// selected.
void QFNSceneSelect::selectSceneForContentConfiguration(const QFNContentConfigurationRef& configuration) {
    if (auto previous = selected_.lock()) previous->setSelected(false);
    selected_.reset();
    selectedConfiguration_.reset();
    if (!configuration) return;
    for (const Entry& e : sceneConfigurations_) {
        if (e.configuration.lock() != configuration) continue;
        selectedConfiguration_ = configuration;
        if (auto scene = e.scene.lock()) {
            selected_ = scene;
            scene->setSelected(true);
            scene->setVisited(true);
        } else {
            // There is no tile to mark yet, so the visit is kept for makeEntries. If A and then B
            // are selected before the first opening, both tiles come up visited and B alone
            // selected.
            visitedConfigurations_.push_back(configuration);
        }
        return;
    }
}

QFNContentConfigurationRef QFNSceneSelect::contentConfigurationForSelectedScene() const {
    return selectedConfiguration_.lock();
}

// An overlay alpha of 0 stands for a closed picker, which offers no focus. An open one prefers the
// selected tile and falls back to the home button.
ui::ViewRef QFNSceneSelect::preferredFocusedView() const {
    if (overlay_->alpha() == 0) return nullptr;
    if (auto scene = selected_.lock()) return scene;
    return home_;
}

void QFNSceneSelect::makeInteractable(bool interactable) {
    // The picker closes at once in both cases. The tab is hidden after this call and not before,
    // because closing without animation sets the tab's alpha back to 1.
    slideOpen(false, false);
    if (!interactable) tab_->setAlpha(0);
}

void QFNSceneSelect::slideOpen(bool open, bool animated) {
    open_ = open;
    // Tiles are made before the changes below run, so the panel slides in with its strip already
    // filled.
    if (open) makeEntries();
    if (open) tab_->setAlpha(1);
    top_ = open ? 0 : -contentHeight();
    const double duration = open ? kOpenDuration : kCloseDuration;
    auto changes = [this, open] {
        tab_->setSelected(open);
        setNeedsLayout();
        // Laying out inside the block makes the new frames part of the animation; left to a later
        // pass, the panel would jump.
        layoutIfNeeded();
        overlay_->setAlpha(open ? 1 : 0);
    };
    // Does nothing after opening. After closing, the tab fades to 1 if the slide ran to its end,
    // and is set to 1 directly if it was cut short.
    auto completion = [this, open](bool finished) {
        if (open) return;
        if (finished)
            ui::View::animate(kCloseDuration, 0, {ui::AnimationCurve::EaseInOut, true, false},
                              [this] { tab_->setAlpha(1); });
        else
            tab_->setAlpha(1);
    };
    if (animated) {
        ui::View::animate(duration, 0, {ui::AnimationCurve::EaseInOut, true, false}, changes, completion);
    } else {
        ui::View::performWithoutAnimation(changes);
        // False takes the direct branch, so an unanimated close starts no fade either.
        completion(false);
    }
}

// Made on first request and placed just above the cover. layoutSubviews then keeps it at the
// panel's size, and with interaction off it does not take the strip's touches.
const ui::ViewRef& QFNSceneSelect::contentAboveScroll() {
    if (!contentAboveScroll_) {
        contentAboveScroll_ = ui::View::make(contentView_->bounds());
        contentAboveScroll_->setUserInteractionEnabled(false);
        contentView_->insertSubviewAbove(contentAboveScroll_, scrollOverlay_.get());
    }
    return contentAboveScroll_;
}

// Pressing a tile does not select it here; that happens when selectSceneForContentConfiguration is
// called. If the configuration is gone, the key is still sent, with an empty value.
void QFNSceneSelect::_handleScene(QFNSceneSelectScene& entry) {
    const QFNContentConfigurationRef configuration = entry.contentConfiguration();
    foundation::NotificationCenter::defaultCenter().post(
        QFNSceneSelectScenePressedNotification, foundation::NotificationObject(&entry),
        {{QFNNotificationContentConfigurationKey, configuration ? foundation::boxObject(configuration) : QVariant()}});
}

void QFNSceneSelect::_handleHome(ui::Control& sender) {
    if (&sender != home_.get()) return;
    foundation::NotificationCenter::defaultCenter().post(QFNSceneSelectHomePressedNotification);
}

void QFNSceneSelect::_handleTab(ui::Control& sender) {
    if (&sender != tab_.get()) return;
    // The tab's selected flag doubles as the open state, so its opposite is the state to go to.
    // slideOpen runs before the post because it changes the flag that the notification carries.
    slideOpen(!tab_->isSelected(), true);
    foundation::NotificationCenter::defaultCenter().post(QFNSceneSelectTabPressedNotification, {},
                                                         {{QFNNotificationObjectKey, tab_->isSelected()}});
}

// Lets code press the tab under a user's conditions: nothing happens while the picker has no
// superview or is hidden, or while the tab is, as after makeInteractable(false).
void QFNSceneSelect::pressTab() {
    if (!superview() || alpha() <= 0 || tab_->alpha() <= 0) return;
    _handleTab(*tab_);
}

void QFNSceneSelect::_handleOverlay(ui::Control& sender) {
    if (&sender == overlay_.get()) slideOpen(false, true);
}
