// Archive form, migration of older layouts and duplication of a layer.

#include <foundation/archiver.h>
#include <foundation/kvc.h>
#include <model/QFNCoding.h>
#include <model/QFNSceneLayerModel.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

enum class Kind { Bool, Double, Point, Count, Depth, Vector3, String, TimingFunction, Expressions };

struct LayerField {
    const QString& key; // also the property's name
    Kind kind;
};

// Every stored field, in the order the archive writes and reads them.
const std::vector<LayerField>& layerFields() {
    static const std::vector<LayerField> fields{
        {QFNSceneLayerInteractableKey, Kind::Bool},
        {QFNSceneLayerAlphaHitTestingKey, Kind::Bool},
        {QFNSceneLayerHiddenKey, Kind::Bool},
        {QFNSceneLayerAlphaKey, Kind::Double},
        {QFNSceneLayerScaledLocationKey, Kind::Point},
        {QFNSceneLayerScaledLocationPhoneKey, Kind::Point},
        {QFNSceneLayerScaledLocationTVKey, Kind::Point},
        {QFNSceneLayerReferencePointKey, Kind::Point},
        {QFNSceneLayerAnchorPointKey, Kind::Point},
        {QFNSceneLayerScaledLocationPhoneXActiveKey, Kind::Bool},
        {QFNSceneLayerScaledLocationPhoneYActiveKey, Kind::Bool},
        {QFNSceneLayerScaledLocationTVXActiveKey, Kind::Bool},
        {QFNSceneLayerScaledLocationTVYActiveKey, Kind::Bool},
        {QFNSceneLayerTilesKey, Kind::Count},
        {QFNSceneLayerRowsKey, Kind::Count},
        {QFNSceneLayerColumnsKey, Kind::Count},
        {QFNSceneLayerFrameIntervalKey, Kind::Double},
        {QFNSceneLayerDefaultRotationKey, Kind::Double},
        {QFNSceneLayerScaleWidthKey, Kind::Double},
        {QFNSceneLayerScaleHeightKey, Kind::Double},
        {QFNSceneLayerPointDepthKey, Kind::Depth},
        {QFNSceneLayerPointDepthActiveKey, Kind::Bool},
        {QFNSceneLayerLineDepthKey, Kind::Depth},
        {QFNSceneLayerLineDepthActiveKey, Kind::Bool},
        {QFNSceneLayerPlaneDepthKey, Kind::Depth},
        {QFNSceneLayerPlaneDepthActiveKey, Kind::Bool},
        {QFNSceneLayerCharacterActiveKey, Kind::Bool},
        {QFNSceneLayerCharacterExpressionsKey, Kind::Expressions},
        {QFNSceneLayerDurationKey, Kind::Double},
        {QFNSceneLayerTimeOffsetMultipleKey, Kind::Double},
        {QFNSceneLayerTimingFunctionKey, Kind::TimingFunction},
        {QFNSceneLayerOpacityAnimationKey, Kind::Double},
        {QFNSceneLayerTranslateXAnimationKey, Kind::Double},
        {QFNSceneLayerTranslateYAnimationKey, Kind::Double},
        {QFNSceneLayerScaleWidthAnimationKey, Kind::Double},
        {QFNSceneLayerScaleHeightAnimationKey, Kind::Double},
        {QFNSceneLayerRotateAngleAnimationKey, Kind::Double},
        {QFNSceneLayerBoundingRectExitingBehaviorNameKey, Kind::String},
        {QFNSceneLayerAmplitudeKey, Kind::Vector3},
        {QFNSceneLayerFrequencyKey, Kind::Vector3},
        {QFNSceneLayerCycleOffsetKey, Kind::Vector3},
        {QFNSceneLayerAngleMinimumKey, Kind::Double},
        {QFNSceneLayerAngleMaximumKey, Kind::Double},
        {QFNSceneLayerMomentOfInertiaKey, Kind::Double},
        {QFNSceneLayerDampingCoefficientKey, Kind::Double},
        {QFNSceneLayerRotationForceOverrideKey, Kind::Vector3},
        {QFNSceneLayerRotationForceOverrideActiveKey, Kind::Bool},
        {QFNSceneLayerRotationForceSupplementKey, Kind::Vector3},
        {QFNSceneLayerAngleLimitExceedingBehaviorNameKey, Kind::String},
        {QFNSceneLayerTimeOffsetKey, Kind::Double},
        {QFNSceneLayerExpressionNameKey, Kind::String},
    };
    return fields;
}

