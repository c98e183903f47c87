/*
 * Turns device types into labels and file names, and reads them back from imported file names or
 * from a device number with a scale. The types meet in the enum's integers: the two switches that
 * take a plain int send an unknown value to the non-Retina iPad. Only the lookup by number and
 * scale can come back empty. Nothing here keeps changing state; the suffix list is built once and
 * then shared.
 */
#include <editor/project/QVEDesktopAssetManagerDeviceType.h>

#include <cstdio>

QString QVEDeviceTypeToString(int deviceType) {
    switch (deviceType) {
    case QVEDesktopAssetManagerDeviceTypeIPadRetina:
        return QStringLiteral("iPad Retina");
    case QVEDesktopAssetManagerDeviceTypeIPhone:
        return QStringLiteral("iPhone");
    case QVEDesktopAssetManagerDeviceTypeTV:
        return QStringLiteral("TV");
    default:
        return QStringLiteral("iPad Non-Retina");
    }
}

QString QVEDeviceTypeFileBaseName(int deviceType) {
    switch (deviceType) {
    case QVEDesktopAssetManagerDeviceTypeIPadRetina:
        return QStringLiteral("iPadRetinaImage");
    case QVEDesktopAssetManagerDeviceTypeIPhone:
        return QStringLiteral("iPhoneImage");
    case QVEDesktopAssetManagerDeviceTypeTV:
        return QStringLiteral("TVImage");
    default:
        return QStringLiteral("iPadNonRetinaImage");
    }
}

QVEDesktopAssetManagerDeviceType QVEDeviceTypeFromFilename(const QString& filename) {
    if (!filename.contains(QStringLiteral("~ipad"))) {
        if (filename.contains(QStringLiteral("~iphone"))) return QVEDesktopAssetManagerDeviceTypeIPhone;
        if (filename.contains(QStringLiteral("~tv"))) return QVEDesktopAssetManagerDeviceTypeTV;
    }
    return filename.contains(QStringLiteral("@2x")) ? QVEDesktopAssetManagerDeviceTypeIPadRetina
                                                    : QVEDesktopAssetManagerDeviceTypeIPadNonRetina;
}

const QStringList& QVEDeviceSuffixes() {
    static const QStringList suffixes = {QStringLiteral("@2x"), QStringLiteral("@3x"), QStringLiteral("~iphone"),
                                         QStringLiteral("~ipad"), QStringLiteral("~tv")};
    return suffixes;
}

QString QVEAssetNameByRemovingDeviceSuffixes(const QString& baseName) {
    QString name = baseName;
    for (const QString& suffix : QVEDeviceSuffixes()) {
        // Each search runs on the already shortened name: "tree@2x~ipad" becomes "tree~ipad", then
        // "tree". The suffix need not stand at the end, so "a@2xb" becomes "ab".
        const qsizetype at = name.indexOf(suffix);
        if (at >= 0) name.remove(at, suffix.size());
    }
    return name;
}

std::optional<QVEDesktopAssetManagerDeviceType> QVEDeviceTypeForSpecification(quint64 specification, double scale) {
    if (specification == 1) return QVEDesktopAssetManagerDeviceTypeIPhone;
    if (specification == 2) return QVEDesktopAssetManagerDeviceTypeTV;
    // Scale counts for tablets alone and must match exactly; specification 0 with scale 3.0 falls
    // through to the message and an empty result.
    if (specification == 0 && scale == 1.0) return QVEDesktopAssetManagerDeviceTypeIPadNonRetina;
    if (specification == 0 && scale == 2.0) return QVEDesktopAssetManagerDeviceTypeIPadRetina;
    std::fputs("Error: No device type found\n", stdout);
    std::fflush(stdout);
    return std::nullopt;
}

QVEDesktopAssetManagerDeviceType QVEFallbackDeviceType(QVEDesktopAssetManagerDeviceType deviceType) {
    switch (deviceType) {
    case QVEDesktopAssetManagerDeviceTypeIPhone:
        return QVEDesktopAssetManagerDeviceTypeIPadNonRetina;
    case QVEDesktopAssetManagerDeviceTypeTV:
        return QVEDesktopAssetManagerDeviceTypeIPadRetina;
    // An iPad type comes back unchanged, so a result equal to the argument means there is no
    // further device to try.
    default:
        return deviceType;
    }
}
