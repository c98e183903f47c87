// Loading screens: the holding timer, the fading artwork, the generic screen with
// its glinting label, the movie screen.

#include <foundation/bundle.h>
#include <foundation/mainqueue.h>
#include <foundation/random.h>
#include <animation/animation.h>
#include <graphics/fonts.h>
#include <media/audioplayer.h>
#include <model/QFNRuntimeExtensions.h>
#include <player/QFNLoadingViewController.h>
#include <player/QFNPageSupport.h>
#include <player/QFNPlayerConstants.h>
#include <player/QFNSettings.h>
#include <player/QFNUIKitExtensions.h>

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>

namespace {

// Owns a view for the page's load: unloading it takes the view off the screen.
class LoadManagedView : public foundation::Object {
public:
    explicit LoadManagedView(ui::ViewRef shown) : view(std::move(shown)) {}
    ui::ViewRef view;
    void unload() override {
        // Dropping the reference after unloading makes a second unload do nothing.
        if (view) view->unload();
        view.reset();
    }
};

QPointF middleOf(const QRectF& rect) { return QPointF(rect.x() + rect.width() / 2.0, rect.y() + rect.height() / 2.0); }

// A zero-length animation runs for the platform's default length instead.
constexpr double kDefaultAnimationDuration = 0.25;

} // namespace

// ---- Holding ----

QFNLoadingViewController::QFNLoadingViewController() = default;

void QFNLoadingViewController::initWithParameters(const QVariantMap& parameters) {
    QFNViewController::initWithParameters(parameters);
    setTrackedName(QStringLiteral("QFNTrackingUntrackedName"));
    // Subclasses that want a holding time set it after this call, since any earlier value is lost
    // here.
    holdingTime_ = 0;
    setVisibility(0);
}

void QFNLoadingViewController::setCompletion(TransitionCompletion completion) {
    completion_ = std::move(completion);
    // Every new completion makes older timers stale. If one transition takes serial 1 and the next
    // serial 2, the first timer finds 2 and does nothing. A completion set directly, without
    // beginTransitionWithCompletion, has no timer of its own and waits for a call of
    // finishTransition.
    ++holdSerial_;
}

void QFNLoadingViewController::beginTransitionWithCompletion(TransitionCompletion completion) {
    setCompletion(std::move(completion));
    // Read after setCompletion, which raises the serial; read before it, the timer would never
    // match.
    const quint64 serial = holdSerial_;
    // The timer holds the screen weakly, so a pending hold does not keep it alive. If the screen
    // is gone by then, its completion is not called.
    const std::weak_ptr<QFNLoadingViewController> weak = refAs<QFNLoadingViewController>();
    foundation::dispatchAfter(holdingTime_, [weak, serial] {
        const auto screen = weak.lock();
        // A later transition's completion waits for that transition's own timer.
        if (screen && screen->holdSerial_ == serial) screen->finishTransition();
    });
}

void QFNLoadingViewController::finishTransition() {
    if (!completion_) return;
    // The completion is taken out of the member before it runs, so it may store a new one for a
    // next transition without that being wiped afterwards. A second call finds nothing and
    // returns. The explicit null is needed because a moved-from std::function has an unspecified
    // state.
    TransitionCompletion completion = std::move(completion_);
    completion_ = nullptr;
    // The root has moved on when the screen is no longer shown.
    if (view() && view()->isInWindow()) completion();
}

// ---- Fading art ----

QColor QFNFadingArtLoadingViewController::defaultBackgroundColor() {
    static const QColor color = graphics::Color::fromHex(0xFCE4C0, 1.0).toQColor();
    return color;
}

QFNFadingArtLoadingViewController::QFNFadingArtLoadingViewController()
    : QFNFadingArtLoadingViewController(QString(), QString()) {}

QFNFadingArtLoadingViewController::QFNFadingArtLoadingViewController(const QString& artName,
                                                                     const QString& narrationName)
    : artName_(artName), narrationName_(narrationName) {
    // Also the length of the mask's growth, which _configureMaskTile derives from the holding
    // time. withArtName uses this constructor alone and so keeps the 2 seconds; a later
    // initWithParameters sets them back to 0.
    setHoldingTime(2.0);
    view()->setBackgroundColor(defaultBackgroundColor());
}

std::shared_ptr<QFNFadingArtLoadingViewController>
QFNFadingArtLoadingViewController::withArtName(const QString& artName, const QString& narrationName) {
    return std::make_shared<QFNFadingArtLoadingViewController>(artName, narrationName);
}

