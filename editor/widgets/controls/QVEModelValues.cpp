/*
 * Unboxes a variant and picks the title to list it under, trying the most specific kind first.
 */
#include <platform/foundation/object.h>
#include <editor/widgets/controls/QVEModelValues.h>

std::shared_ptr<QFNElementMetaData> QVEModelValues::elementMetaData(const QVariant& value) {
    if (!foundation::isBoxedObject(value)) return nullptr;
    return foundation::unboxObjectAs<QFNElementMetaData>(value);
}

const QFNNamed* QVEModelValues::named(const QVariant& value) {
    if (!foundation::isBoxedObject(value)) return nullptr;
    // Boxed references stay alive in the variant while the caller holds it.
    return dynamic_cast<const QFNNamed*>(foundation::unboxObject(value).get());
}

std::optional<QString> QVEModelValues::title(const QVariant& value) {
    // Element references come first because they are named objects too, and the next test would
    // list them by name() instead.
    if (const auto meta = elementMetaData(value)) return meta->displayName();
    if (const QFNNamed* object = named(value)) return object->name();
    if (value.typeId() == QMetaType::QString) return value.toString();
    // Other types, such as a number, are not converted to text.
    return std::nullopt;
}
