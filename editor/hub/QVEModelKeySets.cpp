#include <platform/appkit/pasteboard.h>
#include <library/model/QFNSceneLayerModel.h>
#include <editor/hub/QVEModelKeySets.h>

const QString QVESceneLayerPositionPropertiesPasteboardType =
    QStringLiteral("QVESceneLayerPositionPropertiesPasteboardType");
const QString QVESceneLayerRotationPropertiesPasteboardType =
    QStringLiteral("QVESceneLayerRotationPropertiesPasteboardType");
const QString QVESceneLayerParallaxPropertiesPasteboardType =
    QStringLiteral("QVESceneLayerParallaxPropertiesPasteboardType");
const QString QVESceneLayerAnimationPropertiesPasteboardType =
    QStringLiteral("QVESceneLayerAnimationPropertiesPasteboardType");
const QString QVEPrivatePasteboardName = QStringLiteral("QVEPboard");

namespace {

bool isLayer(const QFNModel* model) { return dynamic_cast<const QFNSceneLayerModel*>(model) != nullptr; }

QStringList keys(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << QString::fromLatin1(name);
    return list;
}

} // namespace

QStringList QVEModelKeySets::cacheInvalidatingKeys(const QFNModel* model) {
    QStringList set = keys({"linkedUTI", "linkedName"});
    if (isLayer(model)) set << keys({"expressionName", "tiles", "rows", "columns", "spriteTiles"});
    return set;
}

QStringList QVEModelKeySets::previewInvalidatingKeys(const QFNModel* model) {
    QStringList set = keys({"linkedName"});
    if (isLayer(model))
        set << keys({"expressionName", "tiles", "rows", "columns", "spriteTiles", "scaleWidth", "scaleHeight",
                     "referencePointX", "referencePointY", "scaledLocation", "scaledLocationX", "scaledLocationY",
                     "scale", "alpha", "flipHorizontal", "flipVertical", "defaultRotationAsDegrees"});
    return set;
}

QStringList QVEModelKeySets::requiresAnimationResetKeys(const QFNModel* model) {
    if (!isLayer(model)) return {};
    return keys({"anchorPoint", "referencePoint", "scaledLocation", "scaledLocationX", "scaledLocationY",
                 "scaledLocationPhoneX", "scaledLocationPhoneY", "scaledLocationTVX", "scaledLocationTVY"});
}

QSet<QString> QVEModelKeySets::softResetKeys(const QFNModel* model) {
    if (!isLayer(model)) return {};
    const QStringList list = keys({"alpha",
                                   "scale",
                                   "defaultRotationAsDegrees",
                                   "scaledLocation",
                                   "scaledLocationX",
                                   "scaledLocationY",
                                   "scaledLocationPhoneInactive",
                                   "pointDepth",
                                   "pointDepthActive",
                                   "pointDepthAnchorX",
                                   "pointDepthAnchorY",
                                   "pointDepthMagnitude",
                                   "lineDepth",
                                   "lineDepthActive",
                                   "lineDepthAnchorX",
                                   "lineDepthAnchorY",
                                   "lineDepthMagnitude",
                                   "planeDepth",
                                   "planeDepthActive",
                                   "planeDepthAnchorX",
                                   "planeDepthAnchorY",
                                   "planeDepthMagnitude",
                                   "duration",
                                   "timeOffsetMultiple",
                                   "timingControlPoints",
                                   "translateXAnimation",
                                   "translateYAnimation",
                                   "scaleAnimation",
                                   "rotateAngleAnimationDegrees",
                                   "anchorPoint",
                                   "referencePoint"});
    return QSet<QString>(list.cbegin(), list.cend());
}

QSet<QString> QVEModelKeySets::rotationInvalidatingKeys(const QFNModel* model) {
    if (!isLayer(model)) return {};
    return {QStringLiteral("anchorPoint"), QStringLiteral("rotationLimitDegrees"), QStringLiteral("momentOfInertia"),
            QStringLiteral("dampingCoefficient")};
}

QSet<QString> QVEModelKeySets::ambientAnimationKeys(const QFNModel* model) {
    if (!isLayer(model)) return {};
    const QStringList list = keys({"duration", "timeOffsetMultiple", "timingControlPoints", "translateXAnimation",
                                   "translateYAnimation", "scaleAnimation", "rotateAngleAnimationDegrees"});
    return QSet<QString>(list.cbegin(), list.cend());
}

QHash<QString, QStringList> QVEModelKeySets::copyPastablePasteboardTypePropertyKeys(const QFNModel* model) {
    if (!isLayer(model)) return {};
    return {
        {QVESceneLayerPositionPropertiesPasteboardType,
         keys({"referencePointX", "referencePointY", "scaledLocationX", "scaledLocationY", "scaledLocationPhoneX",
               "scaledLocationPhoneY", "scaledLocationPhoneXActive", "scaledLocationPhoneYActive", "scaledLocationTVX",
               "scaledLocationTVY", "scaledLocationTVXActive", "scaledLocationTVYActive"})},
        {QVESceneLayerRotationPropertiesPasteboardType,
         keys({"angleMinimum", "angleMaximum", "momentOfInertia", "dampingCoefficient",
               "rotationForceOverrideMagnitude", "rotationForceOverrideAngle", "rotationForceOverrideActive",
               "rotationForceSupplementMagnitude", "rotationForceSupplementAngle", "angleLimitExceedingBehaviorName"})},
        {QVESceneLayerParallaxPropertiesPasteboardType,
         keys({"pointDepthAnchorX", "pointDepthAnchorY", "pointDepthMagnitude", "pointDepthActive", "lineDepthAnchorX",
               "lineDepthAnchorY", "lineDepthMagnitude", "lineDepthActive", "planeDepthAnchorX", "planeDepthAnchorY",
               "planeDepthMagnitude", "planeDepthActive"})},
        {QVESceneLayerAnimationPropertiesPasteboardType,
         keys({"anchorPoint", "duration", "timeOffsetMultiple", "timingFunctionStartControlPointX",
               "timingFunctionStartControlPointY", "timingFunctionEndControlPointX", "timingFunctionEndControlPointY",
               "opacityAnimation", "translateXAnimation", "translateYAnimation", "scaleWidthAnimation",
               "scaleHeightAnimation", "rotateAngleAnimation"})},
    };
}

bool QVEModelKeySets::isModelDescendantOfModel(const QFNModel* model, const QFNModel* ancestor) {
    if (!model || !ancestor) return false;
    for (QFNModelRef parent = model->parentModel(); parent; parent = parent->parentModel())
        if (parent.get() == ancestor) return true;
    return false;
}

appkit::Pasteboard& QVEModelKeySets::vistamoPasteboard() {
    return appkit::Pasteboard::withName(QVEPrivatePasteboardName);
}