void QFNFadingArtLoadingViewController::initWithParameters(const QVariantMap& parameters) {
    QFNLoadingViewController::initWithParameters(parameters);
    // A missing key gives an empty string, which viewWillAppear takes as no artwork or no
    // narration.
    artName_ = parameters.value(QFNLoadingConfigurationFadingArtName).toString();
    narrationName_ = parameters.value(QFNLoadingConfigurationFadingAudioName).toString();
    view()->setBackgroundColor(std::nullopt);
}

QString QFNFadingArtLoadingViewController::narrationPath() const {
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    if (!bundle || !foundation::Bundle::isPlainFileName(narrationName_)) return {};
    return bundle->pathForResource(narrationName_, QStringLiteral("caf"));
}

void QFNFadingArtLoadingViewController::viewWillAppear(bool animated) {
    QFNLoadingViewController::viewWillAppear(animated);
    if (!artName_.isEmpty()) {
        // The screen can appear more than once, so the artwork of the previous appearance goes
        // first or the two would stack up.
        if (auto old = background_.lock()) old->removeFromSuperview();
        const QImage art = qfnViewImage(QFNSettings::imageNamed(artName_, nullptr));
        auto artwork = std::make_shared<ui::ImageView>(art);
        // The fitted bounds are the basis for the centre, the mask's size and the scale that fills
        // the screen, so this comes before all three.
        artwork->sizeToFit();
        addLoadManagedObject(std::make_shared<LoadManagedView>(artwork));
        // Set before _fillDeviceScreenWithBackground, which finds the artwork through this member.
        // The reference is weak and does not keep the view alive.
        background_ = artwork;
        artwork->setCenter(middleOf(view()->bounds()));

        auto mask = ui::View::make(artwork->bounds());
        auto tile = std::make_shared<ui::ImageView>(
            qfnViewImage(quillonBaseResourceImageNamed(QStringLiteral("loading-mask"))));
        tile->sizeToFit();
        // Scales a 32-bit random number to an angle from 0 up to, but not including, a full turn
        // in radians. For example, 2^30 gives 0.25 and so a quarter turn, pi / 2.
        const double turn = double(foundation::random32()) * std::ldexp(1.0, -32) * 2.0 * std::numbers::pi;
        _configureMaskTile(tile, middleOf(mask->bounds()), 0.0, 1.0, turn, 4.0);
        mask->addSubview(tile);
        artwork->setMaskView(mask);

        _fillDeviceScreenWithBackground();
        view()->insertSubview(artwork, 0);
    }
    if (!narrationName_.isEmpty()) {
        const QString path = narrationPath();
        const double length = path.isEmpty() ? 0.0 : media::AudioPlayer::durationOfFile(path);
        // A length that is zero, negative, infinite or not a number counts as 0. A narration of
        // 3.2 s holds for 3.7 s, an unreadable one for 0.5 s. The value replaces the holding time
        // rather than adding to it, so repeated appearances do not lengthen the hold.
        setHoldingTime((std::isfinite(length) && length > 0 ? length : 0.0) + 0.5);
    }
}

void QFNFadingArtLoadingViewController::viewDidAppear(bool animated) {
    QFNLoadingViewController::viewDidAppear(animated);
    if (!narrationName_.isEmpty()) activateSoundEffectWithPath(narrationPath());
}

void QFNFadingArtLoadingViewController::unload() {
    QFNLoadingViewController::unload();
    background_.reset();
}

