// Layers from dropped files: a picture becomes a layer linked to a new image asset, a
// CSV layer configuration creates or overwrites one layer per line. A drop is one step
// of undo and redo. Columns reach only the layer's plain stored properties, and a
// line's name only ever names a picture inside the configuration's own folder tree.

#include <platform/foundation/dialogs.h>
#include <platform/foundation/kvc.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/uti.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNTypes.h>
#include <editor/hub/QVEEditorUndo.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/QVELayerConfigurationReader.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaProperty>
#include <QMimeDatabase>
#include <QSet>

namespace {

// Takes dropped file URLs and builds scene layers from them. Each local file is first offered to
// the configuration route, and only one that is no CSV goes on to the picture route. Both fill a
// layer through their own configureModel overload before handing a new one to insertLayer. The CSV
// overload may also work on a layer already in the scene, so it registers its own reversal from
// the values before and after; the picture overload sees only new layers and registers none.
const QString kName = QStringLiteral("name");
const QString kLinkedUTI = QStringLiteral("linkedUTI");
const QString kCommaSeparatedText = QStringLiteral("public.comma-separated-values-text");

// Identity and structure: never set from a file.
const QSet<QString>& refusedKeys() {
    static const QSet<QString> keys = {QStringLiteral("documentID"),  QStringLiteral("submodels"),
                                       QStringLiteral("parentModel"), QStringLiteral("actions"),
                                       QStringLiteral("heritageID"),  QStringLiteral("eventRules")};
    return keys;
}

// Lets a configuration use the shorter column names: "centerX" sets scaledLocationX, and "opacity"
// would stay "opacity". The mapped key must still be among configurableKeys, so an alias opens no
// property that is otherwise closed.
QString aliasFor(const QString& key) {
    if (key == QLatin1String("center")) return QStringLiteral("scaledLocation");
    if (key == QLatin1String("centerX")) return QStringLiteral("scaledLocationX");
    if (key == QLatin1String("centerY")) return QStringLiteral("scaledLocationY");
    return key;
}

// Numbers (booleans among them) and texts.
bool isScalar(QMetaType type) { return type.id() == QMetaType::QString || foundation::isNumber(QVariant(type)); }

// The layer's stored properties that text can set: numbers, booleans and texts.
QStringList configurableKeys(const QFNModel& layer) {
    QStringList keys;
    const QMetaObject* meta = layer.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QString name = QString::fromLatin1(p.name());
        // All conditions must hold. A property of an object or list type fails isScalar, and the
        // identity keys are refused even though some of them are texts.
        if (p.isReadable() && p.isWritable() && p.isStored() && isScalar(p.metaType()) && !refusedKeys().contains(name))
            keys << name;
    }
    return keys;
}

// Decided by the file name alone. The csv suffix counts in any letter case, even if the type table
// does not know it; other suffixes count when their type conforms to comma-separated text.
bool isCommaSeparatedText(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    const QString type = foundation::UniformTypes::typeForExtension(suffix);
    return suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ||
           (!type.isEmpty() && foundation::UniformTypes::conformsTo(type, kCommaSeparatedText));
}

bool isReadableImageExtension(const QString& extension) {
    // Qt lists its formats in lower case, so "PNG" has to be lowered before the lookup. An empty
    // extension is refused.
    return !extension.isEmpty() && QImageReader::supportedImageFormats().contains(extension.toLower().toLatin1());
}

// A picture we read, by its name and its first bytes: nothing is decoded to find out.
bool isReadableImageFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QMimeDatabase mimes;
    // A text file renamed to photo.png passes the suffix and MatchExtension tests but fails
    // MatchContent, which ignores the name.
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    // The name and the first bytes must both say picture.
    return isReadableImageExtension(info.suffix()) &&
           readable.contains(mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1()) &&
           readable.contains(mimes.mimeTypeForFile(info, QMimeDatabase::MatchContent).name().toLatin1());
}

// A plain file name: no folder part, no way up, not absolute.
bool isPlainName(const QString& name) {
    // The name becomes part of a file search, so anything that could lead out of the folder is
    // refused: "../hat", "art/hat" and "art\hat" alike. Two dots in a row are refused anywhere, so
    // "hat..old" fails too, while "hat.old" passes.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String("..")) && !QDir::isAbsolutePath(name);
}

