/*
 * Declares the settings of a layer as Qt properties over private fields, together with the text
 * keys that name them. Simple settings are stored inline without checks, while setters with rules
 * or derived parts are declared here and defined in the .cpp. Points, depths, force vectors and
 * the timing curve can be reached as a whole or by component, and both routes end in the same
 * field. The flags for device locations, depths and the force override sit beside their values, so
 * switching one off does not erase the number. node and animation methods read these fields and
 * are const, so they leave the settings alone.
 */
#pragma once

// One layer of a scene: what it shows (through its link), where it stands per
// kind of device, its anchoring, sprite sheet, parallax depths, rotation physics,
// oscillation, ambient animation and a character's expressions.

#include <platform/foundation/orderedset.h>
#include <platform/foundation/values.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNMediaTimingFunction.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNTypes.h>

#include <QPointF>
#include <QStringList>

#include <cmath>
#include <memory>
#include <numbers>

// Archive keys, then the keys of the derived accessors (never archived).
extern const QString QFNSceneLayerInteractableKey;                     // "interactable"
// Only declared here. Each string is defined once in the .cpp, so all files share one object, and
// code that runs while another file's globals are being initialized should not count on it being
// ready.
extern const QString QFNSceneLayerAlphaHitTestingKey;                  // "alphaHitTesting"
// Spelled hiddenActive in the text, like the property, although the identifier says only Hidden.
extern const QString QFNSceneLayerHiddenKey;                           // "hiddenActive"
extern const QString QFNSceneLayerAlphaKey;                            // "alpha"
extern const QString QFNSceneLayerScaledLocationKey;                   // "scaledLocation"
extern const QString QFNSceneLayerScaledLocationPhoneKey;              // "scaledLocationPhone"
// Each axis has its own flag for the phone and for the TV, so a device can replace x and leave y
// alone.
extern const QString QFNSceneLayerScaledLocationPhoneXActiveKey;       // "scaledLocationPhoneXActive"
extern const QString QFNSceneLayerScaledLocationPhoneYActiveKey;       // "scaledLocationPhoneYActive"
extern const QString QFNSceneLayerScaledLocationTVKey;                 // "scaledLocationTV"
extern const QString QFNSceneLayerScaledLocationTVXActiveKey;          // "scaledLocationTVXActive"
extern const QString QFNSceneLayerScaledLocationTVYActiveKey;          // "scaledLocationTVYActive"
extern const QString QFNSceneLayerReferencePointKey;                   // "referencePoint"
extern const QString QFNSceneLayerAnchorPointKey;                      // "anchorPoint"
extern const QString QFNSceneLayerTilesKey;                            // "tiles"
extern const QString QFNSceneLayerRowsKey;                             // "rows"
extern const QString QFNSceneLayerColumnsKey;                          // "columns"
extern const QString QFNSceneLayerFrameIntervalKey;                    // "frameInterval"
extern const QString QFNSceneLayerDefaultRotationKey;                  // "defaultRotation"
extern const QString QFNSceneLayerScaleWidthKey;                       // "scaleWidth"
extern const QString QFNSceneLayerScaleHeightKey;                      // "scaleHeight"
extern const QString QFNSceneLayerPointDepthKey;                       // "pointDepth"
extern const QString QFNSceneLayerPointDepthActiveKey;                 // "pointDepthActive"
extern const QString QFNSceneLayerLineDepthKey;                        // "lineDepth"
extern const QString QFNSceneLayerLineDepthActiveKey;                  // "lineDepthActive"
extern const QString QFNSceneLayerPlaneDepthKey;                       // "planeDepth"
extern const QString QFNSceneLayerPlaneDepthActiveKey;                 // "planeDepthActive"
extern const QString QFNSceneLayerCharacterActiveKey;                  // "characterActive"
// The set is one value under one key; the descriptors in it are objects with an owner, which the
// setter assigns.
extern const QString QFNSceneLayerCharacterExpressionsKey;             // "characterExpressions"
extern const QString QFNSceneLayerDurationKey;                         // "duration"
extern const QString QFNSceneLayerTimeOffsetMultipleKey;               // "timeOffsetMultiple"
extern const QString QFNSceneLayerTimingFunctionKey;                   // "timingFunction"
extern const QString QFNSceneLayerOpacityAnimationKey;                 // "opacityAnimation"
extern const QString QFNSceneLayerTranslateXAnimationKey;              // "translateXAnimation"
extern const QString QFNSceneLayerTranslateYAnimationKey;              // "translateYAnimation"
extern const QString QFNSceneLayerScaleWidthAnimationKey;              // "scaleWidthAnimation"
extern const QString QFNSceneLayerScaleHeightAnimationKey;             // "scaleHeightAnimation"
extern const QString QFNSceneLayerRotateAngleAnimationKey;             // "rotateAngleAnimation"
// Holds text, not the number that motionPaneBoundingRectExitingBehaviorForName derives from it, so
// renumbering the table does not change the meaning of a stored name.
extern const QString QFNSceneLayerBoundingRectExitingBehaviorNameKey;  // "boundingRectExitingBehaviorName"
extern const QString QFNSceneLayerAmplitudeKey;                        // "amplitude"
extern const QString QFNSceneLayerFrequencyKey;                        // "frequency"
extern const QString QFNSceneLayerCycleOffsetKey;                      // "cycleOffset"
extern const QString QFNSceneLayerAngleMinimumKey;                     // "angleMinimum"
extern const QString QFNSceneLayerAngleMaximumKey;                     // "angleMaximum"
extern const QString QFNSceneLayerMomentOfInertiaKey;                  // "momentOfInertia"
extern const QString QFNSceneLayerDampingCoefficientKey;               // "dampingCoefficient"
extern const QString QFNSceneLayerRotationForceOverrideKey;            // "rotationForceOverride"
extern const QString QFNSceneLayerRotationForceOverrideActiveKey;      // "rotationForceOverrideActive"
extern const QString QFNSceneLayerRotationForceSupplementKey;          // "rotationForceSupplement"
// CAP and REFLECT are valid for both behaviour settings but map to different numbers, so the two
// keys cannot share a lookup.
extern const QString QFNSceneLayerAngleLimitExceedingBehaviorNameKey;  // "angleLimitExceedingBehaviorName"
extern const QString QFNSceneLayerTimeOffsetKey;                       // "timeOffset"
extern const QString QFNSceneLayerExpressionNameKey;                   // "expressionName"
// First of the keys for single components. Their values are read out of a whole that has its own
// key above.
extern const QString QFNSceneLayerScaledLocationXKey;                  // "scaledLocationX"
extern const QString QFNSceneLayerScaledLocationYKey;                  // "scaledLocationY"
extern const QString QFNSceneLayerScaledLocationPhoneXKey;             // "scaledLocationPhoneX"
extern const QString QFNSceneLayerScaledLocationPhoneYKey;             // "scaledLocationPhoneY"
extern const QString QFNSceneLayerScaledLocationTVXKey;                // "scaledLocationTVX"
extern const QString QFNSceneLayerScaledLocationTVYKey;                // "scaledLocationTVY"
extern const QString QFNSceneLayerReferencePointXKey;                  // "referencePointX"
extern const QString QFNSceneLayerReferencePointYKey;                  // "referencePointY"
extern const QString QFNSceneLayerAnchorPointXKey;                     // "anchorPointX"
extern const QString QFNSceneLayerAnchorPointYKey;                     // "anchorPointY"
extern const QString QFNSceneLayerPointDepthAnchorXKey;                // "pointDepthAnchorX"
extern const QString QFNSceneLayerPointDepthAnchorYKey;                // "pointDepthAnchorY"
// The anchor point of a depth can also be set as a whole through a property, but only its x, its y
// and the magnitude have keys here.
extern const QString QFNSceneLayerPointDepthMagnitudeKey;              // "pointDepthMagnitude"
extern const QString QFNSceneLayerLineDepthAnchorXKey;                 // "lineDepthAnchorX"
extern const QString QFNSceneLayerLineDepthAnchorYKey;                 // "lineDepthAnchorY"
extern const QString QFNSceneLayerLineDepthMagnitudeKey;               // "lineDepthMagnitude"
extern const QString QFNSceneLayerPlaneDepthAnchorXKey;                // "planeDepthAnchorX"
extern const QString QFNSceneLayerPlaneDepthAnchorYKey;                // "planeDepthAnchorY"
extern const QString QFNSceneLayerPlaneDepthMagnitudeKey;              // "planeDepthMagnitude"
extern const QString QFNSceneLayerAmplitudeXKey;                       // "amplitudeX"
extern const QString QFNSceneLayerAmplitudeYKey;                       // "amplitudeY"
extern const QString QFNSceneLayerFrequencyXKey;                       // "frequencyX"
extern const QString QFNSceneLayerFrequencyYKey;                       // "frequencyY"
extern const QString QFNSceneLayerCycleOffsetXKey;                     // "cycleOffsetX"
extern const QString QFNSceneLayerCycleOffsetYKey;                     // "cycleOffsetY"
// Names the x component of the force vector; the Angle key names its y.
extern const QString QFNSceneLayerRotationForceOverrideMagnitudeKey;   // "rotationForceOverrideMagnitude"
extern const QString QFNSceneLayerRotationForceOverrideAngleKey;       // "rotationForceOverrideAngle"
extern const QString QFNSceneLayerRotationForceSupplementMagnitudeKey; // "rotationForceSupplementMagnitude"
extern const QString QFNSceneLayerRotationForceSupplementAngleKey;     // "rotationForceSupplementAngle"
// The four control point numbers are read from the function object, which has the key
// timingFunction as a whole.
extern const QString QFNSceneLayerTimingFunctionStartControlPointXKey; // "timingFunctionStartControlPointX"
extern const QString QFNSceneLayerTimingFunctionStartControlPointYKey; // "timingFunctionStartControlPointY"
extern const QString QFNSceneLayerTimingFunctionEndControlPointXKey;   // "timingFunctionEndControlPointX"
extern const QString QFNSceneLayerTimingFunctionEndControlPointYKey;   // "timingFunctionEndControlPointY"
// This class declares no property called pivotAnchor, pivotAnchorX or pivotAnchorY, so these keys
// cannot be resolved through its own property list.
extern const QString QFNSceneLayerPivotAnchorKey;                      // "pivotAnchor"
// Resolved through silentlyDefinedKeys, which leads from center to scaledLocation and likewise for
// each axis.
extern const QString QFNSceneLayerCenterSilentlyDefinedKey;            // "center"
extern const QString QFNSceneLayerCenterXSilentlyDefinedKey;           // "centerX"
extern const QString QFNSceneLayerCenterYSilentlyDefinedKey;           // "centerY"
extern const QString QFNSceneLayerPivotAnchorXKey;                     // "pivotAnchorX"
extern const QString QFNSceneLayerPivotAnchorYKey;                     // "pivotAnchorY"
extern const QString QFNSceneLayersKey;                                // "layers"

