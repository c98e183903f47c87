/*
 * Works out what a preview device needs in order to show a project: lists of assets, each with an
 * identifier, a type, a modification date where one is found and, for models, the IDs it depends
 * on. mainAssetList drives the work, walking the scenes and calling two parallel recursions: the
 * assetsFor methods build the entries, while the requiredAssetIDsFor methods build the dependency
 * IDs stored on model entries. Results are merged through QVEAssetList, which drops duplicates.
 * Lookups go through the project's store, and image lookups also depend on the device type settled
 * in the constructor.
 */
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <editor/preview/QVEPreviewAssetCollector.h>
#include <editor/preview/QVEPreviewLog.h>
#include <editor/project/QVEModelManager.h>

#include <QDir>
#include <QFileInfo>

namespace {

std::optional<QDateTime> fileDate(const QUrl& url) {
    if (url.isEmpty()) return std::nullopt;
    return QVEModelManager::fileModificationDate(url);
}

// Takes only what follows the last dot, so "a.b.png" gives "png". A name without a suffix gives
// nullopt rather than an empty string.
std::optional<QString> extensionOf(const QUrl& url) {
    const QString suffix = QFileInfo(url.toLocalFile()).suffix();
    return suffix.isEmpty() ? std::nullopt : std::optional<QString>(suffix);
}

} // namespace

// Identity is the ID together with the type: "a" as a model and "a" as caf are two entries, but a
// second "a" as caf is dropped. The first one inserted stays, with its own date and required IDs;
// nothing is merged from the later one.
void QVEAssetList::insert(const QVEAssetAbstractRef& asset) {
    const QPair<QString, int> key{asset->uniqueID(), static_cast<int>(asset->type())};
    if (keys_.contains(key)) return;
    keys_.insert(key);
    entries_ << asset;
}

void QVEAssetList::unite(const QVEAssetList& other) {
    for (const auto& a : other.entries_) insert(a);
}

// The idiom is tested before the density, so an iPhone with an x3 screen still gets the iPhone
// type. For the remaining devices x2 means the retina iPad type, x3 has no matching type and gives
// nullopt, and any other density falls to the non-retina type.
std::optional<QVEDesktopAssetManagerDeviceType> QVEPreviewAssetCollector::deviceTypeForDevice(const QVEDevice& d) {
    if (d.device == QVEDeviceIdiom::iPhone) return QVEDesktopAssetManagerDeviceTypeIPhone;
    if (d.device == QVEDeviceIdiom::tv) return QVEDesktopAssetManagerDeviceTypeTV;
    if (d.screen == QVEScreenDensity::x2) return QVEDesktopAssetManagerDeviceTypeIPadRetina;
    if (d.screen == QVEScreenDensity::x3) return std::nullopt;
    return QVEDesktopAssetManagerDeviceTypeIPadNonRetina;
}

// The device type is derived once here. When it is nullopt, imageURL returns an empty URL and
// mainAssetList looks up no button or loading images.
QVEPreviewAssetCollector::QVEPreviewAssetCollector(QVEProjectDocument& project, const QVEDevice& device,
                                                   const QHash<QString, QString>& trueIDForRefID)
    : project_(project), device_(device), deviceType_(deviceTypeForDevice(device)), trueIDForRefID_(trueIDForRefID) {}

// Scenes are searched before linked objects, so a scene wins if both hold the same ID.
// modelArchiveURL and thumbnailURL keep the same order, so that model, file and thumbnail agree.
QFNModelRef QVEPreviewAssetCollector::modelForID(const QString& identifier) const {
    if (identifier.isEmpty()) return nullptr;
    if (QFNModelRef scene = store().sceneForID(identifier)) return scene;
    return store().linkedObjectForID(identifier);
}

QUrl QVEPreviewAssetCollector::modelArchiveURL(const QString& identifier) const {
    if (store().scenesManager()->modelExists(identifier)) return store().scenesManager()->modelURL(identifier);
    return store().linkedObjectsManager()->modelURL(identifier);
}

std::optional<QDateTime> QVEPreviewAssetCollector::modificationDateForModelID(const QString& identifier) const {
    // Unsaved changes: the device must ask again and gets the model in memory.
    if (store().isModelModifiedForID(identifier)) return QDateTime::currentDateTimeUtc();
    // The archive is dated only for an ID that resolves to a model, because modelArchiveURL hands
    // any ID that is not a scene's to the linked objects manager without checking it.
    if (!modelForID(identifier)) return std::nullopt;
    return fileDate(modelArchiveURL(identifier));
}

QUrl QVEPreviewAssetCollector::imageURL(const QString& identifier) const {
    if (!deviceType_ || identifier.isEmpty()) return {};
    const auto& images = *store().imagesManager();
    QUrl url = images.imageURL(identifier, *deviceType_);
    // Only the TV and iPhone types have a second try, with their fallback type; for the iPad types
    // an empty result is final.
    if (url.isEmpty() &&
        (*deviceType_ == QVEDesktopAssetManagerDeviceTypeTV || *deviceType_ == QVEDesktopAssetManagerDeviceTypeIPhone))
        url = images.imageURL(identifier, QVEFallbackDeviceType(*deviceType_));
    return url;
}

