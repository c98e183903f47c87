/*
 * Keeps the reading theme in one process-wide map from string keys to variant values, and the
 * reader's progress in user defaults. Theme getters go through get(), which reports a key as
 * absent when it holds another type; setters go through setValue(), where an empty optional
 * removes the key. A story's theme enters through updateWithParameters(), which resolves image
 * names with imageNamed(), fills the map and passes overlay images to the object returned by the
 * registered provider. The progress functions bypass the map, so reset() does not touch them.
 */
#include <foundation/bundle.h>
#include <foundation/device.h>
#include <foundation/registry.h>
#include <foundation/userdefaults.h>
#include <graphics/fonts.h>
#include <model/QFNAssetSource.h>
#include <model/QFNRuntimeExtensions.h>
#include <model/QFNStoryParameters.h>
#include <model/QFNTypes.h>
#include <runtime/QFNLabelNode.h>
#include <player/QFNSettings.h>
#include <player/QFNUIKitExtensions.h>

#include <QFile>
#include <QVariantMap>

#include <mutex>

namespace {

// These names serve twice: reset() stores them as defaults, and the class setters check a
// replacement against them.
const QString ReadingInterfaceClassName = QStringLiteral("QFNReadingUI");
const QString SceneSelectClassName = QStringLiteral("QFNSceneSelect");

// Keys of the in-memory map. A getter and its setter must agree on both key and value type,
// because a mismatch reads as absent. The strings are file-scope objects and reset() reads them,
// so static initializers in other files must not be the first to call appSettings().
const QString ReadingInterfaceClassKey = QStringLiteral("reading interface class");
const QString SceneSelectInterfaceClassKey = QStringLiteral("scene select interface class");
const QString SubtitleFontKey = QStringLiteral("subtitle font");
const QString SubtitleNormalColorKey = QStringLiteral("subtitle normal color");
const QString SubtitleHighlightColorKey = QStringLiteral("subtitle highlight color");
const QString SubtitleUpdateAnimationDurationKey = QStringLiteral("subtitle update animation duration");
const QString SubtitleTextVerticalOffsetKey = QStringLiteral("subtitle text vertical offset");
const QString TextAreaBackgroundPatternKey = QStringLiteral("text area background pattern");
const QString TextAreaMaskKey = QStringLiteral("text area mask");
const QString TextAreaSizeKey = QStringLiteral("text area size");
const QString GoToNextImageKey = QStringLiteral("go to next image");
const QString GoToPreviousImageKey = QStringLiteral("go to previous image");
const QString GoToNextGlowKey = QStringLiteral("go to next glow");
const QString GoToPreviousGlowKey = QStringLiteral("go to previous glow");
const QString SceneSelectBackgroundColorKey = QStringLiteral("scene select background color");
const QString SceneSelectTabImageKey = QStringLiteral("scene select tab image");
const QString SceneSelectTabSelectedImageKey = QStringLiteral("scene select tab selected image");
const QString SceneSelectTabArrowKey = QStringLiteral("scene select tab arrow");
const QString SceneSelectHomeImageKey = QStringLiteral("scene select home image");
const QString SceneSelectHomeHighlightedImageKey = QStringLiteral("scene select home highlighted arrow");
const QString SceneSelectScrollCapLeftKey = QStringLiteral("scene select scroll cap left");
const QString SceneSelectScrollCapRightKey = QStringLiteral("scene select scroll cap right");
const QString SceneSelectScrollShadowLeftKey = QStringLiteral("scene select scroll shadow left");
const QString SceneSelectScrollShadowRightKey = QStringLiteral("scene select scroll shadow right");
const QString SceneOverlayNormalKey = QStringLiteral("scene select scene overlay normal");
const QString SceneOverlayHighlightedKey = QStringLiteral("scene select scene overlay highlighted");
const QString SceneOverlaySelectedKey = QStringLiteral("scene select scene overlay selected");
const QString SceneUnderneathNormalKey = QStringLiteral("scene select scene underneath normal");
const QString SceneUnderneathHighlightedKey = QStringLiteral("scene select scene underneath highlighted");
const QString SceneUnderneathSelectedKey = QStringLiteral("scene select scene underneath selected");
const QString LoadingBackgroundColorKey = QStringLiteral("loading screen background color");
const QString LoadingTextColorKey = QStringLiteral("loading screen text color");
const QString LoadingImageKey = QStringLiteral("loading screen image");

// The four keys of one chaperone sprite sheet.
struct SpriteSheetKeys {
    // The value under name is a QString; those under tiles, rows and columns are qint64.
    QString name, tiles, rows, columns;
};
const SpriteSheetKeys EntranceKeys{
    QStringLiteral("reading chaperone entrance image name"), QStringLiteral("reading chaperone entrance tiles"),
    QStringLiteral("reading chaperone entrance rows"), QStringLiteral("reading chaperone entrance columns")};
const SpriteSheetKeys PromptKeys{
    QStringLiteral("reading chaperone prompt image name"), QStringLiteral("reading chaperone prompt tiles"),
    QStringLiteral("reading chaperone prompt rows"), QStringLiteral("reading chaperone prompt columns")};

// User-defaults keys of the progress flags.
const QString InitialVersionKey = QStringLiteral("initial version");
// Holds one dictionary, from book name to true.
const QString BookCompletionKey = QStringLiteral("book completion");
// Holds a dictionary of dictionaries, book name first and scene name second, so scenes with equal
// names in two books stay apart.
const QString SceneVisitKey = QStringLiteral("scene visit");
// This flag and the next are single booleans, not kept per book.
const QString OnboardingInitiatedKey = QStringLiteral("onboarding initiated");
const QString StoryInitiatedKey = QStringLiteral("story initiated");

// As a function-local static, the mutex is constructed on first use and so exists before anyone
// can lock it.
std::mutex& instanceLock() {
    static std::mutex lock;
    return lock;
}

// True for a null string and for an empty one, so neither becomes a dictionary key.
bool isMissingName(const QString& name) { return name.isEmpty(); }

// The stored flag when it is a number; false when absent or of another kind.
bool flagValue(const QVariant& value) {
    // A dictionary lookup returns an invalid variant for an absent key.
    if (!value.isValid()) return false;
    // The type is checked before converting because QVariant::toBool() also accepts text: a stored
    // 1 gives true and 0 gives false, but the string "true" gives false here.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toBool();
    default:
        return false;
    }
}

