/*
 * Defines the key texts of a scene layer and the parts of its model that do more than store a
 * field: default anchors for three depths, name tables for two kinds of behaviour, and access to
 * single components of points, vectors and the timing curve. The component setters rebuild the
 * whole value around one changed part and pass it to the whole-value setter, so no component is
 * stored twice. Depth activation depends on call order, because a line depth takes its default
 * from the point depth and a plane depth from both. Setting the expressions also makes this layer
 * their owner.
 */
#include <library/model/QFNSceneLayerModel.h>

#include <QMap>

#include <algorithm>
#include <cfloat>

// A const at namespace scope has internal linkage unless an earlier declaration says extern, so
// the header must be included before these definitions, or other files could not link to them.
const QString QFNSceneLayerInteractableKey = QStringLiteral("interactable");
const QString QFNSceneLayerAlphaHitTestingKey = QStringLiteral("alphaHitTesting");
// Identifier and text differ here. The text follows the hiddenActive property, and it is the text
// that a lookup by key compares.
const QString QFNSceneLayerHiddenKey = QStringLiteral("hiddenActive");
const QString QFNSceneLayerAlphaKey = QStringLiteral("alpha");
const QString QFNSceneLayerScaledLocationKey = QStringLiteral("scaledLocation");
const QString QFNSceneLayerScaledLocationPhoneKey = QStringLiteral("scaledLocationPhone");
const QString QFNSceneLayerScaledLocationPhoneXActiveKey = QStringLiteral("scaledLocationPhoneXActive");
const QString QFNSceneLayerScaledLocationPhoneYActiveKey = QStringLiteral("scaledLocationPhoneYActive");
const QString QFNSceneLayerScaledLocationTVKey = QStringLiteral("scaledLocationTV");
const QString QFNSceneLayerScaledLocationTVXActiveKey = QStringLiteral("scaledLocationTVXActive");
const QString QFNSceneLayerScaledLocationTVYActiveKey = QStringLiteral("scaledLocationTVYActive");
const QString QFNSceneLayerReferencePointKey = QStringLiteral("referencePoint");
const QString QFNSceneLayerAnchorPointKey = QStringLiteral("anchorPoint");
const QString QFNSceneLayerTilesKey = QStringLiteral("tiles");
const QString QFNSceneLayerRowsKey = QStringLiteral("rows");
const QString QFNSceneLayerColumnsKey = QStringLiteral("columns");
const QString QFNSceneLayerFrameIntervalKey = QStringLiteral("frameInterval");
const QString QFNSceneLayerDefaultRotationKey = QStringLiteral("defaultRotation");
const QString QFNSceneLayerScaleWidthKey = QStringLiteral("scaleWidth");
const QString QFNSceneLayerScaleHeightKey = QStringLiteral("scaleHeight");
const QString QFNSceneLayerPointDepthKey = QStringLiteral("pointDepth");
const QString QFNSceneLayerPointDepthActiveKey = QStringLiteral("pointDepthActive");
const QString QFNSceneLayerLineDepthKey = QStringLiteral("lineDepth");
const QString QFNSceneLayerLineDepthActiveKey = QStringLiteral("lineDepthActive");
const QString QFNSceneLayerPlaneDepthKey = QStringLiteral("planeDepth");
const QString QFNSceneLayerPlaneDepthActiveKey = QStringLiteral("planeDepthActive");
const QString QFNSceneLayerCharacterActiveKey = QStringLiteral("characterActive");
const QString QFNSceneLayerCharacterExpressionsKey = QStringLiteral("characterExpressions");
const QString QFNSceneLayerDurationKey = QStringLiteral("duration");
const QString QFNSceneLayerTimeOffsetMultipleKey = QStringLiteral("timeOffsetMultiple");
const QString QFNSceneLayerTimingFunctionKey = QStringLiteral("timingFunction");
const QString QFNSceneLayerOpacityAnimationKey = QStringLiteral("opacityAnimation");
const QString QFNSceneLayerTranslateXAnimationKey = QStringLiteral("translateXAnimation");
const QString QFNSceneLayerTranslateYAnimationKey = QStringLiteral("translateYAnimation");
const QString QFNSceneLayerScaleWidthAnimationKey = QStringLiteral("scaleWidthAnimation");
const QString QFNSceneLayerScaleHeightAnimationKey = QStringLiteral("scaleHeightAnimation");
const QString QFNSceneLayerRotateAngleAnimationKey = QStringLiteral("rotateAngleAnimation");
// The setting is kept as the behaviour's name. Its number is derived on demand from the table
// further down and has no key of its own.
const QString QFNSceneLayerBoundingRectExitingBehaviorNameKey = QStringLiteral("boundingRectExitingBehaviorName");
const QString QFNSceneLayerAmplitudeKey = QStringLiteral("amplitude");
const QString QFNSceneLayerFrequencyKey = QStringLiteral("frequency");
const QString QFNSceneLayerCycleOffsetKey = QStringLiteral("cycleOffset");
const QString QFNSceneLayerAngleMinimumKey = QStringLiteral("angleMinimum");
const QString QFNSceneLayerAngleMaximumKey = QStringLiteral("angleMaximum");
const QString QFNSceneLayerMomentOfInertiaKey = QStringLiteral("momentOfInertia");
const QString QFNSceneLayerDampingCoefficientKey = QStringLiteral("dampingCoefficient");
const QString QFNSceneLayerRotationForceOverrideKey = QStringLiteral("rotationForceOverride");
const QString QFNSceneLayerRotationForceOverrideActiveKey = QStringLiteral("rotationForceOverrideActive");
const QString QFNSceneLayerRotationForceSupplementKey = QStringLiteral("rotationForceSupplement");
const QString QFNSceneLayerAngleLimitExceedingBehaviorNameKey = QStringLiteral("angleLimitExceedingBehaviorName");
const QString QFNSceneLayerTimeOffsetKey = QStringLiteral("timeOffset");
const QString QFNSceneLayerExpressionNameKey = QStringLiteral("expressionName");
// From here to the timing control points, each key names one component of a value whose whole has
// a key above, for example scaledLocationX beside scaledLocation. Storing both would keep the same
// number in two places.
const QString QFNSceneLayerScaledLocationXKey = QStringLiteral("scaledLocationX");
const QString QFNSceneLayerScaledLocationYKey = QStringLiteral("scaledLocationY");
const QString QFNSceneLayerScaledLocationPhoneXKey = QStringLiteral("scaledLocationPhoneX");
const QString QFNSceneLayerScaledLocationPhoneYKey = QStringLiteral("scaledLocationPhoneY");
const QString QFNSceneLayerScaledLocationTVXKey = QStringLiteral("scaledLocationTVX");
const QString QFNSceneLayerScaledLocationTVYKey = QStringLiteral("scaledLocationTVY");
const QString QFNSceneLayerReferencePointXKey = QStringLiteral("referencePointX");
const QString QFNSceneLayerReferencePointYKey = QStringLiteral("referencePointY");
const QString QFNSceneLayerAnchorPointXKey = QStringLiteral("anchorPointX");
const QString QFNSceneLayerAnchorPointYKey = QStringLiteral("anchorPointY");
const QString QFNSceneLayerPointDepthAnchorXKey = QStringLiteral("pointDepthAnchorX");
const QString QFNSceneLayerPointDepthAnchorYKey = QStringLiteral("pointDepthAnchorY");
const QString QFNSceneLayerPointDepthMagnitudeKey = QStringLiteral("pointDepthMagnitude");
const QString QFNSceneLayerLineDepthAnchorXKey = QStringLiteral("lineDepthAnchorX");
const QString QFNSceneLayerLineDepthAnchorYKey = QStringLiteral("lineDepthAnchorY");
const QString QFNSceneLayerLineDepthMagnitudeKey = QStringLiteral("lineDepthMagnitude");
const QString QFNSceneLayerPlaneDepthAnchorXKey = QStringLiteral("planeDepthAnchorX");
const QString QFNSceneLayerPlaneDepthAnchorYKey = QStringLiteral("planeDepthAnchorY");
const QString QFNSceneLayerPlaneDepthMagnitudeKey = QStringLiteral("planeDepthMagnitude");
const QString QFNSceneLayerAmplitudeXKey = QStringLiteral("amplitudeX");
const QString QFNSceneLayerAmplitudeYKey = QStringLiteral("amplitudeY");
const QString QFNSceneLayerFrequencyXKey = QStringLiteral("frequencyX");
const QString QFNSceneLayerFrequencyYKey = QStringLiteral("frequencyY");
const QString QFNSceneLayerCycleOffsetXKey = QStringLiteral("cycleOffsetX");
const QString QFNSceneLayerCycleOffsetYKey = QStringLiteral("cycleOffsetY");
// Magnitude and angle are the x and y of the rotationForceOverride vector rather than fields of
// their own; the supplement keys below work the same way.
const QString QFNSceneLayerRotationForceOverrideMagnitudeKey = QStringLiteral("rotationForceOverrideMagnitude");
const QString QFNSceneLayerRotationForceOverrideAngleKey = QStringLiteral("rotationForceOverrideAngle");
const QString QFNSceneLayerRotationForceSupplementMagnitudeKey = QStringLiteral("rotationForceSupplementMagnitude");
const QString QFNSceneLayerRotationForceSupplementAngleKey = QStringLiteral("rotationForceSupplementAngle");
const QString QFNSceneLayerTimingFunctionStartControlPointXKey = QStringLiteral("timingFunctionStartControlPointX");
const QString QFNSceneLayerTimingFunctionStartControlPointYKey = QStringLiteral("timingFunctionStartControlPointY");
const QString QFNSceneLayerTimingFunctionEndControlPointXKey = QStringLiteral("timingFunctionEndControlPointX");
const QString QFNSceneLayerTimingFunctionEndControlPointYKey = QStringLiteral("timingFunctionEndControlPointY");
// Unlike the keys above, this one and its X and Y forms below have no property of the same name in
// this class.
const QString QFNSceneLayerPivotAnchorKey = QStringLiteral("pivotAnchor");
// The three center keys are alternative names. silentlyDefinedKeys maps them to scaledLocation and
// its components, so the class holds no separate value for them.
const QString QFNSceneLayerCenterSilentlyDefinedKey = QStringLiteral("center");
const QString QFNSceneLayerCenterXSilentlyDefinedKey = QStringLiteral("centerX");
const QString QFNSceneLayerCenterYSilentlyDefinedKey = QStringLiteral("centerY");
const QString QFNSceneLayerPivotAnchorXKey = QStringLiteral("pivotAnchorX");
const QString QFNSceneLayerPivotAnchorYKey = QStringLiteral("pivotAnchorY");
const QString QFNSceneLayersKey = QStringLiteral("layers");

