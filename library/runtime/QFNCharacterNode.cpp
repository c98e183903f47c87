#include <platform/foundation/bundle.h>
#include <platform/foundation/random.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNNodeFactory.h>

#include <QDebug>
#include <QSizeF>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
constexpr double kWordOnsetDelay = 0.08;

std::mutex mappingMutex;
QHash<qint64, QFNPhonemeMappingRef>& mappingsByTileCount() {
    static QHash<qint64, QFNPhonemeMappingRef> mappings;
    return mappings;
}

std::mutex builderMutex;
QFNCharacterNode::PoseNodeBuilder& installedPoseNodeBuilder() {
    static QFNCharacterNode::PoseNodeBuilder builder;
    return builder;
}

void appendUnique(QList<QFNNodeRef>& list, const QFNNodeRef& node) {
    if (node && !list.contains(node)) list.append(node);
}

double deviceScale() {
    switch (QFNRunningDeviceSpecification()) {
    case QFNDeviceSpecificationPhone:
        return 0.5;
    case QFNDeviceSpecificationTV:
        return 2.0;
    default:
        return 1.0;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// Poses and expressions

QFNCharacterPose::QFNCharacterPose(const QString& poseName, const QString& expressionName, double scale,
                                   double drawScale, bool flipHorizontally, const QPointF& center,
                                   double pointDepthMagnitude)
    : flipHorizontally_(flipHorizontally), poseName_(poseName), expressionName_(expressionName),
      // A draw scale of 0 would give an infinite scale: the layers are then taken as full size.
      scale_(std::isfinite(scale / drawScale) ? scale / drawScale : scale), drawScale_(drawScale),
      pointDepthMagnitude_(pointDepthMagnitude), center_(center) {}

QFNCharacterPoseRef QFNCharacterPose::pose(const QString& poseName, double scale, const QPointF& center,
                                           double pointDepthMagnitude) {
    return pose(poseName, QString(), scale, scale, false, center, pointDepthMagnitude);
}
QFNCharacterPoseRef QFNCharacterPose::pose(const QString& poseName, double scale, bool flip, const QPointF& center,
                                           double pointDepthMagnitude) {
    return pose(poseName, QString(), scale, scale, flip, center, pointDepthMagnitude);
}
QFNCharacterPoseRef QFNCharacterPose::pose(const QString& poseName, double scale, double drawScale, bool flip,
                                           const QPointF& center, double pointDepthMagnitude) {
    return pose(poseName, QString(), scale, drawScale, flip, center, pointDepthMagnitude);
}
QFNCharacterPoseRef QFNCharacterPose::pose(const QString& poseName, const QString& expressionName, double scale,
                                           const QPointF& center, double pointDepthMagnitude) {
    return pose(poseName, expressionName, scale, scale, false, center, pointDepthMagnitude);
}
QFNCharacterPoseRef QFNCharacterPose::pose(const QString& poseName, const QString& expressionName, double scale,
                                           bool flip, const QPointF& center, double pointDepthMagnitude) {
    return pose(poseName, expressionName, scale, scale, flip, center, pointDepthMagnitude);
}
QFNCharacterPoseRef QFNCharacterPose::pose(const QString& poseName, const QString& expressionName, double scale,
                                           double drawScale, bool flip, const QPointF& center,
                                           double pointDepthMagnitude) {
    return std::make_shared<QFNCharacterPose>(poseName, expressionName, scale, drawScale, flip, center,
                                              pointDepthMagnitude);
}

QFNCharacterExpression::QFNCharacterExpression(const QString& name, const QList<QFNNodeRef>& eyeNodes,
                                               const QList<QFNNodeRef>& mouthNodes)
    : name_(name) {
    for (const QFNNodeRef& node : eyeNodes) appendUnique(eyeNodes_, node);
    for (const QFNNodeRef& node : mouthNodes) appendUnique(mouthNodes_, node);
}

QFNCharacterNode::QFNCharacterNode() = default;

void QFNCharacterNode::addExpression(const QFNCharacterExpressionRef& expression) {
    if (!expression || expression->name().isEmpty()) return;
    expressions_.insert(expression->name(), expression);
    for (const QFNNodeRef& node : expression->eyeNodes()) node->setHidden(true);
    for (const QFNNodeRef& node : expression->mouthNodes()) node->setHidden(true);
}

void QFNCharacterNode::addExpression(const QString& name, const QList<foundation::ObjectRef>& eyeNodes,
                                     const QList<foundation::ObjectRef>& mouthNodes) {
    auto layerNodes = [](const QList<foundation::ObjectRef>& nodes) {
        QList<QFNNodeRef> layers;
        for (const foundation::ObjectRef& node : nodes)
            if (auto layer = std::dynamic_pointer_cast<QFNNode>(node)) layers.append(layer);
        return layers;
    };
    addExpression(std::make_shared<QFNCharacterExpression>(name, layerNodes(eyeNodes), layerNodes(mouthNodes)));
}

void QFNCharacterNode::removeExpression(const QFNCharacterExpressionRef& expression) {
    if (expression) expressions_.remove(expression->name());
}

void QFNCharacterNode::removeAllExpressions() { expressions_.clear(); }

void QFNCharacterNode::updateToExpressionName(const QString& name) {
    const QFNCharacterExpressionRef expression = expressions_.value(name);
    if (!expression) return;
    for (const QFNNodeRef& node : eyeNodes_) node->setHidden(true);
    for (const QFNNodeRef& node : mouthNodes_) node->setHidden(true);
    eyeNodes_ = expression->eyeNodes();
    mouthNodes_ = expression->mouthNodes();
    for (const QFNNodeRef& node : eyeNodes_) node->setHidden(false);
    for (const QFNNodeRef& node : mouthNodes_) node->setHidden(false);
    currentExpressionName_ = name;
}

QList<QFNNodeRef> QFNCharacterNode::allMouthNodes() const {
    QList<QFNNodeRef> mouths;
    for (const QFNCharacterExpressionRef& expression : expressions_)
        for (const QFNNodeRef& mouth : expression->mouthNodes()) appendUnique(mouths, mouth);
    return mouths;
}

foundation::Vector3 QFNCharacterNode::visibleScale() const {
    const foundation::Vector3 s = scale();
    return {float(s.x * drawnScale().width()), float(s.y * drawnScale().height()), s.z};
}

void QFNCharacterNode::setVisibleScale(const foundation::Vector3& visible) {
    // A zero drawn size keeps that component (it cannot be divided out).
    const foundation::Vector3 now = scale();
    const double x = visible.x / drawnScale().width(), y = visible.y / drawnScale().height();
    setScale({std::isfinite(x) ? float(x) : now.x, std::isfinite(y) ? float(y) : now.y, now.z});
}

// ---------------------------------------------------------------------------
// Speaking

QString QFNCharacterNode::defaultMappingJSONForNumberOfSprites(qint64 tiles) {
    return QFNPhonemeMapping::defaultMappingPathForNumberOfTiles(tiles);
}

QFNPhonemeMappingRef QFNCharacterNode::phonemeMappingForNumberOfTiles(qint64 tiles) {
    std::lock_guard lock(mappingMutex);
    if (const QFNPhonemeMappingRef cached = mappingsByTileCount().value(tiles)) return cached;
    const QString path = defaultMappingJSONForNumberOfSprites(tiles);
    if (path.isEmpty()) return nullptr;
    QFNPhonemeMappingRef mapping = QFNPhonemeMapping::mappingWithContentsOfFile(path);
    if (mapping) mappingsByTileCount().insert(tiles, mapping);
    return mapping;
}

QFNSpriteChoreographyRef QFNCharacterNode::spriteChoreographyForDiscourseLine(const QFNDiscourseLineRef& line,
                                                                              const QFNNode& mouth) {
    struct Step {
        double time;
        qint64 tile;
    };
    std::vector<Step> steps{{0.0, 0}};
    const QFNDiscourseTimingsRef timings = line ? line->discourseTimings() : nullptr;
    if (timings) {
        for (double end : timings->wordEnd().value_or(QList<double>())) steps.push_back({end, 0});
        const qint64 tiles = qint64(mouth.tileCount());
        const QFNPhonemeMappingRef mapping = phonemeMappingForNumberOfTiles(tiles);
        const QStringList phonemes = timings->phonemes().value_or(QStringList());
        const QList<double> starts = timings->phonemeStart().value_or(QList<double>());
        const QList<double> ends = timings->phonemeEnd().value_or(QList<double>());
        const QList<double> wordStarts = timings->wordStart().value_or(QList<double>());
        // The lists are read by position; a phoneme without both times is left out.
        const qsizetype count = std::min({phonemes.size(), starts.size(), ends.size()});
        qsizetype word = 0;
        for (qsizetype k = 0; mapping && k < count; ++k) {
            const float start = float(starts.at(k));
            const float end = float(ends.at(k));
            if (word < wordStarts.size() && start > float(wordStarts.at(word))) ++word;
            const double onset = word < wordStarts.size() && start == float(wordStarts.at(word)) ? kWordOnsetDelay : 0;
            const QList<QFNPhonemeTimingRef> mapped = mapping->getTimingForPhoneme(phonemes.at(k));
            for (qsizetype j = 0; j < mapped.size(); ++j) {
                const double time = double(start) + double(end - start) * mapped.at(j)->time() + (j == 0 ? onset : 0);
                const qint64 index = mapped.at(j)->index();
                steps.push_back({time, index < tiles ? index : 1});
            }
        }
    }
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    QVariantList indices;
    QList<double> times;
    indices.reserve(qsizetype(steps.size()));
    times.reserve(qsizetype(steps.size()));
    for (const Step& step : steps) {
        indices.append(step.tile);
        times.append(step.time);
    }
    return QFNSpriteChoreography::choreographyWithIndices(indices, times);
}

void QFNCharacterNode::prepareDiscourseTriggeredSpritesForLine(const QFNDiscourseLineRef& line) {
    const bool metered = line && line->discourseTimings() && line->discourseTimings()->isEmpty();
    for (const QFNNodeRef& mouth : allMouthNodes()) {
        if (metered) {
            mouth->setChoreography(nullptr);
            minimumPower_ = line->minimumPower();
            maximumPower_ = line->maximumPower();
        } else {
            mouth->setChoreography(spriteChoreographyForDiscourseLine(line, *mouth));
        }
    }
    currentDiscourseLine_ = line;
}

void QFNCharacterNode::animateDiscourseTriggeredSpritesForLine(const QFNDiscourseLineRef&, double offset) {
    for (const QFNNodeRef& eye : QList<QFNNodeRef>(eyeNodes_)) beginBlinkForEye(eye);
    // A mouth without choreography follows the audio power instead; its default
    // tile order would run over the metered tiles.
    for (const QFNNodeRef& mouth : allMouthNodes())
        if (mouth->choreography()) mouth->startAnimationWithOffset(offset);
}

void QFNCharacterNode::stopDiscourseTriggeredSpritesAnimation() {
    for (const QFNNodeRef& mouth : allMouthNodes()) {
        mouth->stopAnimation();
        // A metered mouth has no animation to end: it would stay open on the last power.
        if (!mouth->choreography()) mouth->setTileIndex(mouth->defaultTileIndex());
    }
}

void QFNCharacterNode::updateMeteredSpritesWithPower(double power) {
    const double range = std::max(maximumPower_ - minimumPower_, 0.0);
    const double above = std::isnan(power) ? 0.0 : std::max(power - minimumPower_, 0.0);
    for (const QFNNodeRef& mouth : mouthNodes_) {
        if (mouth->choreography() || mouth->tileCount() == 0) continue;
        const uint64_t last = mouth->tileCount() - 1;
        if (range <= 0) {
            mouth->setTileIndex(0);
            continue;
        }
        const double nearest = std::floor(above / range * double(last) + 0.5);
        mouth->setTileIndex(nearest >= double(last) ? last : uint64_t(nearest));
    }
}

// ---------------------------------------------------------------------------
// Blinking

void QFNCharacterNode::beginAmbientAnimation() {
    for (const QFNNodeRef& eye : QList<QFNNodeRef>(eyeNodes_)) beginAmbientAnimationForEye(eye);
}

void QFNCharacterNode::beginAmbientAnimationForEye(const QFNNodeRef& eye) {
    const double fraction = double(foundation::random32()) / 4294967296.0;
    beginAnimationForEye(eye, 6.0 + 2.0 * fraction);
}

void QFNCharacterNode::beginBlinkForEye(const QFNNodeRef& eye) {
    if (!eye) return;
    eye->stopAnimation();
    beginAnimationForEye(eye, 0);
}

void QFNCharacterNode::beginAnimationForEye(const QFNNodeRef& eye, double blinkTime) {
    if (!eye) return;
    const qint64 rest = qint64(eye->defaultTileIndex());
    eye->setChoreography(
        QFNSpriteChoreography::choreographyWithIndices({rest, 1, rest}, {0.0, blinkTime, blinkTime + BlinkDuration}));
    eye->setAnimationDelegate(std::weak_ptr<QFNNodeAnimationDelegate>(characterNodeRef()));
    eye->startAnimationWithLoopCount(1);
}

void QFNCharacterNode::nodeAnimationDidStop(QFNNode* node, bool successfully) {
    if (!successfully || !node || node->isHidden()) return;
    for (const QFNNodeRef& eye : eyeNodes_)
        if (eye.get() == node) {
            beginAmbientAnimationForEye(eye);
            return;
        }
}

// ---------------------------------------------------------------------------
// Pose changes

void QFNCharacterNode::setPoseNodeBuilder(PoseNodeBuilder builder) {
    std::lock_guard lock(builderMutex);
    installedPoseNodeBuilder() = std::move(builder);
}

QFNCharacterNode::PoseNodeBuilder QFNCharacterNode::poseNodeBuilder() {
    std::lock_guard lock(builderMutex);
    return installedPoseNodeBuilder();
}

void QFNCharacterNode::updateToPoseName(const QString& poseName, const Configuration& configuration) {
    updateToPoseName(poseName, QString(), configuration);
}

void QFNCharacterNode::updateToPoseName(const QString& poseName, const QString& expressionName,
                                        const Configuration& configuration) {
    const double vertical = visibleScale().y;
    // Poses mirror by the horizontal component, so that is where a flip is read.
    const bool flipped = (visibleScale().x < 0) != (vertical < 0);
    // Built at the drawn scale the layers have now, so the character keeps its size.
    const double drawn = drawnScale().height() > 0 ? drawnScale().height() : std::abs(vertical);
    const QFNParallaxDepth depth = pointDepth();
    // The sign says which way the layer moves with the tilt; it is kept.
    const double magnitude = QFNParallaxDepthIsInactive(depth) ? 0.0 : depth.magnitude;
    updateToPose(QFNCharacterPose::pose(poseName, expressionName, std::abs(vertical), drawn > 0 ? drawn : 1.0, flipped,
                                        scaledLocationForReferencePoint(QPointF(0, 0)), magnitude),
                 configuration);
}

void QFNCharacterNode::finishPose(const QFNCharacterPose& pose, const Configuration& configuration) {
    if (std::isfinite(pose.scale())) {
        const float s = float(pose.scale());
        setScale({pose.flipHorizontally() ? -s : s, s, 1});
    }
    const QFNParallaxDepth depth = pointDepth();
    const QPointF anchor = QFNParallaxDepthIsInactive(depth) ? QPointF(0, 0) : depth.anchor;
    setPointDepth(QFNParallaxDepthMake(anchor.x(), anchor.y(), pose.pointDepthMagnitude()));
    setInteractable(isInteractable());
    setPosition({float(pose.center().x()), float(pose.center().y()), 0});
    if (configuration) configuration(characterNodeRef());
}

void QFNCharacterNode::updateToPose(const QFNCharacterPoseRef& pose, const Configuration& configuration) {
    if (!pose) return;
    if (pose->poseName() == currentPoseName_) {
        if (pose->expressionName() != currentExpressionName_) updateToExpressionName(pose->expressionName());
        finishPose(*pose, configuration);
        return;
    }
    // The name comes from a story file: one plain name among the story's assets.
    const std::shared_ptr<QFNAssetSource> source = assetSource();
    const QString poseName = pose->poseName();
    if (!foundation::Bundle::isPlainName(poseName)) {
        QFNReportAssetProblem(source.get(), QStringLiteral("pose ") + poseName,
                              QStringLiteral("character: pose name %1 is not a plain name").arg(poseName));
        return;
    }
    const QUrl url = source ? source->poseDocumentURLForName(poseName) : QUrl();
    if (url.isEmpty()) {
        QFNReportAssetProblem(source.get(), QStringLiteral("pose ") + poseName,
                              QStringLiteral("character: no pose document %1.vbm").arg(poseName));
        return;
    }
    auto document = QFNSceneDocument::documentWithFileURL(url);
    document->setAssetSource(source);
    const std::weak_ptr<QFNCharacterNode> weakSelf = characterNodeRef();
    const QFNCharacterPoseRef posed = pose;
    const std::weak_ptr<QFNAssetSource> weakSource = source;
    document->openWithCompletionHandler([weakSelf, weakSource, document, posed, configuration](bool success) {
        const QFNCharacterNodeRef self = weakSelf.lock();
        if (!self) return;
        const std::shared_ptr<QFNAssetSource> assets = weakSource.lock();
        if (!success || !document->model()) {
            QFNReportAssetProblem(assets.get(), QStringLiteral("pose ") + posed->poseName(),
                                  QStringLiteral("character: cannot read the pose document %1 - %2")
                                      .arg(document->fileURL().toLocalFile(), document->lastError().message()));
            return;
        }
        PoseNodeBuilder builder = poseNodeBuilder();
        if (!builder) builder = &QFNNodeFactory::buildPoseNodes;
        QVariantMap parameters;
        if (!posed->expressionName().isEmpty())
            parameters.insert(QFNNodeFactoryExpressionNameKey, posed->expressionName());
        parameters.insert(QFNNodeFactoryDrawScaleKey, QSizeF(posed->drawScale(), posed->drawScale()));
        parameters.insert(QFNNodeFactoryDeviceScale, deviceScale());
        builder(document->model(), parameters, assets, [weakSelf, posed, configuration](const QFNNodeRef& root) {
            const QFNCharacterNodeRef owner = weakSelf.lock();
            if (!owner) return;
            if (const auto character = std::dynamic_pointer_cast<QFNCharacterNode>(root))
                owner->adoptPose(character, *posed);
            owner->finishPose(*posed, configuration);
        });
    });
}

void QFNCharacterNode::adoptPose(const QFNCharacterNodeRef& posed, const QFNCharacterPose& pose) {
    mouthNodes_.clear();
    eyeNodes_.clear();
    for (const scene::NodeRef& child : std::vector<scene::NodeRef>(childNodes())) {
        child->unload();
        child->removeFromParentNode();
    }
    removeAllExpressions();
    mouthNodes_ = posed->mouthNodes();
    eyeNodes_ = posed->eyeNodes();
    for (const QFNCharacterExpressionRef& expression : posed->expressions()) addExpression(expression);
    updateToExpressionName(posed->currentExpressionName());
    copyTextureFromNode(*posed);
    for (const scene::NodeRef& child : std::vector<scene::NodeRef>(posed->childNodes())) addChildNode(child);
    beginAmbientAnimation();
    currentPoseName_ = pose.poseName();
    setDrawnScale(QSizeF(pose.drawScale(), pose.drawScale()));
}
