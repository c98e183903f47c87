#pragma once

// The kit buttons' own pictures, drawn at first use under their names unless a file in a
// search folder or an earlier setNamed already provides one: "QVEWelcomeWindowCloseIcon",
// "QVEHorizontalFlipIcon", "QVEVerticalFlipIcon", "QVEPlusIcon", "QVEAddTemplate", "QVELightUploadIcon",
// "QVEUploadIcon", "QVECenterTemplate", "QVEBackButtonIcon", "QVEOverviewIcon", "QVECloseButtonIcon",
// "QVELightCloseButtonIcon", "QVERedXIcon", "QVETrashIcon", the linked pair's "QVELockedIcon" and
// "QVEUnlockedIcon", the file button's "QVEAssetManagerIcon", and the start button's
// "LetsGoButtonSplashScreen" and the "QVETutorialArrow" beside it.

#include <platform/appkit/image.h>

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace appkit {
class Painter;
}

namespace button_images {

// Every name above.
QStringList names();

// The shared named image; drawn and registered when nothing else has the name.
std::shared_ptr<appkit::Image> named(const QString& name);

// A new picture of that size in points, painted flipped (y down) at 2 pixels a point.
std::shared_ptr<appkit::Image> draw(const QSizeF& size, const std::function<void(appkit::Painter&)>& paint);

} // namespace button_images