namespace {

// Values that differ by less than the smallest normal double are equal.
bool nearlyEqual(double a, double b) { return std::fabs(a - b) < DBL_MIN; }

// Numbers start at 1 because the lookup returns 0 for a name that is not in the table. A new entry
// must therefore not use 0, and an existing name cannot be respelled without turning values stored
// under the old spelling into 0.
const QMap<QString, uint64_t>& boundingRectExitingBehaviors() {
    // A local static is built on the first call, so the table is ready even if it is first asked
    // for during the start-up of another file, and C++ guarantees that concurrent first calls
    // build it once.
    static const QMap<QString, uint64_t> table{
        {QStringLiteral("CAP WITH MASS CENTER INSIDE"), 1},
        {QStringLiteral("REFLECT WITH MASS CENTER INSIDE"), 2},
        {QStringLiteral("CAP"), 3},
        {QStringLiteral("REFLECT"), 4},
    };
    return table;
}

// The numbers are separate from those of the other table: CAP is 1 here but 3 there, and REFLECT
// is 2 here but 4 there. A value from one lookup must not be passed where the other is expected.
const QMap<QString, uint64_t>& angleLimitExceedingBehaviors() {
    static const QMap<QString, uint64_t> table{
        {QStringLiteral("CAP"), 1},
        {QStringLiteral("REFLECT"), 2},
    };
    return table;
}

// Orders the names for presentation. QMap already returns its keys in plain string order, but the
// sort follows the rules of the current locale, so the result may differ between locales.
QStringList sortedNames(const QMap<QString, uint64_t>& table) {
    QStringList names = table.keys();
    // Both sides are case-folded first, so that upper and lower case do not separate names which
    // otherwise belong together. The strict less-than gives std::sort the ordering it requires;
    // with <= equal names would break it.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) < 0;
    });
    return names;
}

} // namespace

