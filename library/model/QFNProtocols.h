#pragma once

// The small interfaces that story elements share: a name, a document identity,
// a link to an asset, duplication with a shared record.

#include <platform/foundation/object.h>

#include <QHash>
#include <QString>

#include <cstdint>

// Maps the document identifier of every element copied so far in one duplication
// to its copy; copies rewrite their references through it.
using QFNDuplicationRecord = QHash<QString, foundation::ObjectRef>;

class QFNNamed {
public:
    virtual ~QFNNamed() = default;
    virtual QString name() const = 0;
    virtual void setName(const QString& name) = 0;
};

class QFNDocumentIdentifiable {
public:
    virtual ~QFNDocumentIdentifiable() = default;
    virtual QString absoluteID() const = 0;
    virtual QString documentID() const = 0;
    virtual QString heritageID() const = 0;
    virtual void setHeritageID(const QString& heritageID) = 0;
};

// The identifier of the copy entered under id in a duplication, or id itself when
// the record holds none.
inline QString QFNMigratedID(const QString& id, const QFNDuplicationRecord& record) {
    if (id.isNull()) return id;
    const auto* copy = dynamic_cast<const QFNDocumentIdentifiable*>(record.value(id).get());
    return copy ? copy->documentID() : id;
}

class QFNFileLinking {
public:
    virtual ~QFNFileLinking() = default;
    virtual uint64_t linkedType() const = 0;
    virtual void setLinkedType(uint64_t linkedType) = 0;
    virtual QString linkedName() const = 0;
    virtual void setLinkedName(const QString& linkedName) = 0;
};

// What an element holds beside its tree (a scene's dialogue bins) and copies in a
// duplication after the tree, rewriting the identifiers it refers to through the
// record so they name the copies.
class QFNRecordDuplicating {
public:
    virtual ~QFNRecordDuplicating() = default;
    virtual foundation::ObjectRef duplicateWithRecord(const QFNDuplicationRecord& record) const = 0;
};
