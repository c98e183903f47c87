/*
 * Checks and converts in a single pass, giving up at the first element that is not a number.
 */
#include <platform/foundation/numbers.h>
#include <editor/widgets/controls/NumberList.h>

std::optional<QList<double>> numberList(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    QList<double> numbers;
    for (const QVariant& element : value.toList()) {
        if (!foundation::isNumber(element)) return std::nullopt;
        numbers << element.toDouble();
    }
    // An empty list gives an empty result, not nullopt.
    return numbers;
}