using QFNExpressionDescriptorSet = foundation::OrderedSet<QFNExpressionDescriptorRef>;

// The properties declare no NOTIFY signal and the setters emit nothing, so code that shows these
// values has to learn of changes by other means. A new setting needs a field with a default, a
// getter and setter, a Q_PROPERTY and a key whose text equals the property name. Component
// properties have no field, so setting a whole value changes what they return at once.
class QFNSceneLayerModel : public QFNModel {
    Q_OBJECT
    Q_PROPERTY(bool interactable READ interactable WRITE setInteractable)
    Q_PROPERTY(bool alphaHitTesting READ alphaHitTesting WRITE setAlphaHitTesting)
    Q_PROPERTY(bool hiddenActive READ hiddenActive WRITE setHiddenActive)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(QPointF scaledLocation READ scaledLocation WRITE setScaledLocation)
    Q_PROPERTY(double scaledLocationX READ scaledLocationX WRITE setScaledLocationX)
    Q_PROPERTY(double scaledLocationY READ scaledLocationY WRITE setScaledLocationY)
    Q_PROPERTY(QPointF scaledLocationPhone READ scaledLocationPhone WRITE setScaledLocationPhone)
    Q_PROPERTY(double scaledLocationPhoneX READ scaledLocationPhoneX WRITE setScaledLocationPhoneX)
    Q_PROPERTY(double scaledLocationPhoneY READ scaledLocationPhoneY WRITE setScaledLocationPhoneY)
    Q_PROPERTY(bool scaledLocationPhoneXActive READ scaledLocationPhoneXActive WRITE setScaledLocationPhoneXActive)
    Q_PROPERTY(bool scaledLocationPhoneYActive READ scaledLocationPhoneYActive WRITE setScaledLocationPhoneYActive)
    Q_PROPERTY(QPointF scaledLocationTV READ scaledLocationTV WRITE setScaledLocationTV)
    Q_PROPERTY(double scaledLocationTVX READ scaledLocationTVX WRITE setScaledLocationTVX)
    Q_PROPERTY(double scaledLocationTVY READ scaledLocationTVY WRITE setScaledLocationTVY)
    Q_PROPERTY(bool scaledLocationTVXActive READ scaledLocationTVXActive WRITE setScaledLocationTVXActive)
    Q_PROPERTY(bool scaledLocationTVYActive READ scaledLocationTVYActive WRITE setScaledLocationTVYActive)
    Q_PROPERTY(QPointF referencePoint READ referencePoint WRITE setReferencePoint)
    Q_PROPERTY(double referencePointX READ referencePointX WRITE setReferencePointX)
    Q_PROPERTY(double referencePointY READ referencePointY WRITE setReferencePointY)
    Q_PROPERTY(QPointF anchorPoint READ anchorPoint WRITE setAnchorPoint)
    Q_PROPERTY(double anchorPointX READ anchorPointX WRITE setAnchorPointX)
    Q_PROPERTY(double anchorPointY READ anchorPointY WRITE setAnchorPointY)
    Q_PROPERTY(quint64 tiles READ tiles WRITE setTiles)
    Q_PROPERTY(quint64 rows READ rows WRITE setRows)
    Q_PROPERTY(quint64 columns READ columns WRITE setColumns)
    Q_PROPERTY(double frameInterval READ frameInterval WRITE setFrameInterval)
    Q_PROPERTY(double defaultRotation READ defaultRotation WRITE setDefaultRotation)
    Q_PROPERTY(double scaleWidth READ scaleWidth WRITE setScaleWidth)
    Q_PROPERTY(double scaleHeight READ scaleHeight WRITE setScaleHeight)
    Q_PROPERTY(QFNParallaxDepth pointDepth READ pointDepth WRITE setPointDepth)
    Q_PROPERTY(double pointDepthAnchorX READ pointDepthAnchorX WRITE setPointDepthAnchorX)
    Q_PROPERTY(double pointDepthAnchorY READ pointDepthAnchorY WRITE setPointDepthAnchorY)
    Q_PROPERTY(double pointDepthMagnitude READ pointDepthMagnitude WRITE setPointDepthMagnitude)
    Q_PROPERTY(QPointF pointDepthAnchor READ pointDepthAnchor WRITE setPointDepthAnchor)
    Q_PROPERTY(bool pointDepthActive READ pointDepthActive WRITE setPointDepthActive)
    Q_PROPERTY(QFNParallaxDepth lineDepth READ lineDepth WRITE setLineDepth)
    Q_PROPERTY(double lineDepthAnchorX READ lineDepthAnchorX WRITE setLineDepthAnchorX)
    Q_PROPERTY(double lineDepthAnchorY READ lineDepthAnchorY WRITE setLineDepthAnchorY)
    Q_PROPERTY(double lineDepthMagnitude READ lineDepthMagnitude WRITE setLineDepthMagnitude)
    Q_PROPERTY(QPointF lineDepthAnchor READ lineDepthAnchor WRITE setLineDepthAnchor)
    Q_PROPERTY(bool lineDepthActive READ lineDepthActive WRITE setLineDepthActive)
    Q_PROPERTY(QFNParallaxDepth planeDepth READ planeDepth WRITE setPlaneDepth)
    Q_PROPERTY(double planeDepthAnchorX READ planeDepthAnchorX WRITE setPlaneDepthAnchorX)
    Q_PROPERTY(double planeDepthAnchorY READ planeDepthAnchorY WRITE setPlaneDepthAnchorY)
    Q_PROPERTY(double planeDepthMagnitude READ planeDepthMagnitude WRITE setPlaneDepthMagnitude)
    Q_PROPERTY(QPointF planeDepthAnchor READ planeDepthAnchor WRITE setPlaneDepthAnchor)
    Q_PROPERTY(bool planeDepthActive READ planeDepthActive WRITE setPlaneDepthActive)
    Q_PROPERTY(bool characterActive READ characterActive WRITE setCharacterActive)
    Q_PROPERTY(foundation::ObjectSet characterExpressions READ characterExpressions WRITE setCharacterExpressions)
    Q_PROPERTY(double duration READ duration WRITE setDuration)
    Q_PROPERTY(double timeOffsetMultiple READ timeOffsetMultiple WRITE setTimeOffsetMultiple)
    Q_PROPERTY(std::shared_ptr<QFNMediaTimingFunction> timingFunction READ timingFunction WRITE setTimingFunction)
    Q_PROPERTY(double opacityAnimation READ opacityAnimation WRITE setOpacityAnimation)
    Q_PROPERTY(double translateXAnimation READ translateXAnimation WRITE setTranslateXAnimation)
    Q_PROPERTY(double translateYAnimation READ translateYAnimation WRITE setTranslateYAnimation)
    Q_PROPERTY(double scaleWidthAnimation READ scaleWidthAnimation WRITE setScaleWidthAnimation)
    Q_PROPERTY(double scaleHeightAnimation READ scaleHeightAnimation WRITE setScaleHeightAnimation)
    Q_PROPERTY(double rotateAngleAnimation READ rotateAngleAnimation WRITE setRotateAngleAnimation)
    Q_PROPERTY(QString boundingRectExitingBehaviorName READ boundingRectExitingBehaviorName WRITE
                   setBoundingRectExitingBehaviorName)
    Q_PROPERTY(foundation::Vector3 amplitude READ amplitude WRITE setAmplitude)
    Q_PROPERTY(double amplitudeX READ amplitudeX WRITE setAmplitudeX)
    Q_PROPERTY(double amplitudeY READ amplitudeY WRITE setAmplitudeY)
    Q_PROPERTY(foundation::Vector3 frequency READ frequency WRITE setFrequency)
    Q_PROPERTY(double frequencyX READ frequencyX WRITE setFrequencyX)
    Q_PROPERTY(double frequencyY READ frequencyY WRITE setFrequencyY)
    Q_PROPERTY(foundation::Vector3 cycleOffset READ cycleOffset WRITE setCycleOffset)
    Q_PROPERTY(double cycleOffsetX READ cycleOffsetX WRITE setCycleOffsetX)
    Q_PROPERTY(double cycleOffsetY READ cycleOffsetY WRITE setCycleOffsetY)
    Q_PROPERTY(double angleMinimum READ angleMinimum WRITE setAngleMinimum)
    Q_PROPERTY(double angleMaximum READ angleMaximum WRITE setAngleMaximum)
    Q_PROPERTY(double momentOfInertia READ momentOfInertia WRITE setMomentOfInertia)
    Q_PROPERTY(double dampingCoefficient READ dampingCoefficient WRITE setDampingCoefficient)
    Q_PROPERTY(foundation::Vector3 rotationForceOverride READ rotationForceOverride WRITE setRotationForceOverride)
    Q_PROPERTY(double rotationForceOverrideMagnitude READ rotationForceOverrideMagnitude WRITE
                   setRotationForceOverrideMagnitude)
    Q_PROPERTY(double rotationForceOverrideAngle READ rotationForceOverrideAngle WRITE setRotationForceOverrideAngle)
    Q_PROPERTY(bool rotationForceOverrideActive READ rotationForceOverrideActive WRITE setRotationForceOverrideActive)
    Q_PROPERTY(
        foundation::Vector3 rotationForceSupplement READ rotationForceSupplement WRITE setRotationForceSupplement)
    Q_PROPERTY(double rotationForceSupplementMagnitude READ rotationForceSupplementMagnitude WRITE
                   setRotationForceSupplementMagnitude)
    Q_PROPERTY(
        double rotationForceSupplementAngle READ rotationForceSupplementAngle WRITE setRotationForceSupplementAngle)
    Q_PROPERTY(QString angleLimitExceedingBehaviorName READ angleLimitExceedingBehaviorName WRITE
                   setAngleLimitExceedingBehaviorName)
    Q_PROPERTY(double timeOffset READ timeOffset WRITE setTimeOffset)
    Q_PROPERTY(QString expressionName READ expressionName WRITE setExpressionName)
    Q_PROPERTY(double timingFunctionStartControlPointX READ timingFunctionStartControlPointX WRITE
                   setTimingFunctionStartControlPointX)
    Q_PROPERTY(double timingFunctionStartControlPointY READ timingFunctionStartControlPointY WRITE
                   setTimingFunctionStartControlPointY)
    Q_PROPERTY(double timingFunctionEndControlPointX READ timingFunctionEndControlPointX WRITE
                   setTimingFunctionEndControlPointX)
    Q_PROPERTY(double timingFunctionEndControlPointY READ timingFunctionEndControlPointY WRITE
                   setTimingFunctionEndControlPointY)

public:
    // Q_INVOKABLE registers the constructor with Qt's meta-object, so that an instance can be
    // created from the class's meta-object at run time. This works only while it can be called
    // with no arguments.
    Q_INVOKABLE QFNSceneLayerModel();

