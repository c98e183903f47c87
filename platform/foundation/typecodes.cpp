#include <platform/foundation/typecodes.h>

#include <QHash>

#include <mutex>
#include <shared_mutex>
#include <vector>

namespace foundation {

namespace {

QString enumTypeCode(QMetaType type) {
    const bool isUnsigned = type.flags() & QMetaType::IsUnsignedEnumeration;
    switch (type.sizeOf()) {
    case 1:
        return isUnsigned ? QStringLiteral("C") : QStringLiteral("c");
    case 2:
        return isUnsigned ? QStringLiteral("S") : QStringLiteral("s");
    case 4:
        return isUnsigned ? QStringLiteral("I") : QStringLiteral("i");
    default:
        return isUnsigned ? QStringLiteral("Q") : QStringLiteral("q");
    }
}

// Index of the first property of cls that belongs to our object model: QObject's
// own properties are not part of it.
int firstModelPropertyIndex(const QMetaObject* cls) {
    return cls->inherits(&QObject::staticMetaObject) ? QObject::staticMetaObject.propertyCount() : 0;
}

// The classes from cls up to the root of our object model (Object, or the topmost
// class below QObject).
bool isModelRoot(const QMetaObject* cls) {
    const QMetaObject* super = cls->superClass();
    return !super || super == &QObject::staticMetaObject;
}

void appendOwnKeys(const QMetaObject* cls, QStringList& out) {
    const int first = std::max(cls->propertyOffset(), firstModelPropertyIndex(cls));
    for (int i = first; i < cls->propertyCount(); ++i) out.append(QString::fromLatin1(cls->property(i).name()));
}

} // namespace

QString typeCodeForMetaType(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Bool:
        return QStringLiteral("B");
    case QMetaType::Char:
    case QMetaType::SChar:
        return QStringLiteral("c");
    case QMetaType::UChar:
        return QStringLiteral("C");
    case QMetaType::Short:
        return QStringLiteral("s");
    case QMetaType::UShort:
        return QStringLiteral("S");
    case QMetaType::Int:
        return QStringLiteral("i");
    case QMetaType::UInt:
        return QStringLiteral("I");
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QStringLiteral("q");
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QStringLiteral("Q");
    case QMetaType::Float:
        return QStringLiteral("f");
    case QMetaType::Double:
        return QStringLiteral("d");
    case QMetaType::QPointF:
        return QStringLiteral("{Point=dd}");
    case QMetaType::QSizeF:
        return QStringLiteral("{Size=dd}");
    case QMetaType::QRectF:
        return QStringLiteral("{Rect={Point=dd}{Size=dd}}");
    case QMetaType::QVariant:
        return QStringLiteral("@");
    case QMetaType::UnknownType:
        return {};
    default:
        break;
    }
    if (type == QMetaType::fromType<Vector3>()) return QStringLiteral("(Vector3=fff)");
    if (type == QMetaType::fromType<Vector4>()) return QStringLiteral("(Vector4=ffff)");
    if (type == QMetaType::fromType<Range>()) return QStringLiteral("{Range=qq}");
    if (type == QMetaType::fromType<Transform3D>()) return QStringLiteral("{Transform3D=[16d]}");
    if (type == QMetaType::fromType<ObjectRef>()) return QStringLiteral("@");
    if (type.flags() & QMetaType::IsEnumeration) return enumTypeCode(type);
    if (const QMetaObject* cls = objectClassForType(type))
        return QStringLiteral("@\"%1\"").arg(QString::fromLatin1(cls->className()));
    return QStringLiteral("@\"%1\"").arg(QString::fromLatin1(type.name()));
}

QString propertyTypeCode(const QMetaProperty& property) { return typeCodeForMetaType(property.metaType()); }

bool isNumericTypeCode(const QString& code) {
    static const QStringList numeric = {QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("s"),
                                        QStringLiteral("S"), QStringLiteral("i"), QStringLiteral("I"),
                                        QStringLiteral("l"), QStringLiteral("L"), QStringLiteral("q"),
                                        QStringLiteral("Q"), QStringLiteral("f"), QStringLiteral("d")};
    return numeric.contains(code);
}

std::optional<QMetaProperty> propertyForKey(const QMetaObject* cls, const QString& key) {
    if (!cls || key.isEmpty()) return std::nullopt;
    const int index = cls->indexOfProperty(key.toUtf8().constData());
    if (index < firstModelPropertyIndex(cls)) return std::nullopt;
    return cls->property(index);
}

