/*
 * Enters the story model's classes in the archive registry and builds the list of classes an
 * archive may create. Fetching that list registers the classes first, so its caller need not do
 * so. Classes from other libraries collect in one mutex-guarded list for the whole process and are
 * appended at fetch time. The result is returned by value, so classes added later appear only in
 * lists fetched afterwards.
 */
#include <platform/foundation/registry.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNActionClasses.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNMediaTimingFunction.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNStoryParameters.h>

#include <mutex>

namespace {
// Held by both functions that touch extraClasses(), for as long as they use the reference it
// returns; the accessor itself takes no lock.
std::mutex extraClassesLock;
QList<const QMetaObject*>& extraClasses() {
    // Built on the first call, so another file's static initializer can add classes before main
    // without depending on initialization order.
    static QList<const QMetaObject*> classes;
    return classes;
}
} // namespace

void QFNRegisterModelClasses() {
    QFNRegisterActionClasses();
    foundation::registerClass<QFNModel>();
    foundation::registerClass<QFNSceneLayerModel>();
    foundation::registerClass<QFNSceneModel>();
    foundation::registerClass<QFNDocument>();
    foundation::registerClass<QFNSceneDocument>();
    foundation::registerClass<QFNMobileAssetManager>();
    // Documents of older versions name their scene classes so.
    for (const auto& [archived, current] : QFNSceneDocument::legacyClassNames())
        foundation::setClassAlias(archived, current);
    foundation::registerClass<QFNExpressionDescriptor>();
    foundation::registerClass<QFNAction>();
    foundation::registerClass<QFNEventRule>();
    foundation::registerClass<QFNElementMetaData>();
    foundation::registerClass<QFNStoryParameters>();
    foundation::registerClass<QFNSceneParameters>();
    // The ambient timing curve is archived under the platform's timing-function class.
    foundation::registerClass<QFNMediaTimingFunction>(QStringLiteral("CAMediaTimingFunction"));
    // Archives written before the classes were registered name it by its own class.
    foundation::setClassAlias(QString::fromLatin1(QFNMediaTimingFunction::staticMetaObject.className()),
                              QStringLiteral("CAMediaTimingFunction"));
}

QList<const QMetaObject*> QFNModelArchiveClasses() {
    // Registering takes the class registry's write lock; readers on several threads
    // would queue behind each other for every archive.
    static std::once_flag registered;
    // Concurrent first callers wait here until registration has finished. The flag covers only
    // this path: a direct call to QFNRegisterModelClasses runs the registration again.
    std::call_once(registered, QFNRegisterModelClasses);
    // Narrower than the registered set: QFNSceneModel, the document classes and the parameter
    // classes are not named here.
    QList<const QMetaObject*> classes{&QFNModel::staticMetaObject,
                                      &QFNSceneLayerModel::staticMetaObject,
                                      &QFNExpressionDescriptor::staticMetaObject,
                                      &QFNAction::staticMetaObject,
                                      &QFNEventRule::staticMetaObject,
                                      &QFNElementMetaData::staticMetaObject,
                                      &QFNMediaTimingFunction::staticMetaObject};
    classes += QFNActionArchiveClasses();
    // Taken only after registration and the action list are done, so neither runs under this lock.
    // It is held until the concatenated copy exists.
    std::lock_guard lock(extraClassesLock);
    return classes + extraClasses();
}

void QFNAddModelArchiveClasses(const QList<const QMetaObject*>& classes) {
    std::lock_guard lock(extraClassesLock);
    // Null entries and repeats are skipped, comparing by meta-object pointer: adding {A, null, A}
    // to an empty list leaves {A}.
    for (const QMetaObject* cls : classes)
        if (cls && !extraClasses().contains(cls)) extraClasses().append(cls);
}
