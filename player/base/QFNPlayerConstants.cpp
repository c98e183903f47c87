/*
 * Defines the shared texts by which posters and listeners of notifications, and writers and
 * readers of configuration parameters, find each other. A mismatch raises no error: a lookup under
 * a different text simply finds nothing. The strings are global objects, so static initializers in
 * other source files should not count on them being built already.
 */
#include <player/base/QFNPlayerConstants.h>

// A namespace-scope const is private to its source file unless it was declared extern first, so
// the header has to be included above these definitions for other files to link to them.
const double QuillonFabuloniOSVersionNumber = 1.0;
// The closing line break is part of the value, which matters when the text is shown or compared.
const QString QuillonFabuloniOSVersionString =
    QStringLiteral("@(#)PROGRAM:QuillonFabuloniOS  PROJECT:QuillonFabulon-1\n");

// Code that spells this name as a literal must use the text with its spaces, not the constant's
// name.
const QString QFNAssetManagerDownloadProgressUpdatedNotification =
    QStringLiteral("Asset Manager Download Progress Updated Notification");
const QString QFNAssetManagerDownloadTagKey = QStringLiteral("Tag");
const QString QFNAssetManagerDownloadProgressKey = QStringLiteral("Progress");

const QString QFNNotificationObjectKey = QStringLiteral("object");
const QString QFNNotificationContentConfigurationKey = QStringLiteral("contentConfiguration");
const QString QFNDeepLinkUpdatedNotification = QStringLiteral("QFNDeepLinkUpdatedNotification");
const QString QFNReadingUIPreviousPressedNotification = QStringLiteral("QFNReadingUIPreviousPressedNotification");
const QString QFNReadingUINextPressedNotification = QStringLiteral("QFNReadingUINextPressedNotification");
const QString QFNSceneSelectHomePressedNotification = QStringLiteral("QFNSceneSelectHomePressedNotification");
const QString QFNSceneSelectScenePressedNotification = QStringLiteral("QFNSceneSelectScenePressedNotification");
const QString QFNSceneSelectTabPressedNotification = QStringLiteral("QFNSceneSelectTabPressedNotification");
const QString QFNSceneInterfaceInteractibilityNotification =
    QStringLiteral("QFNSceneInterfaceInteractibilityNotification");
// This key and the two reading keys below begin with their notification's name, which keeps them
// apart when user info maps are merged.
const QString QFNSceneInterfaceInteractibilityNotificationInteractibleKey =
    QStringLiteral("QFNSceneInterfaceInteractibilityNotificationInteractibleKey");
const QString QFNSceneReadNotification = QStringLiteral("QFNSceneReadNotification");
const QString QFNSceneReadNotificationTextKey = QStringLiteral("QFNSceneReadNotificationTextKey");
const QString QFNSceneReadNotificationHighlightedRangeKey =
    QStringLiteral("QFNSceneReadNotificationHighlightedRangeKey");
const QString QFNSceneCompletedNotification = QStringLiteral("QFNSceneCompletedNotification");

const QString QFNConfigurationTrackedName = QStringLiteral("QFNConfigurationTrackedName");
// The value is a number made of the visibility bits: 6 is 2 + 4, both page buttons without the
// scene select tab or the reading text.
const QString QFNInterfaceVisibility = QStringLiteral("QFNInterfaceVisibility");
// contentConfigurationFromAssetCatalog stores a QUrl here, so stringParameter would answer an
// empty text for it.
const QString QFNConfigurationSceneDocumentURL = QStringLiteral("QFNConfigurationSceneDocumentURL");
const QString QFNConfigurationAssetSource = QStringLiteral("QFNConfigurationAssetSource");
// Holds a local file path as text. The plural key below is separate, and
// contentConfigurationFromAssetCatalog fills only this one.
const QString QFNConfigurationLoopingAudioPath = QStringLiteral("QFNConfigurationLoopingAudioPath");
const QString QFNConfigurationLoopingAudioPaths = QStringLiteral("QFNConfigurationLoopingAudioPaths");
const QString QFNLoadingConfigurationFadingArtName = QStringLiteral("QFNLoadingConfigurationFadingArtName");
const QString QFNLoadingConfigurationFadingAudioName = QStringLiteral("QFNLoadingConfigurationFadingAudioName");
const QString QFNConfigurationTitleImageName = QStringLiteral("QFNConfigurationTitleImageName");
const QString QFNConfigurationBackgroundImageName = QStringLiteral("QFNConfigurationBackgroundImageName");
const QString QFNConfigurationPreviewImageName = QStringLiteral("QFNConfigurationPreviewImageName");
const QString QFNConfigurationAssetTag = QStringLiteral("QFNConfigurationAssetTag");
const QString QFNConfigurationAssetTags = QStringLiteral("QFNConfigurationAssetTags");
const QString QFNConfigurationBookNumber = QStringLiteral("QFNConfigurationBookNumber");
// contentTrackedName() does not look here; it reads QFNConfigurationTrackedName alone.
const QString QFNConfigurationMovieTrackedName = QStringLiteral("QFNConfigurationMovieTrackedName");
const QString QFNConfigurationMovieName = QStringLiteral("QFNConfigurationMovieName");
const QString QFNConfigurationStringFileName = QStringLiteral("QFNConfigurationStringFileName");
