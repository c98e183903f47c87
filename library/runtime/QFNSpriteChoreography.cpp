#include <platform/foundation/archiver.h>
#include <platform/foundation/numbers.h>
#include <library/model/QFNCoding.h>
#include <library/runtime/QFNSpriteChoreography.h>

#include <cmath>

const QString QFNSpriteChoreographyNameKey = QStringLiteral("name");
const QString QFNSpriteChoreographyIndicesKey = QStringLiteral("indices");
const QString QFNSpriteChoreographySequential = QStringLiteral("Sequential");
const QString QFNSpriteChoreographyAutoreversing = QStringLiteral("Autoreversing");

namespace {
// The tile index an item stands for, when it stands for one.
std::optional<qint64> indexOf(const QVariant& item) {
    if (const auto number = foundation::numberFromVariant(item)) {
        double value = 0;
        switch (number->kind) {
        case foundation::Number::Kind::Signed:
            return number->i >= 0 ? std::optional<qint64>(number->i) : std::nullopt;
        case foundation::Number::Kind::Unsigned:
            return number->u <= quint64(INT64_MAX) ? std::optional<qint64>(qint64(number->u)) : std::nullopt;
        case foundation::Number::Kind::Floating:
            value = std::trunc(number->d);
            break;
        }
        if (!(value >= 0) || value > 9e18) return std::nullopt;
        return qint64(value);
    }
    if (item.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 value = item.toString().toLongLong(&ok);
        if (ok && value >= 0) return value;
    }
    return std::nullopt;
}
} // namespace

const QStringList& QFNSpriteChoreography::validNames() {
    static const QStringList names{QFNSpriteChoreographySequential, QFNSpriteChoreographyAutoreversing};
    return names;
}

bool QFNSpriteChoreography::setName(const QString& name) {
    if (!validNames().contains(name)) return false;
    name_ = name;
    return true;
}

bool QFNSpriteChoreography::setIndices(const QVariantList& indices) {
    indices_.clear();
    for (const QVariant& item : indices)
        if (const auto index = indexOf(item)) indices_.append(*index);
    return !indices_.isEmpty();
}

QFNSpriteChoreographyRef QFNSpriteChoreography::choreographyWithName(const QString& name) {
    auto choreography = std::make_shared<QFNSpriteChoreography>();
    return choreography->setName(name) ? choreography : nullptr;
}

QFNSpriteChoreographyRef QFNSpriteChoreography::choreographyWithIndices(const QVariantList& indices) {
    auto choreography = std::make_shared<QFNSpriteChoreography>();
    return choreography->setIndices(indices) ? choreography : nullptr;
}

QFNSpriteChoreographyRef QFNSpriteChoreography::choreographyWithIndices(const QVariantList& indices,
                                                                        const QList<double>& timings) {
    auto choreography = choreographyWithIndices(indices);
    if (!choreography) return nullptr;
    choreography->name_ = QFNSpriteChoreographyAutoreversing;
    choreography->timings_ = timings;
    return choreography;
}

void QFNSpriteChoreography::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encodeString(coder, name_, QFNSpriteChoreographyNameKey);
    // A choreography made from a name has no indices, and writes none.
    if (indices_.isEmpty()) return;
    QVariantList indices;
    for (qint64 index : indices_) indices.append(index);
    QFNCoding::encodeObject(coder, indices, QFNSpriteChoreographyIndicesKey);
}

bool QFNSpriteChoreography::initWithCoder(foundation::KeyedUnarchiver& coder) {
    name_.clear();
    indices_.clear();
    timings_.reset();
    // A stored name decides, even when it is no valid name.
    const QVariant name = QFNCoding::decodeObjectForKey(coder, QFNSpriteChoreographyNameKey);
    if (name.isValid()) return name.metaType().id() == QMetaType::QString && setName(name.toString());
    const QVariant indices = QFNCoding::decodeObjectForKey(coder, QFNSpriteChoreographyIndicesKey);
    if (indices.metaType().id() == QMetaType::QVariantList) return setIndices(indices.toList());
    return false;
}
