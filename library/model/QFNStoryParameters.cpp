#include <platform/foundation/archiver.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/registry.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNStoryParameters.h>

namespace {
// Scene keys.
const QString kIdentifierKey = QStringLiteral("identifier");
const QString kNameKey = QStringLiteral("name");
const QString kMusicIDKey = QStringLiteral("musicID");
const QString kHasBackKey = QStringLiteral("hasBack");
const QString kHasNextKey = QStringLiteral("hasNext");
const QString kHasTextInterfaceKey = QStringLiteral("hasTextInterface");

// Story keys.
const QString kScenesKey = QStringLiteral("scenes");
const QString kScenesOrderKey = QStringLiteral("scenesOrder");
const QString kTextInterfaceWidthKey = QStringLiteral("textInterfaceWidth");
const QString kTextInterfaceHeightKey = QStringLiteral("textInterfaceHeight");
const QString kTextInterfaceFontNameKey = QStringLiteral("textInterfaceFontName");
const QString kTextInterfaceFontSizeKey = QStringLiteral("textInterfaceFontSize");
const QString kTextInterfaceFontColorKey = QStringLiteral("textInterfaceFontColor");
const QString kTextInterfaceFontHighlightColorKey = QStringLiteral("textInterfaceFontHighlightColor");
const QString kTextInterfaceBackgroundImageNameKey = QStringLiteral("textInterfaceBackgroundImageName");
const QString kBackButtonKey = QStringLiteral("backButton");
const QString kNextButtonKey = QStringLiteral("nextButton");
const QString kLoadingImageKey = QStringLiteral("loadingImage");
const QString kLoadingBackgroundColorKey = QStringLiteral("loadingBackgroundColor");
const QString kLoadingTextColorKey = QStringLiteral("loadingTextColor");

QList<const QMetaObject*> storyParameterClasses() {
    foundation::registerClass<QFNStoryParameters>();
    foundation::registerClass<QFNSceneParameters>();
    return {&QFNStoryParameters::staticMetaObject, &QFNSceneParameters::staticMetaObject};
}
} // namespace

// Scene parameters ----------------------------------------------------------

uint64_t QFNSceneParameters::interfaceVisibility() const {
    return (hasBackButton_ ? 2u : 0u) | (hasNextButton_ ? 4u : 0u) | (hasTextInterface_ ? 8u : 0u);
}

void QFNSceneParameters::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encodeString(coder, identifier_, kIdentifierKey);
    QFNCoding::encodeString(coder, name_, kNameKey);
    QFNCoding::encodeString(coder, musicID_, kMusicIDKey);
    QFNCoding::encodeBool(coder, hasBackButton_, kHasBackKey);
    QFNCoding::encodeBool(coder, hasNextButton_, kHasNextKey);
    QFNCoding::encodeBool(coder, hasTextInterface_, kHasTextInterfaceKey);
}

bool QFNSceneParameters::initWithCoder(foundation::KeyedUnarchiver& coder) {
    identifier_ = QFNCoding::decodeStringForKey(coder, kIdentifierKey);
    name_ = QFNCoding::decodeStringForKey(coder, kNameKey);
    musicID_ = QFNCoding::decodeStringForKey(coder, kMusicIDKey);
    hasBackButton_ = QFNCoding::decodeBoolForKey(coder, kHasBackKey, false);
    hasNextButton_ = QFNCoding::decodeBoolForKey(coder, kHasNextKey, false);
    hasTextInterface_ = QFNCoding::decodeBoolForKey(coder, kHasTextInterfaceKey, false);
    return true;
}

// Story parameters ------------------------------------------------------------

std::shared_ptr<QFNStoryParameters> QFNStoryParameters::parametersWithContentsOfFile(const QString& path,
                                                                                     foundation::Error* error) {
    const QVariant root =
        foundation::KeyedUnarchiver::unarchivedObjectOfClassesFromFile(storyParameterClasses(), path, error);
    auto parameters = foundation::unboxObjectAs<QFNStoryParameters>(root);
    if (!parameters && error && error->isNull())
        *error = foundation::Error(foundation::ArchiveErrorDomain, foundation::KeyedUnarchiver::BadObject,
                                   QStringLiteral("The file does not hold story parameters: %1").arg(path));
    return parameters;
}

