/*
 * Describes content by class name and parameters and creates the object only when it is asked for.
 * A lone configuration and a group answer the same navigation questions, the first as a sequence
 * of one and the second by finding the controller's configuration in its ordered set. A
 * configuration reaches its group for asset availability, and a loading configuration reaches that
 * group through its primary. The group in turn asks the shared asset manager about its tags. Scene
 * pages from a story are built at the end as configurations whose parameters hold the resolved
 * document and music.
 */
#include <foundation/registry.h>
#include <model/QFNAssetSource.h>
#include <model/QFNStoryParameters.h>
#include <player/QFNAssetManager.h>
#include <player/QFNContentConfiguration.h>
#include <player/QFNPlayerConstants.h>

namespace {

// Takes the value only if it is stored as a string. The number 12 gives a null string, not "12",
// although QVariant could convert it.
QString stringValue(const QVariantMap& parameters, const QString& key) {
    const QVariant value = parameters.value(key);
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

// Both types are accepted because a list written in code as QStringList has another meta type than
// a QVariantList; toList() reads either.
bool isList(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QVariantList || type == QMetaType::QStringList;
}

} // namespace

// Configurations -------------------------------------------------------------

QFNContentConfiguration::QFNContentConfiguration(const QString& className, const QVariantMap& parameters)
    : configuredClass_(className.isEmpty() ? nullptr : foundation::classNamed(className)), className_(className),
      parameters_(parameters) {}

QFNContentConfigurationRef QFNContentConfiguration::configurationWithClassName(const QString& className) {
    return configurationWithClassName(className, QVariantMap(), QString());
}

QFNContentConfigurationRef QFNContentConfiguration::configurationWithClassName(const QString& className,
                                                                               const QVariantMap& parameters) {
    return configurationWithClassName(className, parameters, QString());
}

QFNContentConfigurationRef QFNContentConfiguration::configurationWithClassName(const QString& className,
                                                                               const QString& loadingClassName) {
    return configurationWithClassName(className, QVariantMap(), loadingClassName);
}

// The other overloads end here. They pass a null loading class name when none was given, and a
// null name means that no loading configuration is set.
QFNContentConfigurationRef QFNContentConfiguration::configurationWithClassName(const QString& className,
                                                                               const QVariantMap& parameters,
                                                                               const QString& loadingClassName,
                                                                               const QVariantMap& loadingParameters) {
    // The object is made first and the loading configuration attached afterwards, because
    // attaching hands out self(), which needs an object already owned by a shared_ptr.
    auto configuration = std::make_shared<QFNContentConfiguration>(className, parameters);
    if (!loadingClassName.isNull())
        configuration->setLoadingConfiguration(loadingConfigurationWithClassName(loadingClassName, loadingParameters));
    return configuration;
}

const QString QFNLoadingConfiguration::loadingControllerClassName = QStringLiteral("QFNLoadingViewController");

QFNLoadingConfigurationRef QFNContentConfiguration::loadingConfigurationWithClassName(const QString& className,
                                                                                      const QVariantMap& parameters) {
    // Only loading controllers make loading screens; an unknown class is none.
    if (className.isEmpty() ||
        !foundation::classIsSubclassOf(className, QFNLoadingConfiguration::loadingControllerClassName))
        return nullptr;
    return std::make_shared<QFNLoadingConfiguration>(className, parameters);
}

// Makes a new object on every call. The result is null when the class is unresolved or its objects
// are not QFNConfigurableContent, so callers must test it.
foundation::ObjectRef QFNContentConfiguration::initializeConfiguredObject() {
    if (!configuredClass_) return nullptr;
    foundation::ObjectRef object = foundation::makeObject(className_);
    auto* content = dynamic_cast<QFNConfigurableContent*>(object.get());
    if (!content) return nullptr;
    content->initWithParameters(parameters_);
    // Set after initWithParameters(), so the object cannot count on this link while it reads its
    // parameters. Groups later use the link to find the controller's place among their
    // configurations.
    content->setInitializingConfiguration(self());
    return object;
}

void QFNContentConfiguration::setLoadingConfiguration(const QFNLoadingConfigurationRef& loading) {
    loadingConfiguration_ = loading;
    // The loading configuration learns its primary here; its contentGroup() depends on that.
    if (loading) loading->setPrimaryConfiguration(self());
}

QString QFNContentConfiguration::contentTrackedName() const {
    return stringValue(parameters_, QFNConfigurationTrackedName);
}

// The configuration's own shared reference with const removed, so that const lookups can answer a
// configuration the caller may change.
QFNContentConfigurationRef QFNContentConfiguration::self() const {
    return std::const_pointer_cast<QFNContentConfiguration>(
        std::dynamic_pointer_cast<const QFNContentConfiguration>(ref()));
}

// A lone configuration behaves as a sequence of one: index 0 is itself and any other index is
// null.
QFNContentConfigurationRef QFNContentConfiguration::contentConfigurationAtIndex(uint64_t index) const {
    return index == 0 ? self() : nullptr;
}

QFNContentConfigurationRef QFNContentConfiguration::previousContentConfigurationForContentController(
    const QFNConfigurableContent* controller) const {
    // No controller means that navigation enters from outside, so the answer is this
    // configuration. From a controller there is no neighbour in either direction.
    return controller ? nullptr : self();
}

QFNContentConfigurationRef
QFNContentConfiguration::nextContentConfigurationForContentController(const QFNConfigurableContent* controller) const {
    return controller ? nullptr : self();
}

bool QFNContentConfiguration::containsContentConfiguration(const QFNContentConfigurationRef& configuration) const {
    return configuration.get() == this;
}

bool QFNContentConfiguration::assetsAreAvailable() const {
    const auto group = contentGroup();
    // Content outside a group has no asset tags to wait for and counts as available.
    return !group || group->assetsAreAvailable();
}

// Goes through the primary configuration instead of a group of its own, so a loading screen asks
// about the same assets as the content it stands in for. Without a primary there is no group.
QFNContentGroupRef QFNLoadingConfiguration::contentGroup() const {
    const auto primary = primaryConfiguration();
    return primary ? primary->contentGroup() : nullptr;
}

// Groups ---------------------------------------------------------------------

QFNContentGroupRef QFNContentGroup::initWithBookNumber(uint64_t bookNumber) {
    return initWithBookNumber(bookNumber, QStringList());
}

QFNContentGroupRef QFNContentGroup::initWithBookNumber(uint64_t bookNumber, const QString& assetTag) {
    return initWithBookNumber(bookNumber, QStringList{assetTag});
}

// Derives the names from the number: 7 gives the name "7", the tracked name "Book 7" and the title
// image "book-7-title". The tags are kept in the order given.
QFNContentGroupRef QFNContentGroup::initWithBookNumber(uint64_t bookNumber, const QStringList& assetTags) {
    const QVariant identifier = QVariant::fromValue<qulonglong>(bookNumber);
    auto group = initWithTrackedName(
        _trackedNameForBookIdentifier(identifier), _titleImageNameForBookIdentifier(identifier),
        _creditBackgroundImageNameForBookIdentifier(identifier), _creditNextUpImageNameForBookIdentifier(identifier));
    group->name_ = QString::number(bookNumber);
    group->assetTags_ = assetTags;
    return group;
}

QFNContentGroupRef QFNContentGroup::initWithTrackedName(const QString& trackedName, const QString& titleImageName,
                                                        const QString& creditBackgroundImageName,
                                                        const QString& creditNextUpImageName) {
    auto group = std::make_shared<QFNContentGroup>();
    group->trackedName_ = trackedName;
    group->titleImageName_ = titleImageName;
    group->creditBackgroundImageName_ = creditBackgroundImageName;
    group->creditNextUpImageName_ = creditNextUpImageName;
    return group;
}

// Fills the group from a parameter map. With book number 7 and no other entry, name_ becomes "7"
// while the tracked name and the three image names end up empty.
void QFNContentGroup::initWithParameters(const QVariantMap& parameters) {
    set_parametersForBookIdentifier(parameters.value(QFNConfigurationBookNumber));
    // Assigned even when absent: only the name keeps what the book number gave.
    trackedName_ = stringValue(parameters, QFNConfigurationTrackedName);
    titleImageName_ = stringValue(parameters, QFNConfigurationTitleImageName);
    creditBackgroundImageName_ = stringValue(parameters, QFNConfigurationBackgroundImageName);
    creditNextUpImageName_ = stringValue(parameters, QFNConfigurationPreviewImageName);
    const QVariant tags = parameters.value(QFNConfigurationAssetTags);
    const QVariant tag = parameters.value(QFNConfigurationAssetTag);
    // A list wins over the single tag even if it holds no strings; the single tag is then not
    // consulted and the group has no tags. Entries of other types are skipped.
    if (isList(tags)) {
        assetTags_.clear();
        for (const QVariant& t : tags.toList())
            if (t.metaType().id() == QMetaType::QString) assetTags_.append(t.toString());
    } else if (tag.metaType().id() == QMetaType::QString) {
        assetTags_ = QStringList{tag.toString()};
    } else {
        assetTags_.clear();
    }
}

namespace {
// Text and number identifiers end up alike: 7 and "7" both give "7".
QString bookDescription(const QVariant& identifier) { return identifier.toString(); }
} // namespace

void QFNContentGroup::set_parametersForBookIdentifier(const QVariant& identifier) {
    // Without an identifier the fields keep their values, including a name_ set earlier.
    if (!identifier.isValid() || identifier.isNull()) return;
    name_ = bookDescription(identifier);
    trackedName_ = _trackedNameForBookIdentifier(identifier);
    titleImageName_ = _titleImageNameForBookIdentifier(identifier);
    creditBackgroundImageName_ = _creditBackgroundImageNameForBookIdentifier(identifier);
    creditNextUpImageName_ = _creditNextUpImageNameForBookIdentifier(identifier);
}

QString QFNContentGroup::_trackedNameForBookIdentifier(const QVariant& identifier) {
    return QStringLiteral("Book %1").arg(bookDescription(identifier));
}

QString QFNContentGroup::_titleImageNameForBookIdentifier(const QVariant& identifier) {
    return QStringLiteral("book-%1-title").arg(bookDescription(identifier));
}

QString QFNContentGroup::_creditBackgroundImageNameForBookIdentifier(const QVariant& identifier) {
    return QStringLiteral("book-%1-credit-background.jpg").arg(bookDescription(identifier));
}

QString QFNContentGroup::_creditNextUpImageNameForBookIdentifier(const QVariant& identifier) {
    return QStringLiteral("book-%1-credit-preview.jpg").arg(bookDescription(identifier));
}

// The group must be owned by a shared_ptr before this call, because each configuration receives a
// reference to it. Null entries are passed over when the reference is set, but they stay in the
// stored set.
void QFNContentGroup::setContentConfigurations(const QFNContentConfigurationSet& configurations) {
    const auto self = refAs<QFNContentGroup>();
    for (const auto& configuration : configurations)
        if (configuration) configuration->setContentGroup(self);
    configurations_ = configurations;
}

QFNContentConfigurationRef QFNContentGroup::contentConfigurationAtIndex(uint64_t index) const {
    // Compared as unsigned before the cast below, so an index too large for qsizetype answers null
    // instead of turning negative.
    if (index >= uint64_t(configurations_.size())) return nullptr;
    return configurations_.at(qsizetype(index));
}

// Finds a controller by the configuration it was created from, not by its class. The answer is -1
// for no controller, for one without a configuration and for one whose configuration is not in
// this group.
qsizetype QFNContentGroup::indexForController(const QFNConfigurableContent* controller) const {
    if (!controller) return -1;
    const auto configuration = controller->initializingConfiguration();
    return configuration ? configurations_.indexOf(configuration) : -1;
}

QFNContentConfigurationRef
QFNContentGroup::previousContentConfigurationForContentController(const QFNConfigurableContent* controller) const {
    const qsizetype i = indexForController(controller);
    // A controller unknown to the group starts at the first configuration, in this direction too,
    // not at the last.
    if (i < 0) return configurations_.first();
    return i == 0 ? nullptr : configurations_.at(i - 1);
}

QFNContentConfigurationRef
QFNContentGroup::nextContentConfigurationForContentController(const QFNConfigurableContent* controller) const {
    const qsizetype i = indexForController(controller);
    if (i < 0) return configurations_.first();
    // With three configurations, index 1 leads to index 2, and index 2 leads to null because 3 >=
    // 3. There is no wrapping round.
    return i + 1 >= configurations_.size() ? nullptr : configurations_.at(i + 1);
}

bool QFNContentGroup::containsContentConfiguration(const QFNContentConfigurationRef& configuration) const {
    return configuration && configurations_.contains(configuration);
}

// One unavailable tag is enough for false. A group without tags is available, and so is any group
// while the manager is disabled.
bool QFNContentGroup::assetsAreAvailable() const {
    auto& manager = *QFNAssetManager::mainInstance();
    for (const QString& tag : assetTags_)
        if (!manager.assetsAreAvailableForTag(tag)) return false;
    return true;
}

float QFNContentGroup::assetDownloadProgress() const {
    if (assetsAreAvailable() || assetTags_.isEmpty()) return 1.0f;
    auto& manager = *QFNAssetManager::mainInstance();
    float sum = 0;
    // Each tag weighs the same, whatever the size of its files: one available tag (1.0) and one
    // half loaded (0.5) give 1.5 / 2 = 0.75. A tag without a downloader adds 0. The early return
    // above keeps the divisor from being 0.
    for (const QString& tag : assetTags_) sum += manager.downloadProgressForTag(tag);
    return sum / float(assetTags_.size());
}

// Scene pages -----------------------------------------------------------------

QFNContentConfigurationRef contentConfigurationFromAssetCatalog(const QFNSceneParameters& scene,
                                                                const std::shared_ptr<QFNAssetSource>& assetSource) {
    // Builds the parameters step by step and leaves out what cannot be resolved. The configuration
    // is made in any case; without an asset source it carries just the interface visibility.
    QVariantMap parameters;
    if (assetSource) {
        const QUrl document = assetSource->modelURLForID(scene.identifier());
        // The document and the source that supplied it go in together or not at all.
        if (document.isValid() && !document.isEmpty()) {
            parameters.insert(QFNConfigurationSceneDocumentURL, document);
            parameters.insert(QFNConfigurationAssetSource,
                              foundation::boxObject(std::dynamic_pointer_cast<foundation::Object>(assetSource)));
        }
        if (!scene.musicID().isEmpty()) {
            const QUrl music = assetSource->audioURLForID(scene.musicID());
            // The entry is a file path, so music whose URL is not a local file is left out. This
            // does not depend on the scene document having been found.
            if (music.isLocalFile()) parameters.insert(QFNConfigurationLoopingAudioPath, music.toLocalFile());
        }
    }
    parameters.insert(QFNInterfaceVisibility, QVariant::fromValue<qulonglong>(scene.interfaceVisibility()));
    // The class is looked up by this name in the registry, so the name must match the registered
    // class; otherwise the configuration cannot create its object.
    return QFNContentConfiguration::configurationWithClassName(QStringLiteral("QFNScene"), parameters);
}
