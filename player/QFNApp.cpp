/*
 * Makes the player's window around the shared root view controller and turns a story file into
 * what that controller shows. The story's theme goes to QFNSettings first, and its scenes then
 * become the configurations of a single content group. The transition comes last, when the root
 * view controller already has that group.
 */
#include "player/QFNApp.h"

#include "player/QFNContentConfiguration.h"
#include "player/QFNRootViewController.h"
#include "player/QFNSettings.h"

#include "model/QFNMobileAssetManager.h"
#include "model/QFNStoryParameters.h"

std::unique_ptr<ui::Window> QFNApp::appWindowWithFrame(const QRectF& frame) {
    auto window = std::make_unique<ui::Window>(frame.size());
    window->setRootViewController(QFNRootViewController::mainInstance());
    return window;
}

QFNThemeParameters QFNApp::themeParametersFromStory(const QFNStoryParameters& story) {
    QFNThemeParameters theme;
    theme.textInterfaceFontName = story.textInterfaceFontName();
    theme.textInterfaceFontSize = story.textInterfaceFontSize();
    theme.textInterfaceFontColor = story.textInterfaceFontColor();
    theme.textInterfaceHighlightFontColor = story.textInterfaceHighlightFontColor();
    theme.textInterfaceWidth = story.textInterfaceWidth();
    theme.textInterfaceHeight = story.textInterfaceHeight();
    theme.textInterfaceBackgroundImageName = story.textInterfaceBackgroundImageName();
    theme.nextButtonImageName = story.nextButtonImageName();
    theme.backButtonImageName = story.backButtonImageName();
    theme.loadingImageName = story.loadingImageName();
    theme.loadingTextColor = story.loadingTextColor();
    theme.loadingBackgroundColor = story.loadingBackgroundColor();
    return theme;
}

void QFNApp::updateWithContentsOfConfig(const QString& path) {
    auto source = std::make_shared<QFNMobileAssetManager>();
    const auto story = QFNStoryParameters::parametersWithContentsOfFile(path);
    // When the file gives no story, the settings stay as they were, but the code below still
    // installs a group without configurations and transitions to it. The lambda holds its own
    // reference to the source, so names can be resolved after this function has returned.
    if (story)
        QFNSettings::updateWithParameters(themeParametersFromStory(*story), [source](const QString& name) {
            const QUrl url = source->imageURLForID(name, 0, 1.0);
            // An image without a local file resolves to a null string.
            return url.isLocalFile() ? url.toLocalFile() : QString();
        });
    QFNContentConfigurationSet configurations;
    if (story)
        for (const QFNSceneParametersRef& scene : story->sceneParameters())
            if (scene)
                if (auto configuration = contentConfigurationFromAssetCatalog(*scene, source))
                    configurations.append(configuration);
    auto group = std::make_shared<QFNContentGroup>();
    // The group must already be owned by a shared_ptr here, because it hands its configurations a
    // reference to itself.
    group->setContentConfigurations(configurations);
    const auto root = QFNRootViewController::mainInstance();
    root->setContentGroups(foundation::OrderedSet<QFNContentGroupRef>{group});
    root->transitionToDefault();
}
