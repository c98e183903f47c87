#include <platform/foundation/registry.h>
#include <platform/graphics/image.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNModelClasses.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNGradientNode.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNNodeFactory.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/runtime/QFNSpriteChoreography.h>
#include <library/runtime/QFNTexture.h>

#include <mutex>

namespace {
QFNTextureRef textureFromImageFile(const QString& path) {
    const graphics::Image image = graphics::Image::load(path);
    if (image.isNull()) return nullptr;
    QImage picture = image.qimage();
    picture.setDevicePixelRatio(image.scale());
    return QFNTexture::textureWithImage(picture);
}
} // namespace

void QFNRegisterRuntimeClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFNRegisterModelClasses();
        QFNRegisterConditionClasses();
        foundation::registerClass<QFNEvent>();
        foundation::registerClass<QFNTapEvent>();
        foundation::registerClass<QFNDragBeganEvent>();
        foundation::registerClass<QFNDragMovedEvent>();
        foundation::registerClass<QFNDragEndedEvent>();
        foundation::registerClass<QFNPressEvent>();
        foundation::registerClass<QFNSwipeEvent>();
        foundation::registerClass<QFNActionBeganEvent>();
        foundation::registerClass<QFNActionEndedEvent>();
        foundation::registerClass<QFNVideoBeganEvent>();
        foundation::registerClass<QFNVideoEndedEvent>();
        foundation::registerClass<QFNDiscourseBeganEvent>();
        foundation::registerClass<QFNDiscourseEndedEvent>();
        foundation::registerClass<QFNDiscourseChangedStageEvent>();
        foundation::registerClass<QFNShakeEvent>();
        foundation::registerClass<QFNTiltEvent>();

        foundation::registerClass<QFNDiscourseComponent>();
        foundation::registerClass<QFNDiscourseLine>();
        foundation::registerClass<QFNDiscourseSequence>();
        foundation::registerClass<QFNDiscourseStanza>();
        foundation::registerClass<QFNDiscourseStage>();
        foundation::registerClass<QFNDiscourseBin>();
        foundation::registerClass<QFNSpriteChoreography>();
        foundation::registerClass<QFNNode>();
        foundation::registerClass<QFNNodeFactory>();
        // Asset sources of the model answer textures made here.
        QFNSetTextureMakers({[](const QString& name, const foundation::Bundle& bundle) {
                                 return QFNTexture::textureWithImageNamed(name, bundle);
                             },
                             &textureFromImageFile});
        foundation::registerClass<QFNGradientNode>();
        foundation::registerClass<QFNCharacterNode>();
        // Characters build their pose documents with a factory of their own unless
        // the host installed another builder first.
        if (!QFNCharacterNode::poseNodeBuilder()) QFNCharacterNode::setPoseNodeBuilder(&QFNNodeFactory::buildPoseNodes);
        // Scene documents hold dialogue bins.
        QFNAddModelArchiveClasses({&QFNDiscourseComponent::staticMetaObject, &QFNDiscourseStage::staticMetaObject,
                                   &QFNDiscourseBin::staticMetaObject, &QFNSpriteChoreography::staticMetaObject});
    });
}

QList<const QMetaObject*> QFNRuntimeArchiveClasses() {
    QFNRegisterRuntimeClasses();
    return {&QFNDiscourseComponent::staticMetaObject, &QFNDiscourseStage::staticMetaObject,
            &QFNDiscourseBin::staticMetaObject, &QFNSpriteChoreography::staticMetaObject};
}
