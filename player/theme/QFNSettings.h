#pragma once

// The player's theme settings (fonts, colours and images of the reading overlay,
// the scene picker, the chaperone and the loading screen; the classes made for the
// overlay and the picker) and the reader's progress flags.
//
// Theme values live in one process-wide dictionary and are not persisted; the host
// and the story parameters set them at every launch. Progress flags live in the
// standard user defaults. Main thread only.

#include <platform/graphics/color.h>
#include <platform/graphics/image.h>

#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QFNAssetSource;
class QFNStoryParameters;

// The reading overlay's image slots that the story parameters fill.
class QFNReadingInterfaceImages {
public:
    virtual ~QFNReadingInterfaceImages() = default;
    virtual void setPreviousButtonImage(const graphics::Image& image) = 0;
    virtual void setNextButtonImage(const graphics::Image& image) = 0;
    virtual void setTextInterfaceBackgroundImage(const graphics::Image& image) = 0;
};

// What updateWithParameters reads of the story parameters.
struct QFNThemeParameters {
    QString textInterfaceFontName;
    qint64 textInterfaceFontSize = 0;
    std::optional<graphics::Color> textInterfaceFontColor;
    std::optional<graphics::Color> textInterfaceHighlightFontColor;
    qint64 textInterfaceWidth = 0;
    qint64 textInterfaceHeight = 0;
    QString textInterfaceBackgroundImageName;
    QString nextButtonImageName;
    QString backButtonImageName;
    QString loadingImageName;
    std::optional<graphics::Color> loadingTextColor;
    std::optional<graphics::Color> loadingBackgroundColor;
};

class QFNSettings {
public:
    using Value = std::variant<graphics::Image, graphics::Color, QFont, double, qint64, QSizeF, QString, QVariant>;

    // The shared instance, made on first use.
    static QFNSettings& appSettings();

    // ---- Classes made for the overlay and the picker (registered class names) ----
    static QString readingInterfaceClass();
    // Anything but the overlay class or a subclass of it stores the overlay class.
    static void setReadingInterfaceClass(const QString& className);
    static QString sceneSelectInterfaceClass();
    static void setSceneSelectInterfaceClass(const QString& className);
    // A picker class a host registered (the picker is a view, not a registry class).
    static void addSceneSelectInterfaceClass(const QString& className);

    // ---- Subtitles and reading text ----
    static std::optional<QFont> subtitleFont();
    static void setSubtitleFont(const std::optional<QFont>& font);
    static std::optional<graphics::Color> subtitleNormalColor();
    static void setSubtitleNormalColor(const std::optional<graphics::Color>& color);
    // None turns word highlighting off.
    static std::optional<graphics::Color> subtitleHighlightColor();
    static void setSubtitleHighlightColor(const std::optional<graphics::Color>& color);
    static double subtitleUpdateAnimationDuration();
    static void setSubtitleUpdateAnimationDuration(double seconds);
    // Read back at single precision.
    static double subtitleTextVerticalOffset();
    static void setSubtitleTextVerticalOffset(double offset);
    static QVariant textAreaBackgroundPattern();
    static void setTextAreaBackgroundPattern(const QVariant& pattern);
    static graphics::Image textAreaMask();
    static void setTextAreaMask(const graphics::Image& image);
    static QSizeF textAreaSize();
    static void setTextAreaSize(const QSizeF& size);

    // ---- Navigation buttons; the previous forms fall back to the next ones mirrored ----
    static graphics::Image navigationGoToNextImage();
    static void setNavigationGoToNextImage(const graphics::Image& image);
    static graphics::Image navigationGoToPreviousImage();
    static void setNavigationGoToPreviousImage(const graphics::Image& image);
    static graphics::Image navigationGoToNextGlow();
    static void setNavigationGoToNextGlow(const graphics::Image& image);
    static graphics::Image navigationGoToPreviousGlow();
    static void setNavigationGoToPreviousGlow(const graphics::Image& image);

