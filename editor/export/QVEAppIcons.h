#pragma once

// The app icons a project keeps in "Assets/App Icons" of its package, one PNG per
// pixel size, and the app icon set of an exported asset catalogue.

#include <platform/foundation/error.h>

#include <QImage>
#include <QUrl>

class QVEDesktopAssetManager;

enum QVEDesktopAssetManagerIconType : int {
    iPhoneApp2x = 0,
    iPhoneApp3x = 1,
    iPhoneSpotlight2x = 2,
    iPhoneSpotlight3x = 3,
    iPhoneSettings2x = 4,
    iPhoneSettings3x = 5,
    iPadApp1x = 6,
    iPadApp2x = 7,
    iPadSpotlight1x = 8,
    iPadSpotlight2x = 9,
    iPadSettings1x = 10,
    iPadSettings2x = 11,
    iPadProApp2x = 12,
};

namespace QVEAppIcons {

constexpr int IconTypeCount = 13;

// The icon's pixel size; 0 for a type outside the table.
int getDimensionForIconType(int type);
// "<N>x<N>.png"; empty for a type outside the table. Types of equal size share it.
QString fileNameForIconType(int type);

// All of these act on the icon folder of the project the manager is bound to; without
// a project location there is no icon. Changes wait beside the package until it is saved.
bool addAppIconFromURL(QVEDesktopAssetManager& manager, const QUrl& source, int type);
QImage getAppIconForIconType(const QVEDesktopAssetManager& manager, int type);
void removeIconForIconType(QVEDesktopAssetManager& manager, int type);
int numberOfAppIcons(const QVEDesktopAssetManager& manager);
// Copies every stored icon into the set folder, which must exist, and writes its
// "Contents.json" of thirteen entries (empty ones for icons not stored).
bool exportAppIconsToURL(const QVEDesktopAssetManager& manager, const QUrl& setURL, foundation::Error* error = nullptr);

} // namespace QVEAppIcons