// The default curve has the control points (0.42, 0) and (0.58, 1), the usual ease-in-ease-out
// shape. It is created here because the member has no initializer in the header and would
// otherwise start as null; the other fields get their defaults there.
QFNSceneLayerModel::QFNSceneLayerModel()
    : timingFunction_(QFNMediaTimingFunction::functionWithControlPoints(0.42f, 0.0f, 0.58f, 1.0f)) {}

// Only the flag decides. A layer that still holds expressions but has characterActive off gets the
// plain node class.
QString QFNSceneLayerModel::nodeClass() const {
    return characterActive_ ? QStringLiteral("QFNCharacterNode") : QStringLiteral("QFNNode");
}

// Starts from the base's map and adds to it. Leaving out the base call would drop the names it
// defines; where a name exists in both, insert replaces the base's entry with the one given here.
QHash<QString, QString> QFNSceneLayerModel::silentlyDefinedKeys() const {
    QHash<QString, QString> keys = QFNModel::silentlyDefinedKeys();
    keys.insert(QFNSceneLayerCenterSilentlyDefinedKey, QFNSceneLayerScaledLocationKey);
    keys.insert(QFNSceneLayerCenterXSilentlyDefinedKey, QFNSceneLayerScaledLocationXKey);
    keys.insert(QFNSceneLayerCenterYSilentlyDefinedKey, QFNSceneLayerScaledLocationYKey);
    return keys;
}

