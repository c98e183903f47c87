#pragma once

// The devices an image asset holds a picture for, their file names, and how a device
// is read from an imported file's name ("tree@2x~ipad.png").

#include <QString>
#include <QStringList>

#include <optional>

enum QVEDesktopAssetManagerDeviceType : int {
    QVEDesktopAssetManagerDeviceTypeIPadNonRetina = 0,
    QVEDesktopAssetManagerDeviceTypeIPadRetina = 1,
    QVEDesktopAssetManagerDeviceTypeIPhone = 2,
    QVEDesktopAssetManagerDeviceTypeTV = 3,
};

// "iPad Non-Retina", "iPad Retina", "iPhone", "TV"; other values read as the first.
QString QVEDeviceTypeToString(int deviceType);
// "iPadNonRetinaImage", "iPadRetinaImage", "iPhoneImage", "TVImage"; other values as the first.
QString QVEDeviceTypeFileBaseName(int deviceType);
// "~ipad" outranks "~iphone" and "~tv"; then "@2x" makes the Retina iPad.
QVEDesktopAssetManagerDeviceType QVEDeviceTypeFromFilename(const QString& filename);
// "@2x", "@3x", "~iphone", "~ipad", "~tv", in that order.
const QStringList& QVEDeviceSuffixes();
// Removes the first occurrence of each device suffix, in list order.
QString QVEAssetNameByRemovingDeviceSuffixes(const QString& baseName);
// The node factory's device (0 tablet, 1 phone, 2 TV) and scale as a device type; none
// (with the line "Error: No device type found" on standard output) outside the table.
std::optional<QVEDesktopAssetManagerDeviceType> QVEDeviceTypeForSpecification(quint64 specification, double scale);
// The device whose picture stands in for a missing one: phone -> iPad, TV -> Retina iPad,
// the iPads -> themselves.
QVEDesktopAssetManagerDeviceType QVEFallbackDeviceType(QVEDesktopAssetManagerDeviceType deviceType);
