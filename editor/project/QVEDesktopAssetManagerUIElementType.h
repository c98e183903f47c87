#pragma once

// The generated app's interface elements. Three are built in, each with an identifier
// that is also its display name; their pictures live in the interface-element store
// under that identifier, one file per device.

#include <library/model/QFNElementMetaData.h>

#include <QStringList>

enum QVEDesktopAssetManagerUIElementType : int {
    QVEDesktopAssetManagerUIElementTypeBackButton = 0,
    QVEDesktopAssetManagerUIElementTypeNextButton = 1,
    QVEDesktopAssetManagerUIElementTypeLoadingImage = 2,
    QVEDesktopAssetManagerUIElementTypeSceneSelectBackground = 3,
    QVEDesktopAssetManagerUIElementTypeSceneSelectButtonOpen = 4,
    QVEDesktopAssetManagerUIElementTypeSceneSelectButtonClosed = 5,
    QVEDesktopAssetManagerUIElementTypeHomeButton = 6,
    QVEDesktopAssetManagerUIElementTypeTextInterfaceBackground = 7,
};

// The built-in element of a type ("Back Button", "Next Button", "Loading Image"); none
// for the other types.
QFNElementMetaDataRef QVEUIElementInfoForType(int type);
// The three built-in elements, in type order.
QList<QFNElementMetaDataRef> QVEBuiltInUIElements();
// The suffix of the editor's own picture for a device ("@2x~ipad", "@2x~iphone", "~tv", "~ipad").
QString QVEEditorImageSuffixForDevice(int deviceType);
