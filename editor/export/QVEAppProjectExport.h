#pragma once

// The export road: the author names a folder, the editor's app template is copied
// there and filled with the project's story, and the project keeps the company name
// and bundle identifier the author confirmed. A failed export leaves no folder behind
// that looks like a finished one.

#include <platform/foundation/error.h>

#include <QString>
#include <QUrl>

#include <functional>

class QVEProjectDocument;

namespace QVEAppProjectExport {

inline const QString TemplateFolderName = QStringLiteral("Pagemill Publish Project");
inline const QString SavePanelTitle = QStringLiteral("Export Xcode Project");
inline const QString SavePanelPrompt = QStringLiteral("Export Project");
inline const QString ExportErrorDomain = QStringLiteral("QVEExportErrorDomain");
enum ExportErrorCode : qint64 {
    ExportNoDestination = 1, // not a folder on this computer
    ExportTemplateMissing = 2,
    ExportTargetExists = 3,
    ExportFolderNotMade = 4,
    ExportFailed = 5,
    ExportTemplateNotCopied = 6,
    ExportScenesUnexportable = 7,
};

// What the export copies from the editor: the template folder and the folder of the
// editor's own pictures (the button images).
struct EditorResources {
    QString templateFolder;
    QString imagesFolder;
    // The template in the editor's resources folder (or, in the build tree, the one the
    // build assembles) and the pictures in its "editor/images".
    static EditorResources forResourcesFolder(const QString& resourcesFolder);
};

enum class Outcome { Exported, Cancelled, Failed };

struct Result {
    Outcome outcome = Outcome::Cancelled;
    QUrl folder;             // the exported folder
    foundation::Error error; // why it failed
};

// Copies the template to destination (which must not exist yet) and fills it, under a
// hidden name beside it until the app project is whole. On a failure nothing is left and
// the error names what failed; what an export killed midway left is removed by the next
// export into the same folder.
bool exportToFolder(QVEProjectDocument& document, const QString& templateFolder, const QUrl& destination,
                    const QString& imagesFolder, foundation::Error* error = nullptr);
// Tests stop an export as a kill would, once the template is copied: when the hook says so,
// the export returns at once, leaving what it wrote.
void setStopHookForTesting(std::function<bool()> hook);

// The whole road after the author confirmed the names: the save panel, the names
// stored in the project once a folder is chosen, the export, and an alert naming a
// failure. `exported` runs after a finished export (the usage event, the guide).
Result exportProject(QVEProjectDocument& document, const QString& companyName, const QString& bundleID,
                     const EditorResources& resources, const std::function<void(const QUrl&)>& exported = {});

} // namespace QVEAppProjectExport
