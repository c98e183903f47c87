/*
 * Shows an artwork through a mask tile that fades in and grows, and plays an optional narration.
 * viewWillAppear rebuilds the artwork and mask and takes the holding time from the narration's
 * length, and viewDidAppear starts the sound. The artwork is owned by a load-managed wrapper and
 * only watched through a weak pointer, so later steps must cope with its absence. An empty name
 * switches off its half of the work.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/random.h>
#include <platform/animation/animation.h>
#include <platform/media/audioplayer.h>
#include <library/model/QFNRuntimeExtensions.h>
#include <player/base/QFNPageSupport.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/story/QFNFadingArtLoadingViewController.h>
#include <player/theme/QFNSettings.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Owns a view for the page's load: unloading it takes the view off the screen.
class LoadManagedView : public foundation::Object {
public:
    explicit LoadManagedView(ui::ViewRef shown) : view(std::move(shown)) {}
    ui::ViewRef view;
    void unload() override {
        if (view) view->unload();
        view.reset();
    }
};

QPointF middleOf(const QRectF& rect) { return QPointF(rect.x() + rect.width() / 2.0, rect.y() + rect.height() / 2.0); }

// A zero-length animation runs for the platform's default length instead.
constexpr double kDefaultAnimationDuration = 0.25;

} // namespace

QColor QFNFadingArtLoadingViewController::defaultBackgroundColor() {
    static const QColor color = graphics::Color::fromHex(0xFCE4C0, 1.0).toQColor();
    return color;
}

QFNFadingArtLoadingViewController::QFNFadingArtLoadingViewController()
    : QFNFadingArtLoadingViewController(QString(), QString()) {}

QFNFadingArtLoadingViewController::QFNFadingArtLoadingViewController(const QString& artName,
                                                                     const QString& narrationName)
    : artName_(artName), narrationName_(narrationName) {
    setHoldingTime(2.0);
    view()->setBackgroundColor(defaultBackgroundColor());
}

std::shared_ptr<QFNFadingArtLoadingViewController>
QFNFadingArtLoadingViewController::withArtName(const QString& artName, const QString& narrationName) {
    return std::make_shared<QFNFadingArtLoadingViewController>(artName, narrationName);
}

// A missing key gives an empty name, so that part is skipped. The base call comes first because it
// resets the holding time.
void QFNFadingArtLoadingViewController::initWithParameters(const QVariantMap& parameters) {
    QFNLoadingViewController::initWithParameters(parameters);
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
        // Removing the last appearance's artwork keeps repeated appearances from stacking views;
        // after an unload there may be none left.
        if (auto old = background_.lock()) old->removeFromSuperview();
        const QImage art = qfnViewImage(QFNSettings::imageNamed(artName_, nullptr));
        auto artwork = std::make_shared<ui::ImageView>(art);
        // The size must be settled here, because the mask and the covering scale are both computed
        // from the artwork's bounds.
        artwork->sizeToFit();
        addLoadManagedObject(std::make_shared<LoadManagedView>(artwork));
        background_ = artwork;
        artwork->setCenter(middleOf(view()->bounds()));

        // The mask takes the artwork's own bounds, so the tile placed in its middle opens from the
        // centre of the picture.
        auto mask = ui::View::make(artwork->bounds());
        auto tile = std::make_shared<ui::ImageView>(
            qfnViewImage(quillonBaseResourceImageNamed(QStringLiteral("loading-mask"))));
        tile->sizeToFit();
        // Multiplying by 2^-32 maps the draw to 0 up to but not including 1, then to an angle in
        // radians: a draw of 2^30 gives a quarter turn, pi / 2.
        const double turn = double(foundation::random32()) * std::ldexp(1.0, -32) * 2.0 * std::numbers::pi;
        _configureMaskTile(tile, middleOf(mask->bounds()), 0.0, 1.0, turn, 4.0);
        mask->addSubview(tile);
        artwork->setMaskView(mask);

        _fillDeviceScreenWithBackground();
        // Index 0 puts the artwork beneath the views already on the page.
        view()->insertSubview(artwork, 0);
    }
    if (!narrationName_.isEmpty()) {
        const QString path = narrationPath();
        const double length = path.isEmpty() ? 0.0 : media::AudioPlayer::durationOfFile(path);
        // A missing file or an unusable length counts as 0, leaving a hold of 0.5 s; a narration
        // of 3.2 s holds for 3.7 s.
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

// Sets the tile's own state to the invisible start and lets an animation group show the growth on
// top of it. The rotation is in radians and the delay in seconds; the group lasts for what the
// delay leaves of the holding time.
void QFNFadingArtLoadingViewController::_configureMaskTile(const std::shared_ptr<ui::ImageView>& tile,
                                                           const QPointF& point, double delay, double finalOpacity,
                                                           double rotation, double finalScale) {
    if (!tile) return;
    const double degrees = rotation * 180.0 / std::numbers::pi;
    // The smallest normal float stands in for zero: a scale of 0 would make the matrix all zeros
    // and lose the angle.
    const double tiny = double(std::numeric_limits<float>::min());
    tile->setCenter(point);
    tile->setAlpha(0);
    const QTransform start = QTransform().rotate(degrees).scale(tiny, tiny);
    tile->setTransform(start);

    auto group = animation::AnimationGroup::animation();
    const double duration = holdingTime() - delay;
    // A holding time of 2.0 with a delay of 0.5 gives 1.5 s; when nothing is left, the default of
    // 0.25 s is used.
    group->setDuration(duration > 0 ? duration : kDefaultAnimationDuration);
    group->setBeginTime(animation::currentMediaTime() + delay);
    // Forward fill and staying attached keep the end state on show. Without them the tile would
    // fall back to its own alpha of 0 and hide the artwork again.
    group->setFillMode(animation::FillMode::Forwards);
    group->setRemovedOnCompletion(false);

    auto opacity = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("alpha"));
    opacity->setFromValue(tile->modelValueForKeyPath(QStringLiteral("alpha")));
    opacity->setToValue(finalOpacity);
    opacity->setDuration(group->duration());
    auto transform = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("transform"));
    transform->setFromValue(tile->modelValueForKeyPath(QStringLiteral("transform")));
    // A throwaway view turns the end transform into the same form as the start value, which is
    // read from the tile by the same key path.
    ui::View probe;
    // The angle equals the starting one, so the tile grows without spinning.
    probe.setTransform(QTransform().rotate(degrees).scale(finalScale, finalScale));
    transform->setToValue(probe.modelValueForKeyPath(QStringLiteral("transform")));
    transform->setDuration(group->duration());
    group->setAnimations({opacity, transform});
    tile->addAnimation(group, QString());
}

bool QFNFadingArtLoadingViewController::updateForScreen() {
    if (!QFNLoadingViewController::updateForScreen()) return false;
    if (const auto artwork = background_.lock()) {
        // The fill below sets a transform only when it must enlarge, so an enlargement for an
        // earlier, bigger screen would otherwise remain.
        artwork->setTransform(QTransform());
        artwork->setCenter(middleOf(presentingBounds()));
        _fillDeviceScreenWithBackground();
    }
    return true;
}

void QFNFadingArtLoadingViewController::_fillDeviceScreenWithBackground() {
    const auto artwork = background_.lock();
    if (!artwork) return;
    const QSizeF size = artwork->bounds().size();
    // A picture without area has nothing to show and would divide by zero below.
    if (size.width() == 0 || size.height() == 0) return;
    const QRectF screen = presentingBounds();
    // The larger ratio covers both sides: art of 1000 x 500 on a screen of 1200 x 900 gives 1.2
    // and 1.8, so 1.8 makes it 1800 x 900. Art that already covers the screen is not shrunk.
    const double s = std::max(screen.width() / size.width(), screen.height() / size.height());
    if (s > 1.0) artwork->setTransform(QTransform::fromScale(s, s));
}
