#include <platform/foundation/device.h>

#include <QtDebug>

#include <algorithm>
#include <mutex>

namespace foundation {

namespace {

struct DeviceSlot {
    std::mutex mutex;
    DeviceProfile profile;
    bool fixed = false;
};

DeviceSlot& slot() {
    static DeviceSlot* s = new DeviceSlot; // never destroyed
    return *s;
}

} // namespace

DeviceProfile DeviceProfile::phone() {
    DeviceProfile p;
    p.idiom = DeviceIdiom::Phone;
    p.screenSize = QSizeF(375, 667);
    return p;
}

DeviceProfile DeviceProfile::tablet() { return DeviceProfile(); }

DeviceProfile DeviceProfile::tv() {
    DeviceProfile p;
    p.idiom = DeviceIdiom::TV;
    p.screenScale = 1.0;
    p.screenSize = QSizeF(1080, 1920);
    return p;
}

bool DeviceProfile::isLandscape() const {
    return orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight;
}

QSizeF DeviceProfile::orientedScreenSize() const {
    const QSizeF upright(std::min(screenSize.width(), screenSize.height()),
                         std::max(screenSize.width(), screenSize.height()));
    return isLandscape() ? upright.transposed() : upright;
}

DeviceProfile Device::current() {
    DeviceSlot& s = slot();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    return s.profile;
}

QString Device::idiomName(DeviceIdiom idiom) {
    switch (idiom) {
    case DeviceIdiom::Phone:
        return QStringLiteral("phone");
    case DeviceIdiom::Tablet:
        return QStringLiteral("tablet");
    case DeviceIdiom::TV:
        return QStringLiteral("tv");
    }
    return QString();
}

bool Device::setProfile(const DeviceProfile& profile) {
    DeviceSlot& s = slot();
    std::lock_guard lock(s.mutex);
    if (s.fixed) {
        if (!(profile == s.profile))
            qWarning("Device profile already in use; the new %s profile is ignored",
                     qPrintable(idiomName(profile.idiom)));
        return profile == s.profile;
    }
    s.profile = profile;
    return true;
}

void Device::setOrientation(DeviceOrientation orientation) {
    DeviceSlot& s = slot();
    std::lock_guard lock(s.mutex);
    s.profile.orientation = orientation;
}

void Device::setWindowScreen(const QSizeF& screenSize, DeviceOrientation orientation, double assetScale) {
    DeviceSlot& s = slot();
    std::lock_guard lock(s.mutex);
    s.profile.screenSize = screenSize;
    s.profile.orientation = orientation;
    s.profile.assetScale = assetScale;
}

void Device::overrideForTesting(const DeviceProfile& profile) {
    DeviceSlot& s = slot();
    std::lock_guard lock(s.mutex);
    s.profile = profile;
}

} // namespace foundation
