/*
 * Re-files dialogue lines inside a bin, where numbered stages and a separate repeat stage hold
 * stanzas by trigger, and stanzas hold sequences of lines. Renaming moves a whole stanza to the
 * new key and rewrites its lines' references. Moving a line removes it first and uses the stage
 * index the removal reports to pick where it is filed again. Setting a line's trigger reference
 * goes through that same move before the reference is stored.
 */
#include <library/desktop/QFNDiscourseEditing.h>

void QFNDiscourseEditing::renameTriggerID(QFNDiscourseStage& stage, const QString& oldTriggerID,
                                          const QString& newTriggerID) {
    // Looked up before the rename, because afterwards the old ID no longer leads to this stanza,
    // whose lines still need their new reference.
    const QFNDiscourseStanzaRef stanza = stage.stanzaForTriggerID(oldTriggerID);
    if (!stanza || oldTriggerID == newTriggerID) return;
    stage.renameTriggerID(oldTriggerID, newTriggerID);
    // The stanza moved whole, so its lines are filed right already: re-filing each
    // through moveLine would split every sequence into one-line sequences and list
    // lines of the repeat stage twice. Only the references change.
    for (const QFNDiscourseSequenceRef& sequence : stanza->sequences())
        for (const QFNDiscourseLineRef& line : sequence->lines())
            line->setTriggerMetaData(QFNElementMetaData::metaDataWithID(newTriggerID, newTriggerID));
}

void QFNDiscourseEditing::renameTriggerID(QFNDiscourseBin& bin, const QString& oldTriggerID,
                                          const QString& newTriggerID) {
    for (const QFNDiscourseStageRef& stage : bin.stages())
        if (stage) renameTriggerID(*stage, oldTriggerID, newTriggerID);
    if (const auto repeat = bin.repeatStage()) renameTriggerID(*repeat, oldTriggerID, newTriggerID);
}

qint64 QFNDiscourseEditing::removeLine(QFNDiscourseBin& bin, const QFNDiscourseLineRef& line,
                                       const QString& triggerID) {
    // Stages are all searched, not just up to the first hit: a line held in stages 0 and 2 leaves
    // both and gives 2.
    qint64 result = -1;
    if (!line) return result;
    const QList<QFNDiscourseStageRef> stages = bin.stages();
    for (qsizetype i = 0; i < stages.size(); ++i) {
        const QFNDiscourseStageRef& stage = stages.at(i);
        const QFNDiscourseStanzaRef stanza = stage ? stage->stanzaForTriggerID(triggerID) : nullptr;
        if (!stanza || !stanza->containsLine(line)) continue;
        for (const QFNDiscourseSequenceRef& sequence : stanza->sequences()) {
            if (!sequence->containsLine(line)) continue;
            sequence->removeLine(line);
            result = i;
            // The break that follows matters, since the stanza's list of sequences may just have
            // changed under the loop.
            if (sequence->count() == 0) stanza->removeSequence(sequence);
            break;
        }
        if (stanza->count() == 0) stage->removeStanzaForTriggerID(triggerID);
    }
    return result;
}

qint64 QFNDiscourseEditing::removeLine(QFNDiscourseBin& bin, const QFNDiscourseLineRef& line) {
    if (!line) return -1;
    if (const auto trigger = line->triggerMetaData()) {
        const qint64 found = removeLine(bin, line, trigger->documentID());
        if (found >= 0) return found;
    }
    // Reached when the line has no trigger reference, or when it is not filed under the trigger it
    // names.
    for (const QString& triggerID : bin.allTriggerIDs()) {
        const qint64 found = removeLine(bin, line, triggerID);
        if (found >= 0) return found;
    }
    return -1;
}

void QFNDiscourseEditing::moveLine(const QFNDiscourseBinRef& bin, const QFNDiscourseLineRef& line,
                                   const QString& triggerID) {
    if (!bin || !line) return;
    const qint64 removed = removeLine(*bin, line);
    const quint64 index = removed < 0 ? 0 : quint64(removed);
    // Removal can drop a stanza but not a stage, so the index still names the same stage here.
    const QFNDiscourseStageRef stage = bin->stageAtIndex(index);
    if (const QFNDiscourseStanzaRef stanza = stage ? stage->stanzaForTriggerID(triggerID) : nullptr) {
        stanza->appendLine(line);
        stanza->setParentDiscourseBin(bin);
    } else {
        bin->setComponent(line, triggerID, index);
    }
}

void QFNDiscourseEditing::removeStageAtIndex(QFNDiscourseBin& bin, quint64 index) { bin.removeStageAtIndex(index); }

// The order counts: the move looks first under the reference the line still carries. A null
// reference is stored without re-filing the line.
void QFNDiscourseEditing::setTriggerMetaData(const QFNDiscourseLineRef& line, const QFNElementMetaDataRef& reference) {
    if (!line) return;
    if (const auto bin = line->parentDiscourseBin(); bin && reference) moveLine(bin, line, reference->documentID());
    line->setTriggerMetaData(reference);
}
