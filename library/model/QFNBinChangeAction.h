#pragma once

// Switches the dialogue bin. Nothing in the player runs it, so it never reports a finish.

#include <library/model/QFNAction.h>

class QFNBinChangeAction : public QFNAction {
    Q_OBJECT
    Q_PROPERTY(QString binName READ binName WRITE setBinName)
public:
    Q_INVOKABLE QFNBinChangeAction() = default;

    QString binName() const { return binName_; }
    void setBinName(const QString& name) { binName_ = name; }

    void copyPropertiesIntoAction(QFNAction& action) const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QString binName_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNBinChangeAction)