// The first layer of that name below the root, depth first in list order.
QFNModelRef layerNamed(const QFNModelRef& parent, const QString& name) {
    // The parent itself is not compared. A child is tested before its own submodels, and those
    // before the next sibling, so a deep match under the first child wins over a later direct
    // child.
    for (const QFNModelRef& child : parent->submodels()) {
        if (child->name() == name) return child;
        if (QFNModelRef below = layerNamed(child, name)) return below;
    }
    return nullptr;
}

QVariantMap layerState(const QFNModel& layer, const QStringList& keys) {
    return foundation::dictionaryWithValuesForKeys(layer, keys);
}

} // namespace

void QVEEditorViewController::uploadLayerURLs(const QList<QUrl>& urls, const QFNModelRef& toLayer, qsizetype index) {
    const QFNModelRef root = model_;
    if (!root) return;
    // A drop that hits no particular layer goes into the root.
    const QFNModelRef parent = toLayer ? toLayer : root;
    const auto undo = undoManager();
    // A configuration file opens a further group inside this one, so several dropped files still
    // undo together. Each begin needs its end, so there must be no early return in between.
    if (undo) undo->beginUndoGrouping();
    for (const QUrl& url : urls) importFromFileURL(url, index, parent);
    updatedNodeForModel(root, QVENodeInfluenceFullRedraw);
    if (undo) undo->endUndoGrouping();
}

void QVEEditorViewController::importFromFileURL(const QUrl& url, qsizetype row, const QFNModelRef& parent) {
    if (!url.isLocalFile()) return;
    // False means "not a CSV", not "failed": an empty configuration returns true and is not tried
    // as a picture.
    if (!loadModelsFromConfigurationURL(url, row, parent)) loadModelFromLinkedURL(url, row, parent);
    requestThumbnailRegenerate_ = true;
}

bool QVEEditorViewController::loadModelsFromConfigurationURL(const QUrl& url, qsizetype row,
                                                             const QFNModelRef& parent) {
    const QString path = url.toLocalFile();
    if (!isCommaSeparatedText(path)) return false;
    const QVELayerConfigurationReader::Configuration configuration = QVELayerConfigurationReader::read(path);
    const QFNModelRef root = model_;
    // Returns before any group is opened, so no empty undo or import group is left behind.
    if (configuration.lines.isEmpty() || !root) return true;
    const auto document = project();

    // Each column a layer cannot take is told once.
    const QStringList allowed = configurableKeys(QFNSceneLayerModel());
    QStringList refused;
    // The linkedUTI column is exempt because configureModel reads it directly from the line. The
    // check uses the mapped key, but the column is reported under the name it has in the file.
    for (const QString& key : configuration.keys)
        if (key != kLinkedUTI && !allowed.contains(aliasFor(key)) && !refused.contains(key)) refused << key;
    for (const QString& key : refused)
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("layer configuration %1 column %2").arg(path, key),
            QStringLiteral("The column \"%1\" of \"%2\" is not a layer setting; it was ignored.")
                .arg(key, QFileInfo(path).fileName()),
            document ? document->projectURL().toLocalFile() : QString());

    if (document) document->beginImportGroup();
    const auto undo = undoManager();
    if (undo) undo->beginUndoGrouping();
    qsizetype insertion = row;
    // Both live outside the loop: once "Apply to all" is ticked, the last answer holds for the
    // remaining lines.
    bool applyToAll = false, overwrite = false;
    for (auto line = configuration.lines.crbegin(); line != configuration.lines.crend(); ++line) {
        // Searched anew for each line, over the tree as the lines before it left it, and from the
        // root rather than from the drop target. A match elsewhere in the scene can therefore be
        // overwritten.
        const QFNModelRef found = layerNamed(root, line->value(kName));
        // The question comes up only for a name already in use, and again for each such line until
        // "Apply to all" is ticked.
        if (!applyToAll && found) {
            foundation::Alert alert;
            alert.messageText = QStringLiteral("Overwrite layer %1?").arg(found->name());
            alert.informativeText =
                QStringLiteral("Only values explicitly defined in the configuration file will be replaced.");
            alert.buttons = {QStringLiteral("Yes, overwrite."), QStringLiteral("No, create new.")};
            alert.showsSuppressionButton = true;
            alert.suppressionButtonTitle = QStringLiteral("Apply to all");
            const foundation::AlertResponse answer = foundation::DialogService::shared().runModal(alert);
            overwrite = answer.code == foundation::AlertFirstButtonReturn;
            applyToAll = answer.suppressed;
        }
        // A match that is not a QFNSceneLayerModel becomes null here, and a new layer is created
        // even if the answer was to overwrite.
        const auto existing = std::dynamic_pointer_cast<QFNSceneLayerModel>(found);
        const QFNSceneLayerModelRef layer = overwrite && existing ? existing : std::make_shared<QFNSceneLayerModel>();
        const bool isNew = layer != existing;
        configureModel(layer, url, *line);
        // An overwritten layer keeps its place in the tree; only new ones are inserted.
        if (!isNew) continue;
        // For lines A, B, C dropped at row 2, C goes in at 2, then B at 2, then A at 2, which
        // leaves A, B, C from row 2 on. A negative row is passed on unchanged for the first new
        // layer, and the following ones use 0.
        insertLayer(layer, parent, insertion);
        // The later lines go first: the file's order comes out at the drop place.
        if (insertion < 0) insertion = 0;
    }
    if (undo) {
        undo->setActionName(QStringLiteral("Import Layers"));
        undo->endUndoGrouping();
    }
    if (document) document->endImportGroup();
    updatedNodeForModel(root, QVENodeInfluenceFullRedraw);
    markModelChanged(root);
    return true;
}