    // "QFNCharacterNode" for a character layer, else "QFNNode".
    QString nodeClass() const override;
    // Fills the layer node: placement for the running device, scale and location
    // in the drawn scale, depths, oscillation, rotation physics, a character's
    // expressions, visibility, opacity and the looping ambient animation.
    void updateNodeProperties(QFNModelNode* node, const QVariantMap& parameters) const override;
    // The running ambient animation of these settings on the node (none without a duration).
    std::shared_ptr<QFNAction> ambientAnimationForNode(const foundation::ObjectRef& node, double deviceScale,
                                                       const QSizeF& drawnScale) const;
    // The location the layer takes on the kind of device.
    QPointF scaledLocationForDevice(quint64 deviceSpecification) const;
    // The base's entries plus "center", "centerX", "centerY".
    QHash<QString, QString> silentlyDefinedKeys() const override;

    QFNModelRef duplicateWithRecord(QFNDuplicationRecord* record) const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

    // Behaviour names and their node values (0 for any other name or none).
    static QStringList motionPaneBoundingRectExitingBehaviorNames();
    // Static because the lists do not depend on a layer. They come sorted by the locale's rules,
    // so a position in the list is not the behaviour's number.
    static QStringList motionPaneAngleLimitExceedingBehaviorNames();
    // The name setters accept any string, so this lookup is where a misspelled or outdated name
    // becomes 0.
    uint64_t motionPaneBoundingRectExitingBehaviorForName(const QString& name) const;
    // Reads only its argument. To get the number of this layer's own setting, pass
    // angleLimitExceedingBehaviorName().
    uint64_t motionPaneAngleLimitExceedingBehaviorForName(const QString& name) const;

