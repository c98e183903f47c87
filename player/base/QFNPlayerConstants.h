#pragma once

// The constants a host app sees: the library's version, the notifications the
// player posts and reads with their user-info keys, and the keys of content
// configurations. Notification names and keys hold their own names as values
// (so a poster spelling the literal meets a reader using the constant), except
// the on-demand progress notification and its keys.

#include <QString>

extern const double QuillonFabuloniOSVersionNumber;
extern const QString QuillonFabuloniOSVersionString;

// On-demand resources.
extern const QString QFNAssetManagerDownloadProgressUpdatedNotification;
extern const QString QFNAssetManagerDownloadTagKey;
extern const QString QFNAssetManagerDownloadProgressKey;

// Navigation and interface. Values that the notifications carry as their object
// (a number, a configuration) travel in the user info under the first two keys.
extern const QString QFNNotificationObjectKey;               // "object"
extern const QString QFNNotificationContentConfigurationKey; // "contentConfiguration"
extern const QString QFNDeepLinkUpdatedNotification;
extern const QString QFNReadingUIPreviousPressedNotification;
extern const QString QFNReadingUINextPressedNotification;
extern const QString QFNSceneSelectHomePressedNotification;
extern const QString QFNSceneSelectScenePressedNotification;
extern const QString QFNSceneSelectTabPressedNotification;
extern const QString QFNSceneInterfaceInteractibilityNotification;
extern const QString QFNSceneInterfaceInteractibilityNotificationInteractibleKey;
extern const QString QFNSceneReadNotification;
extern const QString QFNSceneReadNotificationTextKey;
extern const QString QFNSceneReadNotificationHighlightedRangeKey;
extern const QString QFNSceneCompletedNotification;

// Content configuration parameters.
extern const QString QFNConfigurationTrackedName;
extern const QString QFNInterfaceVisibility;
extern const QString QFNConfigurationSceneDocumentURL;
extern const QString QFNConfigurationAssetSource;
extern const QString QFNConfigurationLoopingAudioPath;
extern const QString QFNConfigurationLoopingAudioPaths;
extern const QString QFNLoadingConfigurationFadingArtName;
extern const QString QFNLoadingConfigurationFadingAudioName;
extern const QString QFNConfigurationTitleImageName;
extern const QString QFNConfigurationBackgroundImageName;
extern const QString QFNConfigurationPreviewImageName;
extern const QString QFNConfigurationAssetTag;
extern const QString QFNConfigurationAssetTags;
extern const QString QFNConfigurationBookNumber;
extern const QString QFNConfigurationMovieTrackedName;
extern const QString QFNConfigurationMovieName;
extern const QString QFNConfigurationStringFileName;

// Interface visibility bits (the value of QFNInterfaceVisibility).
enum QFNInterfaceVisibilityBits : unsigned {
    QFNInterfaceVisibilitySceneSelectTab = 1,
    QFNInterfaceVisibilityPreviousButton = 2,
    QFNInterfaceVisibilityNextButton = 4,
    QFNInterfaceVisibilityReadingText = 8,
    // A page shows all four unless its configuration says otherwise.
    QFNInterfaceVisibilityDefault = QFNInterfaceVisibilitySceneSelectTab | QFNInterfaceVisibilityPreviousButton |
                                    QFNInterfaceVisibilityNextButton | QFNInterfaceVisibilityReadingText,
};
