// How a layer model's settings reach its layer node.

#include <platform/scene/node.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneLayerModel.h>

#include <cmath>
#include <limits>

namespace {

// Zero and NaN both give 0, so an axis whose scale is zero stays collapsed instead of being drawn
// at full size.
double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The pendulum's force when the layer has none of its own.
const foundation::Vector3 kRotationForceInactive{-std::numeric_limits<float>::infinity(), 0.0f, 0.0f};

// Just the magnitude follows the device scale; the anchor passes through unchanged. With the flag
// off, whatever depth the model stores is ignored and the inactive marker goes out in its place.
QFNParallaxDepth scaledDepth(bool active, const QFNParallaxDepth& depth, double deviceScale) {
    if (!active) return QFNParallaxDepthInactive;
    return QFNParallaxDepthMake(depth.anchor.x(), depth.anchor.y(), depth.magnitude * deviceScale);
}

} // namespace

// Each axis is overridden on its own. With a base of (10, 20), a phone location of (5, 7) and the
// X flag alone set, a phone gets (5, 20). Any device other than phone or TV gets the base
// location, whatever the flags say.
QPointF QFNSceneLayerModel::scaledLocationForDevice(quint64 deviceSpecification) const {
    QPointF location = scaledLocation();
    if (deviceSpecification == QFNDeviceSpecificationPhone) {
        if (scaledLocationPhoneXActive()) location.setX(scaledLocationPhone().x());
        if (scaledLocationPhoneYActive()) location.setY(scaledLocationPhone().y());
    } else if (deviceSpecification == QFNDeviceSpecificationTV) {
        if (scaledLocationTVXActive()) location.setX(scaledLocationTV().x());
        if (scaledLocationTVYActive()) location.setY(scaledLocationTV().y());
    }
    return location;
}