qsizetype indexOfField(const QString& key) {
    const auto& fields = layerFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].key == key) return qsizetype(i);
    return -1;
}

// A stored sprite-sheet count (a double) cut toward zero into an unsigned count.
quint64 countFromDouble(double value) {
    if (!(value > 0)) return 0; // negative, zero and NaN
    if (value >= 18446744073709551615.0) return std::numeric_limits<quint64>::max();
    return quint64(value);
}

QPointF unitPointFromCornerOrigin(const QPointF& p) { return QPointF(p.x() - 0.5, (1.0 - p.y()) - 0.5); }

void encodeField(const QFNSceneLayerModel& layer, const LayerField& field, foundation::KeyedArchiver& coder) {
    const QVariant value = foundation::readProperty(layer, field.key).value_or(QVariant());
    switch (field.kind) {
    case Kind::Bool:
        QFNCoding::encodeBool(coder, value.toBool(), field.key);
        break;
    case Kind::Double:
        QFNCoding::encodeDouble(coder, value.toDouble(), field.key);
        break;
    case Kind::Count:
        QFNCoding::encodeDouble(coder, double(value.toULongLong()), field.key);
        break;
    case Kind::Point:
        QFNCoding::encodePoint(coder, value.toPointF(), field.key);
        break;
    case Kind::Depth:
        QFNCoding::encodeParallaxDepth(coder, value.value<QFNParallaxDepth>(), field.key);
        break;
    case Kind::Vector3:
        QFNCoding::encodeVector3(coder, value.value<foundation::Vector3>(), field.key);
        break;
    case Kind::String:
        QFNCoding::encodeString(coder, value.toString(), field.key);
        break;
    case Kind::TimingFunction:
        QFNCoding::encodeObject(coder, foundation::boxObject(layer.timingFunction()), field.key);
        break;
    case Kind::Expressions:
        QFNCoding::encodeObject(coder, QVariant::fromValue(foundation::ObjectSet(layer.characterExpressions())),
                                field.key);
        break;
    }
}

// Reads one field with its current value as the default and stores it through its setter.
void decodeField(QFNSceneLayerModel& layer, const LayerField& field, foundation::KeyedUnarchiver& coder) {
    const QVariant current = foundation::readProperty(layer, field.key).value_or(QVariant());
    QVariant value;
    switch (field.kind) {
    case Kind::Bool:
        value = QFNCoding::decodeBoolForKey(coder, field.key, current.toBool());
        break;
    case Kind::Double:
        value = QFNCoding::decodeDoubleForKey(coder, field.key, current.toDouble());
        break;
    case Kind::Count:
        value = QVariant::fromValue(
            countFromDouble(QFNCoding::decodeDoubleForKey(coder, field.key, double(current.toULongLong()))));
        break;
    case Kind::Point:
        value = QFNCoding::decodeCGPointForKey(coder, field.key, current.toPointF());
        break;
    case Kind::Depth:
        value = QVariant::fromValue(
            QFNCoding::decodeParallaxDepthForKey(coder, field.key, current.value<QFNParallaxDepth>()));
        break;
    case Kind::Vector3:
        value =
            QVariant::fromValue(QFNCoding::decodeVector3ForKey(coder, field.key, current.value<foundation::Vector3>()));
        break;
    case Kind::String:
        value = QFNCoding::decodeStringForKey(coder, field.key, current.toString());
        break;
    case Kind::TimingFunction: {
        // Only a curve replaces the default; a damaged entry never leaves the layer without one.
        const QVariant stored = QFNCoding::decodeObjectForKey(coder, field.key);
        if (auto curve = foundation::unboxObjectAs<QFNMediaTimingFunction>(stored)) layer.setTimingFunction(curve);
        return;
    }
    case Kind::Expressions: {
        if (!QFNCoding::containsValueForKey(coder, field.key)) return;
        const QVariant stored = QFNCoding::decodeObjectForKey(coder, field.key);
        foundation::ObjectSet members;
        if (stored.metaType() == QMetaType::fromType<foundation::ObjectSet>())
            members = stored.value<foundation::ObjectSet>();
        else if (stored.metaType() == QMetaType::fromType<foundation::VariantSet>())
            members = foundation::objectSetFromVariantList(stored.value<foundation::VariantSet>().members);
        else if (stored.metaType().id() == QMetaType::QVariantList)
            members = foundation::objectSetFromVariantList(stored.toList());
        layer.setCharacterExpressions(foundation::typedSet<QFNExpressionDescriptor>(members));
        return;
    }
    }
    foundation::writeProperty(layer, field.key, value);
}

