#include <library/model/QFNCoding.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/desktop/QFNDesktopLibrary.h>
#include <library/desktop/QFNModelEditing.h>

void QFNDesktopLibrary::install() {
    static const QFNDesktopLibrary form;
    QFNRegisterModelClasses();
    QFNLibraryVariant::install(&form);
}

namespace {

// Each submodel has connected its own submodels when it was read, so one level
// is enough, and a damaged archive whose tree holds itself cannot loop here.
void adoptDirectSubmodels(QFNModel& model) {
    const QFNModelRef self = std::dynamic_pointer_cast<QFNModel>(model.ref());
    for (const QFNModelRef& submodel : model.submodels())
        if (submodel) submodel->setParentModel(self);
}

} // namespace

void QFNDesktopLibrary::didReadSubmodels(QFNModel& model) const { adoptDirectSubmodels(model); }

void QFNDesktopLibrary::didDuplicateSubmodels(QFNModel& copy) const { adoptDirectSubmodels(copy); }

void QFNDesktopLibrary::didReadSceneModelPart(QFNSceneModel& scene, foundation::KeyedUnarchiver& coder) const {
    if (scene.documentVersion() >= 2.0 || !QFNCoding::containsValueForKey(coder, QFNSceneLayersKey)) return;
    const auto self = std::dynamic_pointer_cast<QFNSceneModel>(scene.ref());
    if (!self) return;
    for (const auto& layer : qfnDecodedObjectsOf<QFNModel>(QFNCoding::decodeObjectForKey(coder, QFNSceneLayersKey)))
        QFNModelEditing::addModel(self, layer);
}