// Behaviour tables -----------------------------------------------------------

QStringList QFNSceneLayerModel::motionPaneBoundingRectExitingBehaviorNames() {
    // Sorted once and kept for the life of the process, so a locale change after the first call
    // does not reorder the list.
    static const QStringList names = sortedNames(boundingRectExitingBehaviors());
    return names;
}

// Same caching as for the bounding rect names, with a static of its own because the table differs.
QStringList QFNSceneLayerModel::motionPaneAngleLimitExceedingBehaviorNames() {
    static const QStringList names = sortedNames(angleLimitExceedingBehaviors());
    return names;
}

// The match is exact, including case: "REFLECT" gives 4, while "Reflect" falls through to the
// default of 0. The null test answers an unset name without a search.
uint64_t QFNSceneLayerModel::motionPaneBoundingRectExitingBehaviorForName(const QString& name) const {
    return name.isNull() ? 0 : boundingRectExitingBehaviors().value(name, 0);
}

// Uses the angle table, so "REFLECT" gives 2 here and not 4. The two names that mention the mass
// center exist only in the other table and give 0.
uint64_t QFNSceneLayerModel::motionPaneAngleLimitExceedingBehaviorForName(const QString& name) const {
    return name.isNull() ? 0 : angleLimitExceedingBehaviors().value(name, 0);
}

// Setters with rules ---------------------------------------------------------

void QFNSceneLayerModel::setTiles(quint64 value) { tiles_ = value == 0 ? 1 : value; }
// A grid with no rows or no columns would make any division by these counts fail, so 0 is raised
// to 1, as it is for tiles. Other values pass unchanged: 0 is stored as 1, 1 as 1 and 6 as 6.
void QFNSceneLayerModel::setRows(quint64 value) { rows_ = value == 0 ? 1 : value; }
void QFNSceneLayerModel::setColumns(quint64 value) { columns_ = value == 0 ? 1 : value; }

// Switching on supplies a centred depth of zero magnitude only if none has been set. Switching off
// changes the flag alone, so a later switch back on finds the earlier anchor and magnitude.
void QFNSceneLayerModel::setPointDepthActive(bool value) {
    pointDepthActive_ = value;
    if (value && QFNParallaxDepthIsInactive(pointDepth_)) setPointDepth(QFNParallaxDepthMake(0.0, 0.0, 0.0));
}

