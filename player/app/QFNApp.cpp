/*
 * Connects the host app to the shared root controller. A story file becomes a list of page
 * configurations, one per scene, which the host's hook may replace or drop; they go into a single
 * group that the root controller then shows. The hook lives in process-wide storage and is read
 * while the pages are built, so it has to be set before the story is loaded.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/problems.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNStoryParameters.h>
#include <player/app/QFNApp.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>
#include <player/navigation/QFNRootViewController.h>
#include <player/story/QFNNarratedScene.h>
#include <player/theme/QFNSettings.h>

#include <QDebug>

namespace {
// A static inside a function is made on first use, so the hook can be set whatever order the
// program's other statics start in.
QFNApp::ConfigurationHook& configurationHook() {
    static QFNApp::ConfigurationHook hook;
    return hook;
}
} // namespace

void QFNApp::setConfigurationHook(ConfigurationHook hook) { configurationHook() = std::move(hook); }

QFNContentConfigurationRef QFNApp::narratedPage(const QFNContentConfigurationRef& configuration,
                                                const QFNSceneParameters& scene) {
    // A null configuration comes back as null, which the loader takes as no page.
    if (!configuration || !scene.hasTextInterface()) return configuration;
    QVariantMap parameters = configuration->configuredParameters();
    parameters.insert(QFNConfigurationNarratesFirstTopic, true);
    auto narrated = QFNContentConfiguration::configurationWithClassName(QStringLiteral("QFNNarratedScene"), parameters);
    // The new configuration starts from a class name and parameters, so the thumbnail name is
    // carried over separately.
    narrated->setThumbName(configuration->thumbName());
    return narrated;
}

std::unique_ptr<ui::Window> QFNApp::appWindowWithFrame(const QRectF& frame) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    auto window = std::make_unique<ui::Window>(frame.size());
    window->setRootViewController(QFNRootViewController::mainInstance());
    return window;
}

void QFNApp::updateWithContentsOfConfig(const QString& path) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    auto source = std::make_shared<QFNMobileAssetManager>();
    foundation::Error error;
    const auto story = QFNStoryParameters::parametersWithContentsOfFile(path, &error);
    // An unreadable story is reported but does not end the load: the root controller still gets
    // its group, with no pages in it.
    if (!story)
        foundation::Problems::report(
            foundation::ProblemSeverity::Error, QStringLiteral("story parameters ") + path,
            QStringLiteral("the story parameters %1 cannot be read: %2").arg(path, error.toString()));
    QFNSettings::updateWithParameters(story, source);
    QFNContentConfigurationSet configurations;
    if (story)
        for (const QFNSceneParametersRef& scene : story->sceneParameters())
            if (scene)
                if (auto configuration = contentConfigurationFromAssetCatalog(*scene, source)) {
                    if (const auto& hook = configurationHook()) configuration = hook(configuration, *scene);
                    // A hook that returns null leaves its scene out of the book.
                    if (configuration) configurations.append(configuration);
                }
    auto group = std::make_shared<QFNContentGroup>();
    // Reading progress is kept per book name: an unnamed book would record no visit.
    group->setName(QStringLiteral("Story"));
    group->setContentConfigurations(configurations);
    const auto root = QFNRootViewController::mainInstance();
    root->setContentGroups(foundation::OrderedSet<QFNContentGroupRef>{group});
    root->transitionToDefault();
}
