/*
 * Supplies the metadata of the app's interface elements and the suffixes of the editor's own
 * pictures for them. The list of built-in elements is made by asking the single-type lookup for
 * each type in a range, so both share one set of names. Every call builds new objects.
 */
#include <editor/project/QVEDesktopAssetManagerDeviceType.h>
#include <editor/project/QVEDesktopAssetManagerUIElementType.h>

QFNElementMetaDataRef QVEUIElementInfoForType(int type) {
    QString name;
    switch (type) {
    case QVEDesktopAssetManagerUIElementTypeBackButton:
        name = QStringLiteral("Back Button");
        break;
    case QVEDesktopAssetManagerUIElementTypeNextButton:
        name = QStringLiteral("Next Button");
        break;
    case QVEDesktopAssetManagerUIElementTypeLoadingImage:
        name = QStringLiteral("Loading Image");
        break;
    // Uploaded from the overview's navigation and reading-interface pages.
    case QVEDesktopAssetManagerUIElementTypeHomeButton:
        name = QStringLiteral("Home Button");
        break;
    case QVEDesktopAssetManagerUIElementTypeTextInterfaceBackground:
        name = QStringLiteral("Reading Interface Background");
        break;
    default:
        // Types 3 to 5 and values outside the enum end here, so a caller passing an arbitrary type
        // must expect null.
        return nullptr;
    }
    // One string serves as identifier and display name, so rewording a label also changes the
    // identifier.
    return std::make_shared<QFNElementMetaData>(name, name);
}

QList<QFNElementMetaDataRef> QVEBuiltInUIElements() {
    QList<QFNElementMetaDataRef> elements;
    // The loop relies on the built-in types being numbered without gaps, 0 to 2. A type put
    // between them needs its own case above, or the list would hold a null element.
    for (int type = QVEDesktopAssetManagerUIElementTypeBackButton;
         type <= QVEDesktopAssetManagerUIElementTypeLoadingImage; ++type)
        elements << QVEUIElementInfoForType(type);
    return elements;
}

QString QVEEditorImageSuffixForDevice(int deviceType) {
    switch (deviceType) {
    case QVEDesktopAssetManagerDeviceTypeIPadRetina:
        return QStringLiteral("@2x~ipad");
    case QVEDesktopAssetManagerDeviceTypeIPhone:
        return QStringLiteral("@2x~iphone");
    case QVEDesktopAssetManagerDeviceTypeTV:
        return QStringLiteral("~tv");
    default:
        return QStringLiteral("~ipad");
    }
}