    // ---- Scene picker; the right caps and shadows fall back to the left ones mirrored ----
    static std::optional<graphics::Color> sceneSelectBackgroundColor();
    static void setSceneSelectBackgroundColor(const std::optional<graphics::Color>& color);
    static graphics::Image sceneSelectTabImage();
    static void setSceneSelectTabImage(const graphics::Image& image);
    static graphics::Image sceneSelectTabSelectedImage();
    static void setSceneSelectTabSelectedImage(const graphics::Image& image);
    // The getter keeps the name its callers know it by.
    static graphics::Image setSceneSelectTabArrow();
    static void setSceneSelectTabArrow(const graphics::Image& image);
    static graphics::Image sceneSelectHomeImage();
    static void setSceneSelectHomeImage(const graphics::Image& image);
    static graphics::Image sceneSelectHomeHighlightedImage();
    static void setSceneSelectHomeHighlightedImage(const graphics::Image& image);
    static graphics::Image sceneSelectScrollCapLeft();
    static void setSceneSelectScrollCapLeft(const graphics::Image& image);
    static graphics::Image sceneSelectScrollCapRight();
    static void setSceneSelectScrollCapRight(const graphics::Image& image);
    static graphics::Image sceneSelectScrollShadowLeft();
    static void setSceneSelectScrollShadowLeft(const graphics::Image& image);
    static graphics::Image sceneSelectScrollShadowRight();
    static void setSceneSelectScrollShadowRight(const graphics::Image& image);
    static graphics::Image sceneSelectSceneOverlayNormal();
    static void setSceneSelectSceneOverlayNormal(const graphics::Image& image);
    static graphics::Image sceneSelectSceneOverlayHighlighted();
    static void setSceneSelectSceneOverlayHighlighted(const graphics::Image& image);
    static graphics::Image sceneSelectSceneOverlaySelected();
    static void setSceneSelectSceneOverlaySelected(const graphics::Image& image);
    static graphics::Image sceneSelectSceneUnderneathNormal();
    static void setSceneSelectSceneUnderneathNormal(const graphics::Image& image);
    static graphics::Image sceneSelectSceneUnderneathHighlighted();
    static void setSceneSelectSceneUnderneathHighlighted(const graphics::Image& image);
    static graphics::Image sceneSelectSceneUnderneathSelected();
    static void setSceneSelectSceneUnderneathSelected(const graphics::Image& image);

    // ---- Reading chaperone sprite sheets; no name removes only the name ----
    static QString readingChaperoneEntranceImageName();
    static qint64 readingChaperoneEntranceTiles();
    static qint64 readingChaperoneEntranceRows();
    static qint64 readingChaperoneEntranceColumns();
    static void setReadingChaperoneEntranceImageName(const QString& name, qint64 tiles, qint64 rows, qint64 columns);
    static QString readingChaperonePromptImageName();
    static qint64 readingChaperonePromptTiles();
    static qint64 readingChaperonePromptRows();
    static qint64 readingChaperonePromptColumns();
    static void setReadingChaperonePromptImageName(const QString& name, qint64 tiles, qint64 rows, qint64 columns);

    // ---- Loading screen: black background and white text unless set ----
    static graphics::Color loadingBackgroundColor();
    static void setLoadingBackgroundColor(const std::optional<graphics::Color>& color);
    static graphics::Color loadingTextColor();
    static void setLoadingTextColor(const std::optional<graphics::Color>& color);
    static graphics::Image loadingImage();
    static void setLoadingImage(const graphics::Image& image);

    // ---- From the story parameters ----
    // Image files the story's asset source holds, by name: a file path or empty.
    using ImagePathLookup = std::function<QString(const QString& name)>;
    // Sets the story-dependent keys: the subtitle font (×1.6 on a tablet), colours,
    // text area size, the three overlay images (kept as they were when an image is
    // missing) and the loading image (removed when missing).
    static void updateWithParameters(const QFNThemeParameters& parameters, const ImagePathLookup& assetImagePath);
    // The same from the story parameters file's object, finding images through the
    // asset source for the running device and screen scale; nothing for no parameters.
    static void updateWithParameters(const std::shared_ptr<QFNStoryParameters>& parameters,
                                     const std::shared_ptr<QFNAssetSource>& assetSource);
    // The reading overlay's shared instance, made on first call; installed by the overlay.
    static void setReadingInterfaceProvider(std::function<QFNReadingInterfaceImages*()> provider);
    // An image of the app's own: the main bundle's picture of that name (png, else jpg,
    // the variant for the screen's scale first), else the asset source's file.
    static graphics::Image imageNamed(const QString& name, const ImagePathLookup& assetImagePath);

    // ---- Reader's progress (user defaults) ----
    static QString firstVersion();
    static void firstTimePlayerSettingInitialization();
    // A missing book or scene name never counts as completed or visited, and is never recorded.
    static bool isBookCompleted(const QString& book);
    static void completeBook(const QString& book);
    static bool isSceneVisited(const QString& scene, const QString& book);
    static void visitScene(const QString& scene, const QString& book);
    static bool isOnboardingInitiated();
    static void initiateOnboarding();
    static bool isStoryInitiated();
    static void initiateStory();

    // Raw access (tests, hosts with keys of their own). Setting none removes the key.
    const Value* valueForKey(const QString& key) const;
    void setValue(const QString& key, std::optional<Value> value);
    // Back to the class-initialisation state (tests).
    void reset();

private:
    QFNSettings();
    template <class T> static std::optional<T> get(const QString& key);
    static graphics::Image image(const QString& key);
    static graphics::Image imageOrMirrored(const QString& key, const QString& counterpart);
    static void setImage(const QString& key, const graphics::Image& image);

    QHash<QString, Value> settings_;
    std::function<QFNReadingInterfaceImages*()> readingInterfaceProvider_;
};
