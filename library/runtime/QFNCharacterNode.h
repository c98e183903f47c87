#pragma once

// A talking character: a layer node whose face is made of sprite-sheet children,
// eyes that blink and mouths that move while it speaks. Eyes and mouths are grouped
// into named expressions, one shown at a time; a pose swaps in a whole other set of
// layers read from a pose document (".vbm", a scene document). While a line plays a
// mouth follows a lip-sync choreography built from the line's phoneme times, or, for
// lines without them, shows the tile that matches the audio power.

#include <platform/foundation/object.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNModel.h>
#include <library/runtime/QFNDiscourseController.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNPhonemeMapping.h>
#include <library/runtime/QFNSpriteChoreography.h>

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QFNCharacterNode;
using QFNCharacterNodeRef = std::shared_ptr<QFNCharacterNode>;

class QFNCharacterPose : public foundation::Object {
    Q_OBJECT
public:
    // Every form ends here: the stored scale is scale / drawScale.
    QFNCharacterPose(const QString& poseName, const QString& expressionName, double scale, double drawScale,
                     bool flipHorizontally, const QPointF& center, double pointDepthMagnitude);
    // The forms without a draw scale build at the given scale (stored scale 1.0).
    static std::shared_ptr<QFNCharacterPose> pose(const QString& poseName, double scale, const QPointF& center,
                                                  double pointDepthMagnitude);
    static std::shared_ptr<QFNCharacterPose> pose(const QString& poseName, double scale, bool flipHorizontally,
                                                  const QPointF& center, double pointDepthMagnitude);
    static std::shared_ptr<QFNCharacterPose> pose(const QString& poseName, double scale, double drawScale,
                                                  bool flipHorizontally, const QPointF& center,
                                                  double pointDepthMagnitude);
    static std::shared_ptr<QFNCharacterPose> pose(const QString& poseName, const QString& expressionName, double scale,
                                                  const QPointF& center, double pointDepthMagnitude);
    static std::shared_ptr<QFNCharacterPose> pose(const QString& poseName, const QString& expressionName, double scale,
                                                  bool flipHorizontally, const QPointF& center,
                                                  double pointDepthMagnitude);
    static std::shared_ptr<QFNCharacterPose> pose(const QString& poseName, const QString& expressionName, double scale,
                                                  double drawScale, bool flipHorizontally, const QPointF& center,
                                                  double pointDepthMagnitude);

    bool flipHorizontally() const { return flipHorizontally_; }
    void setFlipHorizontally(bool flip) { flipHorizontally_ = flip; }
    QString poseName() const { return poseName_; }
    void setPoseName(const QString& name) { poseName_ = name; }
    // Empty: none.
    QString expressionName() const { return expressionName_; }
    void setExpressionName(const QString& name) { expressionName_ = name; }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    double drawScale() const { return drawScale_; }
    void setDrawScale(double scale) { drawScale_ = scale; }
    double pointDepthMagnitude() const { return pointDepthMagnitude_; }
    void setPointDepthMagnitude(double magnitude) { pointDepthMagnitude_ = magnitude; }
    QPointF center() const { return center_; }
    void setCenter(const QPointF& center) { center_ = center; }

private:
    bool flipHorizontally_ = false;
    QString poseName_;
    QString expressionName_;
    double scale_ = 1;
    double drawScale_ = 1;
    double pointDepthMagnitude_ = 0;
    QPointF center_;
};
using QFNCharacterPoseRef = std::shared_ptr<QFNCharacterPose>;

class QFNCharacterExpression : public foundation::Object {
    Q_OBJECT
public:
    QFNCharacterExpression() = default;
    // Each node once, in the order given.
    QFNCharacterExpression(const QString& name, const QList<QFNNodeRef>& eyeNodes, const QList<QFNNodeRef>& mouthNodes);

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const QList<QFNNodeRef>& eyeNodes() const { return eyeNodes_; }
    const QList<QFNNodeRef>& mouthNodes() const { return mouthNodes_; }

private:
    QString name_;
    QList<QFNNodeRef> eyeNodes_;
    QList<QFNNodeRef> mouthNodes_;
};
using QFNCharacterExpressionRef = std::shared_ptr<QFNCharacterExpression>;

