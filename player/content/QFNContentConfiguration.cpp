/*
 * Turns a class name and a parameter map into a content object on demand, and builds such
 * descriptions for story scenes. The constructor resolves the name, and initializeConfiguredObject
 * later creates the object, passes it the parameters and links it back to its configuration. A
 * configuration owns its loading configuration, while the links back to a primary configuration or
 * a group are weak, so no cycle keeps them alive. Those links come from self(), so configurations
 * have to be owned by a shared pointer.
 */
#include <platform/foundation/problems.h>
#include <platform/foundation/registry.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNStoryParameters.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>

#include <QDebug>

// The type check comes first because toString() would convert other values: a number 7 under the
// key gives an empty text here, not "7". A missing key gives an empty text as well.
QString QFNContentConfiguration::stringParameter(const QVariantMap& parameters, const QString& key) {
    const QVariant value = parameters.value(key);
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

// The name is looked up once, here. A class registered later does not repair this configuration:
// configuredClass_ stays null although configuredClassName() still answers the name.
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

QFNContentConfigurationRef QFNContentConfiguration::configurationWithClassName(const QString& className,
                                                                               const QVariantMap& parameters,
                                                                               const QString& loadingClassName,
                                                                               const QVariantMap& loadingParameters) {
    auto configuration = std::make_shared<QFNContentConfiguration>(className, parameters);
    // A null name means that no loading screen was asked for; the shorter factories pass one. The
    // link is made here and not in the constructor because setLoadingConfiguration needs self(),
    // which works only once make_shared has returned.
    if (!loadingClassName.isNull())
        configuration->setLoadingConfiguration(loadingConfigurationWithClassName(loadingClassName, loadingParameters));
    return configuration;
}

// The subclass check looks this text up in the registry, so it has to match the name under which
// the loading controllers' base class is registered.
const QString QFNLoadingConfiguration::loadingControllerClassName = QStringLiteral("QFNLoadingViewController");

QFNLoadingConfigurationRef QFNContentConfiguration::loadingConfigurationWithClassName(const QString& className,
                                                                                      const QVariantMap& parameters) {
    // Only loading controllers make loading screens; an unknown class is none.
    if (className.isEmpty() ||
        !foundation::classIsSubclassOf(className, QFNLoadingConfiguration::loadingControllerClassName))
        return nullptr;
    return std::make_shared<QFNLoadingConfiguration>(className, parameters);
}

foundation::ObjectRef QFNContentConfiguration::initializeConfiguredObject() {
    if (!configuredClass_) return nullptr;
    foundation::ObjectRef object = foundation::makeObject(className_);
    // Content classes inherit QFNConfigurableContent beside foundation::Object, so getting from
    // one base to the other takes a dynamic cast. When it fails, the new object is discarded.
    auto* content = dynamic_cast<QFNConfigurableContent*>(object.get());
    if (!content) return nullptr;
    // The parameters go in before the link, so initializingConfiguration() is still null while
    // initWithParameters runs.
    content->initWithParameters(parameters_);
    content->setInitializingConfiguration(self());
    return object;
}

// Null takes the loading screen away. A loading configuration given to two pages points back only
// to the page set last, and its contentGroup() then answers for that page.
void QFNContentConfiguration::setLoadingConfiguration(const QFNLoadingConfigurationRef& loading) {
    loadingConfiguration_ = loading;
    if (loading) loading->setPrimaryConfiguration(self());
}

QString QFNContentConfiguration::contentTrackedName() const {
    return stringParameter(parameters_, QFNConfigurationTrackedName);
}

// The navigation methods are const but hand out configurations that can be changed, so the const
// is cast away here.
QFNContentConfigurationRef QFNContentConfiguration::self() const {
    return std::const_pointer_cast<QFNContentConfiguration>(
        std::dynamic_pointer_cast<const QFNContentConfiguration>(ref()));
}

QFNContentConfigurationRef QFNContentConfiguration::contentConfigurationAtIndex(uint64_t index) const {
    return index == 0 ? self() : nullptr;
}

QFNContentConfigurationRef QFNContentConfiguration::previousContentConfigurationForContentController(
    const QFNConfigurableContent* controller) const {
    // With nothing on screen, both directions lead to this page. With any controller on screen
    // there is nowhere to go, and the controller's own configuration is not checked.
    return controller ? nullptr : self();
}

QFNContentConfigurationRef
QFNContentConfiguration::nextContentConfigurationForContentController(const QFNConfigurableContent* controller) const {
    return controller ? nullptr : self();
}

bool QFNContentConfiguration::containsContentConfiguration(const QFNContentConfigurationRef& configuration) const {
    // Compares identity, not content: another configuration with the same class and parameters is
    // not contained, and neither is null.
    return configuration.get() == this;
}

bool QFNContentConfiguration::assetsAreAvailable() const {
    // contentGroup() is virtual, so a loading configuration asks its primary's group. The group is
    // held weakly; once it is gone, the answer becomes true.
    const auto group = contentGroup();
    return !group || group->assetsAreAvailable();
}

QFNContentGroupRef QFNLoadingConfiguration::contentGroup() const {
    const auto primary = primaryConfiguration();
    return primary ? primary->contentGroup() : nullptr;
}

// A configuration comes back in every case. Without an asset source it carries only the interface
// bits and nothing is reported; with one, document and music are looked up independently, so a
// page may have music but no document.
QFNContentConfigurationRef contentConfigurationFromAssetCatalog(const QFNSceneParameters& scene,
                                                                const std::shared_ptr<QFNAssetSource>& assetSource) {
    QVariantMap parameters;
    if (assetSource) {
        const QUrl document = assetSource->modelURLForID(scene.identifier());
        if (document.isValid() && !document.isEmpty()) {
            parameters.insert(QFNConfigurationSceneDocumentURL, document);
            // The source travels in the map as a boxed foundation::Object, and only together with
            // a document.
            parameters.insert(QFNConfigurationAssetSource,
                              foundation::boxObject(std::dynamic_pointer_cast<foundation::Object>(assetSource)));
        } else {
            // A pipe or device would block its reader: said for what it is.
            const QString other = assetSource->describeUnreadableAsset(scene.identifier(), {QStringLiteral("aro")});
            // An empty description means that nothing was found under the name; otherwise the
            // message says what is there instead. The two-argument arg() fills both places in one
            // pass, so an identifier that itself contains %2 is not altered.
            QFNReportAssetProblem(
                assetSource.get(), QStringLiteral("scene document ") + scene.identifier(),
                other.isEmpty()
                    ? QStringLiteral("the scene document %1.aro is not in the story bundle; its page shows nothing")
                          .arg(scene.identifier())
                    : QStringLiteral("the scene document %1.aro is %2, not a scene document; its page shows nothing")
                          .arg(scene.identifier(), other));
        }
        // A scene that names no music is normal and is not reported.
        if (!scene.musicID().isEmpty()) {
            const QUrl music = assetSource->audioURLForID(scene.musicID());
            if (music.isLocalFile()) {
                parameters.insert(QFNConfigurationLoopingAudioPath, music.toLocalFile());
            } else {
                const QString other = assetSource->describeUnreadableAsset(scene.musicID(), {QStringLiteral("caf")});
                QFNReportAssetProblem(
                    assetSource.get(), QStringLiteral("music ") + scene.musicID(),
                    other.isEmpty()
                        ? QStringLiteral("music %1.caf is not in the story bundle; its page plays without music")
                              .arg(scene.musicID())
                        : QStringLiteral("music %1.caf is %2, not a sound; its page plays without music")
                              .arg(scene.musicID(), other));
            }
        }
    }
    // Stored even without an asset source, so the scene's own bits replace the default of all
    // four; a value of 0 shows none of them.
    parameters.insert(QFNInterfaceVisibility, QVariant::fromValue<qulonglong>(scene.interfaceVisibility()));
    // The class is found by name, so it has to be registered before this call, or the
    // configuration will create nothing. No loading screen is attached here; a caller can add one
    // with setLoadingConfiguration.
    return QFNContentConfiguration::configurationWithClassName(QStringLiteral("QFNScene"), parameters);
}
