#pragma once

// Base of everything that runs in a story: identity, archive form, duplication
// with reference migration, cloning and the start/stop/pause protocol.
// The simple action classes and groups build on it.

#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <library/model/QFNProtocols.h>

#include <QList>

#include <memory>

class QFNAction;
class QFNActionGroup;

extern const QString QFNActionNameKey;               // "name"
extern const QString QFNActionDocumentIdentifierKey; // "documentID"

class QFNActionDelegate {
public:
    virtual ~QFNActionDelegate() = default;
    virtual void didFinishAction(const std::shared_ptr<QFNAction>& action, bool finished) = 0;
};

class QFNAction : public foundation::Object, public QFNNamed, public QFNDocumentIdentifiable {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString documentID READ documentID)
    Q_PROPERTY(QString heritageID READ heritageID WRITE setHeritageID)
public:
    using Ref = std::shared_ptr<QFNAction>;

    // A new identifier is drawn.
    Q_INVOKABLE QFNAction();

    // A new action of the class T made with its default constructor.
    template <class T> static std::shared_ptr<T> action() { return std::make_shared<T>(); }

    QString name() const override;
    void setName(const QString& name) override;
    QString documentID() const override;
    QString heritageID() const override;
    void setHeritageID(const QString& heritageID) override;
    // heritageID followed by documentID, or documentID alone.
    QString absoluteID() const override;

    std::weak_ptr<QFNActionDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<QFNActionDelegate> delegate) { delegate_ = std::move(delegate); }
    std::weak_ptr<QFNActionGroup> actionGroup() const { return actionGroup_; }
    void setActionGroup(std::weak_ptr<QFNActionGroup> group) { actionGroup_ = std::move(group); }

    // A copy with a fresh identifier; with a record, its references are migrated
    // through it and the copy is entered under this action's identifier.
    virtual Ref duplicateWithRecord(QFNDuplicationRecord* record) const;
    Ref copy() const { return duplicateWithRecord(nullptr); }
    // A copy that keeps this action's identifier (what the controller runs).
    virtual Ref clone() const;

    virtual void start() {}
    virtual void stop() {}
    virtual void pause() {}

    // Copies the subclass's own fields into a fresh action of the same class.
    virtual void copyPropertiesIntoAction(QFNAction& action) const;
    // Rewrites the identifiers this action refers to, to name their copies.
    virtual void migrateReferencedIDs(const QFNDuplicationRecord& record);

    // Direct member actions when this is a group, in order; none otherwise.
    virtual QList<Ref> memberActions() const { return {}; }

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

protected:
    // The base identity (clones and decoding).
    void setDocumentID(const QString& documentID);
    // Tells the delegate, when there is one, that this action finished.
    void reportFinish(bool finished);

private:
    QString name_;
    QString documentID_;
    QString heritageID_;
    std::weak_ptr<QFNActionDelegate> delegate_;
    std::weak_ptr<QFNActionGroup> actionGroup_;
};

using QFNActionRef = QFNAction::Ref;

// The objects in a decoded array or (ordered) set, in order; values that are no objects are skipped.
QList<foundation::ObjectRef> qfnDecodedObjects(const QVariant& stored);
// The same, keeping only objects of class T.
template <class T> QList<std::shared_ptr<T>> qfnDecodedObjectsOf(const QVariant& stored) {
    QList<std::shared_ptr<T>> out;
    const auto keep = [&out](const foundation::ObjectRef& object) {
        if (auto typed = std::dynamic_pointer_cast<T>(object)) out.append(std::move(typed));
    };
    if (stored.metaType() == QMetaType::fromType<foundation::ObjectSet>()) {
        // Read in place: most decoded collections are ordered sets of objects.
        const auto& set = *static_cast<const foundation::ObjectSet*>(stored.constData());
        out.reserve(set.size());
        for (const auto& object : set) keep(object);
        return out;
    }
    for (const auto& object : qfnDecodedObjects(stored)) keep(object);
    return out;
}

FOUNDATION_DECLARE_OBJECT_TYPE(QFNAction)
