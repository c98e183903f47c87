// The editor's dialogue edits: new lines, moves, deletions, topics, and the list of
// every line. Each edit is one step of undo and redo, restoring the conversations it
// touched exactly as they were.

#include <library/model/QFNSceneModel.h>
#include <editor/dialogue/QVEDiscourseBinSnapshot.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/widgets/controls/QVEButton.h>
#include <library/desktop/QFNDiscourseEditing.h>

#include <QMessageBox>

namespace {

// Turns dialogue commands from the preview and the new-line window into undoable edits of the
// scene's conversation bins. The commands check their input and hand a small closure to
// recordDialogueEdit, which runs it between two snapshots of all bins and gives recordEdit one
// closure for each direction. Undo and redo therefore put back snapshots and do not run the edit
// again. The refresh passed along rebuilds discourseLines_, the list shared with the panel and the
// details view. A closure that returns false leaves no undo step.
const QString kDeleteLine = QStringLiteral("Delete Line");

using BinSnapshots = QList<QPair<QFNDiscourseBinRef, QVEDiscourseBinSnapshot>>;

// Each bin's ref is kept beside its snapshot, so restore writes into the same bin objects that
// were read. All conversations are taken, not just the one being edited, because a move can touch
// two of them.
BinSnapshots snapshotsOf(const QFNSceneModel& scene) {
    BinSnapshots snapshots;
    for (const QFNDiscourseBinRef& bin : QVEDiscourseModelEditing::bins(scene))
        snapshots << QPair{bin, QVEDiscourseBinSnapshot(*bin)};
    return snapshots;
}

void restore(const BinSnapshots& snapshots) {
    for (const auto& [bin, snapshot] : snapshots) snapshot.restore(*bin);
}

} // namespace

// Gives null when no model is open or the open model is not a scene. The dialogue commands test
// for that first, so they do nothing outside a scene.
QFNSceneModelRef QVEEditorViewController::editedScene() const {
    return std::dynamic_pointer_cast<QFNSceneModel>(model_);
}

// The edit runs exactly once, before this returns, and is not stored. That is why callers may
// capture their locals by reference; a closure kept for later would need copies. The result says
// whether the edit was applied and recorded.
bool QVEEditorViewController::recordDialogueEdit(const std::function<bool()>& edit, const QString& name) {
    const QFNSceneModelRef scene = editedScene();
    if (!scene) return false;
    const BinSnapshots before = snapshotsOf(*scene);
    struct State {
        bool done = false;
        bool changed = false;
        BinSnapshots after;
    };
    // Shared ownership keeps the after snapshots alive inside the redo closure once this method
    // has returned.
    auto state = std::make_shared<State>();
    // A first pass tells whether the edit applies; a refused one records nothing.
    state->changed = edit();
    // Nothing is rolled back on this path, so an edit that returns false must have left the bins
    // untouched.
    if (!state->changed) return false;
    // The result has to be captured before the bins are put back, or redo would hold the old
    // state.
    state->after = snapshotsOf(*scene);
    // Back to the starting point, so that recordEdit is called with the conversations as they were
    // before the edit.
    restore(before);
    // Undo entries may outlive the controller; the QPointer turns null when it is destroyed. The
    // snapshots are still restored then, and just the refresh is skipped.
    QPointer<QVEEditorViewController> self(this);
    recordEdit(
        scene.get(), scene, [state] { restore(state->after); }, [before] { restore(before); },
        [self] {
            if (!self) return;
            self->reloadDiscourseList();
            // A moved line has another name and trigger; the inspector shows them.
            self->controls_->reloadData();
        },
        name);
    return true;
}

// Looks at the open model first, then at its submodels. No match gives a null string, while a
// match without a name gives "Unnamed". The test is isNull, so a name that was set to an empty
// text comes back empty.
QString QVEEditorViewController::displayNameForID(const QString& documentID) const {
    if (!model_) return QString();
    QList<QFNModelRef> models{model_};
    for (const QFNModelRef& model : model_->allSubmodels()) models << model;
    for (const QFNModelRef& model : models) {
        if (!model || model->documentID() != documentID) continue;
        return model->name().isNull() ? QStringLiteral("Unnamed") : model->name();
    }
    return QString();
}

// Rebuilds the list from nothing. It is cleared even when there is no scene, so lines of an
// earlier model cannot linger, and the views are told to reload only after it is complete.
void QVEEditorViewController::reloadDiscourseList() {
    discourseLines_.clear();
    if (const QFNSceneModelRef scene = editedScene()) {
        const auto bins = QVEDiscourseModelEditing::bins(*scene);
        const auto lookup = [this](const QString& id) { return displayNameForID(id); };
        for (const QFNDiscourseBinRef& bin : bins) {
            if (!bin) continue;
            const auto lines = QVEDiscourseModelEditing::allLinesWithFullName(*bin, true, lookup);
            for (const QFNDiscourseLineRef& line : lines) {
                // With a single conversation the names stay as they are. With two, a line "Hello"
                // in "Intro" is listed as "Intro Hello". Both markers are filled in one call, so a
                // conversation name that contains "%2" is not filled a second time.
                if (bins.size() > 1) line->setName(QStringLiteral("%1 %2").arg(bin->name(), line->name()));
                discourseLines_ << line;
            }
        }
    }
    panel_->reloadDiscourseList();
    details_->reloadDiscourseGrid();
}