void setSpriteSheet(const SpriteSheetKeys& keys, const QString& name, qint64 tiles, qint64 rows, qint64 columns) {
    QFNSettings& settings = QFNSettings::appSettings();
    // Only a null name clears the sheet; an empty name that is not null is stored like any other.
    // Clearing removes the name alone and the earlier counts stay readable, so test the name, not
    // the counts, to learn whether a sheet is set.
    if (name.isNull()) {
        settings.setValue(keys.name, std::nullopt);
        return;
    }
    settings.setValue(keys.name, QFNSettings::Value(name));
    // The counts go in as qint64, the exact type their getters ask for.
    settings.setValue(keys.tiles, QFNSettings::Value(tiles));
    settings.setValue(keys.rows, QFNSettings::Value(rows));
    settings.setValue(keys.columns, QFNSettings::Value(columns));
}

} // namespace

namespace {
// The runtime's text sprites read the subtitle theme through this.
struct SettingsSubtitleTheme final : QFNSubtitleTheme {
    // Each override reads the settings when it is called, so a changed font or color is picked up
    // without installing a new theme object. An unset font or color arrives as an empty optional.
    std::optional<QFont> subtitleFont() const override { return QFNSettings::subtitleFont(); }
    std::optional<graphics::Color> subtitleNormalColor() const override { return QFNSettings::subtitleNormalColor(); }
    std::optional<graphics::Color> subtitleHighlightColor() const override {
        return QFNSettings::subtitleHighlightColor();
    }
    double subtitleUpdateAnimationDuration() const override { return QFNSettings::subtitleUpdateAnimationDuration(); }
};
} // namespace

// Runs inside appSettings() while the instance lock is held. Nothing here may call appSettings()
// or a static getter, since std::mutex is not recursive and the thread would wait for itself. That
// is why reset() works on settings_ directly, and the theme object reaches the getters only once
// its methods are called.
QFNSettings::QFNSettings() {
    reset();
    QFNSubtitleTheme::setCurrent(std::make_shared<SettingsSubtitleTheme>());
}

