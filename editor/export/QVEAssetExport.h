#pragma once

// Writes a project's assets into the "Supporting Files" folder of an exported app
// project: image sets, button image sets, the app icon set, one archive per scene
// and linked object, and every sound converted to CAF.

#include <platform/foundation/error.h>

#include <QUrl>

#include <memory>

class QVEDesktopAssetManager;
class QVEImageAssetFileManager;
class QFNStoryParameters;

namespace QVEAssetExport {

// One image set per asset of the store, named by the asset's identifier.
bool makeImageSets(const QUrl& catalogURL, const QVEImageAssetFileManager& store, foundation::Error* error = nullptr);
// The image set of a button image name, from the editor's own pictures in imagesFolder
// ("<name>@2x~ipad", "<name>~ipad", "<name>@2x~iphone", any image type).
bool makeButtonImageSet(const QString& name, const QUrl& catalogURL, const QString& imagesFolder,
                        foundation::Error* error = nullptr);
// Every step in order; waits for the sound conversions. Fails at the first failure,
// or after the conversions with every sound that could not be converted named.
bool exportToXcodeProjectAtURL(QVEDesktopAssetManager& manager, const QUrl& supportingFiles,
                               const std::shared_ptr<QFNStoryParameters>& parameters, const QString& imagesFolder,
                               foundation::Error* error = nullptr);

} // namespace QVEAssetExport
