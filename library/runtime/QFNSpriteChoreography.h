#pragma once

// The order (and optionally the timing) in which a sprite-sheet node shows its
// tiles: a named order derived from the tile count, or an explicit index list.

#include <platform/foundation/object.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

extern const QString QFNSpriteChoreographyNameKey;       // "name"
extern const QString QFNSpriteChoreographyIndicesKey;    // "indices"
extern const QString QFNSpriteChoreographySequential;    // "Sequential"
extern const QString QFNSpriteChoreographyAutoreversing; // "Autoreversing"

class QFNSpriteChoreography;
using QFNSpriteChoreographyRef = std::shared_ptr<QFNSpriteChoreography>;

class QFNSpriteChoreography : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(QString name READ name)
public:
    // Only for decoding; the factories below make usable choreographies.
    Q_INVOKABLE QFNSpriteChoreography() = default;

    // "Sequential", "Autoreversing", in that order.
    static const QStringList& validNames();
    // None unless the name is valid; no indices.
    static QFNSpriteChoreographyRef choreographyWithName(const QString& name);
    // Keeps numbers whose integer value is at least 0 and strings holding a whole
    // number of at least 0; none when nothing qualifies.
    static QFNSpriteChoreographyRef choreographyWithIndices(const QVariantList& indices);
    // The same, named "Autoreversing", with a start time per step (lengths are not compared).
    static QFNSpriteChoreographyRef choreographyWithIndices(const QVariantList& indices, const QList<double>& timings);

    QString name() const { return name_; }
    const QList<qint64>& indices() const { return indices_; }
    const std::optional<QList<double>>& timings() const { return timings_; }

    // Writes "name" then "indices"; timings are not archived. Reading prefers the
    // name, then the indices, and fails without either.
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    bool setName(const QString& name);
    bool setIndices(const QVariantList& indices);

    QString name_;
    QList<qint64> indices_;
    std::optional<QList<double>> timings_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNSpriteChoreography)
