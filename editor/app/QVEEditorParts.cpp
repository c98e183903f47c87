/*
 * Wires the program's parts together once, at start-up, by handing functions and classes to the
 * code that will call them later. The editor page gets a factory for its child views and a maker
 * for its New Action window, and the inspector gets a stack view for each kind of object it can
 * show. The details view and the layer linking control both get presenters that end in the same
 * tutorial call. Most of the lambdas here run only later, when a page or a stack is needed, and
 * they capture nothing from this function.
 */
#include <platform/appkit/widgetdialogservice.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNEventRule.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/animation/QVEAnimationStackView.h>
#include <editor/animation/QVEAnimationTimeline.h>
#include <editor/animation/QVECreateActionWindow.h>
#include <editor/app/QVEEditorParts.h>
#include <editor/app/QVEShellLook.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <editor/dialogue/views/QVEDiscourseGrid.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/hub/details/QVEDetailsView.h>
#include <editor/inspector/QVEControlsView.h>
#include <editor/inspector/QVELayerLinkingControl.h>
#include <editor/interaction/views/QVEEventStackView.h>
#include <editor/interaction/views/QVEInteractionManagerView.h>
#include <editor/onboarding/QVETutorial.h>
#include <editor/panel/QVEPanelView.h>
#include <editor/project/QVEProjectSnapshotResults.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <QPointer>

void QVEInstallEditorParts() {
    QVEProjectSnapshotResults::setDialogueLineCounter(
        [](const QFNSceneModel::BinList& bins) { return QVEDiscourseModelEditing::numberOfLines(bins); });

    appkit::WidgetDialogService::install(shelllook::dressPanel);
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    // Canvas, details, controls and panel are created with the given parent. The event grid,
    // timeline and dialogue grid start without one and are handed to the details view through its
    // struct.
    QVEEditorViewController::setChildViewFactory([](QWidget* parent) {
        QVEEditorViewController::ChildViews views;
        views.canvas = new QVECanvasView(parent);
        QVEDetailsView::DetailViews details;
        details.eventGrid = new QVEInteractionManagerView();
        details.timeline = new QVEAnimationTimeline();
        details.discourseGrid = new QVEDiscourseGrid();
        auto* detailsView = new QVEDetailsView(details, parent);
        // A step without a focus widget is dropped, because the window to show it over is taken
        // from that widget.
        detailsView->setTutorialPresenter(
            [](const QString& tutorial, const QString& message, QWidget* focus, double radius) {
                if (focus) QVETutorial::showTutorialFor(tutorial, message, focus, focus->window(), radius);
            });
        views.details = detailsView;
        views.controls = new QVEControlsView(parent);
        views.panel = QVEPanelView::forEditor(parent);
        return views;
    });
    // One New Action window per page, kept for the next time.
    QVEEditorViewController::setCreateActionWindowMaker([](QVEEditorViewController* page) {
        // The returned function holds the window through a QPointer, so it may outlive it. Once
        // the window is gone a call returns at once and the completion never runs.
        QPointer<QVECreateActionWindow> window = new QVECreateActionWindow(page);
        return [window](const QString& name, const QList<QFNModelRef>& layers,
                        std::function<void(const QFNAnimationRef&)> completion) {
            if (!window) return;
            // Name and layers are set before showing: the window is reused, and would otherwise
            // appear with the values of the previous call.
            window->setActionName(name);
            window->setPossibleAffectedLayersModels(layers);
            window->showWindowWithCompletion(std::move(completion));
        };
    });
    QVEControlsView::registerStack(&QFNEventRule::staticMetaObject,
                                   [](const foundation::ObjectRef&) { return new QVEEventStackView(); });
    QVEControlsView::registerStack(&QFNAnimation::staticMetaObject,
                                   [](const foundation::ObjectRef&) { return new QVEAnimationStackView(false); });
    // Single animations and action groups share one view class; the flag tells them apart, false
    // for an animation and true for a group.
    QVEControlsView::registerStack(&QFNActionGroup::staticMetaObject,
                                   [](const foundation::ObjectRef&) { return new QVEAnimationStackView(true); });
    QVELayerLinkingControl::setCoachMarkPresenter(
        [](const QString& identifier, const QString& message, QWidget* focus, QWidget* window) {
            QVETutorial::showTutorialFor(identifier, message, focus, window);
        });
}
