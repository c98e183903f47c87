#pragma once

// A reference to a story element by document identifier, with a name to show.

#include <platform/foundation/object.h>
#include <library/model/QFNProtocols.h>

#include <QStringList>

#include <memory>
#include <optional>

class QFNElementMetaData : public foundation::Object, public QFNNamed {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString documentID READ documentID)
    Q_PROPERTY(qint64 uniqueNumber READ uniqueNumber WRITE setUniqueNumber)
    Q_PROPERTY(QStringList parentNames READ parentNames WRITE setParentNames)
    Q_PROPERTY(QString displayName READ displayName)
public:
    // The identifier "Unknown" and no name.
    QFNElementMetaData();
    QFNElementMetaData(const QString& documentID, const QString& name);

    static std::shared_ptr<QFNElementMetaData> metaDataWithID(const QString& documentID, const QString& name);

    QString name() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }
    QString documentID() const { return documentID_; }
    qint64 uniqueNumber() const { return uniqueNumber_; }
    void setUniqueNumber(qint64 number) { uniqueNumber_ = number; }
    // Absent (empty and null) unless set; outermost first.
    QStringList parentNames() const { return parentNames_; }
    void setParentNames(const QStringList& names) { parentNames_ = names; }

    // The trimmed name with " #n" and " (parents)" added, or the identifier when unnamed.
    QString displayName() const;

    QString description() const override;
    size_t hash() const override;
    // Equal when the identifiers are equal (the hash alone could collide).
    bool isEqual(const foundation::Object* other) const override;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QString name_;
    QString documentID_;
    qint64 uniqueNumber_ = 0;
    QStringList parentNames_;
};

using QFNElementMetaDataRef = std::shared_ptr<QFNElementMetaData>;
