#pragma once

// Descriptions of pages: a content configuration names the class of a content
// controller and the parameters to create it with, and may carry a second
// configuration for the loading screen shown while that page loads. Content
// groups (books) order configurations. Both answer the navigation protocol, so a
// single page and a whole book are content to show alike.
//
// Classes are resolved by name through the class registry (foundation/registry.h):
// content classes (pages, loading screens, groups) register themselves with
// foundation::registerClass<T>() before configurations name them, usually from
// QFNRegisterPlayerClasses(). A name that matches no class makes a configuration
// that creates nothing; it is no error.

#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <library/model/QFNProtocols.h>

#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class QFNAssetSource;
class QFNSceneParameters;
class QFNContentConfiguration;
class QFNLoadingConfiguration;
class QFNContentGroup;
using QFNContentConfigurationRef = std::shared_ptr<QFNContentConfiguration>;
using QFNLoadingConfigurationRef = std::shared_ptr<QFNLoadingConfiguration>;
using QFNContentGroupRef = std::shared_ptr<QFNContentGroup>;
using QFNContentConfigurationSet = foundation::OrderedSet<QFNContentConfigurationRef>;

// What a configuration creates: made with the default constructor by the class
// registry, then given its parameters and, weakly, the configuration that made it.
class QFNConfigurableContent {
public:
    virtual ~QFNConfigurableContent() = default;
    virtual void initWithParameters(const QVariantMap& parameters) { (void)parameters; }
    QFNContentConfigurationRef initializingConfiguration() const { return initializingConfiguration_.lock(); }
    void setInitializingConfiguration(const QFNContentConfigurationRef& configuration) {
        initializingConfiguration_ = configuration;
    }

private:
    std::weak_ptr<QFNContentConfiguration> initializingConfiguration_;
};

// Content that can be navigated: a single configuration or a group.
class QFNNavigating {
public:
    virtual ~QFNNavigating() = default;
    virtual QFNContentConfigurationRef contentConfigurationAtIndex(uint64_t index) const = 0;
    // The controller is the content on screen (null: none).
    virtual QFNContentConfigurationRef
    previousContentConfigurationForContentController(const QFNConfigurableContent* controller) const = 0;
    virtual QFNContentConfigurationRef
    nextContentConfigurationForContentController(const QFNConfigurableContent* controller) const = 0;
    virtual bool containsContentConfiguration(const QFNContentConfigurationRef& configuration) const = 0;
    virtual bool assetsAreAvailable() const = 0;
};

class QFNContentConfiguration : public foundation::Object, public QFNNavigating {
    Q_OBJECT
    Q_PROPERTY(QString configuredClassName READ configuredClassName)
    Q_PROPERTY(QString thumbName READ thumbName WRITE setThumbName)
    Q_PROPERTY(QVariantMap configuredParameters READ configuredParameters WRITE setConfiguredParameters)
    Q_PROPERTY(QString contentTrackedName READ contentTrackedName)
    Q_PROPERTY(bool assetsAvailable READ assetsAreAvailable)
public:
    // No class, no parameters.
    QFNContentConfiguration() = default;
    QFNContentConfiguration(const QString& className, const QVariantMap& parameters);

    // Factories; every one makes a QFNContentConfiguration. A loading class name
    // that names no loading screen leaves the configuration without one.
    static QFNContentConfigurationRef configurationWithClassName(const QString& className);
    static QFNContentConfigurationRef configurationWithClassName(const QString& className,
                                                                 const QVariantMap& parameters);
    static QFNContentConfigurationRef configurationWithClassName(const QString& className,
                                                                 const QString& loadingClassName);
    static QFNContentConfigurationRef configurationWithClassName(const QString& className,
                                                                 const QVariantMap& parameters,
                                                                 const QString& loadingClassName,
                                                                 const QVariantMap& loadingParameters = {});
    // A loading screen's configuration, or null unless the class is a loading controller.
    static QFNLoadingConfigurationRef loadingConfigurationWithClassName(const QString& className,
                                                                        const QVariantMap& parameters = {});

    // The text under the key, empty when the value there is no text.
    static QString stringParameter(const QVariantMap& parameters, const QString& key);

    // The resolved class, or null when the name matched none.
    const QMetaObject* configuredClass() const { return configuredClass_; }
    QString configuredClassName() const { return className_; }

    // A new object of the configured class given the parameters and this
    // configuration; null without a class, or when the class is no configurable content.
    foundation::ObjectRef initializeConfiguredObject();
    template <class T> std::shared_ptr<T> initializeConfiguredObjectAs() {
        return std::dynamic_pointer_cast<T>(initializeConfiguredObject());
    }

    virtual QFNLoadingConfigurationRef loadingConfiguration() const { return loadingConfiguration_; }
    // Also points the loading configuration back at this one.
    virtual void setLoadingConfiguration(const QFNLoadingConfigurationRef& loading);
    virtual QFNContentGroupRef contentGroup() const { return contentGroup_.lock(); }
    void setContentGroup(const QFNContentGroupRef& group) { contentGroup_ = group; }
    QString thumbName() const { return thumbName_; }
    void setThumbName(const QString& name) { thumbName_ = name; }
    QVariantMap configuredParameters() const { return parameters_; }
    void setConfiguredParameters(const QVariantMap& parameters) { parameters_ = parameters; }
    // The parameters' tracked name.
    QString contentTrackedName() const;

    // A single page navigates to itself only.
    QFNContentConfigurationRef contentConfigurationAtIndex(uint64_t index) const override;
    QFNContentConfigurationRef
    previousContentConfigurationForContentController(const QFNConfigurableContent* controller) const override;
    QFNContentConfigurationRef
    nextContentConfigurationForContentController(const QFNConfigurableContent* controller) const override;
    bool containsContentConfiguration(const QFNContentConfigurationRef& configuration) const override;
    // True without a group, else the group's answer.
    bool assetsAreAvailable() const override;

private:
    QFNContentConfigurationRef self() const;

    const QMetaObject* configuredClass_ = nullptr;
    QString className_;
    QFNLoadingConfigurationRef loadingConfiguration_;
    std::weak_ptr<QFNContentGroup> contentGroup_;
    QString thumbName_;
    QVariantMap parameters_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNContentConfiguration)

// The configuration of a loading screen. It never has a loading screen of its own.
class QFNLoadingConfiguration : public QFNContentConfiguration {
    Q_OBJECT
public:
    QFNLoadingConfiguration() = default;
    QFNLoadingConfiguration(const QString& className, const QVariantMap& parameters)
        : QFNContentConfiguration(className, parameters) {}

    // The name every loading controller class derives from.
    static const QString loadingControllerClassName;

    QFNContentConfigurationRef primaryConfiguration() const { return primaryConfiguration_.lock(); }
    void setPrimaryConfiguration(const QFNContentConfigurationRef& primary) { primaryConfiguration_ = primary; }

    QFNLoadingConfigurationRef loadingConfiguration() const override { return nullptr; }
    void setLoadingConfiguration(const QFNLoadingConfigurationRef&) override {}
    // The primary configuration's group.
    QFNContentGroupRef contentGroup() const override;

private:
    std::weak_ptr<QFNContentConfiguration> primaryConfiguration_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNLoadingConfiguration)

// The page of one scene of the story parameters: a "QFNScene" configuration with
// the scene document and the asset source (when the source finds the document),
// the scene's music when the source finds it, and the scene's interface bits.
QFNContentConfigurationRef contentConfigurationFromAssetCatalog(const QFNSceneParameters& scene,
                                                                const std::shared_ptr<QFNAssetSource>& assetSource);
