/*
 * Answers from fixed lists of key names what an edit of a model's key affects. The queries that
 * take only a model, or a model and a key, first test whether it is a scene layer; other models
 * get a shorter list or nothing. The cache, preview and animation reset names sit in one shared
 * Lists object, as ordered lists for the getters and as hash sets for the yes-or-no tests, so both
 * give the same answer. The other groups are built inside their own functions. The parent walk and
 * the pasteboard lookup at the end use none of these lists.
 */
#include <platform/appkit/pasteboard.h>
#include <library/model/QFNSceneLayerModel.h>
#include <editor/hub/QVEModelKeySets.h>

// The first four strings are the hash keys in copyPastablePasteboardTypePropertyKeys, so code that
// looks up a group must use these same constants.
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

// A null model gives a null cast and so counts as no layer, which lets the queries below take
// null. Subclasses of the layer class count as layers.
bool isLayer(const QFNModel* model) { return dynamic_cast<const QFNSceneLayerModel*>(model) != nullptr; }

// Keeps the order of the names, which callers of the list getters see. The names are read as
// Latin-1.
QStringList keys(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << QString::fromLatin1(name);
    return list;
}

} // namespace

namespace {

// The sets are made once; callers get copies (implicitly shared, so nearly free).
struct Lists {
    // Members are initialised in the order they are declared, so each base list must stay above
    // the layer list that extends it, and the lists above the sets filled from them.
    QStringList cacheBase = keys({"linkedUTI", "linkedName"});
    QStringList cacheLayer = cacheBase + keys({"expressionName", "tiles", "rows", "columns", "spriteTiles"});
    // Shorter than cacheBase: an edit of "linkedUTI" invalidates the cache of any model but no
    // preview, while "linkedName" invalidates both.
    QStringList previewBase = keys({"linkedName"});
    QStringList previewLayer =
        previewBase +
        keys({"expressionName", "tiles", "rows", "columns", "spriteTiles", "scaleWidth", "scaleHeight",
              "referencePointX", "referencePointY", "scaledLocation", "scaledLocationX", "scaledLocationY", "scale",
              "alpha", "flipHorizontal", "flipVertical", "defaultRotationAsDegrees"});
    // Separate from the two groups above, though they may share names: "scaledLocation" is in the
    // preview list and here, while "anchorPoint" is here but in neither the cache nor the preview
    // list.
    QStringList resetLayer =
        keys({"anchorPoint", "referencePoint", "scaledLocation", "scaledLocationX", "scaledLocationY",
              "scaledLocationPhoneX", "scaledLocationPhoneY", "scaledLocationTVX", "scaledLocationTVY"});
    // Filled from the lists rather than written out again, so a name added to a list reaches its
    // membership test without a second edit.
    QSet<QString> cacheBaseSet{cacheBase.cbegin(), cacheBase.cend()};
    QSet<QString> cacheLayerSet{cacheLayer.cbegin(), cacheLayer.cend()};
    QSet<QString> previewBaseSet{previewBase.cbegin(), previewBase.cend()};
    QSet<QString> previewLayerSet{previewLayer.cbegin(), previewLayer.cend()};
    QSet<QString> resetLayerSet{resetLayer.cbegin(), resetLayer.cend()};
};

// Built on the first call and kept until the program ends; the language makes that first
// initialisation happen once even when several threads call.
const Lists& lists() {
    static const Lists all;
    return all;
}

} // namespace

// For a layer the base keys come first, then the layer's own, seven in all; any other model, or
// null, gets the two base keys.
QStringList QVEModelKeySets::cacheInvalidatingKeys(const QFNModel* model) {
    return isLayer(model) ? lists().cacheLayer : lists().cacheBase;
}

QStringList QVEModelKeySets::previewInvalidatingKeys(const QFNModel* model) {
    return isLayer(model) ? lists().previewLayer : lists().previewBase;
}

QStringList QVEModelKeySets::requiresAnimationResetKeys(const QFNModel* model) {
    return isLayer(model) ? lists().resetLayer : QStringList();
}

// Both branches name a stored set, so the choice yields a reference and the lookup copies nothing.
bool QVEModelKeySets::invalidatesCache(const QFNModel* model, const QString& key) {
    return (isLayer(model) ? lists().cacheLayerSet : lists().cacheBaseSet).contains(key);
}

bool QVEModelKeySets::invalidatesPreview(const QFNModel* model, const QString& key) {
    return (isLayer(model) ? lists().previewLayerSet : lists().previewBaseSet).contains(key);
}

bool QVEModelKeySets::resetsAnimations(const QFNModel* model, const QString& key) {
    return isLayer(model) && lists().resetLayerSet.contains(key);
}

// Overlaps the animation reset keys: "scaledLocation", "anchorPoint" and "referencePoint", among
// others, are in both. A caller that asks both questions has to decide which answer comes first.
QSet<QString> QVEModelKeySets::softResetKeys(const QFNModel* model) {
    if (!isLayer(model)) return {};
    static const QStringList list = keys({"alpha",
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
    static const QSet<QString> set(list.cbegin(), list.cend());
    return set;
}

// "anchorPoint" is also a reset key and a soft reset key, so one edit of it can matter in three
// ways.
QSet<QString> QVEModelKeySets::rotationInvalidatingKeys(const QFNModel* model) {
    if (!isLayer(model)) return {};
    static const QSet<QString> set{QStringLiteral("anchorPoint"), QStringLiteral("rotationLimitDegrees"),
                                   QStringLiteral("momentOfInertia"), QStringLiteral("dampingCoefficient")};
    return set;
}

// All seven names also appear in softResetKeys, but the two lists are written separately, so a
// change to one does not reach the other.
QSet<QString> QVEModelKeySets::ambientAnimationKeys(const QFNModel* model) {
    if (!isLayer(model)) return {};
    const QStringList list = keys({"duration", "timeOffsetMultiple", "timingControlPoints", "translateXAnimation",
                                   "translateYAnimation", "scaleAnimation", "rotateAngleAnimationDegrees"});
    return QSet<QString>(list.cbegin(), list.cend());
}

// The hash gives the types in no fixed order; the keys inside each list keep theirs. Positions are
// listed by component, as "scaledLocationX" and "scaledLocationY", without the compound
// "scaledLocation" that other sets also name.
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

// Compares object identity, starting at the parent, so a model is not found as its own ancestor.
// For a layer in a group in a scene, asking about the scene tests the group, then the scene, and
// gives true; the reverse finds no parent and gives false. The parent chain must end, since
// nothing here stops a cycle.
bool QVEModelKeySets::isModelDescendantOfModel(const QFNModel* model, const QFNModel* ancestor) {
    if (!model || !ancestor) return false;
    for (QFNModelRef parent = model->parentModel(); parent; parent = parent->parentModel())
        if (parent.get() == ancestor) return true;
    return false;
}

appkit::Pasteboard& QVEModelKeySets::vistamoPasteboard() {
    return appkit::Pasteboard::withName(QVEPrivatePasteboardName);
}
