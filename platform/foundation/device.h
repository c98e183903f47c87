#pragma once

// The device the player presents on: its idiom, screen and orientation. Interface
// sizes are fixed per idiom when a class first uses them, so the host sets the
// profile before anything reads it; later changes are refused, except the
// orientation (which turns at run time) and explicit test overrides.

#include <QSizeF>
#include <QString>

namespace foundation {

enum class DeviceIdiom { Phone, Tablet, TV };

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

struct DeviceProfile {
    DeviceIdiom idiom = DeviceIdiom::Tablet;
    double screenScale = 2.0;     // pixels per point
    QSizeF screenSize{768, 1024}; // points, held upright (portrait)
    DeviceOrientation orientation = DeviceOrientation::LandscapeLeft;
    // The hardware model identifier, as the system reports it ("iPad8,1"; empty: unknown).
    QString machineModel;
    QString systemVersion = QStringLiteral("17.0");
    // The reader asked for less transparency (an accessibility setting).
    bool reduceTransparency = false;
    // How large a desktop window shows its scenes' 1024 x 768 design (points per design
    // point); 0 on devices, whose pictures are made for their idiom.
    double assetScale = 0;

    static DeviceProfile phone();
    static DeviceProfile tablet();
    static DeviceProfile tv();

    bool isLandscape() const;
    // The screen as it faces the reader: width and height swapped in landscape.
    QSizeF orientedScreenSize() const;
    QSizeF screenPixels() const { return orientedScreenSize() * screenScale; }
    bool operator==(const DeviceProfile&) const = default;
};

class Device {
public:
    // The profile; reading it fixes it.
    static DeviceProfile current();
    static DeviceIdiom idiom() { return current().idiom; }
    static double screenScale() { return current().screenScale; }
    static DeviceOrientation orientation() { return current().orientation; }
    static QString idiomName(DeviceIdiom idiom);

    // Sets the profile before first use; returns false (and changes nothing) after it.
    static bool setProfile(const DeviceProfile& profile);
    static void setOrientation(DeviceOrientation orientation);
    // A desktop window stands for the screen and changes size at run time: its size,
    // orientation and asset scale follow the window; the idiom and pixel scale stay.
    static void setWindowScreen(const QSizeF& screenSize, DeviceOrientation orientation, double assetScale);
    // Replaces the profile at any time (tests).
    static void overrideForTesting(const DeviceProfile& profile);
};

} // namespace foundation
