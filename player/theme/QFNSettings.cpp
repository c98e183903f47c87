/*
 * Static getters and setters front one keyed store of typed theme values, while the reader's
 * progress goes straight to the user defaults. A setter wraps its argument in the value variant or
 * passes none, which deletes the key; a getter looks the key up, checks the held type and supplies
 * the fallback. The store is created on first access and then registers itself as the source from
 * which the runtime's text sprites take the subtitle look. Story parameters pass through the same
 * setters in one batch, and images found on the way are also pushed to the reading overlay if a
 * provider has been installed. A host must register its own picker class before selecting it.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/registry.h>
#include <platform/foundation/userdefaults.h>
#include <platform/graphics/fonts.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNRuntimeExtensions.h>
#include <library/model/QFNStoryParameters.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNLabelNode.h>
#include <player/theme/QFNSettings.h>
#include <player/theme/QFNUIKitExtensions.h>

#include <QDebug>
#include <QFile>
#include <QVariantMap>

#include <mutex>

namespace {

// These two names serve both as the initial values and as the base classes that the class setters
// test a candidate against.
const QString kReadingInterfaceClassName = QStringLiteral("QFNReadingUI");
const QString kSceneSelectClassName = QStringLiteral("QFNSceneSelect");

// Hosts can reach the store by raw key, so these strings act as an interface: changing one cuts
// off a caller that spells the key out itself.
const QString kReadingInterfaceClassKey = QStringLiteral("reading interface class");
const QString kSceneSelectInterfaceClassKey = QStringLiteral("scene select interface class");
const QString kSubtitleFontKey = QStringLiteral("subtitle font");
const QString kSubtitleNormalColorKey = QStringLiteral("subtitle normal color");
const QString kSubtitleHighlightColorKey = QStringLiteral("subtitle highlight color");
const QString kSubtitleUpdateAnimationDurationKey = QStringLiteral("subtitle update animation duration");
const QString kSubtitleTextVerticalOffsetKey = QStringLiteral("subtitle text vertical offset");
const QString kTextAreaBackgroundPatternKey = QStringLiteral("text area background pattern");
const QString kTextAreaMaskKey = QStringLiteral("text area mask");
const QString kTextAreaSizeKey = QStringLiteral("text area size");
const QString kGoToNextImageKey = QStringLiteral("go to next image");
const QString kGoToPreviousImageKey = QStringLiteral("go to previous image");
const QString kGoToNextGlowKey = QStringLiteral("go to next glow");
const QString kGoToPreviousGlowKey = QStringLiteral("go to previous glow");
const QString kSceneSelectBackgroundColorKey = QStringLiteral("scene select background color");
const QString kSceneSelectTabImageKey = QStringLiteral("scene select tab image");
const QString kSceneSelectTabSelectedImageKey = QStringLiteral("scene select tab selected image");
const QString kSceneSelectTabArrowKey = QStringLiteral("scene select tab arrow");
const QString kSceneSelectHomeImageKey = QStringLiteral("scene select home image");
const QString kSceneSelectHomeHighlightedImageKey = QStringLiteral("scene select home highlighted arrow");
const QString kSceneSelectScrollCapLeftKey = QStringLiteral("scene select scroll cap left");
const QString kSceneSelectScrollCapRightKey = QStringLiteral("scene select scroll cap right");
const QString kSceneSelectScrollShadowLeftKey = QStringLiteral("scene select scroll shadow left");
const QString kSceneSelectScrollShadowRightKey = QStringLiteral("scene select scroll shadow right");
const QString kSceneOverlayNormalKey = QStringLiteral("scene select scene overlay normal");
const QString kSceneOverlayHighlightedKey = QStringLiteral("scene select scene overlay highlighted");
const QString kSceneOverlaySelectedKey = QStringLiteral("scene select scene overlay selected");
const QString kSceneUnderneathNormalKey = QStringLiteral("scene select scene underneath normal");
const QString kSceneUnderneathHighlightedKey = QStringLiteral("scene select scene underneath highlighted");
const QString kSceneUnderneathSelectedKey = QStringLiteral("scene select scene underneath selected");
const QString kLoadingBackgroundColorKey = QStringLiteral("loading screen background color");
const QString kLoadingTextColorKey = QStringLiteral("loading screen text color");
const QString kLoadingImageKey = QStringLiteral("loading screen image");

// The four keys of one chaperone sprite sheet.
struct SpriteSheetKeys {
    // The name entry decides whether a sheet is set. The other three hold qint64 counts and are
    // written only together with a non-null name.
    QString name, tiles, rows, columns;
};
const SpriteSheetKeys kEntranceKeys{
    QStringLiteral("reading chaperone entrance image name"), QStringLiteral("reading chaperone entrance tiles"),
    QStringLiteral("reading chaperone entrance rows"), QStringLiteral("reading chaperone entrance columns")};
const SpriteSheetKeys kPromptKeys{
    QStringLiteral("reading chaperone prompt image name"), QStringLiteral("reading chaperone prompt tiles"),
    QStringLiteral("reading chaperone prompt rows"), QStringLiteral("reading chaperone prompt columns")};

// User-defaults keys of the progress flags.
const QString kInitialVersionKey = QStringLiteral("initial version");
// Stored as a map from book name to true. The key strings in this group address data kept between
// launches, so renaming one makes the recorded progress unreachable.
const QString kBookCompletionKey = QStringLiteral("book completion");
// Stored as a map of maps: book name, then scene name, then true. The same scene name in two books
// is therefore tracked separately.
const QString kSceneVisitKey = QStringLiteral("scene visit");
const QString kOnboardingInitiatedKey = QStringLiteral("onboarding initiated");
const QString kStoryInitiatedKey = QStringLiteral("story initiated");

// Being a function-local static, the mutex is constructed on first call, so it exists whenever the
// shared instance is first asked for. It guards only the creation and lookup of the instance, not
// later reads or writes of the store.
std::mutex& instanceLock() {
    static std::mutex lock;
    return lock;
}

// True for a null string as well as for an empty one.
bool isMissingName(const QString& name) { return name.isEmpty(); }

// The stored flag when it is a number; false when absent or of another kind.
bool flagValue(const QVariant& value) {
    // Any nonzero number counts as set, so a stored 1 reads as true and a stored 0 as false.
    const std::optional<foundation::Number> number = foundation::numberFromVariant(value);
    return number && number->toDouble() != 0;
}

// Stores a sheet's name and counts together. The test is for a null name, not an empty one: after
// ("walk", 12, 3, 4), a call with a null name drops the name but leaves 12, 3 and 4 readable,
// whereas an empty non-null name is stored along with the new counts.
void setSpriteSheet(const SpriteSheetKeys& keys, const QString& name, qint64 tiles, qint64 rows, qint64 columns) {
    QFNSettings& settings = QFNSettings::appSettings();
    if (name.isNull()) {
        settings.setValue(keys.name, std::nullopt);
        return;
    }
    settings.setValue(keys.name, QFNSettings::Value(name));
    settings.setValue(keys.tiles, QFNSettings::Value(tiles));
    settings.setValue(keys.rows, QFNSettings::Value(rows));
    settings.setValue(keys.columns, QFNSettings::Value(columns));
}

} // namespace

namespace {
// The runtime's text sprites read the subtitle theme through this.
struct SettingsSubtitleTheme final : QFNSubtitleTheme {
    // Each call goes back to the store instead of keeping a copy, so a later change of theme is
    // visible here without registering a new object.
    std::optional<QFont> subtitleFont() const override { return QFNSettings::subtitleFont(); }
    std::optional<graphics::Color> subtitleNormalColor() const override { return QFNSettings::subtitleNormalColor(); }
    std::optional<graphics::Color> subtitleHighlightColor() const override {
        return QFNSettings::subtitleHighlightColor();
    }
    double subtitleUpdateAnimationDuration() const override { return QFNSettings::subtitleUpdateAnimationDuration(); }
};
} // namespace

// Runs while appSettings() holds its non-recursive lock, so nothing called from here may ask for
// the shared instance. Registering the subtitle theme is fine because that only creates an object
// whose methods use the store later.
QFNSettings::QFNSettings() {
    reset();
    QFNSubtitleTheme::setCurrent(std::make_shared<SettingsSubtitleTheme>());
}

// The lock is released on return, so the caller's work on the returned reference is not covered by
// it. The instance is held by pointer and never deleted, which keeps it usable from destructors
// that run at process exit.
QFNSettings& QFNSettings::appSettings() {
    std::lock_guard guard(instanceLock());
    static QFNSettings* instance = new QFNSettings; // lives for the whole process
    return *instance;
}

// Only the theme dictionary is rebuilt. The overlay provider, the picker classes registered by
// hosts and the progress flags in the user defaults survive a reset.
void QFNSettings::reset() {
    settings_.clear();
    settings_.insert(kReadingInterfaceClassKey, Value(kReadingInterfaceClassName));
    settings_.insert(kSceneSelectInterfaceClassKey, Value(kSceneSelectClassName));
}

// The pointer refers into the hash, so it must not be kept across a later setValue() or reset(). A
// null result means the key is absent.
const QFNSettings::Value* QFNSettings::valueForKey(const QString& key) const {
    const auto it = settings_.constFind(key);
    return it == settings_.constEnd() ? nullptr : &it.value();
}

// Inserting replaces an existing value whatever its type was. Removing a key that is absent does
// nothing.
void QFNSettings::setValue(const QString& key, std::optional<Value> value) {
    if (value)
        settings_.insert(key, std::move(*value));
    else
        settings_.remove(key);
}

// Looks up a key and copies the value out, but only if the variant holds exactly T; no conversion
// takes place. A qint64 2 stored by raw key as the animation duration is thus treated as absent by
// get<double>, and the getter returns its fallback of 0.
template <class T> std::optional<T> QFNSettings::get(const QString& key) {
    const Value* value = appSettings().valueForKey(key);
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(value)) return *typed;
    return std::nullopt;
}

// Callers can't tell an absent key from one holding another type: both give a null image.
graphics::Image QFNSettings::image(const QString& key) { return get<graphics::Image>(key).value_or(graphics::Image()); }

// Returns the image set for the key itself, or else the counterpart flipped left to right. Because
// the fallback is worked out at read time, replacing the counterpart changes this result too,
// until an image of its own is set.
graphics::Image QFNSettings::imageOrMirrored(const QString& key, const QString& counterpart) {
    // A null image can still get in through the raw setter, so presence of the key is not enough
    // to skip the fallback.
    if (auto own = get<graphics::Image>(key); own && !own->isNull()) return *own;
    const graphics::Image other = image(counterpart);
    // Made anew on every call, never stored.
    return other.isNull() ? other : other.resized(-1.0, 1.0);
}

// A null image removes the key, which brings the mirrored fallback back into effect for the keys
// that have one.
void QFNSettings::setImage(const QString& key, const graphics::Image& image) {
    appSettings().setValue(key, image.isNull() ? std::nullopt : std::optional<Value>(image));
}

namespace {
// Turns an optional of one concrete type into the optional variant that setValue() takes. An empty
// input stays empty, so passing none to a colour or font setter deletes the key.
template <class T> std::optional<QFNSettings::Value> boxed(const std::optional<T>& value) {
    if (!value) return std::nullopt;
    return QFNSettings::Value(*value);
}
} // namespace

// ---- Classes ----

QString QFNSettings::readingInterfaceClass() {
    return get<QString>(kReadingInterfaceClassKey).value_or(kReadingInterfaceClassName);
}

void QFNSettings::setReadingInterfaceClass(const QString& className) {
    // The name that gets stored is the resolved one, which need not be spelled like the argument.
    // A class that doesn't fit replaces an earlier valid choice with the default instead of
    // leaving it in place.
    const bool fits = foundation::classIsSubclassOf(className, kReadingInterfaceClassName);
    appSettings().setValue(kReadingInterfaceClassKey,
                           Value(fits ? foundation::resolveClassName(className) : kReadingInterfaceClassName));
}

QString QFNSettings::sceneSelectInterfaceClass() {
    return get<QString>(kSceneSelectInterfaceClassKey).value_or(kSceneSelectClassName);
}

namespace {
// Kept outside the settings dictionary, so registrations stay valid after reset(). As a set it
// ignores a name added twice.
QSet<QString>& hostPickerClasses() {
    static QSet<QString> names;
    return names;
}
} // namespace

// Registering does not select the class, and it has to come first: a name selected before it is
// registered goes through the subclass test and may end up as the default picker.
void QFNSettings::addSceneSelectInterfaceClass(const QString& className) { hostPickerClasses().insert(className); }

void QFNSettings::setSceneSelectInterfaceClass(const QString& className) {
    // Registered host names are tested first and stored exactly as given, since the subclass test
    // below is not meant for them.
    if (hostPickerClasses().contains(className)) {
        appSettings().setValue(kSceneSelectInterfaceClassKey, Value(className));
        return;
    }
    const bool fits = foundation::classIsSubclassOf(className, kSceneSelectClassName);
    appSettings().setValue(kSceneSelectInterfaceClassKey,
                           Value(fits ? foundation::resolveClassName(className) : kSceneSelectClassName));
}

// ---- Subtitles ----

std::optional<QFont> QFNSettings::subtitleFont() { return get<QFont>(kSubtitleFontKey); }
// None removes the key, and the getter then returns none instead of a default font, leaving the
// choice to the reader of the setting.
void QFNSettings::setSubtitleFont(const std::optional<QFont>& font) {
    appSettings().setValue(kSubtitleFontKey, boxed(font));
}
std::optional<graphics::Color> QFNSettings::subtitleNormalColor() {
    return get<graphics::Color>(kSubtitleNormalColorKey);
}
void QFNSettings::setSubtitleNormalColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(kSubtitleNormalColorKey, boxed(color));
}
std::optional<graphics::Color> QFNSettings::subtitleHighlightColor() {
    return get<graphics::Color>(kSubtitleHighlightColorKey);
}
void QFNSettings::setSubtitleHighlightColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(kSubtitleHighlightColorKey, boxed(color));
}
double QFNSettings::subtitleUpdateAnimationDuration() {
    return get<double>(kSubtitleUpdateAnimationDurationKey).value_or(0);
}
// Zero is stored like any other number. The duration, offset and text area size setters have no
// way to remove their key, but an unset key reads as zero anyway.
void QFNSettings::setSubtitleUpdateAnimationDuration(double seconds) {
    appSettings().setValue(kSubtitleUpdateAnimationDurationKey, Value(seconds));
}
double QFNSettings::subtitleTextVerticalOffset() {
    // The trip through float rounds the value: an offset stored as 0.1 comes back as about
    // 0.10000000149, so don't compare the result with the double that was set.
    return double(float(get<double>(kSubtitleTextVerticalOffsetKey).value_or(0)));
}
void QFNSettings::setSubtitleTextVerticalOffset(double offset) {
    appSettings().setValue(kSubtitleTextVerticalOffsetKey, Value(offset));
}
// The pattern is held as a QVariant inside the value variant. A colour or image put under this key
// by raw access as its own alternative is not found here, and the result is then an invalid
// QVariant.
QVariant QFNSettings::textAreaBackgroundPattern() {
    return get<QVariant>(kTextAreaBackgroundPatternKey).value_or(QVariant());
}
void QFNSettings::setTextAreaBackgroundPattern(const QVariant& pattern) {
    appSettings().setValue(kTextAreaBackgroundPatternKey,
                           pattern.isValid() ? std::optional<Value>(pattern) : std::nullopt);
}
graphics::Image QFNSettings::textAreaMask() { return image(kTextAreaMaskKey); }
void QFNSettings::setTextAreaMask(const graphics::Image& mask) { setImage(kTextAreaMaskKey, mask); }
// The fallback is spelled out because a default-constructed QSizeF is -1 by -1, not 0 by 0.
QSizeF QFNSettings::textAreaSize() { return get<QSizeF>(kTextAreaSizeKey).value_or(QSizeF(0, 0)); }
void QFNSettings::setTextAreaSize(const QSizeF& size) { appSettings().setValue(kTextAreaSizeKey, Value(size)); }

// ---- Navigation ----

graphics::Image QFNSettings::navigationGoToNextImage() { return image(kGoToNextImageKey); }
void QFNSettings::setNavigationGoToNextImage(const graphics::Image& i) { setImage(kGoToNextImageKey, i); }
// With only a next image set, this returns that image flipped, so a theme can supply one arrow for
// both directions.
graphics::Image QFNSettings::navigationGoToPreviousImage() {
    return imageOrMirrored(kGoToPreviousImageKey, kGoToNextImageKey);
}
void QFNSettings::setNavigationGoToPreviousImage(const graphics::Image& i) { setImage(kGoToPreviousImageKey, i); }
graphics::Image QFNSettings::navigationGoToNextGlow() { return image(kGoToNextGlowKey); }
void QFNSettings::setNavigationGoToNextGlow(const graphics::Image& i) { setImage(kGoToNextGlowKey, i); }
graphics::Image QFNSettings::navigationGoToPreviousGlow() {
    return imageOrMirrored(kGoToPreviousGlowKey, kGoToNextGlowKey);
}
void QFNSettings::setNavigationGoToPreviousGlow(const graphics::Image& i) { setImage(kGoToPreviousGlowKey, i); }

// ---- Scene picker ----

std::optional<graphics::Color> QFNSettings::sceneSelectBackgroundColor() {
    return get<graphics::Color>(kSceneSelectBackgroundColorKey);
}
void QFNSettings::setSceneSelectBackgroundColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(kSceneSelectBackgroundColorKey, boxed(color));
}
graphics::Image QFNSettings::sceneSelectTabImage() { return image(kSceneSelectTabImageKey); }
void QFNSettings::setSceneSelectTabImage(const graphics::Image& i) { setImage(kSceneSelectTabImageKey, i); }
graphics::Image QFNSettings::sceneSelectTabSelectedImage() { return image(kSceneSelectTabSelectedImageKey); }
void QFNSettings::setSceneSelectTabSelectedImage(const graphics::Image& i) {
    setImage(kSceneSelectTabSelectedImageKey, i);
}
// This overload without an argument reads the image; the one that takes an image writes it.
graphics::Image QFNSettings::setSceneSelectTabArrow() { return image(kSceneSelectTabArrowKey); }
void QFNSettings::setSceneSelectTabArrow(const graphics::Image& i) { setImage(kSceneSelectTabArrowKey, i); }
graphics::Image QFNSettings::sceneSelectHomeImage() { return image(kSceneSelectHomeImageKey); }
void QFNSettings::setSceneSelectHomeImage(const graphics::Image& i) { setImage(kSceneSelectHomeImageKey, i); }
graphics::Image QFNSettings::sceneSelectHomeHighlightedImage() { return image(kSceneSelectHomeHighlightedImageKey); }
void QFNSettings::setSceneSelectHomeHighlightedImage(const graphics::Image& i) {
    setImage(kSceneSelectHomeHighlightedImageKey, i);
}
graphics::Image QFNSettings::sceneSelectScrollCapLeft() { return image(kSceneSelectScrollCapLeftKey); }
void QFNSettings::setSceneSelectScrollCapLeft(const graphics::Image& i) { setImage(kSceneSelectScrollCapLeftKey, i); }
graphics::Image QFNSettings::sceneSelectScrollCapRight() {
    return imageOrMirrored(kSceneSelectScrollCapRightKey, kSceneSelectScrollCapLeftKey);
}
void QFNSettings::setSceneSelectScrollCapRight(const graphics::Image& i) { setImage(kSceneSelectScrollCapRightKey, i); }
graphics::Image QFNSettings::sceneSelectScrollShadowLeft() { return image(kSceneSelectScrollShadowLeftKey); }
void QFNSettings::setSceneSelectScrollShadowLeft(const graphics::Image& i) {
    setImage(kSceneSelectScrollShadowLeftKey, i);
}
graphics::Image QFNSettings::sceneSelectScrollShadowRight() {
    return imageOrMirrored(kSceneSelectScrollShadowRightKey, kSceneSelectScrollShadowLeftKey);
}
void QFNSettings::setSceneSelectScrollShadowRight(const graphics::Image& i) {
    setImage(kSceneSelectScrollShadowRightKey, i);
}
graphics::Image QFNSettings::sceneSelectSceneOverlayNormal() { return image(kSceneOverlayNormalKey); }
void QFNSettings::setSceneSelectSceneOverlayNormal(const graphics::Image& i) { setImage(kSceneOverlayNormalKey, i); }
graphics::Image QFNSettings::sceneSelectSceneOverlayHighlighted() { return image(kSceneOverlayHighlightedKey); }
void QFNSettings::setSceneSelectSceneOverlayHighlighted(const graphics::Image& i) {
    setImage(kSceneOverlayHighlightedKey, i);
}
graphics::Image QFNSettings::sceneSelectSceneOverlaySelected() { return image(kSceneOverlaySelectedKey); }
void QFNSettings::setSceneSelectSceneOverlaySelected(const graphics::Image& i) {
    setImage(kSceneOverlaySelectedKey, i);
}
graphics::Image QFNSettings::sceneSelectSceneUnderneathNormal() { return image(kSceneUnderneathNormalKey); }
void QFNSettings::setSceneSelectSceneUnderneathNormal(const graphics::Image& i) {
    setImage(kSceneUnderneathNormalKey, i);
}
graphics::Image QFNSettings::sceneSelectSceneUnderneathHighlighted() { return image(kSceneUnderneathHighlightedKey); }
void QFNSettings::setSceneSelectSceneUnderneathHighlighted(const graphics::Image& i) {
    setImage(kSceneUnderneathHighlightedKey, i);
}
graphics::Image QFNSettings::sceneSelectSceneUnderneathSelected() { return image(kSceneUnderneathSelectedKey); }
void QFNSettings::setSceneSelectSceneUnderneathSelected(const graphics::Image& i) {
    setImage(kSceneUnderneathSelectedKey, i);
}

// ---- Chaperone ----

QString QFNSettings::readingChaperoneEntranceImageName() {
    return get<QString>(kEntranceKeys.name).value_or(QString());
}
// The three counts can outlast the name, so test the image name, not a count of zero, to learn
// whether a sheet is set.
qint64 QFNSettings::readingChaperoneEntranceTiles() { return get<qint64>(kEntranceKeys.tiles).value_or(0); }
qint64 QFNSettings::readingChaperoneEntranceRows() { return get<qint64>(kEntranceKeys.rows).value_or(0); }
qint64 QFNSettings::readingChaperoneEntranceColumns() { return get<qint64>(kEntranceKeys.columns).value_or(0); }
void QFNSettings::setReadingChaperoneEntranceImageName(const QString& name, qint64 tiles, qint64 rows, qint64 columns) {
    setSpriteSheet(kEntranceKeys, name, tiles, rows, columns);
}
QString QFNSettings::readingChaperonePromptImageName() { return get<QString>(kPromptKeys.name).value_or(QString()); }
qint64 QFNSettings::readingChaperonePromptTiles() { return get<qint64>(kPromptKeys.tiles).value_or(0); }
qint64 QFNSettings::readingChaperonePromptRows() { return get<qint64>(kPromptKeys.rows).value_or(0); }
qint64 QFNSettings::readingChaperonePromptColumns() { return get<qint64>(kPromptKeys.columns).value_or(0); }
void QFNSettings::setReadingChaperonePromptImageName(const QString& name, qint64 tiles, qint64 rows, qint64 columns) {
    setSpriteSheet(kPromptKeys, name, tiles, rows, columns);
}

// ---- Loading screen ----

graphics::Color QFNSettings::loadingBackgroundColor() {
    return get<graphics::Color>(kLoadingBackgroundColorKey).value_or(graphics::Color::black());
}
// None removes the key, so the getter goes back to black. The text colour works the same way with
// white.
void QFNSettings::setLoadingBackgroundColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(kLoadingBackgroundColorKey, boxed(color));
}
graphics::Color QFNSettings::loadingTextColor() {
    return get<graphics::Color>(kLoadingTextColorKey).value_or(graphics::Color::white());
}
void QFNSettings::setLoadingTextColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(kLoadingTextColorKey, boxed(color));
}
graphics::Image QFNSettings::loadingImage() { return image(kLoadingImageKey); }
void QFNSettings::setLoadingImage(const graphics::Image& i) { setImage(kLoadingImageKey, i); }

// ---- Story parameters ----

void QFNSettings::setReadingInterfaceProvider(std::function<QFNReadingInterfaceImages*()> provider) {
    // Replaces any earlier provider. An empty function is allowed and means that images go to the
    // store only.
    appSettings().readingInterfaceProvider_ = std::move(provider);
}

// Tries the app's bundle before the story's assets, so a bundled picture wins over an asset of the
// same name. A null image is the result when neither has a readable one.
graphics::Image QFNSettings::imageNamed(const QString& name, const ImagePathLookup& assetImagePath) {
    if (name.isEmpty()) return {};
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    // Names that are not plain skip the bundle and go straight to the asset lookup.
    if (bundle && foundation::Bundle::isPlainName(name)) {
        const bool hasType = name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ||
                             name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
        // Four characters are the dot and the three-letter extension: "arrow.PNG" gives base
        // "arrow" and type "PNG", with the case kept. A name such as "arrow.jpeg" is not
        // recognised as typed, so it is kept whole and tried with png and then jpg.
        const QString base = hasType ? name.left(name.size() - 4) : name;
        const QStringList types =
            hasType ? QStringList{name.right(3)} : QStringList{QStringLiteral("png"), QStringLiteral("jpg")};
        // The type is the outer loop, so for "arrow" a plain png is preferred to a scale-specific
        // jpg.
        for (const QString& type : types) {
            for (const QString& path :
                 {qfnScaleSpecificPathForResource(*bundle, base, type), bundle->pathForResource(base, type)}) {
                // An empty path means there is no such resource. That, like a file that doesn't
                // decode, moves on to the next candidate instead of ending the search.
                if (path.isEmpty()) continue;
                graphics::Image found = graphics::Image::load(path);
                if (!found.isNull()) return found;
            }
        }
    }
    // Calling an empty std::function would throw, so a missing lookup ends the search here.
    if (!assetImagePath) return {};
    const QString path = assetImagePath(name);
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return {};
    return graphics::Image::fromData(bytes, foundation::Device::screenScale());
}

// Applies a whole story theme in one pass. Values missing from the parameters are not handled
// alike: colours lose their key, overlay images keep the previous story's or host's picture, and
// sizes are stored even when they are zero.
void QFNSettings::updateWithParameters(const QFNThemeParameters& parameters, const ImagePathLookup& assetImagePath) {
    const double factor = foundation::Device::idiom() == foundation::DeviceIdiom::Tablet ? 1.6 : 1.0;

    // On a tablet a font size of 20 becomes 32, and a text area of 400 by 100 becomes 640 by 160;
    // elsewhere the numbers pass through unchanged.
    const double fontSize = factor * double(parameters.textInterfaceFontSize);
    // A story's font may be one the library ships rather than one the system knows.
    setSubtitleFont(QFNFontExtensions::customFontWithName(parameters.textInterfaceFontName, fontSize));
    setSubtitleNormalColor(parameters.textInterfaceFontColor);
    setSubtitleHighlightColor(parameters.textInterfaceHighlightFontColor);
    setTextAreaSize(
        QSizeF(factor * double(parameters.textInterfaceWidth), factor * double(parameters.textInterfaceHeight)));

    // A missing overlay image keeps the earlier one, in the store and in the overlay.
    using Slot = void (QFNReadingInterfaceImages::*)(const graphics::Image&);
    // Ties each parameter to its store key and to the overlay setter that shows it. A new overlay
    // image needs only another row here.
    const struct {
        // The rows hold references to the parameters and to the constant keys, not copies, so the
        // table must not outlive this call.
        const QString& name;
        const QString& key;
        Slot slot;
    } overlayImages[] = {
        {parameters.backButtonImageName, kGoToPreviousImageKey, &QFNReadingInterfaceImages::setPreviousButtonImage},
        {parameters.nextButtonImageName, kGoToNextImageKey, &QFNReadingInterfaceImages::setNextButtonImage},
        {parameters.textInterfaceBackgroundImageName, kTextAreaMaskKey,
         &QFNReadingInterfaceImages::setTextInterfaceBackgroundImage},
    };
    for (const auto& entry : overlayImages) {
        const graphics::Image found = imageNamed(entry.name, assetImagePath);
        // An empty name means the story asks for no picture and is passed over silently; a name
        // that leads to no readable image is reported. Both skip the store and the overlay.
        if (found.isNull()) {
            if (!entry.name.isEmpty())
                foundation::Problems::report(
                    foundation::ProblemSeverity::Warning, QStringLiteral("theme picture ") + entry.name,
                    QStringLiteral("theme picture %1 cannot be read; the overlay keeps its own").arg(entry.name));
            continue;
        }
        setImage(entry.key, found);
        // The provider may create the overlay on its first call, so it is asked only after an
        // image has been found. A theme without usable overlay images does not bring the overlay
        // into being.
        const auto& provider = appSettings().readingInterfaceProvider_;
        // Both an uninstalled provider and one that returns null leave the overlay alone; the
        // store already has the image by then.
        if (QFNReadingInterfaceImages* overlay = provider ? provider() : nullptr) (overlay->*entry.slot)(found);
    }

    // Unlike the overlay images, a null result is passed on and removes the previous loading
    // image, and no problem is reported.
    setLoadingImage(imageNamed(parameters.loadingImageName, assetImagePath));
    setLoadingTextColor(parameters.loadingTextColor);
    setLoadingBackgroundColor(parameters.loadingBackgroundColor);
}

// Copies the story's values into the plain struct and hands over to the overload above, so both
// entry points follow the same rules.
void QFNSettings::updateWithParameters(const std::shared_ptr<QFNStoryParameters>& parameters,
                                       const std::shared_ptr<QFNAssetSource>& assetSource) {
    // Without parameters the current theme stays as it is; nothing is reset.
    if (!parameters) return;
    QFNThemeParameters theme;
    theme.textInterfaceFontName = parameters->textInterfaceFontName();
    theme.textInterfaceFontSize = parameters->textInterfaceFontSize();
    theme.textInterfaceFontColor = parameters->textInterfaceFontColor();
    theme.textInterfaceHighlightFontColor = parameters->textInterfaceHighlightFontColor();
    theme.textInterfaceWidth = parameters->textInterfaceWidth();
    theme.textInterfaceHeight = parameters->textInterfaceHeight();
    theme.textInterfaceBackgroundImageName = parameters->textInterfaceBackgroundImageName();
    theme.nextButtonImageName = parameters->nextButtonImageName();
    theme.backButtonImageName = parameters->backButtonImageName();
    theme.loadingImageName = parameters->loadingImageName();
    theme.loadingTextColor = parameters->loadingTextColor();
    theme.loadingBackgroundColor = parameters->loadingBackgroundColor();
    // The lambda holds its own shared reference to the asset source. Without a source it returns a
    // null path, so images from the app bundle can still be found.
    updateWithParameters(theme, [assetSource](const QString& name) {
        if (!assetSource) return QString();
        const QUrl url =
            assetSource->imageURLForID(name, QFNRunningDeviceSpecification(), foundation::Device::screenScale());
        // The result is opened as a file, so a URL that is not local counts as no image.
        return url.isLocalFile() ? url.toLocalFile() : QString();
    });
}

// ---- Progress ----

QString QFNSettings::firstVersion() { return foundation::UserDefaults::standard().stringForKey(kInitialVersionKey); }

// Writes each time it is called, with no test for an existing entry, so a second call replaces the
// recorded version with the current one.
void QFNSettings::firstTimePlayerSettingInitialization() {
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    const QString version =
        bundle ? bundle->infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString() : QString();
    // A missing bundle or a missing version entry leaves the string null, and an invalid QVariant
    // is then passed instead of an empty string.
    foundation::UserDefaults::standard().setObject(version.isNull() ? QVariant() : QVariant(version),
                                                   kInitialVersionKey);
}

bool QFNSettings::isBookCompleted(const QString& book) {
    if (isMissingName(book)) return false;
    // A book that was never recorded yields an invalid QVariant, which reads as not completed.
    return flagValue(foundation::UserDefaults::standard().dictionaryForKey(kBookCompletionKey).value(book));
}

// Reads the whole map, adds the book and writes the map back, which keeps the other books'
// entries. Completing the same book again changes nothing.
void QFNSettings::completeBook(const QString& book) {
    if (isMissingName(book)) return;
    foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
    QVariantMap books = defaults.dictionaryForKey(kBookCompletionKey);
    books.insert(book, true);
    defaults.setObject(books, kBookCompletionKey);
}

bool QFNSettings::isSceneVisited(const QString& scene, const QString& book) {
    if (isMissingName(scene) || isMissingName(book)) return false;
    const QVariantMap books = foundation::UserDefaults::standard().dictionaryForKey(kSceneVisitKey);
    // An unknown book turns into an empty map, so the scene lookup finds nothing and the answer is
    // false.
    return flagValue(books.value(book).toMap().value(scene));
}

void QFNSettings::visitScene(const QString& scene, const QString& book) {
    if (isMissingName(scene) || isMissingName(book)) return;
    foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
    QVariantMap books = defaults.dictionaryForKey(kSceneVisitKey);
    // toMap() returns a copy, so the changed scenes have to be put back under the book before the
    // outer map is saved. With {"A": {"1": true}}, visiting "2" in "A" saves {"A": {"1": true,
    // "2": true}}; a new book starts from an empty map.
    QVariantMap scenes = books.value(book).toMap();
    scenes.insert(scene, true);
    books.insert(book, scenes);
    defaults.setObject(books, kSceneVisitKey);
}

bool QFNSettings::isOnboardingInitiated() {
    return foundation::UserDefaults::standard().boolForKey(kOnboardingInitiatedKey);
}
// This flag and the story flag are only ever set here, and reset() does not clear them.
void QFNSettings::initiateOnboarding() { foundation::UserDefaults::standard().setBool(true, kOnboardingInitiatedKey); }
bool QFNSettings::isStoryInitiated() { return foundation::UserDefaults::standard().boolForKey(kStoryInitiatedKey); }
void QFNSettings::initiateStory() { foundation::UserDefaults::standard().setBool(true, kStoryInitiatedKey); }
