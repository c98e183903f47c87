#include <platform/foundation/registry.h>
#include <library/model/QFNActionClasses.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNBinChangeAction.h>
#include <library/model/QFNBlockAction.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNPoseChangeAction.h>
#include <library/model/QFNProxyAction.h>
#include <library/model/QFNSceneChangeAction.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNVideoNodeAction.h>
#include <library/model/QFNWaitAction.h>

#include <mutex>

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
    // Once: registering takes the registry's write lock, and readers ask for every archive.
    static std::once_flag registered;
    std::call_once(registered, QFNRegisterActionClasses);
    // Subclasses are allowed with their bases.
    return {&QFNAction::staticMetaObject, &QFNAnimationKeyframe::staticMetaObject,
            &QFNElementMetaData::staticMetaObject};
}
