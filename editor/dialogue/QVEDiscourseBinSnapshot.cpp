/*
 * Records a conversation's structure by walking stages, stanzas, sequences and lines, and rebuilds
 * it in a bin by emptying each level and adding the recorded objects in order. It holds references
 * to those objects, not copies, so changes to anything it does not record, such as a line's text,
 * survive a restore.
 */
#include <editor/dialogue/QVEDiscourseBinSnapshot.h>

QVEDiscourseBinSnapshot::QVEDiscourseBinSnapshot(const QFNDiscourseBin& bin) {
    for (const QFNDiscourseStageRef& stage : bin.stages())
        if (stage) stages_ << capture(*stage);
    if (const QFNDiscourseStageRef repeat = bin.repeatStage()) {
        repeat_ = capture(*repeat);
        hasRepeat_ = true;
    }
}

QVEDiscourseBinSnapshot::Stage QVEDiscourseBinSnapshot::capture(const QFNDiscourseStage& stage) {
    Stage state{stage.name(), {}};
    const auto& stanzas = stage.triggerIDsToStanzas();
    for (auto it = stanzas.cbegin(); it != stanzas.cend(); ++it) {
        if (!it.value()) continue;
        Stanza stanza{it.key(), it.value(), it.value()->progressionBehavior(), {}};
        for (const QFNDiscourseSequenceRef& sequence : it.value()->sequences()) {
            if (!sequence) continue;
            Sequence s{sequence, sequence->progressionBehavior(), sequence->lines(), {}};
            // A null line still adds a null trigger, which keeps both lists the same length so
            // that refill() can pair them by index.
            for (const QFNDiscourseLineRef& line : s.lines) s.triggers << (line ? line->triggerMetaData() : nullptr);
            stanza.sequences << s;
        }
        state.stanzas << stanza;
    }
    return state;
}

// Works on the live stanza: whatever sequences an edit left in it are taken out before the
// recorded ones go back.
void QVEDiscourseBinSnapshot::refill(const Stanza& state) {
    const QFNDiscourseStanzaRef& stanza = state.stanza;
    for (const QFNDiscourseSequenceRef& sequence : stanza->sequences()) stanza->removeSequence(sequence);
    stanza->setProgressionBehavior(state.behavior);
    for (const Sequence& s : state.sequences) {
        // Each sequence is emptied first; lines still in it would otherwise stay ahead of the
        // recorded ones and upset their order.
        for (const QFNDiscourseLineRef& line : s.sequence->lines()) s.sequence->removeLine(line);
        s.sequence->setProgressionBehavior(s.behavior);
        for (qsizetype i = 0; i < s.lines.size(); ++i) {
            if (!s.lines[i]) continue;
            s.sequence->appendLine(s.lines[i]);
            s.lines[i]->setTriggerMetaData(s.triggers[i]);
        }
        stanza->appendSequence(s.sequence);
    }
}

void QVEDiscourseBinSnapshot::restore(QFNDiscourseBin& bin) const {
    while (bin.count() > 0) bin.removeStageAtIndex(quint64(bin.count() - 1));
    // The bin has no stages left here, so the recorded ones take the indexes from 0 upwards.
    for (qsizetype i = 0; i < stages_.size(); ++i) {
        bin.setStageName(stages_[i].name, quint64(i));
        for (const Stanza& stanza : stages_[i].stanzas) {
            refill(stanza);
            bin.setComponent(stanza.stanza, stanza.triggerID, quint64(i));
        }
    }
    if (const QFNDiscourseStageRef repeat = bin.repeatStage())
        for (const QString& trigger : repeat->triggerIDs()) repeat->removeStanzaForTriggerID(trigger);
    // Without a recorded repeat stage, the one in the bin stays empty, as its stanzas were removed
    // just above.
    if (!hasRepeat_) return;
    for (const Stanza& stanza : repeat_.stanzas) {
        refill(stanza);
        bin.setRepeatedComponent(stanza.stanza, stanza.triggerID);
    }
}
