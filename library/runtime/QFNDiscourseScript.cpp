/*
 * Picks the next line from a named bin and tracks how far the dialogue has progressed. A call
 * without a line opens an utterance: it applies the queued stage, chooses the trigger's next
 * sequence and may queue a later stage. A call with a line continues in latestSequence_, which all
 * triggers share. Bins are owned here, while the latest bin, sequences and line are held weakly.
 */
#include <library/runtime/QFNDiscourseScript.h>

#include <QStringList>

void QFNDiscourseScript::addBin(const QFNDiscourseBinRef& bin, const QString& name) {
    // Null bins are never stored; description() relies on this when it dereferences each entry.
    if (bin) bins_.insert(name, bin);
}

void QFNDiscourseScript::setObject(const QVariant& value, const QString& name) {
    if (auto bin = foundation::unboxObjectAs<QFNDiscourseBin>(value)) bins_.insert(name, bin);
}

// Forgets progress only; the bins and the delegate stay.
void QFNDiscourseScript::reset() {
    latestBin_.reset();
    latestSequence_.reset();
    latestLine_.reset();
    currentStageIndex_ = 0;
    queuedStageIndex_ = 0;
    latestSequenceForTriggerID_.clear();
}

QFNDiscourseSequenceRef QFNDiscourseScript::latestSequenceForTriggerID(const QString& triggerID) const {
    return latestSequenceForTriggerID_.value(triggerID).lock();
}

QFNDiscourseLineRef QFNDiscourseScript::nextDiscourseLineForLine(const QFNDiscourseLineRef& line,
                                                                 const QString& triggerID, const QString& binName) {
    const QFNDiscourseBinRef bin = bins_.value(binName);
    // Switching bins discards all progress, so going back to an earlier bin starts again at stage
    // 0.
    if (bin != latestBin_.lock()) reset();
    if (!bin || bin->count() == 0) return nullptr;

    if (!line) {
        // A new utterance: a queued stage takes effect first, whichever trigger asks.
        if (queuedStageIndex_ != currentStageIndex_) {
            // The delegate is told before the index changes, so currentStageIndex() still returns
            // the old stage during the call.
            if (auto delegate = delegate_.lock())
                delegate->discourseScriptUpdatedToStage(queuedStageIndex_, currentStageIndex_);
            currentStageIndex_ = queuedStageIndex_;
        }
        latestBin_ = bin;
        const qint64 stage = qint64(currentStageIndex_);
        QFNDiscourseSequenceRef sequence =
            bin->nextSequenceForSequence(latestSequenceForTriggerID(triggerID), triggerID, stage);
        // No sequence after the latest one: the rotation starts over from the first.
        if (!sequence) sequence = bin->nextSequenceForSequence(nullptr, triggerID, stage);
        latestSequence_ = sequence;
        latestSequenceForTriggerID_.insert(triggerID, sequence);

        const QFNDiscourseStanzaRef stanza = bin->nextStanzaForTriggerID(triggerID, stage);
        // True as soon as the last sequence is chosen, so the stage is queued while that sequence
        // is still to be spoken.
        if (stanza && !stanza->nextSequenceForSequence(sequence)) {
            // Exhausted: skip the following stages that share this stanza.
            const qint64 count = bin->count();
            qint64 i = stage;
            while (i < count - 1 && bin->nextStanzaForTriggerID(triggerID, i + 1) == stanza) ++i;
            // With 4 stages, stage 0 current, stages 0 and 1 sharing the stanza and a progression
            // value of 1, i ends at 1 and stage 2 is queued. With only 2 stages, 2 is past the end
            // and wraps to 0.
            if (stanza->progressionBehavior() != QFNDiscourseProgressionBehaviorPassive)
                queuedStageIndex_ = quint64(i) + stanza->progressionBehavior();
            if (queuedStageIndex_ >= quint64(count)) queuedStageIndex_ = 0;
        }
    }

    latestBin_ = bin;
    const QFNDiscourseLineRef next =
        bin->nextLineForLine(line, latestSequence_.lock(), triggerID, qint64(currentStageIndex_));
    latestLine_ = next;
    return next;
}

bool QFNDiscourseScript::containsLine(const QFNDiscourseLineRef& line, const QString& triggerID,
                                      const QString& binName) const {
    const QFNDiscourseBinRef bin = bins_.value(binName);
    return bin && bin->containsLine(line, triggerID);
}

bool QFNDiscourseScript::discourseComponentIsLastComponentOfStage(const QFNDiscourseComponentRef& component,
                                                                  const QString& triggerID,
                                                                  const QString& binName) const {
    const QFNDiscourseBinRef bin = bins_.value(binName);
    return bin && bin->discourseComponentIsLastComponentOfStage(component, triggerID);
}

bool QFNDiscourseScript::isAtLastStage() const {
    const QFNDiscourseBinRef bin = latestBin_.lock();
    const qint64 count = bin ? bin->count() : 0;
    // Without a bin the count is 0 and the comparison is with -1, so the answer is false.
    return qint64(currentStageIndex_) == count - 1;
}

QString QFNDiscourseScript::description() const {
    QStringList parts;
    for (auto it = bins_.cbegin(); it != bins_.cend(); ++it)
        parts.append(QStringLiteral("Bin %1:\n%2").arg(it.key(), it.value()->description()));
    return parts.join(QLatin1Char('\n'));
}
