#pragma once

// Keys of the parameters a node build carries from level to level, read by the
// node factory and by the models filling their nodes.

#include <platform/foundation/values.h>

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

extern const QString QFNNodeFactoryDrawScaleKey;           // "Draw Scale"
extern const QString QFNNodeFactoryPreventRedrawKey;       // "Prevent Redraw"
extern const QString QFNNodeFactoryDevice;                 // "Quillon Scene Device"
extern const QString QFNNodeFactoryDeviceScale;            // "Quillon Scene Device Scale"
extern const QString QFNNodeFactoryForceVisibility;        // "Quillon Force Visibility"
extern const QString QFNNodeFactoryExpressionNameKey;      // "Expression Name"
extern const QString QFNNodeFactoryLinkerIDKey;            // "Linker ID"
extern const QString QFNNodeFactoryMinimumRenderSizeKey;   // "Minimum Render Size"
extern const QString QFNNodeFactoryExpressionGroupNameKey; // "Expression Group Name"
extern const QString QFNNodeFactorySceneOffset;            // "Quillon Scene Offset"
extern const QString QFNNodeFactorySceneAutoplayZoomScale; // "Quillon Scene Autoplay Zoom Scale"
extern const QString QFNNodeFactoryUseStaticContentKey;    // "Use Static Content"
extern const QString QFNNodeFactoryUseOpaqueLayers;        // "Use Opaque Layers"

// (1, 1): images at full resolution.
extern const QSizeF quillonDefaultDrawScale;
// (-1, -1); read nowhere.
extern const foundation::Point QFNFocusPointUnused;

// Typed readers: an entry of another kind counts as absent.
namespace QFNNodeParameters {
// A number, narrowed to single precision as the factory and the bridge read it.
std::optional<float> floatValue(const QVariantMap& parameters, const QString& key);
// A boxed size.
std::optional<QSizeF> sizeValue(const QVariantMap& parameters, const QString& key);
// True only for a number whose boolean value is true.
bool flagValue(const QVariantMap& parameters, const QString& key);
} // namespace QFNNodeParameters