QUrl QVEPreviewAssetCollector::thumbnailURL(const QString& modelID) const {
    if (store().scenesManager()->modelExists(modelID)) return store().scenesManager()->thumbnailURL(modelID);
    if (store().linkedObjectsManager()->modelExists(modelID))
        return store().linkedObjectsManager()->thumbnailURL(modelID);
    return {};
}

// Type 1 links to another model, 3 to audio and 4 to video; any other nonzero type is looked up as
// an image. A model link counts only if the model resolves and also has an archive URL.
bool QVEPreviewAssetCollector::assetExistsForModel(const QFNModel& model) const {
    const QString name = model.linkedName();
    if (name.isEmpty() || model.linkedType() == 0) return false;
    switch (model.linkedType()) {
    case 1:
        return modelForID(name) && !modelArchiveURL(name).isEmpty();
    case 3:
        return !store().audioURLForID(name).isEmpty();
    case 4:
        return !store().videosManager()->assetURLForID(name).isEmpty();
    default:
        return !imageURL(name).isEmpty();
    }
}

QStringList QVEPreviewAssetCollector::requiredAssetIDsForModel(const QFNModel& model) const {
    QStringList ids;
    if (model.linkedType() != 0 && !model.linkedName().isEmpty() && assetExistsForModel(model)) {
        ids << model.linkedName();
        // A linked model's ID stands for its contents, which assetsForModel records on that
        // model's own entry. So an image "sky" with a submodel linked to model "lamp" gives "sky",
        // "lamp", and not the images inside "lamp".
        if (model.linkedType() == 1) return ids;
    }
    for (const auto& sub : model.submodels())
        if (sub) ids += requiredAssetIDsForModel(*sub);
    return ids;
}

// Groups are flattened recursively, and only sound effects add an ID. A null or other kind of
// action fails both casts and gives an empty list.
QStringList QVEPreviewAssetCollector::requiredAssetIDsForAction(const QFNActionRef& action) const {
    QStringList ids;
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        for (const auto& a : group->actions()) ids += requiredAssetIDsForAction(a);
    } else if (auto sound = std::dynamic_pointer_cast<QFNSoundEffectAction>(action)) {
        const QString id = sound->soundEffectID();
        if (!id.isEmpty() && store().soundEffectManager()->assetExistsForID(id)) ids << id;
    }
    return ids;
}

QVEAssetList QVEPreviewAssetCollector::assetsForAction(const QFNActionRef& action) const {
    QVEAssetList list;
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        for (const auto& a : group->actions()) list.unite(assetsForAction(a));
    } else if (auto sound = std::dynamic_pointer_cast<QFNSoundEffectAction>(action)) {
        const QString id = sound->soundEffectID();
        const auto& effects = *store().soundEffectManager();
        if (!id.isEmpty() && effects.assetExistsForID(id)) {
            const QUrl url = effects.assetURLForID(id);
            if (!url.isEmpty()) list.insert(QVEAssetAbstract::make(id, QVEAssetType::caf, fileDate(url)));
        }
    }
    return list;
}

QVEAssetList QVEPreviewAssetCollector::assetsForModel(const QFNModel& model) const {
    QVEAssetList list;
    const QString name = model.linkedName();
    switch (model.linkedType()) {
    case 1: {
        const QFNModelRef linked = modelForID(name);
        if (!linked) {
            QVEPreviewLog(QStringLiteral("Unable to find linked model for ") +
                          (model.name().isEmpty() ? QStringLiteral("NULL") : model.name()));
            return list;
        }
        // What the linked model needs goes in before the model's own entry. That entry is keyed by
        // the model's documentID, not by the link's name.
        list.unite(assetsForModel(*linked));
        auto entry = QVEAssetAbstract::make(linked->documentID(), QVEAssetType::model,
                                            modificationDateForModelID(linked->documentID()));
        entry->setRequiredIDs(requiredAssetIDsForModel(*linked));
        list.insert(entry);
        return list;
    }
    case 2:
        if (const QUrl url = imageURL(name); !url.isEmpty())
            list.insert(QVEAssetAbstract::make(name, QVEAssetTypeFromExtension(extensionOf(url)), fileDate(url)));
        break;
    case 4:
        if (!name.isEmpty())
            if (const QUrl url = store().videosManager()->assetURLForID(name); !url.isEmpty())
                list.insert(QVEAssetAbstract::make(name, QVEAssetTypeFromExtension(extensionOf(url)), fileDate(url)));
        break;
    // Such a model adds no entry of its own, but the break still leads to its submodels and, for a
    // scene, to its rules and dialogue.
    default:
        QVEPreviewLog(
            QStringLiteral("Unable to share assets from a model that are of type %1").arg(model.linkedType()));
        break;
    }
    for (const auto& sub : model.submodels())
        if (sub) list.unite(assetsForModel(*sub));
    // Event rules and dialogue exist only on scenes. This also runs for a scene reached through a
    // type 1 link, since that case calls this method on the linked model.
    if (const auto* scene = dynamic_cast<const QFNSceneModel*>(&model)) {
        for (const auto& rule : scene->eventRules())
            if (rule && rule->action()) list.unite(assetsForAction(rule->action()));
        const auto& dialogue = *store().dialogueManager();
        for (const auto& binObject : scene->discourseBins()) {
            auto bin = std::dynamic_pointer_cast<QFNDiscourseBin>(binObject);
            if (!bin) continue;
            for (const auto& line : QVEDiscourseModelEditing::allLinesWithFullName(*bin, true)) {
                const QString lineName = line ? line->linkedName() : QString();
                if (lineName.isEmpty() || !dialogue.assetExistsForID(lineName)) continue;
                // The lookup asks for the wav file, and the line is listed only if that file is on
                // disk. The entry is typed caf all the same, and its date is the wav's, so a
                // changed recording changes the date.
                const QString path = dialogue.assetURLForID(lineName, QStringLiteral("wav")).toLocalFile();
                if (!path.isEmpty() && QFileInfo::exists(path))
                    list.insert(
                        QVEAssetAbstract::make(lineName, QVEAssetType::caf, fileDate(QUrl::fromLocalFile(path))));
            }
        }
    }
    return list;
}