bool propertyReturnsTypeInSet(const QMetaObject* cls, const QStringList& codes, const QString& key) {
    const auto property = propertyForKey(cls, key);
    return property && codes.contains(propertyTypeCode(*property));
}

bool propertyReturnsNumericTypeForKey(const QMetaObject* cls, const QString& key) {
    const auto property = propertyForKey(cls, key);
    return property && isNumericTypeCode(propertyTypeCode(*property));
}

bool propertyReturnsKindOfClass(const QMetaObject* cls, const QMetaObject* kind, const QString& key) {
    const auto property = propertyForKey(cls, key);
    if (!property || !kind) return false;
    const QMetaObject* held = objectClassForType(property->metaType());
    return held && held->inherits(kind);
}

std::optional<QStringList> propertyKeysDescendingFromSuperclass(const QMetaObject* cls, const QMetaObject* stop) {
    if (!cls) return std::nullopt;
    if (stop && !cls->inherits(stop)) return std::nullopt;
    QStringList keys;
    if (stop) appendOwnKeys(stop, keys);
    for (const QMetaObject* c = cls; c && c != stop; c = c->superClass()) {
        appendOwnKeys(c, keys);
        if (isModelRoot(c)) break;
    }
    return keys;
}

QStringList propertyKeys(const QMetaObject* cls) {
    return propertyKeysDescendingFromSuperclass(cls, cls).value_or(QStringList{});
}

QVariantList propertyObjectsDescendingFromSuperclass(const Object& obj, const QMetaObject* stop) {
    QVariantList out;
    const QMetaObject* cls = obj.metaObject();
    const auto keys = propertyKeysDescendingFromSuperclass(cls, stop);
    if (!keys) return out;
    for (const QString& key : *keys) {
        const auto property = propertyForKey(cls, key);
        if (!property || !propertyTypeCode(*property).startsWith(u'@')) continue;
        const QVariant value = obj.valueForKey(key);
        if (!value.isValid() || value.isNull()) continue;
        if (isBoxedObject(value) && !unboxObject(value)) continue;
        out.append(value);
    }
    return out;
}

QVariantList propertyObjects(const Object& obj) {
    return propertyObjectsDescendingFromSuperclass(obj, obj.metaObject());
}

// Fields.

namespace {

struct FieldTable {
    std::shared_mutex lock; // a std lock, so thread checkers see it
    QHash<const QMetaObject*, std::vector<Field>> fields;
};

FieldTable& fieldTable() {
    static FieldTable table;
    return table;
}

} // namespace

void registerField(const QMetaObject* cls, Field field) {
    if (!cls || field.name.isEmpty()) return;
    FieldTable& table = fieldTable();
    std::unique_lock locker(table.lock);
    auto& list = table.fields[cls];
    for (Field& existing : list) {
        if (existing.name == field.name) {
            existing = std::move(field);
            return;
        }
    }
    list.push_back(std::move(field));
}

std::optional<Field> ivarForKey(const QMetaObject* cls, const QString& key) {
    if (key.isEmpty()) return std::nullopt;
    const QString name = QLatin1Char('_') + key;
    FieldTable& table = fieldTable();
    std::shared_lock locker(table.lock);
    for (const QMetaObject* c = cls; c; c = c->superClass()) {
        auto it = table.fields.constFind(c);
        if (it == table.fields.cend()) continue;
        for (const Field& f : *it)
            if (f.name == name) return f;
    }
    return std::nullopt;
}

bool ivarReturnsTypeInSet(const QMetaObject* cls, const QStringList& codes, const QString& key) {
    const auto field = ivarForKey(cls, key);
    return field && !field->typeCode.isEmpty() && codes.contains(field->typeCode.left(1));
}

bool ivarReturnsUnionTypeForKey(const QMetaObject* cls, const QString& key) {
    return ivarReturnsTypeInSet(cls, {QStringLiteral("(")}, key);
}

QVariant readField(const Object& obj, const QString& key) {
    const auto field = ivarForKey(obj.metaObject(), key);
    return field && field->read ? field->read(obj) : QVariant();
}

bool writeField(Object& obj, const QString& key, const QVariant& value) {
    const auto field = ivarForKey(obj.metaObject(), key);
    return field && field->write && field->write(obj, value);
}

} // namespace foundation