bool QFNStoryParameters::writeToFile(const QString& path, foundation::Error* error) const {
    storyParameterClasses();
    auto self = std::const_pointer_cast<Object>(ref());
    if (!self) {
        if (error)
            *error = foundation::Error(foundation::ArchiveErrorDomain, foundation::KeyedArchiver::UnsupportedValue,
                                       QStringLiteral("Story parameters are written from a shared object."));
        return false;
    }
    return foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(self), path, error);
}

QList<QFNSceneParametersRef> QFNStoryParameters::sceneParameters() const {
    QList<QFNSceneParametersRef> result;
    for (const QString& identifier : order_)
        if (auto scene = scenes_.value(identifier)) result.append(scene);
    return result;
}

void QFNStoryParameters::addSceneParameter(const QFNSceneParametersRef& scene) {
    if (!scene) return;
    scenes_.insert(scene->identifier(), scene);
    order_.append(scene->identifier());
}

void QFNStoryParameters::removeSceneParameter(const QFNSceneParametersRef& scene) {
    if (!scene) return;
    scenes_.remove(scene->identifier());
    order_.removeAll(scene->identifier());
}

QFNSceneParametersRef QFNStoryParameters::sceneParametersForIdentifier(const QString& identifier) const {
    return scenes_.value(identifier);
}

QVariant QFNStoryParameters::transformComponentsOfColor(const Color& color) {
    if (!color) return {};
    return QVariantList{color->red, color->green, color->blue, color->alpha};
}

QFNStoryParameters::Color QFNStoryParameters::colorFromComponents(const QVariant& components) {
    if (components.metaType().id() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList list = components.toList();
    if (list.size() != 4) return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const QVariant& v = list[i];
        const int type = v.metaType().id();
        if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int &&
            type != QMetaType::Bool && type != QMetaType::Float)
            return std::nullopt;
        values[i] = double(float(v.toDouble()));
    }
    return graphics::Color{values[0], values[1], values[2], values[3]};
}

void QFNStoryParameters::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QVariantMap scenes;
    for (auto it = scenes_.cbegin(); it != scenes_.cend(); ++it)
        scenes.insert(it.key(), foundation::boxObject(it.value()));
    QFNCoding::encodeObject(coder, scenes, kScenesKey);
    QFNCoding::encodeObject(coder, QVariant(order_), kScenesOrderKey);
    QFNCoding::encodeInteger(coder, textInterfaceWidth_, kTextInterfaceWidthKey);
    QFNCoding::encodeInteger(coder, textInterfaceHeight_, kTextInterfaceHeightKey);
    QFNCoding::encodeString(coder, textInterfaceFontName_, kTextInterfaceFontNameKey);
    QFNCoding::encodeInteger(coder, textInterfaceFontSize_, kTextInterfaceFontSizeKey);
    QFNCoding::encodeObject(coder, transformComponentsOfColor(textInterfaceFontColor_), kTextInterfaceFontColorKey);
    QFNCoding::encodeObject(coder, transformComponentsOfColor(textInterfaceHighlightFontColor_),
                            kTextInterfaceFontHighlightColorKey);
    QFNCoding::encodeString(coder, textInterfaceBackgroundImageName_, kTextInterfaceBackgroundImageNameKey);
    QFNCoding::encodeString(coder, backButtonImageName_, kBackButtonKey);
    QFNCoding::encodeString(coder, nextButtonImageName_, kNextButtonKey);
    QFNCoding::encodeString(coder, loadingImageName_, kLoadingImageKey);
    QFNCoding::encodeObject(coder, transformComponentsOfColor(loadingBackgroundColor_), kLoadingBackgroundColorKey);
    QFNCoding::encodeObject(coder, transformComponentsOfColor(loadingTextColor_), kLoadingTextColorKey);
}

