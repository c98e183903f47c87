#pragma once

// The editor page's property edits: every value a view reports comes here. An edit is
// one undo step (named from "ActionNames"), writes the value, has the root model marked
// changed and refreshes what the key and the item's class call for. What belongs to the
// page (its undo manager, the edited model, thumbnails, the asset library) it asks of
// its host. Main thread only.

#include <platform/foundation/object.h>
#include <platform/foundation/undomanager.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNSceneLayerModel.h>
#include <editor/hub/QVECanvasViewBase.h>
#include <editor/hub/QVEControlsViewBase.h>
#include <editor/hub/QVEDetailsViewBase.h>
#include <editor/hub/QVEPanelViewBase.h>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

extern const QString QVEActionNamesTable; // "ActionNames"
// The key under which the Layers section reports its visibility checkboxes.
extern const QString QVEVisibilityKey; // "visibility"

class QVEEditPipeline : public std::enable_shared_from_this<QVEEditPipeline> {
public:
    // What the page gives its edits.
    class Host {
    public:
        virtual ~Host() = default;
        virtual std::shared_ptr<foundation::UndoManager> undoManager() const = 0;
        virtual QFNModelRef editedModel() const = 0;
        virtual void markRootModelChanged() = 0;
        virtual void markModelChanged(const QFNModelRef& root) = 0;
        // The root whose lists hold the rule: the edited model or a linked object's.
        virtual QFNModelRef rootModelFor(const QFNEventRuleRef& rule) = 0;
        // Every action of the edited model and of what it links: their keyframes are watched.
        virtual QList<QFNActionRef> editedActions() = 0;
        // "linkedName": the asset library chooses, the choice is the edit.
        virtual void linkAsset(const foundation::ObjectRef& item) = 0;
        // "addKeyframe" on an animation: one new keyframe, one undo step.
        virtual void addKeyframe(const QFNAnimationRef& animation) = 0;
        // The model's look changed: the page's thumbnail and its parents' are made again.
        virtual void previewChanged(const QFNModelRef& model) = 0;
        virtual void clearCachedThumbnailForModel(const QFNModelRef& model) = 0;
        // The canvas is told to update the model's node (influence: QVENodeInfluence bits).
        virtual void modelNodeChanged(const QFNModelRef& model, quint64 influence) { (void)model, (void)influence; }
        virtual void usageEvent(const QString& event, const QVariantMap& properties) = 0;
    };
    struct Views {
        QVECanvasViewBase* canvas = nullptr;
        QVEDetailsViewBase* details = nullptr;
        QVEPanelViewBase* panel = nullptr;
        QVEControlsViewBase* controls = nullptr;
    };

    // Every view is set; undo closures hold the pipeline weakly, so it lives in a shared_ptr.
    static std::shared_ptr<QVEEditPipeline> make(Host& host, const Views& views);

    // A view's report: unchanged values register nothing; the special keys take their own way.
    void editorChildViewUpdatedValue(const QVariant& value, const QString& key, const foundation::ObjectRef& item);
    // One value with undo, unconditionally: also what undo and redo run.
    void updateItem(const foundation::ObjectRef& item, const QVariant& value, const QString& key);
    // Remembers what every keyframe of the edited model holds (the undo of a reported keyframe change).
    void snapshotKeyframes();
    // Layers whose rotation is shown again once the canvas has updated; taking them empties the list.
    QList<QFNModelRef> modelsNeedingRotationPreview() const { return modelsNeedingRotationPreview_; }
    QList<QFNModelRef> takeModelsNeedingRotationPreview();

    // Where "editor/ActionNames.strings" is found when the main bundle has no such table.
    static void setEditorResourcesFolder(const QString& folder);
    // Undo action name for a key and value from "ActionNames"; empty when the table has none.
    static QString actionNameForKey(const QString& key, const QVariant& value);
    // Names the step being registered, unless it is an undo.
    static void nameAction(foundation::UndoManager& undo, const QString& key, const QVariant& value);
    // The canvas influence of an edit of a model's key (QVENodeInfluence bits).
    static quint64 influenceForKey(const QFNModelRef& model, const QString& key);

private:
    QVEEditPipeline(Host& host, const Views& views);
    // The keys the edit path treats apart from others, and what an edit of a key of a class
    // calls for: worked out once for each pair.
    enum class EditKey : quint8;
    struct EditPlan;
    static EditKey editKey(const QString& key);
    static const EditPlan& editPlan(const foundation::ObjectRef& item, const QString& key);
    void applyValue(const foundation::ObjectRef& item, const QVariant& value, const QString& key, QVariant old,
                    const EditPlan& plan);
    void applyActionKey(const foundation::ObjectRef& item, const QVariant& value, const QString& key, EditKey edit);
    void afterActionUndo(const foundation::ObjectRef& item, const QString& key, EditKey edit);
    void refreshForKey(const foundation::ObjectRef& item, const QVariant& value, EditKey edit);
    void refreshForClass(const foundation::ObjectRef& item, const QVariant& value, const EditPlan& plan);
    void toggleVisibility(const QFNModelRef& model, bool visible);
    // "addAction" reads nothing to write back: undo restores the rule's effects as they were.
    void addEffectToRule(const QFNEventRuleRef& rule, const QVariant& value);
    void swapExpressions(const QFNSceneLayerModelRef& layer, const QVariant& to, const QVariant& back);
    void reinsertKeyframe(const QFNAnimationRef& animation, const std::shared_ptr<QFNAnimationKeyframe>& keyframe,
                          qsizetype index);
    void restoreKeyframe(const QFNAnimationRef& animation, const std::shared_ptr<QFNAnimationKeyframe>& keyframe,
                         const QVariantMap& to, const QVariantMap& back);

    Host& host_;
    QPointer<QVECanvasViewBase> canvas_;
    QPointer<QVEDetailsViewBase> details_;
    QPointer<QVEPanelViewBase> panel_;
    QPointer<QVEControlsViewBase> controls_;
    bool editedAmbientAnimation_ = false;
    QList<QFNModelRef> modelsNeedingRotationPreview_;
    // What each keyframe held when last seen: the undo of a reported keyframe change.
    QHash<const void*, QVariantMap> keyframeStates_;
};
