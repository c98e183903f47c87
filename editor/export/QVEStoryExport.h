#pragma once

// What an exported app is told of its story: the story parameters built from the
// project's settings, and an exported app project's folder brought up to date.

#include <platform/foundation/error.h>

#include <QUrl>

#include <memory>

class QVEProjectDocument;
class QFNStoryParameters;

namespace QVEStoryExport {

inline const QString SupportingFilesFolderName = QStringLiteral("Supporting Files");
inline const QString ProjectConfigFileName = QStringLiteral("ProjectConfig.config");
inline const QString InfoFileName = QStringLiteral("Info.plist");
inline const QString InfoProductNameKey = QStringLiteral("CFBundleName");
inline const QString InfoVersionKey = QStringLiteral("CFBundleShortVersionString");
inline const QString InfoBundleIdentifierKey = QStringLiteral("CFBundleIdentifier");

// The scenes in the repaired story order, each with its buttons, reading text and music.
std::shared_ptr<QFNStoryParameters> mobileProjectParameters(QVEProjectDocument& document);

// Writes "ProjectConfig.config", every asset and the app's name, version and bundle
// identifier into "Supporting Files" of the app project folder. Any failure answers
// false with an error that names it; "Info.plist" is changed only after the assets.
bool updateXcodeProjectAtURL(QVEProjectDocument& document, const QUrl& appProject, const QString& imagesFolder,
                             foundation::Error* error = nullptr);

} // namespace QVEStoryExport