QFNSettings& QFNSettings::appSettings() {
    // The lock covers creating and fetching the instance. It is released on return, so it does not
    // guard what the caller then does with the reference.
    std::lock_guard guard(instanceLock());
    static QFNSettings* instance = new QFNSettings; // lives for the whole process
    return *instance;
}

// Drops the whole theme and puts the two class names back. The reading interface provider is a
// separate member and survives.
void QFNSettings::reset() {
    settings_.clear();
    settings_.insert(ReadingInterfaceClassKey, Value(ReadingInterfaceClassName));
    settings_.insert(SceneSelectInterfaceClassKey, Value(SceneSelectClassName));
}

// The pointer leads into settings_ itself and may dangle after the next insert, remove or reset.
// Copy the value before changing the map, as get() does.
const QFNSettings::Value* QFNSettings::valueForKey(const QString& key) const {
    const auto it = settings_.constFind(key);
    return it == settings_.constEnd() ? nullptr : &it.value();
}

// Storing replaces an earlier value even if its type differs, and removing a key that is not
// stored changes nothing.
void QFNSettings::setValue(const QString& key, std::optional<Value> value) {
    if (value)
        settings_.insert(key, std::move(*value));
    else
        settings_.remove(key);
}

// Returns a copy, so the result stays valid when the map changes. Types are matched exactly and
// never converted: a value stored as qint64 and asked for as double comes back as nullopt, and the
// caller's default then applies.
template <class T> std::optional<T> QFNSettings::get(const QString& key) {
    const Value* value = appSettings().valueForKey(key);
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(value)) return *typed;
    return std::nullopt;
}

graphics::Image QFNSettings::image(const QString& key) { return get<graphics::Image>(key).value_or(graphics::Image()); }

// Prefers the image stored under key and otherwise flips the counterpart horizontally, by a width
// factor of -1 and a height factor of 1. If neither is set the result is a null image. The
// fallback works in one direction: a left or next image is not derived from its right or previous
// one.
graphics::Image QFNSettings::imageOrMirrored(const QString& key, const QString& counterpart) {
    if (auto own = get<graphics::Image>(key); own && !own->isNull()) return *own;
    const graphics::Image other = image(counterpart);
    // Made anew on every call, never stored.
    return other.isNull() ? other : other.resized(-1.0, 1.0);
}

// A null image removes the key instead of being stored, which lets imageOrMirrored() return to the
// mirrored counterpart.
void QFNSettings::setImage(const QString& key, const graphics::Image& image) {
    appSettings().setValue(key, image.isNull() ? std::nullopt : std::optional<Value>(image));
}

namespace {
// Turns an optional of a concrete type into the optional variant setValue() expects, keeping
// emptiness, so passing nullopt to a color or font setter clears that key.
template <class T> std::optional<QFNSettings::Value> boxed(const std::optional<T>& value) {
    if (!value) return std::nullopt;
    return QFNSettings::Value(*value);
}
} // namespace

// ---- Classes ----

QString QFNSettings::readingInterfaceClass() {
    // reset() stores a name, so the fallback matters only after the key was removed or given a
    // value of another type.
    return get<QString>(ReadingInterfaceClassKey).value_or(ReadingInterfaceClassName);
}

void QFNSettings::setReadingInterfaceClass(const QString& className) {
    // A class that does not pass the check is not ignored: the default name is stored and replaces
    // any class chosen earlier.
    const bool fits = foundation::classIsSubclassOf(className, ReadingInterfaceClassName);
    // The resolved name is stored, so the getter may return a different spelling from the one
    // passed in.
    appSettings().setValue(ReadingInterfaceClassKey,
                           Value(fits ? foundation::resolveClassName(className) : ReadingInterfaceClassName));
}

QString QFNSettings::sceneSelectInterfaceClass() {
    return get<QString>(SceneSelectInterfaceClassKey).value_or(SceneSelectClassName);
}

void QFNSettings::setSceneSelectInterfaceClass(const QString& className) {
    // Same rule as for the reading interface, checked against the scene picker's default class.
    const bool fits = foundation::classIsSubclassOf(className, SceneSelectClassName);
    appSettings().setValue(SceneSelectInterfaceClassKey,
                           Value(fits ? foundation::resolveClassName(className) : SceneSelectClassName));
}

