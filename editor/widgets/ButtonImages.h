#pragma once

// The kit buttons' own pictures, drawn at first use under their names unless a file in a
// search folder or an earlier setNamed already provides one: "QVEWelcomeWindowCloseIcon",
// "QVEHorizontalFlipIcon", "QVEVerticalFlipIcon", "QVEPlusIcon", "QVEAddTemplate", "QVELightUploadIcon",
// "QVEUploadIcon", "QVECenterTemplate", "QVEBackButtonIcon", "QVEOverviewIcon", "QVECloseButtonIcon",
// "QVELightCloseButtonIcon", "QVERedXIcon", "QVETrashIcon", and the start button's "LetsGoButtonSplashScreen".

#include <platform/appkit/image.h>

#include <QString>

#include <memory>

namespace button_images {

// The shared named image; drawn and registered when nothing else has the name.
std::shared_ptr<appkit::Image> named(const QString& name);

} // namespace button_images