void QFNFadingArtLoadingViewController::_configureMaskTile(const std::shared_ptr<ui::ImageView>& tile,
                                                           const QPointF& point, double delay, double finalOpacity,
                                                           double rotation, double finalScale) {
    if (!tile) return;
    // The rotation comes in radians, while QTransform::rotate takes degrees.
    const double degrees = rotation * 180.0 / std::numbers::pi;
    // The smallest normal float instead of 0: the tile is invisibly small, yet its matrix still
    // carries the rotation, which a zero scale would wipe out.
    const double tiny = double(std::numeric_limits<float>::min());
    tile->setCenter(point);
    tile->setAlpha(0);
    const QTransform start = QTransform().rotate(degrees).scale(tiny, tiny);
    tile->setTransform(start);

    auto group = animation::AnimationGroup::animation();
    // The growth ends together with the hold: 2.0 s of holding with a delay of 0.5 s leaves 1.5 s.
    // When nothing is left, as with a holding time of 0, the default of 0.25 s applies.
    const double duration = holdingTime() - delay;
    group->setDuration(duration > 0 ? duration : kDefaultAnimationDuration);
    group->setBeginTime(animation::currentMediaTime() + delay);
    // The tile's own alpha and transform stay at their hidden start values. Without this fill mode
    // and the next line the tile would fall back to them at the end and the artwork would vanish.
    group->setFillMode(animation::FillMode::Forwards);
    group->setRemovedOnCompletion(false);

    auto opacity = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("alpha"));
    // Reads the alpha set above, as the transform animation below reads the start transform, so
    // both must be set on the tile before this point.
    opacity->setFromValue(tile->modelValueForKeyPath(QStringLiteral("alpha")));
    opacity->setToValue(finalOpacity);
    opacity->setDuration(group->duration());
    auto transform = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("transform"));
    transform->setFromValue(tile->modelValueForKeyPath(QStringLiteral("transform")));
    // A throwaway view that turns the final transform into the same variant form as the start
    // value. Both ends have the same angle, so only the scale differs.
    ui::View probe;
    probe.setTransform(QTransform().rotate(degrees).scale(finalScale, finalScale));
    transform->setToValue(probe.modelValueForKeyPath(QStringLiteral("transform")));
    transform->setDuration(group->duration());
    group->setAnimations({opacity, transform});
    tile->addAnimation(group, QString());
}

void QFNFadingArtLoadingViewController::_fillDeviceScreenWithBackground() {
    const auto artwork = background_.lock();
    if (!artwork) return;
    const QSizeF size = artwork->bounds().size();
    // An artwork without an image can have an empty size, which would divide by zero below.
    if (size.width() == 0 || size.height() == 0) return;
    const QRectF screen = presentingBounds();
    // The larger ratio covers the screen in both directions. An artwork of 512 x 512 on a screen
    // of 1024 x 768 gives max(2, 1.5) = 2 and overlaps above and below; the smaller ratio would
    // leave bars. Larger artworks give a factor below 1 and keep their own size.
    const double s = std::max(screen.width() / size.width(), screen.height() / size.height());
    if (s > 1.0) artwork->setTransform(QTransform::fromScale(s, s));
}

// ---- Generic ----

QFNGenericLoadingViewController::QFNGenericLoadingViewController() {
    view()->setBackgroundColor(QFNSettings::loadingBackgroundColor().toQColor());
    // Called directly, so the subviews exist as soon as the object is made and are built once per
    // instance.
    viewDidLoad();
}

std::shared_ptr<QFNGenericLoadingViewController> QFNGenericLoadingViewController::mainInstance() {
    static std::once_flag once;
    static std::shared_ptr<QFNGenericLoadingViewController> instance;
    // The static pointer keeps this screen for the rest of the program, which is why
    // viewWillAppear fetches image and colours again instead of relying on those read at
    // construction.
    std::call_once(once, [] {
        instance = std::make_shared<QFNGenericLoadingViewController>();
        instance->initWithParameters({});
    });
    return instance;
}

QPointF QFNGenericLoadingViewController::pageMiddle() const {
    const QRectF bounds = sceneBounds();
    // Only the size counts, not the origin: 1024 x 768 gives (512, 384). The absolute values keep
    // the point positive for a rectangle with negative sides.
    return QPointF(std::abs(bounds.width()) / 2.0, std::abs(bounds.height()) / 2.0);
}

void QFNGenericLoadingViewController::viewDidLoad() {
    auto sprite = std::make_shared<ui::ImageView>(qfnViewImage(QFNSettings::loadingImage()));
    sprite->sizeToFit();
    sprite->setCenter(pageMiddle());
    view()->addSubview(sprite);
    sprite_ = sprite;

    auto label = std::make_shared<ui::Label>();
    const double fontSize = 24.0 * deviceAssetRelativeScale();
    // The system font of the same size steps in when the custom font cannot be had.
    label->setFont(QFNFontExtensions::customFontWithName(QStringLiteral("Gotham-Light"), fontSize)
                       .value_or(graphics::systemFont(fontSize)));
    label->setTextColor(QFNSettings::loadingTextColor().toQColor());
    label->setPreferredMaxLayoutWidth(view()->bounds().width());
    label->setNumberOfLines(0);
    label->setLineBreakMode(graphics::LineBreakMode::TruncateTail);
    label->setText(QStringLiteral("LOADING"));
    // Needs the font and the text already set; the glint view below takes its frame from the
    // resulting bounds.
    label->sizeToFit();
    label_ = label;

    auto glint = std::make_shared<QFNGlintView>();
    // The frame comes before the content, because setContentView sizes the band from the current
    // bounds. Glinting is switched on last, so the setters before it start no sweep.
    glint->setFrame(label->bounds());
    glint->setContentView(label);
    glint->setPause(QFNGlintView::DefaultPause / 2.0);
    glint->setSpeed(QFNGlintView::DefaultSpeed * 2.0);
    glint->setGlinting(true);
    view()->insertSubview(glint, 0);
    labelContainer_ = glint;
}