bool QVEEditorViewController::addDiscourseLine(const QFNDiscourseLineRef& line, qint64 topicIndex) {
    const QFNSceneModelRef scene = editedScene();
    if (!scene || !line || topicIndex < 0) return false;
    // A line without a trigger is allowed; its location then carries an empty trigger ID.
    const QFNElementMetaDataRef trigger = line->triggerMetaData();
    const QString triggerID = trigger ? trigger->documentID() : QString();
    const bool added = recordDialogueEdit(
        [&] {
            // New lines go to the first conversation. With three topics the indexes 0 to 3 are
            // accepted, 3 asking for a new topic, and 4 is refused before anything is changed.
            const QFNDiscourseBinRef first = QVEDiscourseModelEditing::binAt(*scene, 0);
            // A topic may be one past the last: the window offers a new one.
            if (!first || topicIndex > first->count()) return false;
            QVEDiscourseModelEditing::addLine(*first, line, QVEDiscourseLineLocation(0, triggerID, topicIndex, -1, 0),
                                              true);
            return true;
        },
        QStringLiteral("New Line"));
    // Reported only for a line that was really added, and only when a listener is set.
    if (added && usageEvents_)
        usageEvents_(QStringLiteral("Dialogue"), {{QStringLiteral("Activity"), QStringLiteral("Add")}});
    return added;
}

bool QVEEditorViewController::dialoguePreviewMoveLine(const QVEDiscourseLineLocation& from,
                                                      const QVEDiscourseLineLocation& to, bool createNewSequence) {
    const QFNSceneModelRef scene = editedScene();
    if (!scene) return false;
    return recordDialogueEdit(
        [&] {
            if (!QVEDiscourseModelEditing::moveLine(*scene, from, to, createNewSequence)) return false;
            // The line is looked up again at its destination so that its trigger's stored name can
            // follow the trigger's document ID. This happens inside the edit, so the after
            // snapshot includes the new name and redo brings it back. When no line or trigger is
            // found there, the move still counts as done.
            const QFNDiscourseBinRef bin = QVEDiscourseModelEditing::binAt(*scene, to.conversationIndex());
            if (const QFNDiscourseLineRef line = bin ? QVEDiscourseModelEditing::lineForLocation(*bin, to) : nullptr)
                if (const QFNElementMetaDataRef trigger = line->triggerMetaData())
                    trigger->setName(displayNameForID(trigger->documentID()));
            return true;
        },
        QStringLiteral("Move Line"));
}

bool QVEEditorViewController::dialoguePreviewDidPressDeleteLine(const QFNDiscourseLineRef& line,
                                                                const QVEDiscourseLineLocation& location) {
    const QFNSceneModelRef scene = editedScene();
    if (!scene || !line) return false;
    return recordDialogueEdit(
        [&] {
            const QFNDiscourseBinRef bin = QVEDiscourseModelEditing::binAt(*scene, location.conversationIndex());
            // A missing conversation and a line that could not be removed both give false, so
            // neither leaves an undo step.
            return bin && QVEDiscourseModelEditing::removeLine(*bin, line);
        },
        kDeleteLine);
}

bool QVEEditorViewController::dialoguePreviewDidPressAddTopic(qint64 conversationIndex) {
    const QFNSceneModelRef scene = editedScene();
    if (!scene) return false;
    return recordDialogueEdit(
        [&] {
            const QFNDiscourseBinRef bin = QVEDiscourseModelEditing::binAt(*scene, conversationIndex);
            // An unknown conversation index refuses the edit, so no empty "Add Topic" step is
            // recorded.
            if (!bin) return false;
            bin->addStage();
            return true;
        },
        QStringLiteral("Add Topic"));
}