// ---- Subtitles ----

std::optional<QFont> QFNSettings::subtitleFont() { return get<QFont>(SubtitleFontKey); }
void QFNSettings::setSubtitleFont(const std::optional<QFont>& font) {
    appSettings().setValue(SubtitleFontKey, boxed(font));
}
std::optional<graphics::Color> QFNSettings::subtitleNormalColor() {
    return get<graphics::Color>(SubtitleNormalColorKey);
}
void QFNSettings::setSubtitleNormalColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(SubtitleNormalColorKey, boxed(color));
}
std::optional<graphics::Color> QFNSettings::subtitleHighlightColor() {
    return get<graphics::Color>(SubtitleHighlightColorKey);
}
void QFNSettings::setSubtitleHighlightColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(SubtitleHighlightColorKey, boxed(color));
}
double QFNSettings::subtitleUpdateAnimationDuration() {
    // Without a stored duration the result is 0 seconds.
    return get<double>(SubtitleUpdateAnimationDurationKey).value_or(0);
}
void QFNSettings::setSubtitleUpdateAnimationDuration(double seconds) {
    appSettings().setValue(SubtitleUpdateAnimationDurationKey, Value(seconds));
}
double QFNSettings::subtitleTextVerticalOffset() {
    // The value is rounded to single precision on reading, so it can differ slightly from the one
    // stored: 0.1 comes back as about 0.1000000015. Compare with a tolerance.
    return double(float(get<double>(SubtitleTextVerticalOffsetKey).value_or(0)));
}
void QFNSettings::setSubtitleTextVerticalOffset(double offset) {
    appSettings().setValue(SubtitleTextVerticalOffsetKey, Value(offset));
}
QVariant QFNSettings::textAreaBackgroundPattern() {
    // Here the QVariant is itself the stored alternative, so it comes back whole, whatever it
    // contains. An invalid one means no pattern is set.
    return get<QVariant>(TextAreaBackgroundPatternKey).value_or(QVariant());
}
void QFNSettings::setTextAreaBackgroundPattern(const QVariant& pattern) {
    // An invalid variant clears the key; wrapping it in an optional unchecked would store it as a
    // value.
    appSettings().setValue(TextAreaBackgroundPatternKey,
                           pattern.isValid() ? std::optional<Value>(pattern) : std::nullopt);
}
graphics::Image QFNSettings::textAreaMask() { return image(TextAreaMaskKey); }
// updateWithParameters() writes the same key when a story supplies a text background image.
void QFNSettings::setTextAreaMask(const graphics::Image& mask) { setImage(TextAreaMaskKey, mask); }
// The explicit zero size matters, as a default QSizeF is invalid and measures -1 by -1.
QSizeF QFNSettings::textAreaSize() { return get<QSizeF>(TextAreaSizeKey).value_or(QSizeF(0, 0)); }
void QFNSettings::setTextAreaSize(const QSizeF& size) { appSettings().setValue(TextAreaSizeKey, Value(size)); }

// ---- Navigation ----

graphics::Image QFNSettings::navigationGoToNextImage() { return image(GoToNextImageKey); }
void QFNSettings::setNavigationGoToNextImage(const graphics::Image& i) { setImage(GoToNextImageKey, i); }
// A theme that sets only the next image gets a mirrored previous one; an image set for previous
// takes precedence.
graphics::Image QFNSettings::navigationGoToPreviousImage() {
    return imageOrMirrored(GoToPreviousImageKey, GoToNextImageKey);
}
void QFNSettings::setNavigationGoToPreviousImage(const graphics::Image& i) { setImage(GoToPreviousImageKey, i); }
graphics::Image QFNSettings::navigationGoToNextGlow() { return image(GoToNextGlowKey); }
void QFNSettings::setNavigationGoToNextGlow(const graphics::Image& i) { setImage(GoToNextGlowKey, i); }
// Follows the same fallback as the button images, but between the glows, so a mirrored button
// never stands in for a glow.
graphics::Image QFNSettings::navigationGoToPreviousGlow() {
    return imageOrMirrored(GoToPreviousGlowKey, GoToNextGlowKey);
}
void QFNSettings::setNavigationGoToPreviousGlow(const graphics::Image& i) { setImage(GoToPreviousGlowKey, i); }

