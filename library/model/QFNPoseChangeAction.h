#pragma once

// Switches a character layer to another pose. Nothing in the player runs it, so
// it never reports a finish.

#include <library/model/QFNAction.h>

class QFNPoseChangeAction : public QFNAction {
    Q_OBJECT
    Q_PROPERTY(QString poseName READ poseName WRITE setPoseName)
    Q_PROPERTY(QString targetID READ targetID WRITE setTargetID)
public:
    Q_INVOKABLE QFNPoseChangeAction() = default;

    QString poseName() const { return poseName_; }
    void setPoseName(const QString& name) { poseName_ = name; }
    // Document identifier of the character layer.
    QString targetID() const { return targetID_; }
    void setTargetID(const QString& id) { targetID_ = id; }

    void copyPropertiesIntoAction(QFNAction& action) const override;
    // Follows the character layer to its copy when it was duplicated in the same record.
    void migrateReferencedIDs(const QFNDuplicationRecord& record) override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QString poseName_;
    QString targetID_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNPoseChangeAction)
