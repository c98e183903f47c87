#pragma once

// The lists' and popovers' own pictures, drawn at first use under their names unless a
// file in a search folder or an earlier setNamed already provides one: "QVEVisibleIcon",
// "QVEInvisibleIcon", "QVESmartObjectIcon", "QVEDisclosureButtonCollapsedIcon",
// "QVEDisclosureButtonExpandedIcon", "QVEToolTip" and "Message Close".

#include <platform/appkit/image.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace list_images {

// Every name above.
QStringList names();

std::shared_ptr<appkit::Image> named(const QString& name);

} // namespace list_images