void QFNGenericLoadingViewController::viewWillAppear(bool animated) {
    QFNLoadingViewController::viewWillAppear(animated);
    const auto sprite = sprite_.lock();
    const auto label = label_.lock();
    const auto container = labelContainer_.lock();
    const QPointF middle = pageMiddle();
    const QImage image = qfnViewImage(QFNSettings::loadingImage());
    if (sprite) {
        sprite->setImage(image);
        // Without an image the sprite keeps its old size and place, and the label moves to the
        // middle of the page below.
        if (!image.isNull()) {
            sprite->sizeToFit();
            sprite->setCenter(middle);
        }
    }
    if (container) {
        const bool hasImage = sprite && !sprite->image().isNull();
        // Puts the label's top edge on the image's bottom edge. With a middle of 384, an image 200
        // high and a label 30 high, the label's centre is at 384 + 100 + 15 = 499.
        const double y =
            hasImage ? middle.y() + sprite->bounds().height() / 2.0 + container->bounds().height() / 2.0 : middle.y();
        container->setCenter(QPointF(middle.x(), y));
    }
    if (label) label->setTextColor(QFNSettings::loadingTextColor().toQColor());
    view()->setBackgroundColor(QFNSettings::loadingBackgroundColor().toQColor());
}

// ---- Movie ----

QFNMovieLoadingViewController::QFNMovieLoadingViewController() = default;

QFNMovieLoadingViewController::QFNMovieLoadingViewController(const QString& movieName, const QString& path) {
    // Comes first because it resets the tracked name and the holding time; the movie's length is
    // added to that 0 at the end.
    initWithParameters({});
    view()->setBackgroundColor(QColor(Qt::black));
    moviePlayer_ = std::make_shared<QFNMoviePlayerController>();
    moviePlayer_->setTrackedName(movieName);
    moviePlayer_->setContentURL(QUrl::fromLocalFile(path));
    if (const auto layer = moviePlayer_->layer()) {
        layer->setFrame(presentingBounds());
        view()->addSubview(layer);
    }
    const double length = moviePlayer_->duration();
    setHoldingTime((std::isfinite(length) && length > 0 ? length : 0.0) + holdingTime());
}

std::shared_ptr<QFNMovieLoadingViewController> QFNMovieLoadingViewController::withMovieName(const QString& movieName,
                                                                                            const QString& path) {
    return std::make_shared<QFNMovieLoadingViewController>(movieName, path);
}

void QFNMovieLoadingViewController::viewDidAppear(bool animated) {
    QFNLoadingViewController::viewDidAppear(animated);
    // The default constructor makes no player, so such a screen has nothing to play.
    if (moviePlayer_) moviePlayer_->play();
}

// ---- Glint ----

namespace {
// Names both the animated value and the animation itself, so restartSweep can remove the sweep it
// added.
const QString kGlintKey = QStringLiteral("glintPosition");
}