// Chooses a default anchor whose y differs from the point depth's y, so the two anchors do not
// coincide. With the point at (0, 0) the line gets (0, -0.5); at (0.5, 0.5) it gets (-0.5, -0.5);
// at (0.25, -0.5) it gets (0.25, 0.5).
void QFNSceneLayerModel::setLineDepthActive(bool value) {
    lineDepthActive_ = value;
    // The flag is already stored at this point. Leaving early keeps a depth that was set before
    // from being overwritten by the default.
    if (!value || !QFNParallaxDepthIsInactive(lineDepth_)) return;
    // The test looks at the depth value, not at pointDepthActive_. A point depth that was switched
    // off but kept its value still steers the line's default.
    if (QFNParallaxDepthIsInactive(pointDepth_)) {
        setLineDepth(QFNParallaxDepthMake(0.0, -0.5, 0.0));
        return;
    }
    const double px = pointDepth_.anchor.x(), py = pointDepth_.anchor.y();
    // An x on either edge is mirrored to the opposite edge, and any other x is kept. nearlyEqual
    // amounts to an exact match around 0.5, where neighbouring doubles lie much further apart than
    // its tolerance, so 0.4999 counts as not on the edge.
    const double x = nearlyEqual(px, 0.5) ? -0.5 : nearlyEqual(px, -0.5) ? 0.5 : px;
    // Unlike x, a y off the edges is not kept but becomes -0.5. Keeping it would put the line on
    // the point's own anchor whenever x is kept too.
    const double y = nearlyEqual(py, 0.5) ? -0.5 : nearlyEqual(py, -0.5) ? 0.5 : -0.5;
    setLineDepth(QFNParallaxDepthMake(x, y, 0.0));
}

// Chooses a default anchor that differs from both other anchors. If those two are distinct, the
// three do not lie on one straight line: the plane leaves the row they share, or joins the point's
// row when the line has another.
void QFNSceneLayerModel::setPlaneDepthActive(bool value) {
    planeDepthActive_ = value;
    if (!value || !QFNParallaxDepthIsInactive(planeDepth_)) return;
    // Both depths are needed for a derived anchor. If either is missing, the right edge at
    // mid-height is used. This again tests the values and not the active flags.
    if (QFNParallaxDepthIsInactive(pointDepth_) || QFNParallaxDepthIsInactive(lineDepth_)) {
        setPlaneDepth(QFNParallaxDepthMake(0.5, 0.0, 0.0));
        return;
    }
    const double px = pointDepth_.anchor.x(), py = pointDepth_.anchor.y();
    const double ly = lineDepth_.anchor.y();
    // Only the rows are compared; the line's x plays no part in the choice.
    if (nearlyEqual(py, ly)) {
        // Point and line share a row, so the plane keeps the point's x and moves to another row. A
        // shared y of 0.5 gives -0.5, -0.5 gives 0.5, 0 gives -0.5, and anything else, such as
        // 0.25, gives 0. The test for 0 keeps that last case from returning the same row.
        const double y = nearlyEqual(py, 0.5) ? -0.5 : nearlyEqual(py, -0.5) ? 0.5 : nearlyEqual(py, 0.0) ? -0.5 : 0.0;
        setPlaneDepth(QFNParallaxDepthMake(px, y, 0.0));
    } else {
        // Rows differ, so the plane stays in the point's row and takes another x. Point (0, 0)
        // with line (0, -0.5) gives (0.5, 0); point (0.5, 0.5) with line (-0.5, -0.5) gives (-0.5,
        // 0.5).
        const double x = nearlyEqual(px, 0.5) ? -0.5 : nearlyEqual(px, -0.5) ? 0.5 : 0.5;
        setPlaneDepth(QFNParallaxDepthMake(x, py, 0.0));
    }
}

// Converts the generic set to the typed one and calls the overload below, so that both entry
// points assign owners in the same way.
void QFNSceneLayerModel::setCharacterExpressions(const foundation::ObjectSet& characterExpressions) {
    setCharacterExpressions(foundation::typedSet<QFNExpressionDescriptor>(characterExpressions));
}

void QFNSceneLayerModel::setCharacterExpressions(const QFNExpressionDescriptorSet& characterExpressions) {
    characterExpressions_ = characterExpressions;
    // Must follow the assignment, because adoptExpressions walks the member and would otherwise
    // visit the previous set.
    adoptExpressions();
}

// Points each descriptor back at this layer. The set must not contain a null reference, since
// every element is called without a test.
void QFNSceneLayerModel::adoptExpressions() {
    // Fetched once before the loop, so all descriptors receive the same owner. The cast gives null
    // if ref() does not yield a QFNModel.
    const auto self = std::dynamic_pointer_cast<QFNModel>(ref());
    for (const auto& descriptor : characterExpressions_) descriptor->setOwner(self);
}

