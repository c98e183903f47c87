/*
 * Reads a narration set-up from the page's parameters and, the first time the page is about to
 * show, queues one autoplay sequence per trigger. When a string file and line names are given,
 * each trigger's component in the current bin is replaced first, and only then is the trigger
 * queued.
 */
#include <library/runtime/QFNDiscourseScript.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/overlay/QFNSceneSelect.h>
#include <player/story/QFNNarratedScene.h>

const QString QFNConfigurationAutoplayTriggers = QStringLiteral("autoplayTriggers");
const QString QFNConfigurationNarratesFirstTopic = QStringLiteral("narratesFirstTopic");

void QFNNarratedScene::initWithParameters(const QVariantMap& parameters) {
    QFNScene::initWithParameters(parameters);
    triggers_ = parameters.value(QFNConfigurationAutoplayTriggers).toStringList();
    stringFile_ = parameters.value(QFNConfigurationStringFileName).toString();
    lineNames_ = parameters.value(QStringLiteral("lineNames")).toStringList();
    narratesFirstTopic_ = parameters.value(QFNConfigurationNarratesFirstTopic).toBool();
    // A missing or non-numeric value leaves ok false and the behavior as it was; without the test
    // it would be set to 0.
    bool ok = false;
    const quint64 behavior = parameters.value(QStringLiteral("homeButtonBehavior")).toULongLong(&ok);
    if (ok) setHomeButtonBehavior(behavior);
}

void QFNNarratedScene::menuButtonPressed() {
    if (const auto picker = QFNSceneSelect::mainInstance()) picker->pressTab();
}

void QFNNarratedScene::willShowPage() {
    QFNScene::willShowPage();
    // The flag is never cleared, so a page that shows a second time does not queue its narration
    // again.
    if (queued_) return;
    queued_ = true;
    // Archived lines carry no word times: the string file's lines replace them,
    // spoken by the same nodes.
    const auto script = discourseScript();
    const QFNDiscourseBinRef bin = script ? script->binForName(currentDiscourseBinName()) : nullptr;
    // A configured list wins over the first topic. The copy keeps triggers_ as configured when the
    // topic's triggers fill in.
    QStringList triggers = triggers_;
    // Autoplay reads each trigger's lines from the topic the page starts in, the first.
    if (triggers.isEmpty() && narratesFirstTopic_ && bin && !bin->stages().isEmpty() && bin->stages().first())
        triggers = bin->stages().first()->triggerIDs();
    for (const QString& trigger : triggers) {
        if (bin && !stringFile_.isEmpty() && !lineNames_.isEmpty()) {
            // Fetched before setComponent replaces the trigger's component below, because the new
            // lines take over this line's speakers and their IDs.
            const QFNDiscourseLineRef archived = bin->nextLineForLine(nullptr, nullptr, trigger, 0);
            QList<foundation::ObjectRef> speakers =
                archived ? archived->speakingNodes() : QList<foundation::ObjectRef>();
            // A line archived without a speaker: the narrator is the layer whose dialogue this is.
            if (speakers.isEmpty() && scene())
                for (const QFNNodeRef& node : _allChildNodesFromNode(scene()->rootNode()))
                    if (node->documentID() == trigger) speakers.append(node);
            auto sequence = std::make_shared<QFNDiscourseSequence>();
            for (const QString& name : lineNames_)
                if (const QFNDiscourseLineRef line = discourseLineFromStringFile(stringFile_, name, speakers)) {
                    if (archived) line->setSpeakingNodeIDs(archived->speakingNodeIDs());
                    sequence->appendLine(line);
                }
            bin->setComponent(sequence, trigger, 0);
        }
        // Runs for each trigger, also without a string file; the bin's component is then left as
        // archived.
        addAutoplaySequenceForTriggerID(trigger);
    }
}
