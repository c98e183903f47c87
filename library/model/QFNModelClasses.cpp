#include "model/QFNModelClasses.h"

#include "model/QFNAction.h"
#include "model/QFNActionClasses.h"
#include "model/QFNElementMetaData.h"
#include "model/QFNEventRule.h"
#include "model/QFNMediaTimingFunction.h"
#include "model/QFNExpressionDescriptor.h"
#include "model/QFNModel.h"
#include "model/QFNSceneLayerModel.h"
#include "model/QFNStoryParameters.h"

#include <foundation/registry.h>

void QFNRegisterModelClasses() {
    QFNRegisterActionClasses();
    foundation::registerClass<QFNModel>();
    foundation::registerClass<QFNSceneLayerModel>();
    foundation::registerClass<QFNExpressionDescriptor>();
    foundation::registerClass<QFNAction>();
    foundation::registerClass<QFNEventRule>();
    foundation::registerClass<QFNElementMetaData>();
    foundation::registerClass<QFNStoryParameters>();
    foundation::registerClass<QFNSceneParameters>();
    // The ambient timing curve is archived under the platform's timing-function class.
    foundation::registerClass<QFNMediaTimingFunction>(QStringLiteral("CAMediaTimingFunction"));
}

QList<const QMetaObject*> QFNModelArchiveClasses() {
    QFNRegisterModelClasses();
    const QList<const QMetaObject*> classes{&QFNModel::staticMetaObject, &QFNSceneLayerModel::staticMetaObject,
            &QFNExpressionDescriptor::staticMetaObject, &QFNAction::staticMetaObject, &QFNEventRule::staticMetaObject,
            &QFNElementMetaData::staticMetaObject, &QFNMediaTimingFunction::staticMetaObject};
    return classes + QFNActionArchiveClasses();
}
