#include <foundation/registry.h>
#include <model/QFNActionClasses.h>
#include <model/QFNActionGroup.h>
#include <model/QFNAnimation.h>
#include <model/QFNBinChangeAction.h>
#include <model/QFNBlockAction.h>
#include <model/QFNElementMetaData.h>
#include <model/QFNPoseChangeAction.h>
#include <model/QFNProxyAction.h>
#include <model/QFNSceneChangeAction.h>
#include <model/QFNSoundEffectAction.h>
#include <model/QFNVideoNodeAction.h>
#include <model/QFNWaitAction.h>

void QFNRegisterActionClasses() {
    foundation::registerClass<QFNAction>();
    foundation::registerClass<QFNActionGroup>();
    foundation::registerClass<QFNBinChangeAction>();
    foundation::registerClass<QFNBlockAction>();
    foundation::registerClass<QFNPoseChangeAction>();
    foundation::registerClass<QFNProxyAction>();
    foundation::registerClass<QFNWaitAction>();
    foundation::registerClass<QFNSceneChangeAction>();
    foundation::registerClass<QFNSoundEffectAction>();
    foundation::registerClass<QFNVideoNodeAction>();
    foundation::registerClass<QFNAnimation>();
    foundation::registerClass<QFNElementMetaData>();
    foundation::registerClass<QFNAnimationKeyframe>();
    foundation::registerClass<QFNAnimationAlphaKeyframe>();
    foundation::registerClass<QFNAnimationPositionKeyframe>();
    foundation::registerClass<QFNAnimationRotationKeyframe>();
    foundation::registerClass<QFNAnimationScaleKeyframe>();
    foundation::registerClass<QFNAnimationTransformKeyframe>();
    // Names older documents store these classes under.
    foundation::setClassAlias(QStringLiteral("QFNAnimationGroup"), QStringLiteral("QFNActionGroup"));
    foundation::setClassAlias(QStringLiteral("QuillonAnimationGroup"), QStringLiteral("QFNActionGroup"));
    foundation::setClassAlias(QStringLiteral("QuillonAnimation"), QStringLiteral("QFNAnimation"));
    foundation::setClassAlias(QStringLiteral("QuillonAnimationPositionKeyframe"),
                              QStringLiteral("QFNAnimationPositionKeyframe"));
    foundation::setClassAlias(QStringLiteral("QuillonAnimationAlphaKeyframe"),
                              QStringLiteral("QFNAnimationAlphaKeyframe"));
    foundation::setClassAlias(QStringLiteral("QuillonAnimationTransformKeyframe"),
                              QStringLiteral("QFNAnimationTransformKeyframe"));
}

QList<const QMetaObject*> QFNActionArchiveClasses() {
    QFNRegisterActionClasses();
    // Subclasses are allowed with their bases.
    return {&QFNAction::staticMetaObject, &QFNAnimationKeyframe::staticMetaObject,
            &QFNElementMetaData::staticMetaObject};
}
