/*
 * Defines the keys of the node-build parameter map and the readers that check an entry's type
 * before using it. The number and size readers return an empty optional for an unusable entry,
 * leaving the fallback to the caller, while the flag reader folds that case into false.
 */
#include <platform/foundation/numbers.h>
#include <library/model/QFNNodeParameters.h>

// These const strings have external linkage only because the included header declares them extern.
const QString QFNNodeFactoryDrawScaleKey = QStringLiteral("Draw Scale");
const QString QFNNodeFactoryPreventRedrawKey = QStringLiteral("Prevent Redraw");
const QString QFNNodeFactoryDevice = QStringLiteral("Quillon Scene Device");
const QString QFNNodeFactoryDeviceScale = QStringLiteral("Quillon Scene Device Scale");
const QString QFNNodeFactoryForceVisibility = QStringLiteral("Quillon Force Visibility");
const QString QFNNodeFactoryExpressionNameKey = QStringLiteral("Expression Name");
const QString QFNNodeFactoryLinkerIDKey = QStringLiteral("Linker ID");
const QString QFNNodeFactoryMinimumRenderSizeKey = QStringLiteral("Minimum Render Size");
const QString QFNNodeFactoryExpressionGroupNameKey = QStringLiteral("Expression Group Name");
const QString QFNNodeFactorySceneOffset = QStringLiteral("Quillon Scene Offset");
const QString QFNNodeFactorySceneAutoplayZoomScale = QStringLiteral("Quillon Scene Autoplay Zoom Scale");
const QString QFNNodeFactoryUseStaticContentKey = QStringLiteral("Use Static Content");
const QString QFNNodeFactoryUseOpaqueLayers = QStringLiteral("Use Opaque Layers");

const QSizeF quillonDefaultDrawScale(1.0, 1.0);
const foundation::Point QFNFocusPointUnused(-1.0, -1.0);

namespace QFNNodeParameters {

std::optional<float> floatValue(const QVariantMap& parameters, const QString& key) {
    const auto number = foundation::numberFromVariant(parameters.value(key));
    if (!number) return std::nullopt;
    // Narrowing changes values such as 0.1, so the result does not compare equal to the double
    // 0.1.
    return float(number->toDouble());
}

std::optional<QSizeF> sizeValue(const QVariantMap& parameters, const QString& key) {
    const QVariant value = parameters.value(key);
    // An exact type match, so a QSize is not converted. Without the check a missing key would
    // yield toSizeF()'s invalid size instead of nullopt.
    if (value.metaType() != QMetaType::fromType<QSizeF>()) return std::nullopt;
    return value.toSizeF();
}

bool flagValue(const QVariantMap& parameters, const QString& key) {
    const auto number = foundation::numberFromVariant(parameters.value(key));
    // Compared as a double, so 0.5 counts as true; an absent entry and a stored 0 both give false.
    return number && number->toDouble() != 0.0;
}

} // namespace QFNNodeParameters