bool QVEEditorViewController::dialoguePreviewDidPressDeleteTopic(qint64 topicIndex, qint64 conversationIndex) {
    const QFNSceneModelRef scene = editedScene();
    if (!scene) return false;
    const QFNDiscourseBinRef bin = QVEDiscourseModelEditing::binAt(*scene, conversationIndex);
    // Checked before the question is asked: with three topics only 0 to 2 pass. This also makes
    // the casts to unsigned below valid, since a negative index would become a huge one.
    if (!bin || topicIndex < 0 || topicIndex >= bin->count()) return false;
    const QString message = QStringLiteral("Delete Topic");
    const QString informative =
        QStringLiteral("Are you sure you want to delete %1").arg(bin->nameForStageAtIndex(quint64(topicIndex)));
    // A confirmation_ callback, when set, answers in place of the message box. In the box No is
    // the default button, so only an explicit Yes deletes.
    const bool yes = confirmation_
                         ? confirmation_(message, informative)
                         : QMessageBox::question(this, message, informative, QMessageBox::Yes | QMessageBox::No,
                                                 QMessageBox::No) == QMessageBox::Yes;
    if (!yes) return false;
    return recordDialogueEdit(
        [&] {
            QFNDiscourseEditing::removeStageAtIndex(*bin, quint64(topicIndex));
            return true;
        },
        message);
}

void QVEEditorViewController::dialoguePreviewMoveLineFromLocation(const QVEDiscourseLineLocation& from,
                                                                  const QVEDiscourseLineLocation& to,
                                                                  bool createNewSequence) {
    dialoguePreviewMoveLine(from, to, createNewSequence);
}

void QVEEditorViewController::dialoguePreviewDidPressDeleteLine(const foundation::ObjectRef& line,
                                                                const QVEDiscourseLineLocation& location) {
    // An object that is not a dialogue line becomes null here, and the overload taking a line ref
    // refuses it. The cast result's type also selects that overload; passing the plain object ref
    // would call this method again.
    dialoguePreviewDidPressDeleteLine(std::dynamic_pointer_cast<QFNDiscourseLine>(line), location);
}

void QVEEditorViewController::dialoguePreviewDidPressAddTopicInConversationIndex(qint64 conversationIndex) {
    dialoguePreviewDidPressAddTopic(conversationIndex);
}

void QVEEditorViewController::dialoguePreviewDidPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) {
    dialoguePreviewDidPressDeleteTopic(topicIndex, conversationIndex);
}

void QVEEditorViewController::connectNewLineButton() {
    auto* button = qobject_cast<QVEButton*>(panel_->addButtonForSection(QVEPanelSectionTypeDialogue));
    // A missing button and one of another class both end here, leaving the panel as it is.
    if (!button) return;
    // The action is set before the button is enabled, so it cannot be pressed while it has no
    // target.
    button->targetAction().set(this, &QVEEditorViewController::newLinePressed);
    button->setEnabled(true);
}

void QVEEditorViewController::newLinePressed(QObject*) { addDiscourseLine(); }

void QVEEditorViewController::addDiscourseLine() {
    const QFNSceneModelRef scene = editedScene();
    const QFNDiscourseBinRef first = scene ? QVEDiscourseModelEditing::binAt(*scene, 0) : nullptr;
    // New lines need a first conversation to go into and a factory for the window; without either,
    // the press has no effect.
    if (!first || !createDiscourseWindow_) return;
    NewLineRequest request;
    request.possibleTriggers = scene->allSubmodels();
    request.possibleSpeakers = request.possibleTriggers;
    request.possibleTopics = first->stageNames();
    QPointer<QVEEditorViewController> self(this);
    // The request's callbacks can run after this method has returned, so they check the controller
    // and fetch the project afresh at each call. An unknown ID gives an empty name.
    request.nameForID = [self](const QString& id) {
        const auto document = self ? self->project() : nullptr;
        const QFNElementMetaDataRef info = document ? document->assetManager()->dialogueInfoForID(id) : nullptr;
        return info ? info->name() : QString();
    };
    // A closed project and a failed import both give nullopt, so the window does not receive an
    // empty ID as if it were an asset.
    request.uploadDialogueForURL = [self](const QUrl& file) -> std::optional<QString> {
        const auto document = self ? self->project() : nullptr;
        if (!document) return std::nullopt;
        const QString id = document->assetManager()->addDialogueFromURL(file);
        if (id.isEmpty()) return std::nullopt;
        return id;
    };
    request.pickDialogueAsset = [self](const std::function<void(const std::optional<QString>&)>& chosen) {
        if (!self) return;
        // A cancelled pick leaves the window's choice as it was; an empty confirmed one clears it.
        self->showAssetManagerWindow(QVEAssetSelectionDialogue, QString(), [self, chosen](bool confirmed) {
            // Tested again because the controller may have gone between opening the asset window
            // and its answer.
            if (!confirmed || !self || !self->assetManagerWindow_ || !chosen) return;
            const QString id = self->assetManagerWindow_->selectedAssetID();
            chosen(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
        });
    };
    // The chosen line and topic go to the overload with arguments, which checks the topic against
    // the conversation as it is at that moment, not as it was when the window opened.
    createDiscourseWindow_(request, [self](const QFNDiscourseLineRef& line, qint64 topic) {
        if (self) self->addDiscourseLine(line, topic);
    });
}
