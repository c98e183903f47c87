#pragma once

// Base of the story tree (scenes and layers): name, document identity, ordered
// submodels, actions and event rules, a link to an asset; tree lookups, key-value
// access with string conversion and a path syntax, duplication and archiving.

#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNNodeInterfaces.h>
#include <library/model/QFNProtocols.h>

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QFNModel;
using QFNModelRef = std::shared_ptr<QFNModel>;
using QFNModelSet = foundation::OrderedSet<QFNModelRef>;
using QFNActionSet = foundation::OrderedSet<QFNActionRef>;
using QFNEventRuleSet = foundation::OrderedSet<QFNEventRuleRef>;

extern const double QFNModelCurrentDocumentVersion; // 2.0001

extern const QString QFNModelNameKey;                                 // "name"
extern const QString QFNModelDocumentIdentifierKey;                   // "documentID"
extern const QString QFNModelSubmodelsKey;                            // "submodels"
extern const QString QFNModelDocumentVersionKey;                      // "documentVersion"
extern const QString QFNSceneActionsKey;                              // "actions"
extern const QString QFNSceneEventRulesKey;                           // "events"
extern const QString QFNModelKeyedSubscriptPropertyDelimiter;         // ">"
extern const QString QFNModelKeyedSubscriptMemberDelimiter;           // ":"
extern const QString QFNModelAssetBookmarkingAssetBookmarkKey;        // "assetBookmark"
extern const QString QFNModelAssetBookmarkingLastKnownFilenameKey;    // "lastKnownFilename"
extern const QString QFNModelDocumentBookmarkingDocumentBookmarkKey;  // "documentBookmark"
extern const QString QFNModelDocumentBookmarkingLastKnownFilenameKey; // "lastKnownDocumentFilename"
extern const QString QFNModelAssetReferencingAssetNameKey;            // "assetName"
extern const QString QFNModelDocumentReferencingDocumentNameKey;      // "documentName"
extern const QString QFNModelAssetSourcingAssetUTIKey;                // "assetUTI"
extern const QString QFNModelAssetBookmarkingLastKnownURLKey;         // "lastKnownAssetURL"
extern const QString QFNModelAssetReferencingAssetExtensionKey;       // "assetExtension"
extern const QString QFNModelDocumentSourcingDocumentUTIKey;          // "documentUTI"
extern const QString QFNModelDocumentBookmarkingLastKnownURLKey;      // "lastKnownDocumentURL"
extern const QString QFNModelDocumentReferencingDocumentExtensionKey; // "documentExtension"

// Threading: a model tree belongs to one thread at a time; nothing drives one model
// object from two threads at once. A tree moves between threads only whole, and
// the hand-over orders the accesses: a document read in the background or a linked
// model loaded by the node factory is made there and passed to the main queue
// complete, a build on a worker thread gets its tree before it starts and gives it
// back when done. So models hold plain fields and take no locks.
class QFNModel : public foundation::Object, public QFNNamed, public QFNDocumentIdentifiable, public QFNFileLinking {
    Q_OBJECT
    Q_PROPERTY(foundation::ObjectSet submodels READ submodels)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString documentID READ documentID)
    Q_PROPERTY(QString heritageID READ heritageID WRITE setHeritageID)
    Q_PROPERTY(quint64 linkedType READ linkedType WRITE setLinkedType)
    Q_PROPERTY(QString linkedName READ linkedName WRITE setLinkedName)
    Q_PROPERTY(double documentVersion READ documentVersion WRITE setDocumentVersion)
    Q_PROPERTY(foundation::ObjectSet actions READ actions WRITE setActions)
    Q_PROPERTY(foundation::ObjectSet eventRules READ eventRules WRITE setEventRules)
public:
    // A new identifier is drawn; version 2.0001, no link, nothing inside.
    Q_INVOKABLE QFNModel();

    QString absoluteID() const override;
    QString documentID() const override;
    QString heritageID() const override;
    void setHeritageID(const QString& heritageID) override;
    QString name() const override;
    void setName(const QString& name) override;
    uint64_t linkedType() const override;
    void setLinkedType(uint64_t linkedType) override;
    QString linkedName() const override;
    void setLinkedName(const QString& linkedName) override;
    double documentVersion() const;
    void setDocumentVersion(double version);

    // Copies; the model owns its members.
    QFNModelSet submodels() const;
    // Reading and duplication fill the submodels; tree editing replaces them.
    void setSubmodels(const QFNModelSet& submodels);
    // The model whose submodels hold this one (held weakly). Only the editor's build
    // keeps it; setting it never changes either model's submodels.
    QFNModelRef parentModel() const { return parentModel_.lock(); }
    void setParentModel(const QFNModelRef& parent) { parentModel_ = parent; }
    QFNActionSet actions() const;
    void setActions(const foundation::ObjectSet& actions);
    void setActions(const QFNActionSet& actions);
    QFNEventRuleSet eventRules() const;
    void setEventRules(const foundation::ObjectSet& rules);
    void setEventRules(const QFNEventRuleSet& rules);

    // The class name of the node built for this element.
    virtual QString nodeClass() const;

    // A new model of this class with fresh identifiers for the whole subtree;
    // references are rewritten through the record (a new one when none is given).
    virtual QFNModelRef duplicateWithRecord(QFNDuplicationRecord* record) const;
    QFNModelRef copy() const { return duplicateWithRecord(nullptr); }

    // Key-value access: string values are converted for boolean and unsigned
    // properties; three-float fields and retired keys are reachable as undefined keys.
    void setValueForKey(const QVariant& value, const QString& key) override;
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QVariant& value, const QString& key) override;
    // Retired key -> the key that replaced it.
    virtual QHash<QString, QString> silentlyDefinedKeys() const;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

    // Path syntax: "submodels:Tree>alpha" reads alpha of the submodel named Tree.
    struct SubscriptTarget {
        foundation::Object* target = nullptr;
        foundation::ObjectRef holder; // keeps a found member alive
        QString key;                  // null: the target itself
    };
    SubscriptTarget getTargetObject(const QString& path) const;
    QVariant objectForKeyedSubscript(const QString& path) const;
    void setObjectForKeyedSubscript(const QVariant& value, const QString& path);

    // Fills the node built from this model (name, identifiers, identity transform,
    // tracked name). The parameters are read by subclasses.
    virtual void updateNodeProperties(QFNModelNode* node, const QVariantMap& parameters) const;

    // Tree lookups, depth first (a child's whole subtree before the next child).
    QFNModelRef modelNamed(const QString& name) const;
    QFNModelRef modelWithID(const QString& documentID) const;
    // Direct submodels, then each direct submodel's allSubmodels, in order.
    QList<QFNModelRef> allSubmodels() const;
    virtual QString displayNameForID(const QString& documentID) const;
    // Own actions only, breadth first through groups.
    QFNActionRef actionWithID(const QString& documentID) const;
    // Own actions, then each submodel's allActions; groups are not expanded.
    QList<QFNActionRef> allActions() const;

    // "linkedUTI", "linkedName".
    static QStringList linkedKeys();

protected:
    // Decoding keeps the archived identity.
    void setDocumentID(const QString& documentID);

private:
    QFNModelRef self() const;
    void readLegacyLink(foundation::KeyedUnarchiver& coder);

    QFNModelSet submodels_;
    std::weak_ptr<QFNModel> parentModel_;
    QString name_;
    QString documentID_;
    QString heritageID_;
    uint64_t linkedType_ = 0;
    QString linkedName_;
    double documentVersion_;
    QFNActionSet actions_;
    QFNEventRuleSet eventRules_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNModel)
