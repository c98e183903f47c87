/*
 * Implements the base of the model tree: its stored properties, duplication, access by key and by
 * path, lookups and archiving. Tree operations recurse through submodels(), and most go through
 * the accessors instead of the fields, so what an accessor returns is what gets copied, searched
 * and written. Duplication passes one record down the whole tree, which links original identifiers
 * to copies. Decoding fixes the document version before it reads the link, because the version
 * decides which set of link keys applies.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/kvc.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/typecodes.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNFileLinker.h>
#include <library/model/QFNInstantiation.h>
#include <library/model/QFNLibraryVariant.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>

#include <QSet>

#include <deque>

const double QFNModelCurrentDocumentVersion = 2.0001;

const QString QFNModelNameKey = QStringLiteral("name");
const QString QFNModelDocumentIdentifierKey = QStringLiteral("documentID");
const QString QFNModelSubmodelsKey = QStringLiteral("submodels");
const QString QFNModelDocumentVersionKey = QStringLiteral("documentVersion");
const QString QFNSceneActionsKey = QStringLiteral("actions");
const QString QFNSceneEventRulesKey = QStringLiteral("events");
// Together the two delimiters form paths such as "submodels:Hero>name": the property submodels,
// its member named Hero, then that member's name.
const QString QFNModelKeyedSubscriptPropertyDelimiter = QStringLiteral(">");
const QString QFNModelKeyedSubscriptMemberDelimiter = QStringLiteral(":");
const QString QFNModelAssetBookmarkingAssetBookmarkKey = QStringLiteral("assetBookmark");
const QString QFNModelAssetBookmarkingLastKnownFilenameKey = QStringLiteral("lastKnownFilename");
const QString QFNModelDocumentBookmarkingDocumentBookmarkKey = QStringLiteral("documentBookmark");
const QString QFNModelDocumentBookmarkingLastKnownFilenameKey = QStringLiteral("lastKnownDocumentFilename");
const QString QFNModelAssetReferencingAssetNameKey = QStringLiteral("assetName");
const QString QFNModelDocumentReferencingDocumentNameKey = QStringLiteral("documentName");
const QString QFNModelAssetSourcingAssetUTIKey = QStringLiteral("assetUTI");
const QString QFNModelAssetBookmarkingLastKnownURLKey = QStringLiteral("lastKnownAssetURL");
const QString QFNModelAssetReferencingAssetExtensionKey = QStringLiteral("assetExtension");
const QString QFNModelDocumentSourcingDocumentUTIKey = QStringLiteral("documentUTI");
const QString QFNModelDocumentBookmarkingLastKnownURLKey = QStringLiteral("lastKnownDocumentURL");
const QString QFNModelDocumentReferencingDocumentExtensionKey = QStringLiteral("documentExtension");

namespace {

// The members of class T of a decoded collection (an ordered set or an array).
template <class T> foundation::OrderedSet<std::shared_ptr<T>> membersOf(const QVariant& stored) {
    // Reading the set in place avoids a copy; the cast is valid only because the type has just
    // been compared. A value that is neither kind of set nor a list gives an empty set.
    if (stored.metaType() == QMetaType::fromType<foundation::ObjectSet>())
        return foundation::typedSet<T>(*static_cast<const foundation::ObjectSet*>(stored.constData()));
    if (stored.metaType() == QMetaType::fromType<foundation::VariantSet>())
        return foundation::typedSet<T>(
            foundation::objectSetFromVariantList(stored.value<foundation::VariantSet>().members));
    if (stored.metaType().id() == QMetaType::QVariantList)
        return foundation::typedSet<T>(foundation::objectSetFromVariantList(stored.toList()));
    return {};
}

bool namesMatch(const QString& name, const QString& wanted) {
    // Qt treats a null and an empty string as equal, so the null tests are needed: without them, a
    // search for "" would find the first unnamed model.
    return !name.isNull() && !wanted.isNull() && name == wanted;
}

} // namespace

// A new model has an identifier of its own from the start; decoding replaces it when the archive
// holds one.
QFNModel::QFNModel()
    : documentID_(QFNUniqueIdentifierGenerator::generateUniqueIdentifier()),
      documentVersion_(QFNModelCurrentDocumentVersion) {}

QString QFNModel::absoluteID() const { return documentID(); }

QString QFNModel::documentID() const { return documentID_; }

void QFNModel::setDocumentID(const QString& documentID) { documentID_ = documentID; }

QString QFNModel::heritageID() const { return heritageID_; }

void QFNModel::setHeritageID(const QString& heritageID) { heritageID_ = heritageID; }

QString QFNModel::name() const { return name_; }

void QFNModel::setName(const QString& name) { name_ = name; }

uint64_t QFNModel::linkedType() const { return linkedType_; }

void QFNModel::setLinkedType(uint64_t linkedType) { linkedType_ = linkedType; }

QString QFNModel::linkedName() const { return linkedName_; }

void QFNModel::setLinkedName(const QString& linkedName) { linkedName_ = linkedName; }

double QFNModel::documentVersion() const { return documentVersion_; }

void QFNModel::setDocumentVersion(double version) { documentVersion_ = version; }

QFNModelSet QFNModel::submodels() const { return submodels_; }

void QFNModel::setSubmodels(const QFNModelSet& submodels) { submodels_ = submodels; }

QFNActionSet QFNModel::actions() const { return actions_; }

void QFNModel::setActions(const foundation::ObjectSet& actions) {
    setActions(foundation::typedSet<QFNAction>(actions));
}

void QFNModel::setActions(const QFNActionSet& actions) { actions_ = actions; }

QFNEventRuleSet QFNModel::eventRules() const { return eventRules_; }

void QFNModel::setEventRules(const foundation::ObjectSet& rules) {
    setEventRules(foundation::typedSet<QFNEventRule>(rules));
}

void QFNModel::setEventRules(const QFNEventRuleSet& rules) { eventRules_ = rules; }

QString QFNModel::nodeClass() const { return QStringLiteral("QFNNode"); }

QFNModelRef QFNModel::self() const {
    // The lookups are const yet hand out models that can be changed, hence the cast.
    return std::const_pointer_cast<QFNModel>(std::static_pointer_cast<const QFNModel>(ref()));
}

// ---------------------------------------------------------------------------
// Duplication

QFNModelRef QFNModel::duplicateWithRecord(QFNDuplicationRecord* record) const {
    QFNDuplicationRecord ownRecord;
    // Only the outermost call may come without a record. Its local one then serves the whole
    // recursion and ends with it.
    if (!record) record = &ownRecord;

    auto copy = qfnNewInstanceLike(*this);
    // A class that cannot be instantiated yields null, and the parent's loop leaves that submodel
    // out of the copy.
    if (!copy) return nullptr;
    copy->setName(name());
    // Entered under the original's identifier before any child is copied, so that deeper
    // duplicates can already find the copy of their ancestor. The identifier itself is not copied.
    record->insert(documentID(), copy);

    QFNModelSet submodelCopies;
    for (const QFNModelRef& submodel : submodels())
        if (auto duplicate = submodel->duplicateWithRecord(record)) submodelCopies.append(duplicate);
    copy->setSubmodels(submodelCopies);
    // The variant sees the copy with its submodels in place but before its actions, rules and link
    // are set.
    QFNLibraryVariant::current().didDuplicateSubmodels(*copy);

    // Actions and rules come after the submodels, so the record they receive already holds this
    // model and the copies of everything below it.
    QFNActionSet actionCopies;
    for (const QFNActionRef& action : actions())
        if (auto duplicate = action->duplicateWithRecord(record)) actionCopies.append(duplicate);
    copy->setActions(actionCopies);

    QFNEventRuleSet ruleCopies;
    for (const QFNEventRuleRef& rule : eventRules())
        if (auto duplicate = rule->duplicateWithRecord(record)) ruleCopies.append(duplicate);
    copy->setEventRules(ruleCopies);

    QFNFileLinker::copyLinkableObjectProperties(*this, *copy);
    return copy;
}

// ---------------------------------------------------------------------------
// Key-value access

void QFNModel::setValueForKey(const QVariant& value, const QString& key) {
    QVariant converted = value;
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        const QMetaObject* cls = metaObject();
        // Text is converted only where the property's type code asks for it; values that are not
        // strings pass through untouched.
        if (foundation::propertyReturnsTypeInSet(cls, {QStringLiteral("B")}, key)) {
            converted = QVariant(foundation::booleanFromString(text));
        } else if (foundation::propertyReturnsTypeInSet(cls, {QStringLiteral("Q")}, key)) {
            const qint64 number = foundation::integerFromString(text);
            // "3" becomes the unsigned number 3. A negative number has no unsigned form, so "-1"
            // is passed on as text.
            if (number >= 0) converted = QVariant::fromValue(quint64(number));
        }
    }
    foundation::Object::setValueForKey(converted, key);
}

QVariant QFNModel::valueForUndefinedKey(const QString& key) const {
    // Only fields of union type are read directly; any other unknown key gives an invalid value
    // instead of an error.
    if (foundation::ivarReturnsUnionTypeForKey(metaObject(), key)) return foundation::readField(*this, key);
    return {};
}

void QFNModel::setValueForUndefinedKey(const QVariant& value, const QString& key) {
    if (foundation::ivarReturnsUnionTypeForKey(metaObject(), key)) foundation::writeField(*this, key, value);
    const QString current = silentlyDefinedKeys().value(key);
    // Forwards a value set under an old key to the key that replaced it. A key mapped to itself
    // must be skipped, or the call would come straight back here without end.
    if (!current.isEmpty() && current != key) setValueForKey(value, current);
}

// Maps an old key to its current one; the base class has none.
QHash<QString, QString> QFNModel::silentlyDefinedKeys() const { return {}; }

// ---------------------------------------------------------------------------
// Path syntax

QFNModel::SubscriptTarget QFNModel::getTargetObject(const QString& path) const {
    // Walks one step of the path and hands the rest to the model found there. For
    // "submodels:Hero>name", this call reads submodels and picks Hero, and the call on Hero gets
    // "name", which has no delimiter and so ends the walk.
    if (path.isNull()) return {};
    const QStringList components = path.split(QFNModelKeyedSubscriptPropertyDelimiter);
    const QStringList parts = components.first().split(QFNModelKeyedSubscriptMemberDelimiter);
    // A plain key needs no walk: the target is this model and the whole path is the key. The
    // holder is a shared reference that goes with the raw pointer and keeps the model alive for
    // the caller.
    if (components.size() == 1 && parts.size() == 1) return {const_cast<QFNModel*>(this), self(), path};

    const auto read = foundation::readProperty(*this, parts.first());
    if (!read) return {};
    QVariant value = *read;

    if (value.metaType() == QMetaType::fromType<foundation::ObjectSet>()) {
        const auto set = value.value<foundation::ObjectSet>();
        for (const foundation::ObjectRef& member : set) {
            auto model = std::dynamic_pointer_cast<QFNModel>(member);
            // The first member with the name wins when several share it; members that are not
            // models are passed over.
            if (!model || !namesMatch(model->name(), parts.last())) continue;
            // The path ends at a member, so the key stays null. Reading then returns the model
            // itself, and writing does nothing.
            if (components.size() == 1) return {model.get(), model, QString()};
            value = foundation::boxObject(model);
            break;
        }
    }
    // Reached with the member picked above or with a property that holds a single model. If no
    // member matched, the value is still the set, the unboxing yields null and the path leads
    // nowhere.
    if (auto model = foundation::unboxObjectAs<QFNModel>(value))
        return model->getTargetObject(components.mid(1).join(QFNModelKeyedSubscriptPropertyDelimiter));
    return {};
}

QVariant QFNModel::objectForKeyedSubscript(const QString& path) const {
    const SubscriptTarget found = getTargetObject(path);
    if (!found.target) return {};
    if (found.key.isNull()) return foundation::boxObject(found.holder);
    return found.target->valueForKey(found.key);
}

void QFNModel::setObjectForKeyedSubscript(const QVariant& value, const QString& path) {
    const SubscriptTarget found = getTargetObject(path);
    // An unresolved path, or one that names a whole member, is ignored without a report.
    if (!found.target || found.key.isNull()) return;
    found.target->setValueForKey(value, found.key);
}

// ---------------------------------------------------------------------------
// Node hook

void QFNModel::updateNodeProperties(QFNModelNode* node, const QVariantMap&) const {
    if (!node) return;
    node->setName(name());
    node->updateDocumentIdentifierFromModel(*this);
    // Clears whatever transform the node had. An override that sets its own must do so after
    // calling this method, or it is reset here.
    node->setTransform(foundation::Transform3D::identity());
    if (auto* tracking = dynamic_cast<QFNTracking*>(node)) tracking->setTrackedName(name());
}

// ---------------------------------------------------------------------------
// Tree lookups

QFNModelRef QFNModel::modelNamed(const QString& wanted) const {
    // Tests this model first, then goes depth first through the submodels in order, so with
    // duplicate names an ancestor or an earlier branch wins.
    if (namesMatch(name(), wanted)) return self();
    for (const QFNModelRef& submodel : submodels())
        if (auto found = submodel->modelNamed(wanted)) return found;
    return nullptr;
}

QFNModelRef QFNModel::modelWithID(const QString& wanted) const {
    if (namesMatch(documentID(), wanted)) return self();
    for (const QFNModelRef& submodel : submodels())
        if (auto found = submodel->modelWithID(wanted)) return found;
    return nullptr;
}

QList<QFNModelRef> QFNModel::allSubmodels() const {
    const QFNModelSet direct = submodels();
    // The direct submodels come first, then the descendants of each. If this model holds B and C,
    // and B holds D, the result is B, C, D; the model itself is not in it.
    QList<QFNModelRef> all = direct.toList();
    for (const QFNModelRef& submodel : direct) all += submodel->allSubmodels();
    return all;
}

QString QFNModel::displayNameForID(const QString& wanted) const {
    // An empty result tells the caller to go on searching, so a match with a null name has to
    // answer with some text.
    auto nameOrUnnamed = [](const QString& n) { return n.isNull() ? QStringLiteral("Unnamed") : n; };
    if (namesMatch(documentID(), wanted)) return nameOrUnnamed(name());
    for (const QFNModelRef& submodel : submodels()) {
        const QString found = submodel->displayNameForID(wanted);
        if (!found.isEmpty()) return found;
    }
    for (const QFNActionRef& action : actions())
        if (namesMatch(action->documentID(), wanted)) return nameOrUnnamed(action->name());
    return {};
}

QFNActionRef QFNModel::actionWithID(const QString& wanted) const {
    const QFNActionSet own = actions();
    // Searches this model's own actions breadth first, opening groups as they come up; submodels
    // are not searched.
    std::deque<QFNActionRef> work(own.begin(), own.end());
    // A group that holds itself, directly or deeper, must not loop forever.
    QSet<const QFNAction*> seen;
    while (!work.empty()) {
        QFNActionRef action = work.front();
        work.pop_front();
        // An action can be reached through several groups, so it is examined only the first time.
        // Null members are dropped here too.
        if (!action || seen.contains(action.get())) continue;
        seen.insert(action.get());
        if (namesMatch(action->documentID(), wanted)) return action;
        for (const QFNActionRef& member : action->memberActions()) work.push_back(member);
    }
    return nullptr;
}

QList<QFNActionRef> QFNModel::allActions() const {
    QList<QFNActionRef> all = actions().toList();
    // Own actions first, then those of each submodel in turn. Groups appear as single entries and
    // their members are not listed.
    for (const QFNModelRef& submodel : submodels()) all += submodel->allActions();
    return all;
}

QStringList QFNModel::linkedKeys() { return {QFNFileLinkingLinkedUTIKey, QFNFileLinkingLinkedNameKey}; }

// ---------------------------------------------------------------------------
// Archive

void QFNModel::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encodeString(coder, name(), QFNModelNameKey);
    QFNCoding::encodeString(coder, documentID(), QFNModelDocumentIdentifierKey);
    // The current version is written, not the one this model was read with, because the link below
    // is written under the current keys. A model read from version 1.0 therefore takes the newer
    // branch when it is read again.
    QFNCoding::encodeObject(coder, QVariant(QFNModelCurrentDocumentVersion), QFNModelDocumentVersionKey);
    QFNCoding::encodeObject(coder, QVariant::fromValue(foundation::ObjectSet(submodels())), QFNModelSubmodelsKey);
    QFNCoding::encodeObject(coder, QVariant::fromValue(foundation::ObjectSet(actions())), QFNSceneActionsKey);
    QFNCoding::encodeObject(coder, QVariant::fromValue(foundation::ObjectSet(eventRules())), QFNSceneEventRulesKey);
    QFNFileLinker::encodeLinkableObject(*this, coder);
}

bool QFNModel::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // The count comes before any reading, so a refusal leaves the model as its constructor made
    // it.
    if (!QFNDocument::countDecodedModel(coder)) return false;
    static const foundation::ArchiveKey nameKey(QFNModelNameKey), submodelsKey(QFNModelSubmodelsKey),
        actionsKey(QFNSceneActionsKey), rulesKey(QFNSceneEventRulesKey), versionKey(QFNModelDocumentVersionKey),
        idKey(QFNModelDocumentIdentifierKey);
    setName(QFNCoding::decodeStringForKey(coder, nameKey, name()));
    // A missing key keeps the set the model already has, while a stored empty set replaces it. The
    // same holds for actions and rules below.
    if (QFNCoding::containsValueForKey(coder, submodelsKey)) {
        setSubmodels(membersOf<QFNModel>(QFNCoding::decodeObjectForKey(coder, submodelsKey)));
        QFNLibraryVariant::current().didReadSubmodels(*this);
    }
    if (QFNCoding::containsValueForKey(coder, actionsKey))
        setActions(membersOf<QFNAction>(QFNCoding::decodeObjectForKey(coder, actionsKey)));
    if (QFNCoding::containsValueForKey(coder, rulesKey))
        setEventRules(membersOf<QFNEventRule>(QFNCoding::decodeObjectForKey(coder, rulesKey)));

    // An archive without a version counts as 1.0 and so takes the legacy link. A stored value that
    // is not a number leaves the version as it was.
    const QVariant version = QFNCoding::decodeObjectForKey(coder, versionKey, QVariant(1.0));
    if (foundation::isNumber(version)) {
        // Read through single precision, as stored files expect: 2.0001 -> 2.0000998973846436.
        setDocumentVersion(double(float(foundation::numberFromVariant(version)->toDouble())));
    }

    const QVariant identifier = QFNCoding::decodeObjectForKey(coder, idKey);
    // Without a usable string the identifier generated by the constructor stays.
    if (identifier.metaType().id() == QMetaType::QString && !identifier.toString().isNull())
        setDocumentID(identifier.toString());

    // Must follow the version step above. The rounding there does no harm: 2.0000998973846436 is
    // still not below 2.0, and 2.0 itself takes the newer branch.
    if (documentVersion() < 2.0)
        readLegacyLink(coder);
    else
        QFNFileLinker::decodeLinkableObject(*this, coder);
    return true;
}

void QFNModel::readLegacyLink(foundation::KeyedUnarchiver& coder) {
    QString bookmarkKey = QFNModelDocumentBookmarkingDocumentBookmarkKey;
    QString fallbackKey = QFNModelDocumentBookmarkingLastKnownFilenameKey;
    // Older archives hold the link under asset keys or document keys. The document keys are the
    // starting choice, and an asset bookmark switches both the bookmark and its file name to the
    // asset side, so the two are read as a pair.
    if (QFNCoding::decodeObjectForKey(coder, QFNModelAssetBookmarkingAssetBookmarkKey).isValid()) {
        bookmarkKey = QFNModelAssetBookmarkingAssetBookmarkKey;
        fallbackKey = QFNModelAssetBookmarkingLastKnownFilenameKey;
    }
    QString fallback = QFNCoding::decodeStringForKey(coder, fallbackKey);
    const QVariant bookmark = QFNCoding::decodeObjectForKey(coder, bookmarkKey);
    if (bookmark.metaType().id() == QMetaType::QByteArray) {
        // The recorded path only; bookmarks of the original platform are never resolved here.
        const QString recorded = qfnPathRecordedInBookmark(bookmark.toByteArray());
        if (!recorded.isNull()) fallback = qfnLastPathComponent(recorded);
    }
    // Used only while there is no name yet. The extension is dropped here: a recorded "/a/b.png"
    // gives "b".
    if (linkedName().isNull() && !fallback.isNull()) setLinkedName(qfnDeletingPathExtension(fallback));

    // A stored name has the last word over one derived from a bookmark. The asset name goes first;
    // the document name is consulted only without it, and if that is missing too, the name found
    // so far remains.
    if (QFNCoding::decodeObjectForKey(coder, QFNModelAssetReferencingAssetNameKey).isValid())
        setLinkedName(QFNCoding::decodeStringForKey(coder, QFNModelAssetReferencingAssetNameKey));
    else
        setLinkedName(QFNCoding::decodeStringForKey(coder, QFNModelDocumentReferencingDocumentNameKey, linkedName()));
}