// ---- Scene picker ----

std::optional<graphics::Color> QFNSettings::sceneSelectBackgroundColor() {
    // There is no default color here, unlike on the loading screen: the caller gets an empty
    // optional and has to choose.
    return get<graphics::Color>(SceneSelectBackgroundColorKey);
}
void QFNSettings::setSceneSelectBackgroundColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(SceneSelectBackgroundColorKey, boxed(color));
}
graphics::Image QFNSettings::sceneSelectTabImage() { return image(SceneSelectTabImageKey); }
void QFNSettings::setSceneSelectTabImage(const graphics::Image& i) { setImage(SceneSelectTabImageKey, i); }
graphics::Image QFNSettings::sceneSelectTabSelectedImage() { return image(SceneSelectTabSelectedImageKey); }
void QFNSettings::setSceneSelectTabSelectedImage(const graphics::Image& i) {
    setImage(SceneSelectTabSelectedImageKey, i);
}
graphics::Image QFNSettings::setSceneSelectTabArrow() { return image(SceneSelectTabArrowKey); }
void QFNSettings::setSceneSelectTabArrow(const graphics::Image& i) { setImage(SceneSelectTabArrowKey, i); }
graphics::Image QFNSettings::sceneSelectHomeImage() { return image(SceneSelectHomeImageKey); }
void QFNSettings::setSceneSelectHomeImage(const graphics::Image& i) { setImage(SceneSelectHomeImageKey, i); }
graphics::Image QFNSettings::sceneSelectHomeHighlightedImage() { return image(SceneSelectHomeHighlightedImageKey); }
void QFNSettings::setSceneSelectHomeHighlightedImage(const graphics::Image& i) {
    setImage(SceneSelectHomeHighlightedImageKey, i);
}
graphics::Image QFNSettings::sceneSelectScrollCapLeft() { return image(SceneSelectScrollCapLeftKey); }
void QFNSettings::setSceneSelectScrollCapLeft(const graphics::Image& i) { setImage(SceneSelectScrollCapLeftKey, i); }
// The right cap is the left one mirrored unless it has its own image, and the right shadow below
// works the same way.
graphics::Image QFNSettings::sceneSelectScrollCapRight() {
    return imageOrMirrored(SceneSelectScrollCapRightKey, SceneSelectScrollCapLeftKey);
}
void QFNSettings::setSceneSelectScrollCapRight(const graphics::Image& i) { setImage(SceneSelectScrollCapRightKey, i); }
graphics::Image QFNSettings::sceneSelectScrollShadowLeft() { return image(SceneSelectScrollShadowLeftKey); }
void QFNSettings::setSceneSelectScrollShadowLeft(const graphics::Image& i) {
    setImage(SceneSelectScrollShadowLeftKey, i);
}
graphics::Image QFNSettings::sceneSelectScrollShadowRight() {
    return imageOrMirrored(SceneSelectScrollShadowRightKey, SceneSelectScrollShadowLeftKey);
}
void QFNSettings::setSceneSelectScrollShadowRight(const graphics::Image& i) {
    setImage(SceneSelectScrollShadowRightKey, i);
}
// The normal, highlighted and selected images are independent. A missing highlighted or selected
// one comes back null and does not fall back to the normal one; the same holds for the underneath
// images.
graphics::Image QFNSettings::sceneSelectSceneOverlayNormal() { return image(SceneOverlayNormalKey); }
void QFNSettings::setSceneSelectSceneOverlayNormal(const graphics::Image& i) { setImage(SceneOverlayNormalKey, i); }
graphics::Image QFNSettings::sceneSelectSceneOverlayHighlighted() { return image(SceneOverlayHighlightedKey); }
void QFNSettings::setSceneSelectSceneOverlayHighlighted(const graphics::Image& i) {
    setImage(SceneOverlayHighlightedKey, i);
}
graphics::Image QFNSettings::sceneSelectSceneOverlaySelected() { return image(SceneOverlaySelectedKey); }
void QFNSettings::setSceneSelectSceneOverlaySelected(const graphics::Image& i) { setImage(SceneOverlaySelectedKey, i); }
graphics::Image QFNSettings::sceneSelectSceneUnderneathNormal() { return image(SceneUnderneathNormalKey); }
void QFNSettings::setSceneSelectSceneUnderneathNormal(const graphics::Image& i) {
    setImage(SceneUnderneathNormalKey, i);
}
graphics::Image QFNSettings::sceneSelectSceneUnderneathHighlighted() { return image(SceneUnderneathHighlightedKey); }
void QFNSettings::setSceneSelectSceneUnderneathHighlighted(const graphics::Image& i) {
    setImage(SceneUnderneathHighlightedKey, i);
}
graphics::Image QFNSettings::sceneSelectSceneUnderneathSelected() { return image(SceneUnderneathSelectedKey); }
void QFNSettings::setSceneSelectSceneUnderneathSelected(const graphics::Image& i) {
    setImage(SceneUnderneathSelectedKey, i);
}

