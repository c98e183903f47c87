/*
 * Fills the class registry in one pass: the model and runtime layers add their classes, then the
 * player adds its group, pages, loading screens and reading interface. Afterwards a content
 * configuration can build such an object from its class name alone. The last step gives the
 * settings a way to reach the reading interface images.
 */
#include <platform/foundation/registry.h>
#include <library/model/QFNModelClasses.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>
#include <player/overlay/QFNReadingUI.h>
#include <player/page/QFNViewController.h>
#include <player/story/QFNFadingArtLoadingViewController.h>
#include <player/story/QFNGenericLoadingViewController.h>
#include <player/story/QFNLoadingViewController.h>
#include <player/story/QFNMovie.h>
#include <player/story/QFNMovieLoadingViewController.h>
#include <player/story/QFNReadingChaperone.h>
#include <player/story/QFNScene.h>
#include <player/theme/QFNSettings.h>

void QFNRegisterPlayerClasses() {
    QFNRegisterModelClasses();
    QFNRegisterRuntimeClasses();
    foundation::registerClass<QFNContentGroup>();
    foundation::registerClass<QFNViewController>();
    foundation::registerClass<QFNLoadingViewController>();
    foundation::registerClass<QFNFadingArtLoadingViewController>();
    foundation::registerClass<QFNGenericLoadingViewController>();
    foundation::registerClass<QFNMovieLoadingViewController>();
    foundation::registerClass<QFNReadingUI>();
    foundation::registerClass<QFNScene>();
    foundation::registerClass<QFNMovie>();
    foundation::registerClass<QFNReadingChaperone>();
    // The lambda defers mainInstance() until the settings call the provider. It returns a bare
    // pointer that shares no ownership, so the pointer is good only while something else keeps the
    // instance alive.
    QFNSettings::setReadingInterfaceProvider(
        []() -> QFNReadingInterfaceImages* { return QFNReadingUI::mainInstance().get(); });
}
