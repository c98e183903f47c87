#pragma once

// One interaction of a story: an event class, its conditions and the action to
// run. This is the part the model tree needs (identity, name, action and
// duplication); conditions, matching and the archive form join it with the runtime.

#include "model/QFNAction.h"
#include "model/QFNProtocols.h"

#include <foundation/object.h>

#include <memory>

class QFNEventRule : public foundation::Object, public QFNNamed {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(std::shared_ptr<QFNAction> action READ action WRITE setAction)
public:
    using Ref = std::shared_ptr<QFNEventRule>;

    Q_INVOKABLE QFNEventRule();

    QString name() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }
    QFNActionRef action() const { return action_; }
    void setAction(const QFNActionRef& action) { action_ = action; }

    // A new rule of this class with the same name, the action duplicated through
    // the record, then references migrated when a record is given.
    virtual Ref duplicateWithRecord(QFNDuplicationRecord* record) const;
    Ref copy() const { return duplicateWithRecord(nullptr); }
    // Subclasses copy their own fields into a fresh rule of the same class.
    virtual void copyPropertiesIntoRule(QFNEventRule& rule) const;
    virtual void migrateReferencedIDs(const QFNDuplicationRecord& record);

private:
    QString name_;
    QFNActionRef action_;
};

using QFNEventRuleRef = QFNEventRule::Ref;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNEventRule)