// ---- Chaperone ----

QString QFNSettings::readingChaperoneEntranceImageName() { return get<QString>(EntranceKeys.name).value_or(QString()); }
// The three counts read as 0 until they are set, so check them before dividing by rows or columns.
qint64 QFNSettings::readingChaperoneEntranceTiles() { return get<qint64>(EntranceKeys.tiles).value_or(0); }
qint64 QFNSettings::readingChaperoneEntranceRows() { return get<qint64>(EntranceKeys.rows).value_or(0); }
qint64 QFNSettings::readingChaperoneEntranceColumns() { return get<qint64>(EntranceKeys.columns).value_or(0); }
void QFNSettings::setReadingChaperoneEntranceImageName(const QString& name, qint64 tiles, qint64 rows, qint64 columns) {
    setSpriteSheet(EntranceKeys, name, tiles, rows, columns);
}
QString QFNSettings::readingChaperonePromptImageName() { return get<QString>(PromptKeys.name).value_or(QString()); }
qint64 QFNSettings::readingChaperonePromptTiles() { return get<qint64>(PromptKeys.tiles).value_or(0); }
qint64 QFNSettings::readingChaperonePromptRows() { return get<qint64>(PromptKeys.rows).value_or(0); }
qint64 QFNSettings::readingChaperonePromptColumns() { return get<qint64>(PromptKeys.columns).value_or(0); }
// The prompt sheet has its own four keys, so setting or clearing it leaves the entrance sheet as
// it was.
void QFNSettings::setReadingChaperonePromptImageName(const QString& name, qint64 tiles, qint64 rows, qint64 columns) {
    setSpriteSheet(PromptKeys, name, tiles, rows, columns);
}

// ---- Loading screen ----

graphics::Color QFNSettings::loadingBackgroundColor() {
    // Black applies whenever no color is stored, so setting nullopt restores it. The text color
    // falls back to white in the same way.
    return get<graphics::Color>(LoadingBackgroundColorKey).value_or(graphics::Color::black());
}
void QFNSettings::setLoadingBackgroundColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(LoadingBackgroundColorKey, boxed(color));
}
graphics::Color QFNSettings::loadingTextColor() {
    return get<graphics::Color>(LoadingTextColorKey).value_or(graphics::Color::white());
}
void QFNSettings::setLoadingTextColor(const std::optional<graphics::Color>& color) {
    appSettings().setValue(LoadingTextColorKey, boxed(color));
}
graphics::Image QFNSettings::loadingImage() { return image(LoadingImageKey); }
void QFNSettings::setLoadingImage(const graphics::Image& i) { setImage(LoadingImageKey, i); }

// ---- Story parameters ----

void QFNSettings::setReadingInterfaceProvider(std::function<QFNReadingInterfaceImages*()> provider) {
    // An empty function is allowed and stops images from being passed to an overlay. The provider
    // is asked again for each image found, and it may return null while no overlay exists.
    appSettings().readingInterfaceProvider_ = std::move(provider);
}

