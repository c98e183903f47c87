#pragma once

// Stands for another action by document identifier (event rules refer to the
// scene's actions this way); the player replaces proxies before anything runs.

#include <library/model/QFNAction.h>

class QFNProxyAction : public QFNAction {
    Q_OBJECT
    Q_PROPERTY(QString targetID READ targetID WRITE setTargetID)
public:
    Q_INVOKABLE QFNProxyAction() = default;
    // A proxy standing for the action with that identifier.
    explicit QFNProxyAction(const QString& documentID);

    // The identifier of the action it stands for; it hides the proxy's own identity.
    QString documentID() const override { return referencedID_; }
    void setReferencedID(const QString& id) { referencedID_ = id; }
    QString targetID() const { return targetID_; }
    void setTargetID(const QString& id) { targetID_ = id; }

    // A new proxy for the same action and target; no name, nothing entered in the record.
    Ref duplicateWithRecord(QFNDuplicationRecord* record) const override;
    void migrateReferencedIDs(const QFNDuplicationRecord& record) override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QString referencedID_;
    QString targetID_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNProxyAction)