// Derived accessors ----------------------------------------------------------

double QFNSceneLayerModel::scaledLocationX() const { return scaledLocation_.x(); }
// The pattern for the component setters below: take the untouched part from the current value,
// build a new whole and pass it to the whole-value setter. Any rule added to that setter then
// covers its components as well.
void QFNSceneLayerModel::setScaledLocationX(double value) { setScaledLocation(QPointF(value, scaledLocation_.y())); }
double QFNSceneLayerModel::scaledLocationY() const { return scaledLocation_.y(); }
void QFNSceneLayerModel::setScaledLocationY(double value) { setScaledLocation(QPointF(scaledLocation_.x(), value)); }
double QFNSceneLayerModel::scaledLocationPhoneX() const { return scaledLocationPhone_.x(); }
// Changes the number only. The flag scaledLocationPhoneXActive is separate and has to be switched
// on by its own setter.
void QFNSceneLayerModel::setScaledLocationPhoneX(double value) {
    setScaledLocationPhone(QPointF(value, scaledLocationPhone_.y()));
}
double QFNSceneLayerModel::scaledLocationPhoneY() const { return scaledLocationPhone_.y(); }
void QFNSceneLayerModel::setScaledLocationPhoneY(double value) {
    setScaledLocationPhone(QPointF(scaledLocationPhone_.x(), value));
}
double QFNSceneLayerModel::scaledLocationTVX() const { return scaledLocationTV_.x(); }
// As for the phone, the TV flag for this axis is left as it is.
void QFNSceneLayerModel::setScaledLocationTVX(double value) {
    setScaledLocationTV(QPointF(value, scaledLocationTV_.y()));
}
double QFNSceneLayerModel::scaledLocationTVY() const { return scaledLocationTV_.y(); }
void QFNSceneLayerModel::setScaledLocationTVY(double value) {
    setScaledLocationTV(QPointF(scaledLocationTV_.x(), value));
}
double QFNSceneLayerModel::referencePointX() const { return referencePoint_.x(); }
void QFNSceneLayerModel::setReferencePointX(double value) { setReferencePoint(QPointF(value, referencePoint_.y())); }
double QFNSceneLayerModel::referencePointY() const { return referencePoint_.y(); }
void QFNSceneLayerModel::setReferencePointY(double value) { setReferencePoint(QPointF(referencePoint_.x(), value)); }
double QFNSceneLayerModel::anchorPointX() const { return anchorPoint_.x(); }
void QFNSceneLayerModel::setAnchorPointX(double value) { setAnchorPoint(QPointF(value, anchorPoint_.y())); }
double QFNSceneLayerModel::anchorPointY() const { return anchorPoint_.y(); }
void QFNSceneLayerModel::setAnchorPointY(double value) { setAnchorPoint(QPointF(anchorPoint_.x(), value)); }
double QFNSceneLayerModel::pointDepthAnchorX() const { return pointDepth_.anchor.x(); }
// The other coordinate and the magnitude are carried over even if the depth is still the inactive
// value, so a depth built one part at a time starts from the numbers of that value.
// pointDepthActive_ is not changed.
void QFNSceneLayerModel::setPointDepthAnchorX(double value) {
    setPointDepth(QFNParallaxDepthMake(value, pointDepth_.anchor.y(), pointDepth_.magnitude));
}
double QFNSceneLayerModel::pointDepthAnchorY() const { return pointDepth_.anchor.y(); }
void QFNSceneLayerModel::setPointDepthAnchorY(double value) {
    setPointDepth(QFNParallaxDepthMake(pointDepth_.anchor.x(), value, pointDepth_.magnitude));
}
double QFNSceneLayerModel::pointDepthMagnitude() const { return pointDepth_.magnitude; }
// Copies the anchor as a whole point, so both coordinates stay exactly as they were.
void QFNSceneLayerModel::setPointDepthMagnitude(double value) {
    setPointDepth(QFNParallaxDepth{pointDepth_.anchor, value});
}
QPointF QFNSceneLayerModel::pointDepthAnchor() const { return pointDepth_.anchor; }
void QFNSceneLayerModel::setPointDepthAnchor(const QPointF& value) {
    setPointDepth(QFNParallaxDepth{value, pointDepth_.magnitude});
}
double QFNSceneLayerModel::lineDepthAnchorX() const { return lineDepth_.anchor.x(); }
// Changing the line's anchor does not move a plane depth that was derived from it earlier; the
// defaults are worked out only at activation.
void QFNSceneLayerModel::setLineDepthAnchorX(double value) {
    setLineDepth(QFNParallaxDepthMake(value, lineDepth_.anchor.y(), lineDepth_.magnitude));
}
double QFNSceneLayerModel::lineDepthAnchorY() const { return lineDepth_.anchor.y(); }
void QFNSceneLayerModel::setLineDepthAnchorY(double value) {
    setLineDepth(QFNParallaxDepthMake(lineDepth_.anchor.x(), value, lineDepth_.magnitude));
}
double QFNSceneLayerModel::lineDepthMagnitude() const { return lineDepth_.magnitude; }
void QFNSceneLayerModel::setLineDepthMagnitude(double value) {
    setLineDepth(QFNParallaxDepth{lineDepth_.anchor, value});
}
QPointF QFNSceneLayerModel::lineDepthAnchor() const { return lineDepth_.anchor; }
void QFNSceneLayerModel::setLineDepthAnchor(const QPointF& value) {
    setLineDepth(QFNParallaxDepth{value, lineDepth_.magnitude});
}
double QFNSceneLayerModel::planeDepthAnchorX() const { return planeDepth_.anchor.x(); }
// Edits here also count as a set value: the next activation keeps the depth unless it still tests
// as inactive.
void QFNSceneLayerModel::setPlaneDepthAnchorX(double value) {
    setPlaneDepth(QFNParallaxDepthMake(value, planeDepth_.anchor.y(), planeDepth_.magnitude));
}
double QFNSceneLayerModel::planeDepthAnchorY() const { return planeDepth_.anchor.y(); }
void QFNSceneLayerModel::setPlaneDepthAnchorY(double value) {
    setPlaneDepth(QFNParallaxDepthMake(planeDepth_.anchor.x(), value, planeDepth_.magnitude));
}
double QFNSceneLayerModel::planeDepthMagnitude() const { return planeDepth_.magnitude; }
void QFNSceneLayerModel::setPlaneDepthMagnitude(double value) {
    setPlaneDepth(QFNParallaxDepth{planeDepth_.anchor, value});
}
QPointF QFNSceneLayerModel::planeDepthAnchor() const { return planeDepth_.anchor; }
void QFNSceneLayerModel::setPlaneDepthAnchor(const QPointF& value) {
    setPlaneDepth(QFNParallaxDepth{value, planeDepth_.magnitude});
}
double QFNSceneLayerModel::amplitudeX() const { return double(amplitude_.x); }
// The vector stores floats, so a double loses precision on the way in: 0.1 reads back as about
// 0.1000000015. Compare such values with a tolerance. z is written as 0 whatever it held before.
void QFNSceneLayerModel::setAmplitudeX(double value) {
    setAmplitude(foundation::Vector3{float(value), amplitude_.y, 0.0f});
}
double QFNSceneLayerModel::amplitudeY() const { return double(amplitude_.y); }
void QFNSceneLayerModel::setAmplitudeY(double value) {
    setAmplitude(foundation::Vector3{amplitude_.x, float(value), 0.0f});
}
double QFNSceneLayerModel::frequencyX() const { return double(frequency_.x); }
// The frequency starts as (1, 1, 1), so a first call with 2 leaves (2, 1, 0): y is kept and z is
// reset.
void QFNSceneLayerModel::setFrequencyX(double value) {
    setFrequency(foundation::Vector3{float(value), frequency_.y, 0.0f});
}
double QFNSceneLayerModel::frequencyY() const { return double(frequency_.y); }
void QFNSceneLayerModel::setFrequencyY(double value) {
    setFrequency(foundation::Vector3{frequency_.x, float(value), 0.0f});
}
double QFNSceneLayerModel::cycleOffsetX() const { return double(cycleOffset_.x); }
void QFNSceneLayerModel::setCycleOffsetX(double value) {
    setCycleOffset(foundation::Vector3{float(value), cycleOffset_.y, 0.0f});
}
double QFNSceneLayerModel::cycleOffsetY() const { return double(cycleOffset_.y); }
void QFNSceneLayerModel::setCycleOffsetY(double value) {
    setCycleOffset(foundation::Vector3{cycleOffset_.x, float(value), 0.0f});
}
double QFNSceneLayerModel::rotationForceOverrideMagnitude() const { return double(rotationForceOverride_.x); }
// x holds the magnitude and y the angle, so changing one leaves the other alone and no
// trigonometry is involved. The Active flag is not touched.
void QFNSceneLayerModel::setRotationForceOverrideMagnitude(double value) {
    setRotationForceOverride(foundation::Vector3{float(value), rotationForceOverride_.y, 0.0f});
}
double QFNSceneLayerModel::rotationForceOverrideAngle() const { return double(rotationForceOverride_.y); }
void QFNSceneLayerModel::setRotationForceOverrideAngle(double value) {
    setRotationForceOverride(foundation::Vector3{rotationForceOverride_.x, float(value), 0.0f});
}
double QFNSceneLayerModel::rotationForceSupplementMagnitude() const { return double(rotationForceSupplement_.x); }
// Same layout as the override: magnitude in x, angle in y. A caller that treats this vector as a
// direction in the plane would misread it.
void QFNSceneLayerModel::setRotationForceSupplementMagnitude(double value) {
    setRotationForceSupplement(foundation::Vector3{float(value), rotationForceSupplement_.y, 0.0f});
}
double QFNSceneLayerModel::rotationForceSupplementAngle() const { return double(rotationForceSupplement_.y); }
void QFNSceneLayerModel::setRotationForceSupplementAngle(double value) {
    setRotationForceSupplement(foundation::Vector3{rotationForceSupplement_.x, float(value), 0.0f});
}