// The two casts below are independent: a node may be a layer node, a scene node, both or neither,
// so each pointer is tested before use. The base update runs even for a null node.
void QFNSceneLayerModel::updateNodeProperties(QFNModelNode* node, const QVariantMap& parameters) const {
    QFNModel::updateNodeProperties(node, parameters);
    if (!node) return;
    auto* layer = dynamic_cast<QFNLayerNode*>(node);
    auto* sceneNode = dynamic_cast<scene::Node*>(node);

    const double s = QFNNodeParameters::floatValue(parameters, QFNNodeFactoryDeviceScale).value_or(1.0f);
    const QSizeF drawn =
        QFNNodeParameters::sizeValue(parameters, QFNNodeFactoryDrawScaleKey).value_or(quillonDefaultDrawScale);
    const double dw = drawn.width(), dh = drawn.height();
    if (layer) layer->setDrawnScale(drawn);

    // On an axis drawn at less than 1 the node keeps just the sign of its scale, so mirroring
    // survives, and fx or fy corrects the location instead. With a scaleWidth of -0.25 and a drawn
    // width of 0.5, sx is -1 and fx is |0.5 / -0.25| = 2. At a drawn width of 1 or more, sx stays
    // -0.25 and fx stays 1. Width and height are decided separately.
    double sx, sy, fx = 1.0, fy = 1.0;
    if (const auto zoom = QFNNodeParameters::floatValue(parameters, QFNNodeFactorySceneAutoplayZoomScale)) {
        const double z = *zoom;
        // An autoplay zoom of 2 turns a unit scale into 0.5. This branch leaves fx and fy at 1, so
        // the location then follows the device scale alone.
        sx = dw < 1 ? sign(scaleWidth()) / z : scaleWidth();
        sy = dh < 1 ? sign(scaleHeight()) / z : scaleHeight();
    } else {
        sx = dw < 1 ? sign(scaleWidth()) : scaleWidth();
        sy = dh < 1 ? sign(scaleHeight()) : scaleHeight();
        fx = dw < 1 ? std::abs(dw / scaleWidth()) : 1.0;
        fy = dh < 1 ? std::abs(dh / scaleHeight()) : 1.0;
    }
    if (sceneNode) sceneNode->setScale(foundation::Vector3{float(sx), float(sy), 1.0f});

    if (layer) {
        layer->setAnchorPoint(anchorPoint());
        const QPointF location = scaledLocationForDevice(QFNRunningDeviceSpecification());
        // A location x of 100 with a device scale of 2 and an fx of 1 becomes 200. The reference
        // point is handed over unscaled.
        layer->setScaledLocation(QPointF(location.x() * s * fx, location.y() * s * fy), referencePoint());
        layer->setDefaultRotation(defaultRotation());
        layer->setPointDepth(scaledDepth(pointDepthActive(), pointDepth(), s));
        layer->setLineDepth(scaledDepth(lineDepthActive(), lineDepth(), s));
        layer->setPlaneDepth(scaledDepth(planeDepthActive(), planeDepth(), s));
        // Amplitude is multiplied by the device scale, as the depth magnitudes are; frequency,
        // cycle offset and the angles are passed as stored.
        const foundation::Vector3 a = amplitude();
        const float fs = float(s);
        layer->setAmplitude(foundation::Vector3{a.x * fs, a.y * fs, a.z * fs});
        layer->setFrequency(frequency());
        layer->setCycleOffset(cycleOffset());
        layer->setMinimumAngle(angleMinimum());
        layer->setMaximumAngle(angleMaximum());
        layer->setMomentOfInertia(momentOfInertia());
        layer->setDampingCoefficient(dampingCoefficient());
        // A force stored in the model has no effect while its flag is off, because the marker with
        // x at minus infinity is sent instead.
        layer->setRotationForceOverride(rotationForceOverrideActive() ? rotationForceOverride()
                                                                      : kRotationForceInactive);
        layer->setRotationForceSupplement(rotationForceSupplement());
        layer->setAngleLimitExceedingBehavior(
            motionPaneAngleLimitExceedingBehaviorForName(angleLimitExceedingBehaviorName()));
    }

    if (characterActive()) {
        if (auto* character = dynamic_cast<QFNCharacterExpressing*>(node)) {
            // Finds the nodes by model name at the moment of the call, so the children must
            // already hang under this node. Null models and names with no match are left out,
            // which can make the result shorter than the model list; without a scene node it is
            // empty.
            auto nodesFor = [&](const QFNExpressionDescriptor::ModelList& models) {
                QList<foundation::ObjectRef> found;
                if (!sceneNode) return found;
                for (const auto& model : models)
                    if (model)
                        if (auto child = sceneNode->childNodeWithName(model->name(), true)) found.append(child);
                return found;
            };
            // The expressions are registered before updateToExpressionName runs, so that the name
            // chosen below can refer to one of them.
            const QFNExpressionDescriptorSet descriptors = characterExpressions();
            for (const auto& descriptor : descriptors)
                if (descriptor)
                    character->addExpression(descriptor->name(), nodesFor(descriptor->eyeModels()),
                                             nodesFor(descriptor->mouthModels()));
            // A name in the parameters wins whenever its key is present, even if its value is an
            // empty string. Otherwise the first descriptor supplies the name, and with no usable
            // first descriptor a null string is passed.
            QString expression;
            if (parameters.contains(QFNNodeFactoryExpressionNameKey))
                expression = parameters.value(QFNNodeFactoryExpressionNameKey).toString();
            else if (!descriptors.isEmpty() && descriptors.first())
                expression = descriptors.first()->name();
            character->updateToExpressionName(expression);
        }
        if (layer) layer->setDrawnScale(drawn);
    }

    if (layer) layer->setInteractable(interactable());
    if (sceneNode) {
        sceneNode->setHidden(hiddenActive());
        // The opaque flag replaces the model's alpha with 1; it does not affect hiding, which is
        // set separately.
        sceneNode->setOpacity(QFNNodeParameters::flagValue(parameters, QFNNodeFactoryUseOpaqueLayers) ? 1.0 : alpha());
    }
    if (layer) {
        // The action is built from the same device and drawn scales as the rest of the node. A
        // null action, the result for a duration that is not positive, is handed to the layer too.
        const foundation::ObjectRef target = sceneNode ? sceneNode->ref() : nullptr;
        layer->setAmbientAnimationAction(ambientAnimationForNode(target, s, drawn));
    }
}