void QVEEditorViewController::configureModel(const QFNSceneLayerModelRef& layer, const QUrl& configurationURL,
                                             const QMap<QString, QString>& line) {
    const QStringList allowed = configurableKeys(*layer);
    // Read before the first column is applied, so undo can bring back the old values of an
    // overwritten layer.
    const QVariantMap before = layerState(*layer, allowed);
    for (auto it = line.cbegin(); it != line.cend(); ++it) {
        const QString key = aliasFor(it.key());
        // Columns outside the allowed set are skipped silently here, having been reported once for
        // the whole file. The value is handed over as the text from the file.
        if (allowed.contains(key)) layer->setValueForKey(it.value(), key);
    }
    const QString name = line.value(kName);
    const QString type = line.value(kLinkedUTI);
    // The type column decides the extension to look for: "public.png" gives "png". Without a type
    // the extension stays empty, isReadableImageExtension refuses it and no picture is searched.
    const QString extension = type.isEmpty() ? QString() : foundation::UniformTypes::preferredExtension(type);
    QString assetID;
    const auto document = project();
    const QString folder = QFileInfo(configurationURL.toLocalFile()).absolutePath();
    // The name is tested before it reaches the search. An empty one is passed over without a
    // warning, since such a line simply names no picture.
    if (!isPlainName(name)) {
        if (!name.isEmpty())
            foundation::Problems::report(foundation::ProblemSeverity::Warning,
                                         QStringLiteral("layer configuration picture %1").arg(name),
                                         QStringLiteral("The layer name \"%1\" is no plain file name; no picture "
                                                        "was looked for.")
                                             .arg(name),
                                         document ? document->projectURL().toLocalFile() : QString());
    } else if (document && isReadableImageExtension(extension)) {
        assetID = document->searchAndImportWithImageName(name, extension, QUrl::fromLocalFile(folder));
    }
    layer->setLinkedName(assetID);
    layer->setLinkedType(QFNLinkedTypeImage);
    if (usageEvents_)
        usageEvents_(QStringLiteral("Assets"), {{QStringLiteral("Activity"), QStringLiteral("Upload")},
                                                {QStringLiteral("Asset Type"), QStringLiteral("Image")},
                                                {QStringLiteral("Successful"), assetID.isEmpty() ? 0 : 1},
                                                {QStringLiteral("Extension"), extension},
                                                {QStringLiteral("Window"), QStringLiteral("Editor")},
                                                {QStringLiteral("Method"), QStringLiteral("CSV")}});
    // Read back from the layer rather than taken from the line, so redo restores the values as the
    // layer accepted them.
    const QVariantMap after = layerState(*layer, allowed);
    const QPointer<QVEEditorViewController> self(this);
    const QFNModelRef root = model_;
    // Makes one closure per state, so undo and redo run the same code on different values. Layer
    // and root are held by value and stay alive with the undo entry. The values are set even if
    // the controller is gone; only the refresh needs it.
    auto apply = [self, layer, root](const QVariantMap& state) {
        return [self, layer, root, state] {
            foundation::setValuesForKeysWithDictionary(*layer, state);
            if (!self) return;
            self->updatedNodeForModel(layer, QVENodeInfluenceCacheInvalid);
            self->panel_->reloadLayersList();
            self->markModelChanged(root);
        };
    };
    // The new values are already in place at this point; the pair is registered for going back and
    // forth.
    detail::registerReversible(undoManager(), layer.get(), apply(before), apply(after));
}