    bool interactable() const { return interactable_; }
    // Like most inline setters here it stores the value and does nothing more: no check, no signal
    // and no effect on related settings.
    void setInteractable(bool value) { interactable_ = value; }
    bool alphaHitTesting() const { return alphaHitTesting_; }
    void setAlphaHitTesting(bool value) { alphaHitTesting_ = value; }
    bool hiddenActive() const { return hiddenActive_; }
    void setHiddenActive(bool value) { hiddenActive_ = value; }
    double alpha() const { return alpha_; }
    // Not clamped, so a value outside 0 to 1 is kept as given and reaches whoever reads it.
    void setAlpha(double value) { alpha_ = value; }
    QPointF scaledLocation() const { return scaledLocation_; }
    // The component setters end here too. A rule added at this point covers both axes, while a
    // write to the field from elsewhere would go past it.
    void setScaledLocation(const QPointF& value) { scaledLocation_ = value; }
    double scaledLocationX() const;
    // Rebuilds the point around the y it has at that moment. Setting x and then y gives the same
    // point as setting both at once.
    void setScaledLocationX(double value);
    double scaledLocationY() const;
    void setScaledLocationY(double value);
    QPointF scaledLocationPhone() const { return scaledLocationPhone_; }
    // Stores the phone location without activating it. The two flags below are independent, so a
    // value can be prepared first and switched on later.
    void setScaledLocationPhone(const QPointF& value) { scaledLocationPhone_ = value; }
    double scaledLocationPhoneX() const;
    void setScaledLocationPhoneX(double value);
    double scaledLocationPhoneY() const;
    void setScaledLocationPhoneY(double value);
    bool scaledLocationPhoneXActive() const { return scaledLocationPhoneXActive_; }
    // Leaves the stored point alone. Switching the flag off and on again brings back the same x.
    void setScaledLocationPhoneXActive(bool value) { scaledLocationPhoneXActive_ = value; }
    bool scaledLocationPhoneYActive() const { return scaledLocationPhoneYActive_; }
    void setScaledLocationPhoneYActive(bool value) { scaledLocationPhoneYActive_ = value; }
    QPointF scaledLocationTV() const { return scaledLocationTV_; }
    // The TV values mirror the phone ones but share nothing with them: changing one device's
    // location or flags leaves the other's alone.
    void setScaledLocationTV(const QPointF& value) { scaledLocationTV_ = value; }
    double scaledLocationTVX() const;
    void setScaledLocationTVX(double value);
    double scaledLocationTVY() const;
    void setScaledLocationTVY(double value);
    bool scaledLocationTVXActive() const { return scaledLocationTVXActive_; }
    // Covers x only; the y flag must be set separately if both coordinates are to be activated.
    void setScaledLocationTVXActive(bool value) { scaledLocationTVXActive_ = value; }
    bool scaledLocationTVYActive() const { return scaledLocationTVYActive_; }
    void setScaledLocationTVYActive(bool value) { scaledLocationTVYActive_ = value; }
    QPointF referencePoint() const { return referencePoint_; }
    // Separate from anchorPoint below. Neither setter adjusts the other point or the location.
    void setReferencePoint(const QPointF& value) { referencePoint_ = value; }
    double referencePointX() const;
    void setReferencePointX(double value);
    double referencePointY() const;
    void setReferencePointY(double value);
    QPointF anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const QPointF& value) { anchorPoint_ = value; }
    double anchorPointX() const;
    void setAnchorPointX(double value);
    double anchorPointY() const;
    void setAnchorPointY(double value);
    quint64 tiles() const { return tiles_; }
    // Raises 0 to 1, so the count can be used as a divisor. The same holds for rows and columns,
    // but the three are not compared with each other: 10 tiles in a grid of 2 by 3 are stored as
    // given.
    void setTiles(quint64 value);
    quint64 rows() const { return rows_; }
    void setRows(quint64 value);
    quint64 columns() const { return columns_; }
    void setColumns(quint64 value);
    double frameInterval() const { return frameInterval_; }
    // Has no lower bound, unlike the tile counts; zero and negative intervals are stored as they
    // come.
    void setFrameInterval(double value) { frameInterval_ = value; }
    double defaultRotation() const { return defaultRotation_; }
    void setDefaultRotation(double value) { defaultRotation_ = value; }
    double scaleWidth() const { return scaleWidth_; }
    // Width and height scale independently, so the layer's proportions change unless both are set
    // to the same factor.
    void setScaleWidth(double value) { scaleWidth_ = value; }
    double scaleHeight() const { return scaleHeight_; }
    void setScaleHeight(double value) { scaleHeight_ = value; }
    QFNParallaxDepth pointDepth() const { return pointDepth_; }
    // Stores the depth without setting its flag. A depth set this way before activation is kept,
    // because activation fills in a default only for an inactive one.
    void setPointDepth(const QFNParallaxDepth& value) { pointDepth_ = value; }
    double pointDepthAnchorX() const;
    void setPointDepthAnchorX(double value);
    double pointDepthAnchorY() const;
    // Replaces one coordinate and keeps the other and the magnitude, so an edit of the anchor
    // never alters the depth's strength.
    void setPointDepthAnchorY(double value);
    double pointDepthMagnitude() const;
    void setPointDepthMagnitude(double value);
    QPointF pointDepthAnchor() const;
    // Sets both coordinates in one step. This avoids the intermediate anchor that exists between
    // separate calls for x and y.
    void setPointDepthAnchor(const QPointF& value);
    bool pointDepthActive() const { return pointDepthActive_; }
    // May write pointDepth_ as well as the flag: a first activation with no depth set gives anchor
    // (0, 0) and magnitude 0. Passing false writes only the flag.
    void setPointDepthActive(bool value);
    QFNParallaxDepth lineDepth() const { return lineDepth_; }
    // A plane depth that already has a value is not recomputed when the line changes.
    void setLineDepth(const QFNParallaxDepth& value) { lineDepth_ = value; }
    double lineDepthAnchorX() const;
    void setLineDepthAnchorX(double value);
    double lineDepthAnchorY() const;
    void setLineDepthAnchorY(double value);
    double lineDepthMagnitude() const;
    void setLineDepthMagnitude(double value);
    QPointF lineDepthAnchor() const;
    void setLineDepthAnchor(const QPointF& value);
    bool lineDepthActive() const { return lineDepthActive_; }
    // Set or activate the point depth first if the line's default is to take it into account. With
    // a point at (0.5, 0.5) the line starts at (-0.5, -0.5); without a point depth it starts at
    // (0, -0.5), and a point added later does not move it.
    void setLineDepthActive(bool value);
    QFNParallaxDepth planeDepth() const { return planeDepth_; }
    // Whole-value setter for the plane, used by its component setters and by the default chosen at
    // activation.
    void setPlaneDepth(const QFNParallaxDepth& value) { planeDepth_ = value; }
    double planeDepthAnchorX() const;
    void setPlaneDepthAnchorX(double value);
    double planeDepthAnchorY() const;
    void setPlaneDepthAnchorY(double value);
    double planeDepthMagnitude() const;
    void setPlaneDepthMagnitude(double value);
    QPointF planeDepthAnchor() const;
    void setPlaneDepthAnchor(const QPointF& value);
    bool planeDepthActive() const { return planeDepthActive_; }
    // Depends on both other depths, so it belongs last when all three are switched on from
    // scratch. In the order point, line, plane the anchors become (0, 0), (0, -0.5) and (0.5, 0),
    // each with magnitude 0.
    void setPlaneDepthActive(bool value);
    bool characterActive() const { return characterActive_; }
    // Changes what nodeClass() returns, so a node created before the change may be of the wrong
    // class for this layer. The expressions stay stored when the flag goes off.
    void setCharacterActive(bool value) { characterActive_ = value; }
    // Replace expressions through the setters and not by working on this returned set, because the
    // setters also assign the owner.
    QFNExpressionDescriptorSet characterExpressions() const { return characterExpressions_; }
    // The property is typed as the generic ObjectSet, so writes through Qt's property system
    // arrive here and are converted before they are stored.
    void setCharacterExpressions(const foundation::ObjectSet& characterExpressions);
    // Stores first and then makes this layer the owner of every descriptor. A descriptor has its
    // owner overwritten, so one that is placed in two layers points to the layer set last.
    void setCharacterExpressions(const QFNExpressionDescriptorSet& characterExpressions);
    double duration() const { return duration_; }
    // Zero, the default, leaves the layer without an ambient animation, whatever the animation
    // amounts below say.
    void setDuration(double value) { duration_ = value; }
    double timeOffsetMultiple() const { return timeOffsetMultiple_; }
    void setTimeOffsetMultiple(double value) { timeOffsetMultiple_ = value; }
    std::shared_ptr<QFNMediaTimingFunction> timingFunction() const { return timingFunction_; }
    // Accepts null, which the control point getters read as four zeros. The pointer is shared, so
    // a change made to the function object by another holder would show here too.
    void setTimingFunction(const std::shared_ptr<QFNMediaTimingFunction>& value) { timingFunction_ = value; }
    double opacityAnimation() const { return opacityAnimation_; }
    // The animation amounts are kept apart from alpha, scaleWidth, scaleHeight and
    // defaultRotation; setting one does not touch its static counterpart.
    void setOpacityAnimation(double value) { opacityAnimation_ = value; }
    double translateXAnimation() const { return translateXAnimation_; }
    void setTranslateXAnimation(double value) { translateXAnimation_ = value; }
    double translateYAnimation() const { return translateYAnimation_; }
    void setTranslateYAnimation(double value) { translateYAnimation_ = value; }
    double scaleWidthAnimation() const { return scaleWidthAnimation_; }
    void setScaleWidthAnimation(double value) { scaleWidthAnimation_ = value; }
    double scaleHeightAnimation() const { return scaleHeightAnimation_; }
    void setScaleHeightAnimation(double value) { scaleHeightAnimation_ = value; }
    double rotateAngleAnimation() const { return rotateAngleAnimation_; }
    void setRotateAngleAnimation(double value) { rotateAngleAnimation_ = value; }
    QString boundingRectExitingBehaviorName() const { return boundingRectExitingBehaviorName_; }
    // Takes any text and does not look it up, so a name missing from the table is kept and
    // returned unchanged while its number is 0.
    void setBoundingRectExitingBehaviorName(const QString& value) { boundingRectExitingBehaviorName_ = value; }
    foundation::Vector3 amplitude() const { return amplitude_; }
    // Keeps all three components as given. The X and Y setters below write z as 0, so a z set here
    // lasts only until one of them is called.
    void setAmplitude(const foundation::Vector3& value) { amplitude_ = value; }
    double amplitudeX() const;
    // Takes a double but stores a float, so the getter may return a slightly different number from
    // the one passed in.
    void setAmplitudeX(double value);
    double amplitudeY() const;
    void setAmplitudeY(double value);
    foundation::Vector3 frequency() const { return frequency_; }
    void setFrequency(const foundation::Vector3& value) { frequency_ = value; }
    double frequencyX() const;
    // The first component edit turns the default z of 1 into 0, while the axis that was not edited
    // keeps its 1.
    void setFrequencyX(double value);
    double frequencyY() const;
    void setFrequencyY(double value);
    foundation::Vector3 cycleOffset() const { return cycleOffset_; }
    void setCycleOffset(const foundation::Vector3& value) { cycleOffset_ = value; }
    double cycleOffsetX() const;
    // Writes one axis of the offset only, so the two axes can run out of step with each other.
    void setCycleOffsetX(double value);
    double cycleOffsetY() const;
    void setCycleOffsetY(double value);
    double angleMinimum() const { return angleMinimum_; }
    // Not compared with angleMaximum, so the caller has to keep the minimum at or below the
    // maximum.
    void setAngleMinimum(double value) { angleMinimum_ = value; }
    double angleMaximum() const { return angleMaximum_; }
    void setAngleMaximum(double value) { angleMaximum_ = value; }
    double momentOfInertia() const { return momentOfInertia_; }
    // Zero is accepted and is also the default, so a reader that divides by it has to handle that
    // case.
    void setMomentOfInertia(double value) { momentOfInertia_ = value; }
    double dampingCoefficient() const { return dampingCoefficient_; }
    void setDampingCoefficient(double value) { dampingCoefficient_ = value; }
    foundation::Vector3 rotationForceOverride() const { return rotationForceOverride_; }
    // The vector is a pair of magnitude in x and angle in y, not a direction. To set a force of 3
    // at angle 0.5, pass (3, 0.5, 0).
    void setRotationForceOverride(const foundation::Vector3& value) { rotationForceOverride_ = value; }
    double rotationForceOverrideMagnitude() const;
    void setRotationForceOverrideMagnitude(double value);
    double rotationForceOverrideAngle() const;
    // Turns the force without changing its magnitude, because the two are stored apart and nothing
    // has to be recomputed.
    void setRotationForceOverrideAngle(double value);
    bool rotationForceOverrideActive() const { return rotationForceOverrideActive_; }
    // The override needs its own flag because a magnitude of 0 is a possible force and cannot also
    // mean that none is set.
    void setRotationForceOverrideActive(bool value) { rotationForceOverrideActive_ = value; }
    foundation::Vector3 rotationForceSupplement() const { return rotationForceSupplement_; }
    // Has no Active flag, unlike the override; its default of all zeros stands for no additional
    // force.
    void setRotationForceSupplement(const foundation::Vector3& value) { rotationForceSupplement_ = value; }
    double rotationForceSupplementMagnitude() const;
    void setRotationForceSupplementMagnitude(double value);
    double rotationForceSupplementAngle() const;
    void setRotationForceSupplementAngle(double value);
    QString angleLimitExceedingBehaviorName() const { return angleLimitExceedingBehaviorName_; }
    // Looked up in the angle table only. A name such as "CAP WITH MASS CENTER INSIDE" is stored
    // but has the number 0 there.
    void setAngleLimitExceedingBehaviorName(const QString& value) { angleLimitExceedingBehaviorName_ = value; }
    double timeOffset() const { return timeOffset_; }
    // Independent of timeOffsetMultiple; neither value is derived from the other in this class.
    void setTimeOffset(double value) { timeOffset_ = value; }
    QString expressionName() const { return expressionName_; }
    // Not checked against characterExpressions, so the name may refer to an expression that the
    // set does not hold.
    void setExpressionName(const QString& value) { expressionName_ = value; }

    double timingFunctionStartControlPointX() const;
    // Replaces the whole function object with one that differs in this number. Four calls in a row
    // therefore create four functions, and setTimingFunction is the shorter way to change the full
    // curve.
    void setTimingFunctionStartControlPointX(double value);
    double timingFunctionStartControlPointY() const;
    void setTimingFunctionStartControlPointY(double value);
    double timingFunctionEndControlPointX() const;
    void setTimingFunctionEndControlPointX(double value);
    double timingFunctionEndControlPointY() const;
    // On a null function the three other numbers start at 0, so a call with 1 gives the control
    // points (0, 0) and (0, 1).
    void setTimingFunctionEndControlPointY(double value);