// The suffix keeps a thumbnail's ID distinct from its scene's. A scene without a thumbnail is
// still listed, with no date, because thumbnailURL then gives an empty URL.
QVEAssetList QVEPreviewAssetCollector::thumbnailList() const {
    QVEAssetList list;
    for (const auto& scene : store().scenesManager()->allModels()) {
        const QString id = scene->documentID();
        list.insert(
            QVEAssetAbstract::make(id + thumbnailIDSuffix, QVEAssetType::thumbnail, fileDate(thumbnailURL(id))));
    }
    return list;
}

QVEAssetList QVEPreviewAssetCollector::mainAssetList() const {
    QVEAssetList list;
    QStringList buttonIDs;
    // Both buttons are listed even when no image is found, but only those with a file for this
    // device type get a date and become required by the scenes.
    for (const QString& button : {project_.backButtonImageName(), project_.nextButtonImageName()}) {
        auto entry = QVEAssetAbstract::make(button, QVEAssetType::ui);
        if (deviceType_) {
            const QUrl url = store().getUIElementURLForAssetID(button, *deviceType_);
            if (!url.isEmpty()) {
                entry->setModificationDate(fileDate(url));
                buttonIDs << button;
            }
        }
        list.insert(entry);
    }
    QString loadingID;
    const QString loading = project_.loadingScreenImageName();
    // The two built-in loading screen keys get no entry and are not required by the scenes; only
    // another image that resolves for the device type is.
    if (deviceType_ && loading != QVEProjectDocument::loadingScreenOneKey &&
        loading != QVEProjectDocument::loadingScreenTwoKey &&
        !store().getUIElementURLForAssetID(loading, *deviceType_).isEmpty()) {
        list.insert(QVEAssetAbstract::make(loading, QVEAssetType::ui));
        loadingID = loading;
    }
    for (const auto& model : store().scenesManager()->allModels()) {
        auto scene = std::dynamic_pointer_cast<QFNSceneModel>(model);
        if (!scene) continue;
        const QString id = scene->documentID();
        // A scene's required IDs are gathered from several sources in turn. With image "sky", a
        // rule playing "bell", music "m", both buttons found and loading image "load", the list is
        // "sky", "bell", "m", the two button IDs, "load". Repeated IDs are kept.
        QStringList required = requiredAssetIDsForModel(*scene);
        for (const auto& rule : scene->eventRules())
            if (rule && rule->action()) required += requiredAssetIDsForAction(rule->action());
        QVEAssetAbstractRef music;
        const QString musicID = project_.musicIDForSceneID(id);
        if (!musicID.isEmpty() && store().musicManager()->assetExistsForID(musicID)) {
            const QUrl url = store().musicManager()->assetURLForID(musicID);
            if (!url.isEmpty()) music = QVEAssetAbstract::make(musicID, QVEAssetType::caf, fileDate(url));
        }
        if (music) required << musicID;
        required += buttonIDs;
        if (!loadingID.isEmpty()) required << loadingID;
        auto entry = QVEAssetAbstract::make(id, QVEAssetType::model, modificationDateForModelID(id));
        entry->setRequiredIDs(required);
        list.insert(entry);
        list.unite(assetsForModel(*scene));
        if (music) list.insert(music);
    }
    // Reference IDs are replaced in one last pass because model entries are also made deep inside
    // assetsForModel, with untranslated IDs. Only the required IDs change; an entry's own ID, on
    // which the duplicate check rests, is left alone.
    for (const auto& entry : list.entries())
        if (auto ids = entry->requiredIDs()) {
            for (QString& id : *ids) id = trueIDFromRefID(id);
            entry->setRequiredIDs(ids);
        }
    return list;
}
