#pragma once

// What the editor asks of its canvas, and the two protocols by which the canvas asks
// and tells the editor. The canvas view derives from this class and overrides the
// calls; the defaults do nothing, so the page works without a canvas.

#include <library/model/QFNAnimation.h>
#include <library/model/QFNModel.h>
#include <editor/hub/QVEEditorChildView.h>
#include <editor/hub/QVEEventRuleFormationDelegate.h>
#include <editor/project/QVEDesktopAssetManager.h>

#include <functional>

class QVECanvasViewBase;

class QVECanvasViewDataSource {
public:
    virtual ~QVECanvasViewDataSource() = default;
    // No while the Layers section hides the layer.
    virtual bool canvasViewShouldRenderModel(QVECanvasViewBase* canvas, const QFNModelRef& model) = 0;
};

class QVECanvasViewDelegate {
public:
    virtual ~QVECanvasViewDelegate() = default;
    virtual void canvasViewWillBeginUpdate(QVECanvasViewBase* canvas) = 0;
    // After every completed node update: the editor writes a pending thumbnail then.
    virtual void canvasViewDidFinishUpdate(QVECanvasViewBase* canvas) = 0;
    virtual void canvasViewWillBeginAnimations(QVECanvasViewBase* canvas, double beginTime) = 0;
    virtual void canvasViewDidFinishAnimations(QVECanvasViewBase* canvas) = 0;
    // The author renamed the edited scene in the canvas title.
    virtual void canvasViewDidRenameSceneToName(QVECanvasViewBase* canvas, const QString& name) = 0;
};

// The edited root model, for views that only need the model.
class QVEOutletDataSource {
public:
    virtual ~QVEOutletDataSource() = default;
    // Calls the block at once; a null block does nothing.
    virtual void requestRootModelWithCompletion(const std::function<void(const QFNModelRef&)>& completion) = 0;
};

class QVECanvasViewBase : public QVEEditorChildView {
    Q_OBJECT
public:
    using QVEEditorChildView::QVEEditorChildView;

    QVECanvasViewDataSource* canvasDataSource() const { return canvasDataSource_; }
    void setCanvasDataSource(QVECanvasViewDataSource* dataSource) { canvasDataSource_ = dataSource; }
    QVECanvasViewDelegate* canvasDelegate() const { return canvasDelegate_; }
    void setCanvasDelegate(QVECanvasViewDelegate* delegate) { canvasDelegate_ = delegate; }
    QVEOutletDataSource* outletDataSource() const { return outletDataSource_; }
    void setOutletDataSource(QVEOutletDataSource* dataSource) { outletDataSource_ = dataSource; }
    // Takes the rules that trigger tiles dropped on layers make.
    QVEEventRuleFormationDelegate* eventRuleFormationDelegate() const { return eventRuleFormationDelegate_; }
    void setEventRuleFormationDelegate(QVEEventRuleFormationDelegate* delegate) {
        eventRuleFormationDelegate_ = delegate;
    }

    virtual void setAssetManager(const QVEDesktopAssetManagerRef& assetManager) { (void)assetManager; }
    // Redraw from the cached nodes.
    virtual void redrawScene() {}
    // Drop every cached node and queued animation, then redraw (a new edited model).
    virtual void resetAndRedrawScene() {}
    // influence: QVENodeInfluence bits.
    virtual void updatedNodeForModel(const QFNModelRef& model, quint64 influence) { (void)model, (void)influence; }
    // A push that shows a layer's new rotation physics.
    virtual void kickRotationOfNodeForModel(const QFNModelRef& model) { (void)model; }
    // The path of the animation being previewed, after a keyframe was added.
    virtual void updateCurrentAnimation() {}
    // Plays copies the editor prepared (speed 0: frozen at their offset); pauses the last run.
    virtual void runAnimations(const QList<std::shared_ptr<QFNAnimation>>& animations) { (void)animations; }
    virtual void pauseAnimations() {}

private:
    QVECanvasViewDataSource* canvasDataSource_ = nullptr;
    QVECanvasViewDelegate* canvasDelegate_ = nullptr;
    QVEOutletDataSource* outletDataSource_ = nullptr;
    QVEEventRuleFormationDelegate* eventRuleFormationDelegate_ = nullptr;
};