void QVEEditorViewController::loadModelFromLinkedURL(const QUrl& url, qsizetype row, const QFNModelRef& parent) {
    // Dropped files that are neither configurations nor readable pictures are ignored without a
    // message.
    if (!isReadableImageFile(url.toLocalFile())) return;
    auto layer = std::make_shared<QFNSceneLayerModel>();
    configureModel(layer, url);
    insertLayer(layer, parent, row, QStringLiteral("Import File"));
}

void QVEEditorViewController::configureModel(const QFNSceneLayerModelRef& layer, const QUrl& linkedURL) {
    const QFileInfo file(linkedURL.toLocalFile());
    const auto document = project();
    // Without a project there is no asset manager; the ID then stays empty and the "Unable to
    // Import" alert below is shown.
    const QVEDesktopAssetManagerRef assets = document ? document->assetManager() : nullptr;
    QString assetID;
    if (assets) {
        // The device type is taken from the full file name, and the existence checks use name and
        // device together, so the same name for another device is no clash.
        const int device = QVEDesktopAssetManager::deviceTypeFromFilename(file.fileName());
        const QString base = file.completeBaseName();
        bool replace = false;
        if (assets->imageExistsForName(base, device)) {
            foundation::Alert alert;
            alert.messageText =
                QStringLiteral("The asset \"%1\" already exists. Do you want to replace it or keep both?").arg(base);
            alert.informativeText = QStringLiteral("An asset with the same name already exists in the Asset Library. "
                                                   "Would you like to replace it or keep both?");
            alert.buttons = {QStringLiteral("Replace"), QStringLiteral("Keep Both")};
            // Only the first button replaces; any other answer keeps both pictures.
            replace = foundation::DialogService::shared().runModal(alert).code == foundation::AlertFirstButtonReturn;
        }
        if (replace) {
            assetID = assets->addImageAtURL(linkedURL);
        } else {
            // Adds " copy" until the name is free: with "Hat" and "Hat copy" taken, the result is
            // "Hat copy copy". When there was no clash the loop ends at once and the base name is
            // used.
            QString name = base;
            while (assets->imageExistsForName(name, device)) name = QStringLiteral("%1 copy").arg(name);
            assetID = assets->addImageAtURL(linkedURL, name);
        }
    }
    if (assetID.isEmpty()) {
        foundation::Alert alert;
        alert.messageText = QStringLiteral("Unable to Import");
        alert.informativeText = QStringLiteral("Could not import %1").arg(file.fileName());
        foundation::DialogService::shared().runModal(alert);
    }
    // Sent after failures too; the Successful entry tells them apart with 0 or 1.
    if (usageEvents_)
        usageEvents_(QStringLiteral("Assets"), {{QStringLiteral("Activity"), QStringLiteral("Upload")},
                                                {QStringLiteral("Asset Type"), QStringLiteral("Image")},
                                                {QStringLiteral("Successful"), assetID.isEmpty() ? 0 : 1},
                                                {QStringLiteral("Extension"), file.suffix()},
                                                {QStringLiteral("Window"), QStringLiteral("Editor")},
                                                {QStringLiteral("Method"), QStringLiteral("Drag & Drop")}});
    // The layer is named after the file, not the asset: a picture stored as "Hat copy" still gives
    // a layer called "Hat".
    layer->setName(modelNameStringForLinkedURL(linkedURL));
    layer->setLinkedName(assetID);
    layer->setLinkedType(QFNLinkedTypeImage);
}

QString QVEEditorViewController::modelNameStringForLinkedURL(const QUrl& url) {
    // Drops only the last suffix and turns hyphens into spaces: "left-arm.v2.png" becomes "left
    // arm.v2".
    return QFileInfo(url.toLocalFile()).completeBaseName().replace(QLatin1Char('-'), QLatin1Char(' '));
}