class QFNCharacterNode : public QFNNode,
                         public QFNNodeAnimationDelegate,
                         public QFNDiscourseSpeaking,
                         public QFNCharacterExpressing {
    Q_OBJECT
public:
    using Configuration = std::function<void(const QFNCharacterNodeRef&)>;
    // Builds the node tree of a pose document's model and hands over its root; by
    // default a new node factory over the character's asset source. parameters hold
    // the expression name, the draw scale and the device scale under the factory's keys.
    using PoseNodeBuilder =
        std::function<void(const QFNModelRef& model, const QVariantMap& parameters,
                           const std::shared_ptr<QFNAssetSource>& source, std::function<void(QFNNodeRef)>)>;

    Q_INVOKABLE QFNCharacterNode();
    static QFNCharacterNodeRef characterNode() { return std::make_shared<QFNCharacterNode>(); }
    QFNCharacterNodeRef characterNodeRef() { return refAs<QFNCharacterNode>(); }
    // Its eyes blink and its mouths follow the lines it speaks.
    bool drivesItsSheets() const override { return true; }

    // ---- Speaking (sent by the dialogue controller) ----
    void prepareDiscourseTriggeredSpritesForLine(const QFNDiscourseLineRef& line) override;
    void animateDiscourseTriggeredSpritesForLine(const QFNDiscourseLineRef& line, double offset) override;
    void stopDiscourseTriggeredSpritesAnimation() override;
    void updateMeteredSpritesWithPower(double power) override;
    // The lip-sync steps of a line for one mouth: tile 0 at the start and at every
    // word end, and each phoneme's mapped steps (0.08 s late at a word's start).
    static QFNSpriteChoreographyRef spriteChoreographyForDiscourseLine(const QFNDiscourseLineRef& line,
                                                                       const QFNNode& mouth);

    // ---- Blinking ----
    // Every shown eye blinks in 6 to 8 s.
    void beginAmbientAnimation();
    void beginAmbientAnimationForEye(const QFNNodeRef& eye);
    // Blinks at once.
    void beginBlinkForEye(const QFNNodeRef& eye);
    // Default tile, tile 1 at blinkTime for 0.06 s, default tile again.
    void beginAnimationForEye(const QFNNodeRef& eye, double blinkTime);
    static constexpr double BlinkDuration = 0.06;
    void nodeAnimationDidStart(QFNNode*) override {}
    // The next ambient blink of a shown, visible eye whose blink played to its end.
    void nodeAnimationDidStop(QFNNode* node, bool successfully) override;

    // ---- Poses ----
    void updateToPoseName(const QString& poseName, const Configuration& configuration = nullptr);
    void updateToPoseName(const QString& poseName, const QString& expressionName,
                          const Configuration& configuration = nullptr);
    // The pose's name must be a plain name of a pose document that the asset source
    // knows; otherwise (or when the document cannot be read) nothing changes, the
    // configuration is never called and the problem is told.
    void updateToPose(const QFNCharacterPoseRef& pose, const Configuration& configuration = nullptr);
    // Where its pose documents and their pictures come from (the factory that built it sets it).
    std::shared_ptr<QFNAssetSource> assetSource() const { return assetSource_.lock(); }
    void setAssetSource(const std::shared_ptr<QFNAssetSource>& source) { assetSource_ = source; }
    static void setPoseNodeBuilder(PoseNodeBuilder builder);
    static PoseNodeBuilder poseNodeBuilder();

    // ---- Expressions ----
    // An unknown name changes nothing.
    void updateToExpressionName(const QString& name) override;
    // Ignored without a name; hides the expression's eyes and mouths.
    void addExpression(const QFNCharacterExpressionRef& expression);
    // The layer bridge's form: nodes that are not layer nodes are left out.
    void addExpression(const QString& name, const QList<foundation::ObjectRef>& eyeNodes,
                       const QList<foundation::ObjectRef>& mouthNodes) override;
    void removeExpression(const QFNCharacterExpressionRef& expression);
    void removeAllExpressions();
    QList<QFNCharacterExpressionRef> expressions() const { return expressions_.values(); }
    QFNCharacterExpressionRef expressionNamed(const QString& name) const { return expressions_.value(name); }

    // The scale times the drawn size (x by width, y by height).
    foundation::Vector3 visibleScale() const;
    void setVisibleScale(const foundation::Vector3& scale);

    const QList<QFNNodeRef>& eyeNodes() const { return eyeNodes_; }
    const QList<QFNNodeRef>& mouthNodes() const { return mouthNodes_; }
    QString currentPoseName() const { return currentPoseName_; }
    void setCurrentPoseName(const QString& name) { currentPoseName_ = name; }
    QString currentExpressionName() const { return currentExpressionName_; }
    QFNDiscourseLineRef currentDiscourseLine() const { return currentDiscourseLine_; }
    double minimumPower() const { return minimumPower_; }
    double maximumPower() const { return maximumPower_; }

    // The mapping file for a mouth of n tiles in the base resources, or a null string.
    static QString defaultMappingJSONForNumberOfSprites(qint64 tiles);
    // Read once per tile count for the process; none without a file.
    static QFNPhonemeMappingRef phonemeMappingForNumberOfTiles(qint64 tiles);

private:
    void finishPose(const QFNCharacterPose& pose, const Configuration& configuration);
    void adoptPose(const QFNCharacterNodeRef& posed, const QFNCharacterPose& pose);
    QList<QFNNodeRef> allMouthNodes() const;

    QHash<QString, QFNCharacterExpressionRef> expressions_;
    double minimumPower_ = -20.0;
    double maximumPower_ = 0.0;
    QFNDiscourseLineRef currentDiscourseLine_;
    QList<QFNNodeRef> eyeNodes_;
    QList<QFNNodeRef> mouthNodes_;
    QString currentPoseName_;
    std::weak_ptr<QFNAssetSource> assetSource_;
    QString currentExpressionName_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNCharacterNode)
