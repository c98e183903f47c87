/*
 * Registers the player's classes with the foundation registry after those of the model and
 * runtime, and connects the settings to the reading overlay.
 */
#include <platform/foundation/registry.h>
#include <library/model/QFNModelClasses.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <player/QFNContentConfiguration.h>
#include <player/QFNContentGroup.h>
#include <player/QFNFadingArtLoadingViewController.h>
#include <player/QFNGenericLoadingViewController.h>
#include <player/QFNLoadingViewController.h>
#include <player/QFNMovie.h>
#include <player/QFNMovieLoadingViewController.h>
#include <player/QFNPlayerClasses.h>
#include <player/QFNReadingChaperone.h>
#include <player/QFNReadingUI.h>
#include <player/QFNScene.h>
#include <player/QFNSettings.h>
#include <player/QFNViewController.h>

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
    // The lambda only runs when the settings need the overlay, so mainInstance() is not called
    // during registration. It hands out a raw pointer, which the settings must not own or delete.
    // Setting the provider also creates the settings object if it does not exist yet, and that
    // installs the subtitle theme.
    QFNSettings::setReadingInterfaceProvider(
        []() -> QFNReadingInterfaceImages* { return QFNReadingUI::mainInstance().get(); });
}