void decodeFields(QFNSceneLayerModel& layer, const QString& firstKey, const QString& lastKey,
                  foundation::KeyedUnarchiver& coder) {
    const auto& fields = layerFields();
    for (qsizetype i = indexOfField(firstKey), last = indexOfField(lastKey); i >= 0 && i <= last; ++i)
        decodeField(layer, fields[size_t(i)], coder);
}

} // namespace

void QFNSceneLayerModel::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNModel::encodeWithCoder(coder);
    for (const LayerField& field : layerFields()) encodeField(*this, field, coder);
}

bool QFNSceneLayerModel::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNModel::initWithCoder(coder)) return false;
    const double version = documentVersion();

    decodeFields(*this, QFNSceneLayerInteractableKey, QFNSceneLayerAnchorPointKey, coder);

    if (version == 1.0) {
        // Version 1.0 measured locations from the canvas's bottom-left corner. The phone
        // and TV conversion differs from the tablet one; stored files rely on both.
        const double w = QFNDocumentRenderSizePad.width(), h = QFNDocumentRenderSizePad.height();
        const QPointF pad = scaledLocation();
        setScaledLocation(QPointF(pad.x() - w / 2.0, h - (h / 2.0 + pad.y())));
        const QPointF phone = scaledLocationPhone();
        setScaledLocationPhone(QPointF(phone.x() - w / 2.0, h - (phone.y() - h / 2.0)));
        const QPointF tv = scaledLocationTV();
        setScaledLocationTV(QPointF(tv.x() - w / 2.0, h - (tv.y() - h / 2.0)));
        if (QFNCoding::containsValueForKey(coder, QFNSceneLayerPivotAnchorKey))
            setAnchorPoint(QFNCoding::decodeCGPointForKey(coder, QFNSceneLayerPivotAnchorKey, anchorPoint()));
    }
    if (version < double(float(QFNModelCurrentDocumentVersion))) {
        // Unit points used to run from the bottom-left corner (0, 0) to (1, 1).
        setAnchorPoint(unitPointFromCornerOrigin(anchorPoint()));
        setReferencePoint(unitPointFromCornerOrigin(referencePoint()));
    }

    decodeFields(*this, QFNSceneLayerScaledLocationPhoneXActiveKey, QFNSceneLayerScaledLocationTVYActiveKey, coder);

    decodeFields(*this, QFNSceneLayerTilesKey, QFNSceneLayerColumnsKey, coder);
    if (double(tiles()) > double(rows()) * double(columns()))
        setColumns(quint64(std::ceil(double(tiles()) / double(rows()))));

    decodeFields(*this, QFNSceneLayerFrameIntervalKey, QFNSceneLayerPlaneDepthActiveKey, coder);

    if (version < 2.0) {
        const auto convert = [](const QFNParallaxDepth& d) {
            return QFNParallaxDepth{unitPointFromCornerOrigin(d.anchor), d.magnitude};
        };
        setPointDepth(convert(pointDepth()));
        setLineDepth(convert(lineDepth()));
        setPlaneDepth(convert(planeDepth()));
    }

    decodeFields(*this, QFNSceneLayerCharacterActiveKey, QFNSceneLayerCharacterExpressionsKey, coder);
    const auto self = std::dynamic_pointer_cast<QFNModel>(ref());
    for (const auto& descriptor : characterExpressions()) descriptor->relinkWithModel(self);

    decodeFields(*this, QFNSceneLayerDurationKey, QFNSceneLayerExpressionNameKey, coder);
    return true;
}

QFNModelRef QFNSceneLayerModel::duplicateWithRecord(QFNDuplicationRecord* record) const {
    QFNModelRef base = QFNModel::duplicateWithRecord(record);
    auto copy = std::dynamic_pointer_cast<QFNSceneLayerModel>(base);
    if (!copy) return base;
    for (const LayerField& field : layerFields()) {
        if (field.kind == Kind::Expressions) continue;
        if (auto value = foundation::readProperty(*this, field.key))
            foundation::writeProperty(*copy, field.key, *value);
    }
    QFNExpressionDescriptorSet descriptors;
    for (const auto& descriptor : characterExpressions()) descriptors.append(descriptor->duplicate());
    copy->setCharacterExpressions(descriptors);
    return copy;
}