// Looks in the application bundle first and then asks assetImagePath, so a bundled image wins over
// a story asset of the same name. Every failure ends in a null image.
graphics::Image QFNSettings::imageNamed(const QString& name, const ImagePathLookup& assetImagePath) {
    if (name.isEmpty()) return {};
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    // Names that are not plain skip the bundle and go straight to the asset lookup.
    if (bundle && foundation::Bundle::isPlainName(name)) {
        // Both accepted endings are four characters long with the dot, which the left() and
        // right() calls below rely on.
        const bool hasType = name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ||
                             name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
        // "next.PNG" splits into "next" and "PNG", keeping the case of the type. "next" is tried
        // as png and then as jpg. "next.jpeg" counts as having no type, so the whole name is the
        // base for both tries.
        const QString base = hasType ? name.left(name.size() - 4) : name;
        const QStringList types =
            hasType ? QStringList{name.right(3)} : QStringList{QStringLiteral("png"), QStringLiteral("jpg")};
        for (const QString& type : types) {
            // For each type the scale-specific file comes before the plain one, and both png
            // candidates come before any jpg.
            for (const QString& path :
                 {qfnScaleSpecificPathForResource(*bundle, base, type), bundle->pathForResource(base, type)}) {
                if (path.isEmpty()) continue;
                graphics::Image found = graphics::Image::load(path);
                // A file that exists but does not load does not end the search; the next candidate
                // is tried.
                if (!found.isNull()) return found;
            }
        }
    }
    // Calling an empty std::function throws, so a missing lookup has to be caught here.
    if (!assetImagePath) return {};
    const QString path = assetImagePath(name);
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return {};
    // The bytes carry no file name to take a scale from, so the screen's scale is given. The asset
    // lookup in the other updateWithParameters() requests its URL for that same scale, and the two
    // must stay in step.
    return graphics::Image::fromData(bytes, foundation::Device::screenScale());
}

void QFNSettings::updateWithParameters(const QFNThemeParameters& parameters, const ImagePathLookup& assetImagePath) {
    // On tablets a font size of 20 becomes 32 and a text area of 500 by 100 becomes 800 by 160;
    // other devices keep the story's numbers. The scaled values are what gets stored, so readers
    // of the settings must not apply the factor again.
    const double factor = foundation::Device::idiom() == foundation::DeviceIdiom::Tablet ? 1.6 : 1.0;

    const double fontSize = factor * double(parameters.textInterfaceFontSize);
    // A story's font may be one the library ships rather than one the system knows.
    setSubtitleFont(QFNFontExtensions::customFontWithName(parameters.textInterfaceFontName, fontSize));
    setSubtitleNormalColor(parameters.textInterfaceFontColor);
    setSubtitleHighlightColor(parameters.textInterfaceHighlightFontColor);
    setTextAreaSize(
        QSizeF(factor * double(parameters.textInterfaceWidth), factor * double(parameters.textInterfaceHeight)));

    // A missing overlay image keeps the earlier one, in the store and in the overlay.
    using Slot = void (QFNReadingInterfaceImages::*)(const graphics::Image&);
    // Each row ties a parameter to its settings key and to the overlay setter that shows it, so a
    // further overlay image needs only another row. The reference members bind to the parameters
    // and to file-scope keys, which both outlive the loop.
    const struct {
        const QString& name;
        const QString& key;
        Slot slot;
    } overlayImages[] = {
        {parameters.backButtonImageName, GoToPreviousImageKey, &QFNReadingInterfaceImages::setPreviousButtonImage},
        {parameters.nextButtonImageName, GoToNextImageKey, &QFNReadingInterfaceImages::setNextButtonImage},
        {parameters.textInterfaceBackgroundImageName, TextAreaMaskKey,
         &QFNReadingInterfaceImages::setTextInterfaceBackgroundImage},
    };
    for (const auto& entry : overlayImages) {
        const graphics::Image found = imageNamed(entry.name, assetImagePath);
        if (found.isNull()) continue;
        // Stored before the overlay is asked for, so the image is kept even when there is no
        // provider or it returns null.
        setImage(entry.key, found);
        const auto& provider = appSettings().readingInterfaceProvider_;
        if (QFNReadingInterfaceImages* overlay = provider ? provider() : nullptr) (overlay->*entry.slot)(found);
    }

    // Unlike the overlay images, a loading image that is not found clears the earlier one, because
    // setImage() removes the key for a null image. One story's loading picture therefore does not
    // carry over to the next.
    setLoadingImage(imageNamed(parameters.loadingImageName, assetImagePath));
    setLoadingTextColor(parameters.loadingTextColor);
    setLoadingBackgroundColor(parameters.loadingBackgroundColor);
}

