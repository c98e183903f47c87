/*
 * Turns calls across the editor's view protocols into lines of text that a test reads back from a
 * CallLog. RecordingEditor owns its log and is wired to a view by adopt, while the view fakes
 * write to a log passed in, so fakes built on the same log interleave their lines in call order.
 * Answers come from public fields that a test fills beforehand, and plain queries such as layers
 * or currentSection leave no line. The lines carry mostly counts, names and flags, so some calls
 * also keep their arguments in fields.
 */
#pragma once

// Recording fakes of the editor page's protocols, for the tests of its views and of the
// editor itself. Every call is written down as a line ("selectItems 2 extend=0") so a
// test compares the order of what happened. RecordingEditor stands where the editor
// stands for a view under test; the Recording*View classes stand for views while the
// editor is tested.

#include <editor/hub/QVECanvasViewBase.h>
#include <editor/hub/QVEControlsViewBase.h>
#include <editor/hub/QVEDetailsViewBase.h>
#include <editor/hub/QVEEditorChildView.h>
#include <editor/hub/QVEPanelViewBase.h>

#include <QStringList>

#include <memory>

namespace hubfakes {

// Lines are appended without merging, so a call made twice shows up as two equal lines.
struct CallLog {
    QStringList calls;
    void add(const QString& call) { calls << call; }
    // The calls that start with the prefix, in order.
    QStringList with(const QString& prefix) const {
        QStringList out;
        // The match is on plain text, so a short prefix can catch several calls: "panel
        // reloadLayer" finds both the reloadLayersList and the reloadLayerRows lines.
        for (const QString& c : calls)
            if (c.startsWith(prefix)) out << c;
        return out;
    }
    // Only the lines go; what the fakes keep in fields, such as edits or lastSelection, stays.
    void clear() { calls.clear(); }
};

// Only the number of items enters the line, not which they are: three items under "didSelect"
// without extending give "didSelect 3 extend=0".
inline QString describe(const QString& name, const QVEItemList& items, bool extending) {
    return QStringLiteral("%1 %2 extend=%3").arg(name).arg(items.size()).arg(int(extending));
}

// The editor as a view sees it: reports are logged, values kept, questions answered from fields.
class RecordingEditor : public QVEEditorChildViewDelegate,
                        public QVEEditorChildViewDataSource,
                        public QVECanvasViewDataSource,
                        public QVECanvasViewDelegate,
                        public QVEOutletDataSource,
                        public QVEPanelViewDelegate,
                        public QVEControlsViewDelegate {
public:
    // One reported value change in full, since its log line names only the key. The view is a
    // plain pointer and may be followed only while that view lives.
    struct Edit {
        QVEEditorChildView* view = nullptr;
        QVariant value;
        QString key;
        foundation::ObjectRef item;
    };
    CallLog log;
    // Gains one entry per "updatedValue" line, in the same order. Clearing the log alone leaves
    // the entries here, and the two then no longer line up.
    std::vector<Edit> edits;
    // Each report replaces the whole list, even when extending is set, so these hold the last
    // argument and not an accumulated selection.
    QVEItemList lastSelection, lastFocus;
    QFNModelRef rootModel;
    // This list and the two hashes below are returned as they stand when the view asks. Changing
    // them notifies nobody, so a test has to make the view reload afterwards.
    QFNModelSet layerList;
    QHash<QString, QFNActionSet> actionLists;
    QHash<QString, QFNEventRuleSet> ruleLists;
    QList<QFNModelRef> visibleModelsHidden; // canvasViewShouldRenderModel answers false for these

    // Makes the fake the view's delegate and data source (and the canvas's, panel's, inspector's).
    void adopt(QVEEditorChildView* view) {
        // Every child view gets these two roles; the casts below yield null for other kinds and
        // add the roles of a canvas, panel or controls view. The view is handed a bare pointer to
        // this fake, which must therefore outlive the view's use of it.
        view->setEditorChildViewDelegate(this);
        view->setEditorChildViewDataSource(this);
        if (auto* canvas = qobject_cast<QVECanvasViewBase*>(view)) {
            canvas->setCanvasDataSource(this);
            canvas->setCanvasDelegate(this);
            canvas->setOutletDataSource(this);
        }
        if (auto* panel = qobject_cast<QVEPanelViewBase*>(view)) panel->setPanelDelegate(this);
        if (auto* controls = qobject_cast<QVEControlsViewBase*>(view)) controls->setControlsDelegate(this);
    }

    void editorChildViewUpdatedValue(QVEEditorChildView* view, const QVariant& value, const QString& key,
                                     const foundation::ObjectRef& item) override {
        edits.push_back({view, value, key, item});
        log.add(QStringLiteral("updatedValue ") + key);
    }
    void editorChildViewDidSelect(QVEEditorChildView*, const QVEItemList& items, bool extending) override {
        lastSelection = items;
        log.add(describe(QStringLiteral("didSelect"), items, extending));
    }
    void editorChildViewDidFocus(QVEEditorChildView*, const QVEItemList& items, bool extending) override {
        lastFocus = items;
        log.add(describe(QStringLiteral("didFocus"), items, extending));
    }

    QFNModelSet layers() override { return layerList; }
    QHash<QString, QFNActionSet> actions() override { return actionLists; }
    QHash<QString, QFNEventRuleSet> eventRules() override { return ruleLists; }
    void requestThumbnailForModel(const QFNModelRef& model, qint64 pixels, bool opaque,
                                  const ImageCompletion& completion) override {
        // A null model leaves the ID empty but keeps both spaces, as in "requestThumbnail  64".
        log.add(QStringLiteral("requestThumbnail %1 %2").arg(model ? model->documentID() : QString()).arg(pixels));
        (void)opaque;
        // The completion runs before this call returns, so the caller must be ready for its answer
        // while still asking. The image has the requested size, but its pixels are not filled in:
        // test the size, not the contents.
        if (completion) completion(QImage(QSize(int(pixels), int(pixels)), QImage::Format_ARGB32));
    }

    bool canvasViewShouldRenderModel(QVECanvasViewBase*, const QFNModelRef& model) override {
        // Models are shown unless listed, so an empty list renders everything.
        return !visibleModelsHidden.contains(model);
    }
    void canvasViewWillBeginUpdate(QVECanvasViewBase*) override { log.add(QStringLiteral("canvasWillBeginUpdate")); }
    void canvasViewDidFinishUpdate(QVECanvasViewBase*) override { log.add(QStringLiteral("canvasDidFinishUpdate")); }
    void canvasViewWillBeginAnimations(QVECanvasViewBase*, double beginTime) override {
        // The time is printed without trailing zeros: 100.0 gives "canvasWillBeginAnimations 100".
        log.add(QStringLiteral("canvasWillBeginAnimations %1").arg(beginTime));
    }
    void canvasViewDidFinishAnimations(QVECanvasViewBase*) override {
        log.add(QStringLiteral("canvasDidFinishAnimations"));
    }
    void canvasViewDidRenameSceneToName(QVECanvasViewBase*, const QString& name) override {
        log.add(QStringLiteral("canvasDidRenameScene ") + name);
    }
    void requestRootModelWithCompletion(const std::function<void(const QFNModelRef&)>& completion) override {
        // Answers within the call with rootModel as it stands, even if the test has not set it,
        // and leaves no line in the log.
        if (completion) completion(rootModel);
    }
    // Sections are logged as numbers, so an expected line is best built from the section constant.
    void panelWillHideSection(quint64 section) override { log.add(QStringLiteral("panelWillHide %1").arg(section)); }
    void panelDidShowSection(quint64 section) override { log.add(QStringLiteral("panelDidShow %1").arg(section)); }
    // The object passed along is dropped; only the key can be checked.
    void controlActivatedForKey(const QString& key, const foundation::ObjectRef&) override {
        log.add(QStringLiteral("controlActivated ") + key);
    }
};

// Views that log what the editor asks of them; all four share one log.
class RecordingCanvas : public QVECanvasViewBase {
public:
    // The log is held by reference and not owned. A view with a parent is deleted by that parent,
    // so the log should be declared before both.
    explicit RecordingCanvas(CallLog& log, QWidget* parent = nullptr) : QVECanvasViewBase(parent), log_(log) {}
    void selectItems(const QVEItemList& items, bool extending) override {
        log_.add(describe(QStringLiteral("canvas selectItems"), items, extending));
    }
    void focusItems(const QVEItemList& items, bool extending) override {
        log_.add(describe(QStringLiteral("canvas focusItems"), items, extending));
    }
    void panelDidShowSection(quint64 section) override {
        // The leading "canvas" separates this line from the one RecordingEditor writes for its
        // method of the same name, "panelDidShow" and the number.
        log_.add(QStringLiteral("canvas panelDidShow %1").arg(section));
    }
    void windowDidBecomeKey() override { log_.add(QStringLiteral("canvas windowDidBecomeKey")); }
    void redrawScene() override { log_.add(QStringLiteral("canvas redrawScene")); }
    void resetAndRedrawScene() override { log_.add(QStringLiteral("canvas resetAndRedrawScene")); }
    void updatedNodeForModel(const QFNModelRef& model, quint64 influence) override {
        // A null model gives an empty name, so influence 4 reads "canvas updatedNode  4" with two
        // spaces.
        log_.add(QStringLiteral("canvas updatedNode %1 %2").arg(model ? model->name() : QString()).arg(influence));
    }
    void kickRotationOfNodeForModel(const QFNModelRef& model) override {
        log_.add(QStringLiteral("canvas kickRotation ") + (model ? model->name() : QString()));
    }
    void updateCurrentAnimation() override { log_.add(QStringLiteral("canvas updateCurrentAnimation")); }
    void setAssetManager(const QVEDesktopAssetManagerRef&) override {
        log_.add(QStringLiteral("canvas setAssetManager"));
    }
    void runAnimations(const QList<std::shared_ptr<QFNAnimation>>& animations) override {
        // Nothing is played and no finish is reported from here; a test that needs the end of a
        // run must send it itself. The shared pointers keep the animations alive until the next
        // call replaces them.
        ran = animations;
        log_.add(QStringLiteral("canvas runAnimations %1").arg(animations.size()));
    }
    QList<std::shared_ptr<QFNAnimation>> ran; // the last animations handed over

private:
    CallLog& log_;
};

// Logs commands without acting on them: starting the timeline or selecting items changes nothing
// that currentAnimations answers.
class RecordingDetails : public QVEDetailsViewBase {
public:
    explicit RecordingDetails(CallLog& log, QWidget* parent = nullptr) : QVEDetailsViewBase(parent), log_(log) {}
    void selectItems(const QVEItemList& items, bool extending) override {
        log_.add(describe(QStringLiteral("details selectItems"), items, extending));
    }
    void focusItems(const QVEItemList& items, bool extending) override {
        log_.add(describe(QStringLiteral("details focusItems"), items, extending));
    }
    void reloadAnimationTimeline() override { log_.add(QStringLiteral("details reloadAnimationTimeline")); }
    void setAnimationTimelinePlaying(bool playing, double beginTime) override {
        // Playing from 1.5 gives "details setPlaying 1 1.5".
        log_.add(QStringLiteral("details setPlaying %1 %2").arg(int(playing)).arg(beginTime));
    }
    void reloadDiscourseGrid() override { log_.add(QStringLiteral("details reloadDiscourseGrid")); }
    void updateScrubbedAnimations() override { log_.add(QStringLiteral("details updateScrubbedAnimations")); }
    QList<QFNAnimationRef> currentAnimations() const override { return shown; }
    // Set by the test; the fake itself does not change it.
    QList<QFNAnimationRef> shown;

private:
    CallLog& log_;
};

// Remembers the index, the hidden models and the dialogue flag it was told, so the editor can read
// its own changes back, while the setters still log each call.
class RecordingPanel : public QVEPanelViewBase {
public:
    explicit RecordingPanel(CallLog& log, QWidget* parent = nullptr) : QVEPanelViewBase(parent), log_(log) {}
    void selectItems(const QVEItemList& items, bool extending) override {
        log_.add(describe(QStringLiteral("panel selectItems"), items, extending));
    }
    void focusItems(const QVEItemList& items, bool extending) override {
        log_.add(describe(QStringLiteral("panel focusItems"), items, extending));
    }
    void reloadData() override { log_.add(QStringLiteral("panel reloadData")); }
    void reloadLayersList() override { log_.add(QStringLiteral("panel reloadLayersList")); }
    void reloadLayerRows(const QFNModelRef& model, bool parents) override {
        log_.add(
            QStringLiteral("panel reloadLayerRows %1 %2").arg(model ? model->name() : QString()).arg(int(parents)));
    }
    void reloadActionsList() override { log_.add(QStringLiteral("panel reloadActionsList")); }
    void reloadEventsList() override { log_.add(QStringLiteral("panel reloadEventsList")); }
    void reloadDiscourseList() override { log_.add(QStringLiteral("panel reloadDiscourseList")); }
    void expandModelInLayers(const QFNModelRef& model) override {
        // Here a null model is spelled out as "(root)", unlike the lines that leave the name
        // empty.
        log_.add(QStringLiteral("panel expand ") + (model ? model->name() : QStringLiteral("(root)")));
    }
    void revealEventRule(const QFNEventRuleRef&, const QString& trigger) override {
        // The rule itself is not recorded, only the trigger.
        log_.add(QStringLiteral("panel revealEventRule ") + trigger);
    }
    void setDialogueSectionHidden(bool on) override {
        dialogueHidden = on;
        log_.add(QStringLiteral("panel dialogueHidden %1").arg(int(on)));
    }
    int currentIndex() const override { return index; }
    void setCurrentIndex(int i) override {
        // Takes any number and logs even when the index stays the same; section is left as it was.
        index = i;
        log_.add(QStringLiteral("panel setCurrentIndex %1").arg(i));
    }
    quint64 currentSection() const override { return section; }
    // Logged only: currentIndex goes on answering the earlier index.
    void setToContentAtIndex(int i) override { log_.add(QStringLiteral("panel setToContentAtIndex %1").arg(i)); }
    QWidget* addButtonForSection(quint64 s) const override {
        // Sections other than the actions have no button, and actionsAdd is null too until a test
        // supplies a widget, which the fake does not own.
        return s == QVEPanelSectionTypeActions ? actionsAdd : nullptr;
    }
    bool isModelVisible(const QFNModelRef& model) const override { return !hidden.contains(model); }
    void setModelVisible(const QFNModelRef& model, bool visible) override {
        // Removing first keeps a model in the list at most once, so hiding it twice and showing it
        // once makes it visible again. The line tells the flag but not the model.
        hidden.removeAll(model);
        if (!visible) hidden << model;
        log_.add(QStringLiteral("panel setModelVisible %1").arg(int(visible)));
    }

    int index = 0;
    // Starts at the layers and moves only when a test assigns it.
    quint64 section = QVEPanelSectionTypeLayers;
    bool dialogueHidden = false;
    QList<QFNModelRef> hidden;
    QWidget* actionsAdd = nullptr;

private:
    CallLog& log_;
};

// Keeps no state besides the log reference, so the lines are all a test can check.
class RecordingControls : public QVEControlsViewBase {
public:
    explicit RecordingControls(CallLog& log, QWidget* parent = nullptr) : QVEControlsViewBase(parent), log_(log) {}
    void selectItems(const QVEItemList& items, bool extending) override {
        log_.add(describe(QStringLiteral("controls selectItems"), items, extending));
    }
    void focusItems(const QVEItemList& items, bool extending) override {
        log_.add(describe(QStringLiteral("controls focusItems"), items, extending));
    }
    void reloadData() override { log_.add(QStringLiteral("controls reloadData")); }
    void expandSectionsTitled(const QStringList& titles) override {
        // Titles "Size" and "Color" give "controls expand Size,Color"; an empty list leaves the
        // line ending in a space.
        log_.add(QStringLiteral("controls expand ") + titles.join(QLatin1Char(',')));
    }

private:
    CallLog& log_;
};

} // namespace hubfakes
