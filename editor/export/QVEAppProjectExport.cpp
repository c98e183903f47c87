#include <platform/foundation/dialogs.h>
#include <editor/export/QVEAppProjectExport.h>
#include <editor/export/QVEStoryExport.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>

namespace QVEAppProjectExport {

namespace {

// A short fixed name: any name the file system takes for the export leaves room for it.
const QString kExportStagingPrefix = QStringLiteral(".pagemill-export-");

const QRegularExpression& abandonedExports() {
    static const QRegularExpression pattern(
        QStringLiteral("^%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(kExportStagingPrefix)));
    return pattern;
}

std::function<bool()>& stopHook() {
    static std::function<bool()> hook;
    return hook;
}

// Gives the finished folder its name, never over an item made there meanwhile.
bool moveIntoPlace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: looked at, then moved.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

bool fail(foundation::Error* error, qint64 code, const QString& message) {
    if (error) *error = foundation::Error(ExportErrorDomain, code, message);
    return false;
}

// Why the project's scenes cannot make an app: none at all, or some that cannot be read
// (the app would lack their pages); empty when they can.
QString unexportableScenes(QVEProjectDocument& document) {
    const auto& manager = document.assetManager();
    if (!manager) return QStringLiteral("The project has no scenes to export.");
    QStringList candidates = document.storySceneIDs();
    candidates += manager->scenesManager()->storedModelIDs();
    candidates.removeDuplicates();
    QStringList damaged;
    for (const QString& id : std::as_const(candidates)) {
        if (!QVEIsDocumentIdentifier(id) || manager->sceneForID(id)) continue;
        if (QFileInfo::exists(manager->scenesManager()->modelURL(id).toLocalFile())) damaged << id;
    }
    if (!damaged.isEmpty())
        return QStringLiteral("These scenes cannot be read, so the app would lack their pages: %1.")
            .arg(damaged.join(QStringLiteral(", ")));
    if (manager->localScenes().isEmpty()) return QStringLiteral("The project has no scenes to export.");
    return {};
}

} // namespace

EditorResources EditorResources::forResourcesFolder(const QString& resourcesFolder) {
    if (resourcesFolder.isEmpty()) return {};
    const QDir resources(resourcesFolder);
    QString templateFolder = resources.filePath(TemplateFolderName);
    if (!QFileInfo(templateFolder).isDir())
        templateFolder = QDir(QStringLiteral(QUILLON_EDITOR_RESOURCES_DIR)).filePath(TemplateFolderName);
    return {templateFolder, resources.filePath(QStringLiteral("editor/images"))};
}

bool exportToFolder(QVEProjectDocument& document, const QString& templateFolder, const QUrl& destination,
                    const QString& imagesFolder, foundation::Error* error) {
    const QString target = QDir::cleanPath(destination.toLocalFile());
    if (!destination.isLocalFile() || target.isEmpty())
        return fail(error, ExportNoDestination,
                    QStringLiteral("\"%1\" is not a folder on this computer.").arg(destination.toString()));
    const QFileInfo source(templateFolder);
    if (!source.isDir())
        return fail(error, ExportTemplateMissing,
                    QStringLiteral("The app template \"%1\" is missing.").arg(templateFolder));
    if (const QString why = unexportableScenes(document); !why.isEmpty())
        return fail(error, ExportScenesUnexportable, why);
    // Never merged into or written over: whatever is there stays as it was.
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink())
        return fail(error, ExportTargetExists,
                    QStringLiteral("\"%1\" already exists. Choose another name, or move it away first.").arg(target));
    const QString parent = existing.path();
    QVERemoveAbandonedFolders(parent, abandonedExports());
    // Written under a hidden name and given its own once whole: an export stopped midway
    // never reads as a finished app project. Held (shared) so that another editor's
    // clean-up leaves it alone.
    QTemporaryDir staging(parent + QLatin1Char('/') + kExportStagingPrefix + QStringLiteral("XXXXXX"));
    const QVEFolderLock held = staging.isValid() ? QVEFolderLock::shared(staging.path()) : QVEFolderLock();
    if (!held.holds(staging.path()))
        return fail(error, ExportFolderNotMade, QStringLiteral("The folder \"%1\" cannot be made.").arg(target));
    const QString work = staging.path();

    foundation::Error failure;
    // Links in the template are left out: they could lead anywhere. Nothing is flushed file by
    // file: an export is a new folder that replaces nothing, so a crash leaves at worst an
    // export to make again, never a damaged project.
    if (auto copyFailure = QVECopyFolder(source.absoluteFilePath(), work, QVEFlush::None))
        failure = foundation::Error(
            ExportErrorDomain, ExportTemplateNotCopied,
            QStringLiteral("The app template cannot be copied to \"%1\": %2").arg(target, copyFailure.message()));
    if (!failure && stopHook() && stopHook()()) {
        staging.setAutoRemove(false);
        return false;
    }
    if (!failure &&
        QVEStoryExport::updateXcodeProjectAtURL(document, QUrl::fromLocalFile(work), imagesFolder, &failure)) {
        // A temporary folder is private to its maker; the app project gets a folder's usual rights.
        QVEGiveFolderUsualRights(work);
        if (moveIntoPlace(work, target)) {
            staging.setAutoRemove(false);
            return true;
        }
        failure = errno == EEXIST || errno == ENOTEMPTY
                      ? foundation::Error(ExportErrorDomain, ExportTargetExists,
                                          QStringLiteral("\"%1\" was made while the app project was written. "
                                                         "Choose another name, or move it away first.")
                                              .arg(target))
                      : foundation::Error(ExportErrorDomain, ExportFolderNotMade,
                                          QStringLiteral("The folder \"%1\" cannot be made: %2")
                                              .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!failure) failure = foundation::Error(ExportErrorDomain, ExportFailed, QStringLiteral("The export failed."));
    // The staging folder goes with `staging`: half an app project would read as a finished one.
    // What failed is named where the author asked for the app project.
    if (error)
        *error = foundation::Error(failure.domain(), failure.code(), QString(failure.message()).replace(work, target),
                                   failure.userInfo());
    return false;
}

void setStopHookForTesting(std::function<bool()> hook) { stopHook() = std::move(hook); }

Result exportProject(QVEProjectDocument& document, const QString& companyName, const QString& bundleID,
                     const EditorResources& resources, const std::function<void(const QUrl&)>& exported) {
    Result result;
    if (resources.templateFolder.isEmpty()) return result;
    auto tell = [&] {
        result.outcome = Outcome::Failed;
        foundation::Alert alert;
        alert.messageText = QStringLiteral("The project could not be exported.");
        alert.informativeText = result.error.localizedDescription();
        alert.style = foundation::Alert::Style::Critical;
        foundation::DialogService::shared().runModal(alert);
        return result;
    };
    // Said before a folder is asked for: no folder would help.
    if (const QString why = unexportableScenes(document); !why.isEmpty()) {
        result.error = foundation::Error(ExportErrorDomain, ExportScenesUnexportable, why);
        return tell();
    }

    foundation::FilePanel panel;
    panel.title = SavePanelTitle;
    panel.prompt = SavePanelPrompt;
    panel.nameFieldStringValue = document.appName();
    const foundation::PanelResponse answer = foundation::DialogService::shared().runSavePanel(panel);
    if (answer.code != foundation::ModalResponseOK || answer.url().isEmpty()) return result;

    // Only a chosen folder makes the names the project's.
    if (document.companyName() != companyName) document.setCompanyName(companyName);
    if (document.bundleID() != bundleID) document.setBundleID(bundleID);

    result.folder = answer.url();
    if (!exportToFolder(document, resources.templateFolder, result.folder, resources.imagesFolder, &result.error))
        return tell();
    result.outcome = Outcome::Exported;
    foundation::Alert done;
    done.style = foundation::Alert::Style::Informational;
    done.messageText = QStringLiteral("The project was exported.");
    done.informativeText =
        QStringLiteral("The app project is in \"%1\".").arg(QDir::cleanPath(result.folder.toLocalFile()));
    foundation::DialogService::shared().runModal(done);
    if (exported) exported(result.folder);
    return result;
}

} // namespace QVEAppProjectExport
