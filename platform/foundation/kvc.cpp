#include <platform/foundation/kvc.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/orderedset.h>
#include <platform/foundation/typecodes.h>
#include <platform/foundation/values.h>

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace foundation {

namespace {

Q_LOGGING_CATEGORY(lcKvc, "foundation.kvc", QtWarningMsg)

// Saturating conversions of a number to the 64-bit integer ranges.
qint64 toSigned(const Number& n) {
    switch (n.kind) {
    case Number::Kind::Signed:
        return n.i;
    case Number::Kind::Unsigned:
        return qint64(n.u); // wraps as C does
    case Number::Kind::Floating:
        return int64FromDouble(n.d);
    }
    return 0;
}

std::optional<quint64> toUnsigned(const Number& n) {
    switch (n.kind) {
    case Number::Kind::Signed:
        if (n.i < 0) return std::nullopt;
        return quint64(n.i);
    case Number::Kind::Unsigned:
        return n.u;
    case Number::Kind::Floating: {
        if (std::isnan(n.d)) return 0;
        const double t = std::trunc(n.d);
        if (t < 0) return std::nullopt;
        if (t >= 18446744073709551615.0) return std::numeric_limits<quint64>::max();
        return quint64(t);
    }
    }
    return std::nullopt;
}

template <class T> QVariant boxAs(QMetaType type, T v) { return QVariant(type, &v); }

// A number of exactly the target type (numeric, bool or enum); nullopt when the
// target is not numeric or the value does not fit its sign.
std::optional<QVariant> makeNumber(QMetaType target, const Number& n) {
    const auto sized = [&](int size, bool isUnsigned) -> std::optional<QVariant> {
        if (isUnsigned) {
            const auto u = toUnsigned(n);
            if (!u) return std::nullopt;
            switch (size) {
            case 1:
                return boxAs(target, quint8(*u));
            case 2:
                return boxAs(target, quint16(*u));
            case 4:
                return boxAs(target, quint32(*u));
            case 8:
                return boxAs(target, quint64(*u));
            }
            return std::nullopt;
        }
        const qint64 i = toSigned(n);
        switch (size) {
        case 1:
            return boxAs(target, qint8(i));
        case 2:
            return boxAs(target, qint16(i));
        case 4:
            return boxAs(target, qint32(i));
        case 8:
            return boxAs(target, qint64(i));
        }
        return std::nullopt;
    };
    switch (target.id()) {
    case QMetaType::Bool:
        switch (n.kind) {
        case Number::Kind::Signed:
            return QVariant(n.i != 0);
        case Number::Kind::Unsigned:
            return QVariant(n.u != 0);
        case Number::Kind::Floating:
            return QVariant(n.d != 0);
        }
        return std::nullopt;
    case QMetaType::Float:
        return QVariant(float(n.toDouble()));
    case QMetaType::Double:
        return QVariant(n.toDouble());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return sized(int(target.sizeOf()), false);
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sized(int(target.sizeOf()), true);
    default:
        break;
    }
    if (target.flags() & QMetaType::IsEnumeration)
        return sized(int(target.sizeOf()), bool(target.flags() & QMetaType::IsUnsignedEnumeration));
    return std::nullopt;
}

bool isNumericTarget(QMetaType target) {
    const QString code = typeCodeForMetaType(target);
    return code == QLatin1String("B") || isNumericTypeCode(code);
}

bool isStringValue(const QVariant& v) {
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray;
}

std::optional<QVariant> convertToNumber(const QVariant& value, QMetaType target) {
    if (auto n = numberFromVariant(value)) return makeNumber(target, *n);
    if (!isStringValue(value)) return std::nullopt;
    const QString s = value.toString();
    if (target.id() == QMetaType::Bool) return QVariant(booleanFromString(s));
    const QString code = typeCodeForMetaType(target);
    if (code == QLatin1String("f") || code == QLatin1String("d"))
        return makeNumber(target, Number::fromDouble(doubleFromString(s)));
    return makeNumber(target, Number::fromSigned(integerFromString(s)));
}

std::optional<QVariant> convertToObject(const QVariant& value, QMetaType target) {
    const bool absent = !value.isValid() || (isBoxedObject(value) && !unboxObject(value));
    if (absent) return QVariant(target);
    const ObjectRef obj = unboxObject(value);
    if (!obj) return std::nullopt;
    if (target == QMetaType::fromType<ObjectRef>()) return boxObject(obj);
    if (const QMetaObject* cls = objectClassForType(target); cls && !obj->isKindOfClass(cls)) return std::nullopt;
    QVariant out = (target.flags() & QMetaType::PointerToQObject)
                       ? QVariant::fromValue(static_cast<QObject*>(obj.get()))
                       : boxObject(obj);
    if (!out.convert(target)) return std::nullopt;
    return out;
}

} // namespace

std::optional<QVariant> convertForProperty(const QVariant& value, QMetaType target) {
    if (!target.isValid()) return std::nullopt;
    if (target == QMetaType::fromType<QVariant>()) return value;
    if (isNumericTarget(target)) {
        if (!value.isValid()) return std::nullopt;
        return convertToNumber(value, target);
    }
    if (isObjectType(target)) return convertToObject(value, target);
    if (value.metaType() == target) return value;
    if (!value.isValid()) {
        // Nothing to store in a struct; other values (strings, lists) become empty.
        if (typeCodeForMetaType(target).startsWith(u'@')) return QVariant(target);
        return std::nullopt;
    }
    if (isStringValue(value)) {
        QVariant boxed = boxedValueFromString(target, value.toString());
        if (boxed.isValid()) return boxed;
    }
    if (target == QMetaType::fromType<ObjectSet>() && value.metaType().id() == QMetaType::QVariantList)
        return QVariant::fromValue(objectSetFromVariantList(value.toList()));
    QVariant converted = value;
    if (!QMetaType::canConvert(value.metaType(), target) || !converted.convert(target)) return std::nullopt;
    return converted;
}

std::optional<QVariant> readProperty(const Object& obj, const QString& key) {
    const auto property = propertyForKey(obj.metaObject(), key);
    if (!property || !property->isReadable()) return std::nullopt;
    QVariant value = property->read(&obj);
    if (isObjectType(property->metaType()) && property->metaType() != QMetaType::fromType<ObjectRef>())
        return boxObject(unboxObject(value));
    return value;
}

WriteResult writeProperty(Object& obj, const QString& key, const QVariant& value) {
    const auto property = propertyForKey(obj.metaObject(), key);
    if (!property || !property->isWritable()) return WriteResult::NoProperty;
    auto converted = convertForProperty(value, property->metaType());
    if (!converted || !property->write(&obj, std::move(*converted))) {
        qCDebug(lcKvc) << "refused write of" << value << "to" << obj.className() << key;
        return WriteResult::Rejected;
    }
    return WriteResult::Written;
}

QVariant valueForKey(const QVariant& target, const QString& key) {
    if (isBoxedObject(target)) {
        const ObjectRef obj = unboxObject(target);
        return obj ? obj->valueForKey(key) : QVariant();
    }
    if (target.metaType().id() == QMetaType::QVariantMap) return target.toMap().value(key);
    QVariantList list;
    if (target.metaType() == QMetaType::fromType<ObjectSet>())
        list = target.value<ObjectSet>().toVariantList();
    else if (target.metaType().id() == QMetaType::QVariantList)
        list = target.toList();
    else
        return {};
    QVariantList out;
    out.reserve(list.size());
    for (const QVariant& member : list) out.append(valueForKey(member, key));
    return out;
}

QVariant valueForKeyPath(const QVariant& target, const QString& keyPath) {
    QVariant value = target;
    for (const QString& key : keyPath.split(u'.')) {
        value = valueForKey(value, key);
        if (!value.isValid()) return {};
    }
    return value;
}

QVariantMap dictionaryWithValuesForKeys(const Object& obj, const QStringList& keys) {
    QVariantMap out;
    for (const QString& key : keys) out.insert(key, obj.valueForKey(key));
    return out;
}

void setValuesForKeysWithDictionary(Object& obj, const QVariantMap& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) obj.setValueForKey(it.value(), it.key());
}

} // namespace foundation