bool QFNStoryParameters::initWithCoder(foundation::KeyedUnarchiver& coder) {
    scenes_.clear();
    const QVariantMap scenes = coder.decodeDictionaryForKey(kScenesKey);
    for (auto it = scenes.cbegin(); it != scenes.cend(); ++it)
        // Entries that are not scene parameters are not scenes: left out.
        if (auto scene = foundation::unboxObjectAs<QFNSceneParameters>(it.value())) scenes_.insert(it.key(), scene);
    order_.clear();
    for (const QVariant& identifier : coder.decodeArrayForKey(kScenesOrderKey))
        if (identifier.metaType().id() == QMetaType::QString) order_.append(identifier.toString());
    // Every page costs the player memory and time when the story opens: a story of more
    // pages than any book has is damage.
    if (order_.size() > MaximumPages) {
        foundation::Problems::report(foundation::ProblemSeverity::Warning, QStringLiteral("pages of the story"),
                                     QStringLiteral("the story declares %1 pages, more than the %2 a story may have; "
                                                    "only the first %2 are read")
                                         .arg(order_.size())
                                         .arg(MaximumPages));
        order_.resize(MaximumPages);
    }
    textInterfaceWidth_ = QFNCoding::decodeIntegerForKey(coder, kTextInterfaceWidthKey, 0);
    textInterfaceHeight_ = QFNCoding::decodeIntegerForKey(coder, kTextInterfaceHeightKey, 0);
    textInterfaceFontName_ = QFNCoding::decodeStringForKey(coder, kTextInterfaceFontNameKey);
    textInterfaceFontSize_ = QFNCoding::decodeIntegerForKey(coder, kTextInterfaceFontSizeKey, 0);
    // A size stored as text or a list is read as no size at all: said, not guessed at.
    if (coder.containsValueForKey(kTextInterfaceFontSizeKey)) {
        const QVariant stored = coder.decodeObjectForKey(kTextInterfaceFontSizeKey);
        const int type = stored.metaType().id();
        const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                            type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float;
        if (!number)
            foundation::Problems::report(
                foundation::ProblemSeverity::Warning, QStringLiteral("text font size of the story"),
                QStringLiteral("the story's text font size is stored as %1, not a number; the reader's own size is "
                               "used")
                    .arg(stored.isValid() ? QString::fromLatin1(stored.metaType().name()) : QStringLiteral("nothing")));
    }
    // Read as a number first: a huge or negative size would hide the text.
    if (const double size = QFNCoding::decodeDoubleForKey(coder, kTextInterfaceFontSizeKey, 0);
        !(size >= 0 && size <= double(MaximumTextInterfaceFontSize))) {
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("text font size of the story"),
            QStringLiteral("the story's text font size %1 is not a size from 0 to %2 points; the reader's own size is "
                           "used")
                .arg(size)
                .arg(MaximumTextInterfaceFontSize));
        textInterfaceFontSize_ = 0;
    }
    textInterfaceFontColor_ = colorFromComponents(coder.decodeObjectForKey(kTextInterfaceFontColorKey));
    textInterfaceHighlightFontColor_ =
        colorFromComponents(coder.decodeObjectForKey(kTextInterfaceFontHighlightColorKey));
    textInterfaceBackgroundImageName_ = QFNCoding::decodeStringForKey(coder, kTextInterfaceBackgroundImageNameKey);
    backButtonImageName_ = QFNCoding::decodeStringForKey(coder, kBackButtonKey);
    nextButtonImageName_ = QFNCoding::decodeStringForKey(coder, kNextButtonKey);
    loadingImageName_ = QFNCoding::decodeStringForKey(coder, kLoadingImageKey);
    loadingBackgroundColor_ = colorFromComponents(coder.decodeObjectForKey(kLoadingBackgroundColorKey));
    loadingTextColor_ = colorFromComponents(coder.decodeObjectForKey(kLoadingTextColorKey));
    return true;
}