// Builds four animations over the same duration, each starting at zero change and ending at a
// difference from the layer's resting state, then groups them into one action.
std::shared_ptr<QFNAction> QFNSceneLayerModel::ambientAnimationForNode(const foundation::ObjectRef& node,
                                                                       double deviceScale,
                                                                       const QSizeF& drawnScale) const {
    const double d = duration();
    // Written as a negated comparison so that a NaN duration is turned away along with zero and
    // negative ones.
    if (!(d > 0)) return nullptr;
    // The offset is counted in durations: a multiple of 0.5 with a duration of 4 gives 2.
    const double offset = timeOffsetMultiple() * d;
    const QFNTimingCurve curve{{timingFunctionStartControlPointX(), timingFunctionStartControlPointY()},
                               {timingFunctionEndControlPointX(), timingFunctionEndControlPointY()}};

    auto make = [&](quint64 type) {
        auto animation = std::make_shared<QFNAnimation>();
        animation->setAnimationType(type);
        return animation;
    };
    auto scale = make(QFNAnimationTypeScale);
    // The end value is the amount to add, not the scale to reach. With a scaleWidth of 2 and a
    // scaleWidthAnimation of 1.5 it is (1.5 - 1) * 2 = 1, which takes a scale of 2 to 3.
    scale->addKeyframeWithValue(QVariant::fromValue(foundation::Vector3{0, 0, 0}), 0, curve);
    scale->addKeyframeWithValue(
        QVariant::fromValue(foundation::Vector3{float((scaleWidthAnimation() - 1) * scaleWidth()),
                                                float((scaleHeightAnimation() - 1) * scaleHeight()), 0.0f}),
        d);
    auto rotation = make(QFNAnimationTypeRotation);
    rotation->addKeyframeWithValue(QVariant(0.0), 0, curve);
    rotation->addKeyframeWithValue(QVariant(rotateAngleAnimation()), d);
    auto position = make(QFNAnimationTypePosition);
    position->addKeyframeWithPosition({0, 0}, {0, 0}, {0, 0}, 0, curve);
    // The travel gets both scales: a translation of 10 with a device scale of 2 and a drawn width
    // of 0.5 moves 10.
    const QPointF moved(translateXAnimation() * deviceScale * drawnScale.width(),
                        translateYAnimation() * deviceScale * drawnScale.height());
    position->addKeyframeWithPosition(moved, moved, moved, d);
    auto alpha = make(QFNAnimationTypeAlpha);
    alpha->addKeyframeWithValue(QVariant(0.0), 0, curve);
    // Expressed as a change from full opacity: 1 gives 0, no change, and 0.25 gives -0.75.
    alpha->addKeyframeWithValue(QVariant(opacityAnimation() - 1.0), d);

    QList<QFNActionRef> members;
    // The shared settings keep the four in step. Additive is required because the keyframes hold
    // differences; taken as absolute values, they would pull the layer to zero scale and zero
    // opacity at the start.
    for (const auto& animation : {scale, rotation, position, alpha}) {
        animation->setOffset(offset);
        animation->setRepeatForever(true);
        animation->setAdditive(true);
        animation->setResets(true);
        animation->setAutoreverses(true);
        // The node keeps this action, so the action must not keep the node.
        animation->setWeakTargets(node ? QList<foundation::ObjectRef>{node} : QList<foundation::ObjectRef>{});
        members.append(animation);
    }
    return QFNActionGroup::actionWithActions(members, 1);
}