void QFNSettings::updateWithParameters(const std::shared_ptr<QFNStoryParameters>& parameters,
                                       const std::shared_ptr<QFNAssetSource>& assetSource) {
    // Without parameters the current theme stays as it is.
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
    // Copies the story's values into a plain struct and leaves the work to the other overload. The
    // lambda holds its own reference to the asset source, which keeps it alive during the lookups.
    updateWithParameters(theme, [assetSource](const QString& name) {
        // Without an asset source the path is empty, so only images in the bundle can be found.
        if (!assetSource) return QString();
        const QUrl url =
            assetSource->imageURLForID(name, QFNRunningDeviceSpecification(), foundation::Device::screenScale());
        // imageNamed() opens the path as a file, so a URL that is not local counts as not found.
        return url.isLocalFile() ? url.toLocalFile() : QString();
    });
}

// ---- Progress ----

QString QFNSettings::firstVersion() { return foundation::UserDefaults::standard().stringForKey(InitialVersionKey); }

void QFNSettings::firstTimePlayerSettingInitialization() {
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    // Without a bundle or a version entry this is a null string, which is passed on below as an
    // invalid variant instead of as empty text.
    const QString version =
        bundle ? bundle->infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString() : QString();
    // Earlier values are not checked, so a second call replaces the recorded version. The caller
    // has to make sure this runs on the first start only.
    foundation::UserDefaults::standard().setObject(version.isNull() ? QVariant() : QVariant(version),
                                                   InitialVersionKey);
}

bool QFNSettings::isBookCompleted(const QString& book) {
    if (isMissingName(book)) return false;
    // A book that was never completed yields an invalid variant, which flagValue() reads as false.
    return flagValue(foundation::UserDefaults::standard().dictionaryForKey(BookCompletionKey).value(book));
}

void QFNSettings::completeBook(const QString& book) {
    if (isMissingName(book)) return;
    foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
    // The whole dictionary is read, extended and written back; writing only the new entry would
    // lose the other completed books.
    QVariantMap books = defaults.dictionaryForKey(BookCompletionKey);
    books.insert(book, true);
    defaults.setObject(books, BookCompletionKey);
}

bool QFNSettings::isSceneVisited(const QString& scene, const QString& book) {
    if (isMissingName(scene) || isMissingName(book)) return false;
    const QVariantMap books = foundation::UserDefaults::standard().dictionaryForKey(SceneVisitKey);
    // An unknown book gives an invalid variant, whose toMap() is empty, so the scene lookup ends
    // in false without a separate check.
    return flagValue(books.value(book).toMap().value(scene));
}

void QFNSettings::visitScene(const QString& scene, const QString& book) {
    if (isMissingName(scene) || isMissingName(book)) return;
    foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
    QVariantMap books = defaults.dictionaryForKey(SceneVisitKey);
    // This is a copy of the book's scenes, so it has to be put back into books before the store is
    // written. With scene "a" of a book already visited, visiting "b" writes both "a" and "b" for
    // that book and leaves other books unchanged. A book seen for the first time starts from an
    // empty map.
    QVariantMap scenes = books.value(book).toMap();
    scenes.insert(scene, true);
    books.insert(book, scenes);
    defaults.setObject(books, SceneVisitKey);
}

bool QFNSettings::isOnboardingInitiated() {
    return foundation::UserDefaults::standard().boolForKey(OnboardingInitiatedKey);
}
// Nothing in this class sets the flag back to false, and the same goes for the story flag; reset()
// clears only the theme.
void QFNSettings::initiateOnboarding() { foundation::UserDefaults::standard().setBool(true, OnboardingInitiatedKey); }
bool QFNSettings::isStoryInitiated() { return foundation::UserDefaults::standard().boolForKey(StoryInitiatedKey); }
void QFNSettings::initiateStory() { foundation::UserDefaults::standard().setBool(true, StoryInitiatedKey); }
