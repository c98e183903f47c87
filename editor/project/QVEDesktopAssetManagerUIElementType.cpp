#include <editor/project/QVEDesktopAssetManagerDeviceType.h>
#include <editor/project/QVEDesktopAssetManagerUIElementType.h>

QFNElementMetaDataRef QVEUIElementInfoForType(int type) {
    static const QStringList names = {QStringLiteral("Back Button"), QStringLiteral("Next Button"),
                                      QStringLiteral("Loading Image")};
    if (type < 0 || type >= names.size()) return nullptr;
    return std::make_shared<QFNElementMetaData>(names.at(type), names.at(type));
}

QList<QFNElementMetaDataRef> QVEBuiltInUIElements() {
    QList<QFNElementMetaDataRef> elements;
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