// Paints the band over the content view, only where the content is opaque.
class QFNGlintView::Band : public ui::View {
public:
    explicit Band(QFNGlintView* owner) : owner_(owner) { setUserInteractionEnabled(false); }
    void draw(QPainter& painter, const QRectF& rect) const override {
        (void)rect;
        const ui::ViewRef& content = owner_->contentView();
        const double x = owner_->glintPosition();
        // Leaves before the costly snapshot while the band is outside the view: during the pause,
        // past the right edge, or when glinting is off and the position is minus infinity.
        if (!content || x + owner_->glintWidth() <= 0 || x >= bounds().width()) return;
        const QImage picture = content->snapshot(2.0);
        if (picture.isNull()) return;
        QImage band(picture.size(), QImage::Format_ARGB32_Premultiplied);
        // Matches the snapshot's 2 pixels per point, so the painter below works in points like the
        // glint position.
        band.setDevicePixelRatio(2.0);
        band.fill(Qt::transparent);
        {
            // The inner block ends this painter before the finished image is drawn.
            QPainter p(&band);
            // Beyond its ends the gradient continues with its transparent end colours, so filling
            // the whole area brightens only the band. It is brightest in the middle, 18 points
            // from the left edge for a width of 36.
            QLinearGradient gradient(x, 0, x + owner_->glintWidth(), 0);
            gradient.setColorAt(0, QColor(255, 255, 255, 0));
            gradient.setColorAt(0.5, QColor(255, 255, 255, 200));
            gradient.setColorAt(1, QColor(255, 255, 255, 0));
            p.fillRect(QRectF(QPointF(0, 0), bounds().size()), gradient);
            // Multiplies the band by the alpha of the picture drawn next: it stays over opaque
            // pixels, fades over half-transparent ones and disappears elsewhere.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(QPointF(0, 0), picture);
        }
        painter.drawImage(content->frame().topLeft(), band);
    }

private:
    QFNGlintView* owner_;
};

QFNGlintView::QFNGlintView() {
    setUserInteractionEnabled(false);
    band_ = std::make_shared<Band>(this);
    addSubview(band_);
}

void QFNGlintView::setContentView(const ui::ViewRef& view) {
    if (content_) content_->removeFromSuperview();
    content_ = view;
    // Index 0 keeps the content beneath the band, which was added in the constructor.
    if (content_) insertSubview(content_, 0);
    band_->setFrame(bounds());
    restartSweep();
}

void QFNGlintView::setPause(double seconds) {
    pause_ = std::max(0.0, seconds);
    restartSweep();
}

void QFNGlintView::setSpeed(double pointsPerSecond) {
    // Zero, negative and not-a-number speeds fall back to the default, so the division in
    // restartSweep has a positive divisor.
    speed_ = pointsPerSecond > 0 ? pointsPerSecond : DefaultSpeed;
    restartSweep();
}

void QFNGlintView::setGlinting(bool glinting) {
    glinting_ = glinting;
    restartSweep();
}

double QFNGlintView::glintPosition() const {
    if (!glinting_) return -std::numeric_limits<double>::infinity();
    return presentationValue(kGlintKey).toDouble();
}

void QFNGlintView::restartSweep() {
    removeAnimationForKey(kGlintKey);
    if (!glinting_) return;
    // The band waits off the left edge for the pause, then crosses the view.
    const double wait = pause_ * speed_;
    // The pause is turned into extra distance, so one steady animation covers wait and crossing.
    // With a pause of 1 s, a speed of 320, a band of 36 and a view 200 wide, it runs from -356 to
    // 200 in 1.7375 s, the first second of it unseen.
    const double from = -glintWidth_ - wait, to = bounds().width();
    auto sweep = animation::BasicAnimation::animationWithKeyPath(kGlintKey);
    sweep->setFromValue(from);
    sweep->setToValue(to);
    sweep->setDuration((to - from) / speed_);
    sweep->setRepeatCount(animation::kRepeatForever);
    addAnimation(sweep, kGlintKey);
}

QVariant QFNGlintView::modelValueForKeyPath(const QString& keyPath) const {
    // Without a running sweep the band's place is infinitely far left, the same answer
    // glintPosition gives when glinting is off, so nothing is drawn.
    if (keyPath == kGlintKey) return -std::numeric_limits<double>::infinity();
    return ui::View::modelValueForKeyPath(keyPath);
}

void QFNGlintView::applyPresentationValue(const QString& keyPath, const QVariant& value) {
    if (keyPath != kGlintKey) return ui::View::applyPresentationValue(keyPath, value);
    // The value is not stored; drawing asks glintPosition for the current one, so a repaint is
    // enough.
    band_->setNeedsDisplay();
}

void QFNGlintView::presentationValueCleared(const QString& keyPath) {
    if (keyPath != kGlintKey) return ui::View::presentationValueCleared(keyPath);
    // One more repaint removes the band left over from the last frame of the sweep.
    band_->setNeedsDisplay();
}

void QFNGlintView::unload() {
    // The sweep repeats forever, so it is stopped before the base class unloads. Glinting stays
    // off until it is switched on again.
    setGlinting(false);
    ui::View::unload();
}
