#pragma once

// The structural edits the Layers section asks of the editor; each is undoable unless
// noted, and the editor reloads the lists afterwards.

#include <library/model/QFNModel.h>
#include <library/model/QFNSceneLayerModel.h>

#include <QList>
#include <QUrl>

#include <functional>

class QVELayerFormationDelegate {
public:
    virtual ~QVELayerFormationDelegate() = default;
    // Inserted first in the edited model.
    virtual void addNewLayer(const QFNSceneLayerModelRef& layer) = 0;
    virtual void uploadLayerURLs(const QList<QUrl>&, const QFNModelRef& /*toLayer*/, qsizetype /*index*/) {}
    // Under the target (none: the edited model) at the index; a negative index is 0.
    virtual void moveLayer(const QFNModelRef& layer, const QFNModelRef& toLayer, qsizetype index) = 0;
    virtual void removeLayer(const QFNModelRef& layer) = 0;
    // The completion gets the new layer, or none when the window was cancelled.
    virtual void showCreateLayerWindowWithCompletion(std::function<void(const QFNSceneLayerModelRef&)> completion) = 0;
    // Not undoable.
    virtual void convertLayerToSmartObject(const QFNModelRef& layer) = 0;
};