// The function pointer may be null, because its setter accepts any pointer. The four getters then
// report 0.0 instead of dereferencing it.
double QFNSceneLayerModel::timingFunctionStartControlPointX() const {
    return timingFunction_ ? double(timingFunction_->c1x()) : 0.0;
}
double QFNSceneLayerModel::timingFunctionStartControlPointY() const {
    return timingFunction_ ? double(timingFunction_->c1y()) : 0.0;
}
double QFNSceneLayerModel::timingFunctionEndControlPointX() const {
    return timingFunction_ ? double(timingFunction_->c2x()) : 0.0;
}
double QFNSceneLayerModel::timingFunctionEndControlPointY() const {
    return timingFunction_ ? double(timingFunction_->c2y()) : 0.0;
}

// Installs another function object instead of editing the current one, so code that holds the
// earlier pointer keeps the curve it had.
void QFNSceneLayerModel::setTimingControlPoints(float c1x, float c1y, float c2x, float c2y) {
    setTimingFunction(QFNMediaTimingFunction::functionWithControlPoints(c1x, c1y, c2x, c2y));
}

// The other three numbers come from the getters. On the default curve a value of 0.25 gives (0.25,
// 0, 0.58, 1); with no function set the rest read as 0, giving (0.25, 0, 0, 0).
void QFNSceneLayerModel::setTimingFunctionStartControlPointX(double value) {
    setTimingControlPoints(float(value), float(timingFunctionStartControlPointY()),
                           float(timingFunctionEndControlPointX()), float(timingFunctionEndControlPointY()));
}
void QFNSceneLayerModel::setTimingFunctionStartControlPointY(double value) {
    setTimingControlPoints(float(timingFunctionStartControlPointX()), float(value),
                           float(timingFunctionEndControlPointX()), float(timingFunctionEndControlPointY()));
}
// The getters widen floats to double and the casts narrow them again, which loses nothing, so
// repeated edits of one number do not make the other three drift.
void QFNSceneLayerModel::setTimingFunctionEndControlPointX(double value) {
    setTimingControlPoints(float(timingFunctionStartControlPointX()), float(timingFunctionStartControlPointY()),
                           float(value), float(timingFunctionEndControlPointY()));
}
void QFNSceneLayerModel::setTimingFunctionEndControlPointY(double value) {
    setTimingControlPoints(float(timingFunctionStartControlPointX()), float(timingFunctionStartControlPointY()),
                           float(timingFunctionEndControlPointX()), float(value));
}
