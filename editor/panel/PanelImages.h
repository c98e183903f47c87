#pragma once

// The side panel's strip icons, drawn at first use unless a file or an earlier
// setNamed provides them: "QVEAddCircleIcon" and "QVEFolderIcon"; "QVETrashIcon" is
// the kit's. Each answer is a copy at the size given, so the shared picture keeps its own.

#include <platform/appkit/image.h>

#include <QSizeF>
#include <QString>

#include <memory>

namespace panel_images {

std::shared_ptr<appkit::Image> named(const QString& name, const QSizeF& size);

} // namespace panel_images