private:
    // Shared end of the four control point setters. It goes through setTimingFunction, so these
    // edits and whole-function writes take the same path.
    void setTimingControlPoints(float c1x, float c1y, float c2x, float c2y);
    // Run it whenever characterExpressions_ is assigned; a direct write to the field leaves the
    // new descriptors without this layer as owner.
    void adoptExpressions();

    bool interactable_ = false;
    bool alphaHitTesting_ = false;
    bool hiddenActive_ = false;
    // Fully opaque by default; a zero here would make new layers invisible.
    double alpha_ = 1.0;
    // The point that center and its X and Y forms lead to. Starts at (0, 0), like the phone and TV
    // points.
    QPointF scaledLocation_{};
    QPointF scaledLocationPhone_{};
    // Off by default on both axes, so the (0, 0) in the phone point does not count as a chosen
    // location.
    bool scaledLocationPhoneXActive_ = false;
    bool scaledLocationPhoneYActive_ = false;
    QPointF scaledLocationTV_{};
    bool scaledLocationTVXActive_ = false;
    bool scaledLocationTVYActive_ = false;
    QPointF referencePoint_{};
    QPointF anchorPoint_{};
    // The three counts start at 1, which describes a single undivided image, and their setters
    // never let them reach 0.
    quint64 tiles_ = 1;
    quint64 rows_ = 1;
    quint64 columns_ = 1;
    double frameInterval_ = 0.1;
    double defaultRotation_ = 0.0;
    double scaleWidth_ = 1.0;
    double scaleHeight_ = 1.0;
    // Starts as the inactive value instead of zeros, which lets activation tell a depth that was
    // never set from one placed at (0, 0).
    QFNParallaxDepth pointDepth_ = QFNParallaxDepthInactive;
    // Separate from the depth itself, so both have to be consulted: a depth may hold a value while
    // its flag is off.
    bool pointDepthActive_ = false;
    QFNParallaxDepth lineDepth_ = QFNParallaxDepthInactive;
    bool lineDepthActive_ = false;
    QFNParallaxDepth planeDepth_ = QFNParallaxDepthInactive;
    bool planeDepthActive_ = false;
    bool characterActive_ = false;
    // Assign only through the setters, so that the owner of each descriptor stays in step with the
    // set that holds it.
    QFNExpressionDescriptorSet characterExpressions_;
    double duration_ = 0.0;
    double timeOffsetMultiple_ = 0.0;
    // Null until the constructor body's initializer list installs the default curve; later writes
    // may make it null again.
    std::shared_ptr<QFNMediaTimingFunction> timingFunction_;
    // The animation defaults are neutral amounts: 1 for opacity and the two scales, 0 for the
    // translations and the rotation. A duration alone therefore asks for no visible change.
    double opacityAnimation_ = 1.0;
    double translateXAnimation_ = 0.0;
    double translateYAnimation_ = 0.0;
    double scaleWidthAnimation_ = 1.0;
    double scaleHeightAnimation_ = 1.0;
    double rotateAngleAnimation_ = 0.0;
    // Starts as a null string, which the lookup answers with 0 without searching its table.
    QString boundingRectExitingBehaviorName_{};
    foundation::Vector3 amplitude_{};
    // Starts at 1 on each axis while the amplitude starts at 0, so setting an amplitude is enough
    // and no frequency has to be chosen first.
    foundation::Vector3 frequency_ = foundation::Vector3{1.0f, 1.0f, 1.0f};
    foundation::Vector3 cycleOffset_{};
    // The default limits span from -pi to pi, which is 2 pi or about 6.283, one full turn in
    // radians.
    double angleMinimum_ = -std::numbers::pi;
    double angleMaximum_ = std::numbers::pi;
    double momentOfInertia_ = 0.0;
    double dampingCoefficient_ = 0.5;
    foundation::Vector3 rotationForceOverride_{};
    // While this is off, the vector above may still hold a force from an earlier setting, so a
    // reader has to check the flag before using it.
    bool rotationForceOverrideActive_ = false;
    foundation::Vector3 rotationForceSupplement_{};
    QString angleLimitExceedingBehaviorName_{};
    double timeOffset_ = 0.0;
    QString expressionName_{};
};

using QFNSceneLayerModelRef = std::shared_ptr<QFNSceneLayerModel>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNSceneLayerModel)
