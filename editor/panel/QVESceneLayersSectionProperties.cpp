// Copy and paste of a layer's property groups (position, rotation, parallax, ambient
// motion) through the application's private pasteboard. Paste takes only the keys of
// its own group, and only values of the type the target property holds, so whatever
// else the pasteboard carries changes nothing.

#include <platform/foundation/numbers.h>
#include <platform/foundation/propertylist.h>
#include <platform/appkit/pasteboard.h>
#include <editor/hub/QVEModelKeySets.h>
#include <editor/panel/QVESceneLayersSection.h>

namespace {

const QString kMomentOfInertia = QStringLiteral("momentOfInertia");

// A pasted value fits a property that now holds `current` when both are numbers
// (booleans among them) or both texts.
bool fits(const QVariant& value, const QVariant& current) {
    if (foundation::isNumber(current)) return foundation::isNumber(value);
    if (current.typeId() == QMetaType::QString) return value.typeId() == QMetaType::QString;
    return false;
}

} // namespace

QString QVESceneLayersSection::pasteboardTypeForGroup(const QString& group) {
    if (group == QLatin1String("Position")) return QVESceneLayerPositionPropertiesPasteboardType;
    if (group == QLatin1String("Rotation")) return QVESceneLayerRotationPropertiesPasteboardType;
    if (group == QLatin1String("Parallax")) return QVESceneLayerParallaxPropertiesPasteboardType;
    if (group == QLatin1String("AmbientAnimation")) return QVESceneLayerAnimationPropertiesPasteboardType;
    return {};
}

void QVESceneLayersSection::copyPropertiesFor(const QString& type) {
    const QList<QFNModelRef> layers = clickedLayers();
    if (clickedRows().isEmpty() || layers.isEmpty()) return;
    const QFNModelRef layer = layers.first();
    const QHash<QString, QStringList> groups = QVEModelKeySets::copyPastablePasteboardTypePropertyKeys(layer.get());
    const auto group = groups.constFind(type);
    if (group == groups.constEnd()) return;
    QVariantMap values;
    for (const QString& key : *group) {
        const QVariant value = layer->valueForKey(key);
        // A boxed structure or an object has no property-list form: it stays behind.
        if (!value.isValid() || foundation::PropertyList::write(value).isEmpty()) continue;
        values.insert(key, value);
    }
    QVEModelKeySets::vistamoPasteboard().setData(foundation::PropertyList::write(values), type);
}

QVariantMap QVESceneLayersSection::copiedProperties(const QString& type) {
    const QByteArray bytes = QVEModelKeySets::vistamoPasteboard().data(type);
    if (bytes.isEmpty()) return {};
    const QVariant list = foundation::PropertyList::read(bytes);
    return list.typeId() == QMetaType::QVariantMap ? list.toMap() : QVariantMap();
}

bool QVESceneLayersSection::canPasteFor(const QString& group) const {
    const QString type = pasteboardTypeForGroup(group);
    if (type.isEmpty()) return false;
    const QByteArray bytes = QVEModelKeySets::vistamoPasteboard().data(type);
    return !bytes.isEmpty() && foundation::PropertyList::read(bytes).typeId() == QMetaType::QVariantMap;
}

void QVESceneLayersSection::pastePropertiesFor(const QString& type) {
    const QVariantMap values = copiedProperties(type);
    auto* delegate = sectionDelegate();
    if (values.isEmpty() || !delegate) return;
    QVEOutlineView* outline = outlineView();
    if (!outline) return;
    for (int row : clickedRows()) {
        const QFNModelRef layer = modelFor(outline->itemAtRow(row));
        if (!layer) continue;
        const QStringList keys = QVEModelKeySets::copyPastablePasteboardTypePropertyKeys(layer.get()).value(type);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!keys.contains(it.key()) || !fits(it.value(), layer->valueForKey(it.key()))) continue;
            QVariant value = it.value();
            // The edit entry stores the negation of what it gets for this key.
            if (it.key() == kMomentOfInertia) value = -value.toDouble();
            delegate->panelSectionDidUpdateItem(this, itemFor(layer), value, it.key());
        }
    }
}
