/*
 * Turns a project's settings into story parameters and brings an app project's folder in line with
 * them. The update archives the parameters to the config file, exports the assets with the same
 * parameters object, then rewrites the property list. The first step that fails ends the run, and
 * files written by earlier steps stay in place.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/export/QVEAssetCatalogWriter.h>
#include <editor/export/QVEAssetExport.h>
#include <editor/export/QVEStoryExport.h>
#include <editor/project/QVEProjectDocument.h>

#include <QDir>

namespace QVEStoryExport {

namespace {

// Fills the caller's error when there is one and answers false, so a failing step can report and
// leave in a single return statement.
bool fail(foundation::Error* error, qint64 code, const QString& message) {
    if (error) *error = foundation::Error(QVEAssetCatalogErrorDomain, code, message);
    return false;
}

} // namespace

// Takes a snapshot: the values are read from the document now, so a later change to the project
// needs a new call to reach the parameters.
std::shared_ptr<QFNStoryParameters> mobileProjectParameters(QVEProjectDocument& document) {
    auto parameters = std::make_shared<QFNStoryParameters>();
    parameters->setTextInterfaceFontName(document.textInterfaceFontName());
    parameters->setTextInterfaceWidth(document.textInterfaceWidth());
    parameters->setTextInterfaceHeight(document.textInterfaceHeight());
    parameters->setTextInterfaceFontSize(document.textInterfaceFontSize());
    parameters->setTextInterfaceFontColor(graphics::Color::fromQColor(document.textInterfaceFontColor()));
    parameters->setTextInterfaceHighlightFontColor(
        graphics::Color::fromQColor(document.textInterfaceHighlightFontColor()));
    parameters->setTextInterfaceBackgroundImageName(document.textInterfaceImageName());
    parameters->setNextButtonImageName(document.nextButtonImageName());
    parameters->setBackButtonImageName(document.backButtonImageName());
    parameters->setLoadingImageName(document.loadingScreenImageName());
    // The loading colours follow from the image name alone. The first screen gets black text on
    // white; any other name, an empty one included, gets white text on black.
    const bool screenOne = document.loadingScreenImageName() == QVEProjectDocument::loadingScreenOneKey;
    parameters->setLoadingTextColor(screenOne ? graphics::Color::black() : graphics::Color::white());
    parameters->setLoadingBackgroundColor(screenOne ? graphics::Color::white() : graphics::Color::black());
    for (const QFNSceneModelRef& scene : document.orderedStoryScenes()) {
        if (!scene) continue;
        const QString identifier = scene->documentID();
        // The document ID ties everything together: it identifies the entry and is the key for the
        // scene's music, button and reading text settings below.
        auto entry = QFNSceneParameters::parametersWithIdentifier(identifier);
        entry->setName(scene->name());
        entry->setMusicID(document.musicIDForSceneID(identifier));
        // A button or the reading text needs both the project-wide switch and the scene's own
        // setting. With the project's back button off, a scene that uses it still exports false.
        entry->setHasBackButton(document.backButtonActive() && document.usesBackButtonForModelID(identifier));
        entry->setHasNextButton(document.nextButtonActive() && document.usesNextButtonForModelID(identifier));
        entry->setHasTextInterface(document.textInterfaceEnabled() &&
                                   document.textInterfaceEnabledForSceneID(identifier));
        // Entries are added in the order the scenes are visited, so the story order carries over.
        parameters->addSceneParameter(entry);
    }
    return parameters;
}

bool updateXcodeProjectAtURL(QVEProjectDocument& document, const QUrl& appProject, const QString& imagesFolder,
                             foundation::Error* error) {
    const QDir supporting(QDir(appProject.toLocalFile()).filePath(SupportingFilesFolderName));
    const auto parameters = mobileProjectParameters(document);
    QFNRegisterRuntimeClasses();
    foundation::Error archiveError;
    const QByteArray config = foundation::KeyedArchiver::archivedDataWithRootObject(parameters, &archiveError);
    if (!QVEWriteExportFile(supporting.filePath(ProjectConfigFileName), config))
        return fail(error, QVEAssetCatalogConfigNotWritten,
                    QStringLiteral("%1 cannot be written").arg(supporting.filePath(ProjectConfigFileName)));
    if (!document.assetManager() ||
        !QVEAssetExport::exportToXcodeProjectAtURL(*document.assetManager(), QUrl::fromLocalFile(supporting.path()),
                                                   parameters, imagesFolder, error))
        return false;

    // The app's own name and identifier: without them the app project is not the author's.
    const QString infoPath = supporting.filePath(InfoFileName);
    foundation::Error readError;
    // The existing list is read and edited rather than built anew, so keys other than the three
    // set below survive. An empty result counts as a failure, since writing it back would leave a
    // list with little more than those keys.
    QVariantMap info = foundation::PropertyList::readFile(infoPath, &readError).toMap();
    if (readError || info.isEmpty())
        return fail(error, QVEAssetCatalogInfoNotRead, QStringLiteral("the app's %1 cannot be read").arg(infoPath));
    info.insert(InfoProductNameKey, document.appName());
    info.insert(InfoVersionKey, document.appVersion());
    // Without an identifier the key is removed, so one left by an earlier export does not stay in
    // the app.
    if (document.bundleID())
        info.insert(InfoBundleIdentifierKey, *document.bundleID());
    else
        info.remove(InfoBundleIdentifierKey);
    foundation::Error writeError;
    const QByteArray bytes = foundation::PropertyList::write(info, foundation::PropertyList::Format::Xml, &writeError);
    // The error is tested first, so a list that could not be serialised never replaces the file on
    // disk.
    if (writeError || !QVEWriteExportFile(infoPath, bytes))
        return fail(error, QVEAssetCatalogInfoNotWritten,
                    QStringLiteral("the app's %1 cannot be written").arg(infoPath));
    return true;
}

} // namespace QVEStoryExport
