/*
 * Turns places in a scene's dialogue into objects and back, and edits the tree through such
 * places. Conversations are numbered by one filtered list of bins, and a bin is searched by
 * trigger, topic, sequence and line. Lookups go through nextStanzaForTriggerID, where several
 * topics may answer with the same stanza, so the walk behind listing and counting remembers the
 * lines it has met. moveLine joins the parts: it checks both addresses, resolves them to objects,
 * removes the line, works out the indices afresh and adds the line again. Nothing is kept between
 * calls.
 */
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <library/desktop/QFNDiscourseEditing.h>

#include <QSet>

#include <limits>

namespace {

// The conversation index given when the scene does not list the line's bin. It lies past the end
// of any list, so binAt gives none for it and isPlausible turns the address down.
constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();
constexpr quint64 kActive = 1;

} // namespace

// Objects of other classes are left out, so a conversation index counts dialogue bins only: a bin
// that follows one foreign object has index 0. binAt and locationForDiscourseLine must number by
// this same list, or addresses would name other conversations.
QList<QFNDiscourseBinRef> QVEDiscourseModelEditing::bins(const QFNSceneModel& scene) {
    QList<QFNDiscourseBinRef> bins;
    for (const auto& value : scene.discourseBins())
        if (auto bin = std::dynamic_pointer_cast<QFNDiscourseBin>(value)) bins << bin;
    return bins;
}

QFNDiscourseBinRef QVEDiscourseModelEditing::binAt(const QFNSceneModel& scene, qint64 index) {
    const QList<QFNDiscourseBinRef> all = bins(scene);
    return index >= 0 && index < all.size() ? all.at(qsizetype(index)) : nullptr;
}

// Compares lines by object, not by content, and returns the first hit from topic 0 upwards. A line
// in a stanza that several topics share therefore gets the lowest topic that reaches it. The
// conversation index goes into the address unchecked.
QVEDiscourseLineLocationRef QVEDiscourseModelEditing::locationForDiscourseLine(const QFNDiscourseLineRef& line,
                                                                               const QFNDiscourseBin& bin,
                                                                               qint64 conversationIndex,
                                                                               const QString& triggerID) {
    if (!line) return nullptr;
    for (qint64 t = 0; t < bin.count(); ++t) {
        const QFNDiscourseStanzaRef stanza = bin.nextStanzaForTriggerID(triggerID, t);
        if (!stanza) continue;
        for (qint64 s = 0; s < stanza->count(); ++s) {
            const QFNDiscourseSequenceRef sequence = stanza->sequenceAtIndex(s);
            if (!sequence) continue;
            for (qint64 k = 0; k < sequence->count(); ++k)
                if (sequence->lineAtIndex(k) == line)
                    return QVEDiscourseLineLocation::make(conversationIndex, triggerID, t, s, k);
        }
    }
    return nullptr;
}

QVEDiscourseLineLocationRef QVEDiscourseModelEditing::locationForDiscourseLine(const QFNSceneModel& scene,
                                                                               const QFNDiscourseLineRef& line) {
    if (!line) return nullptr;
    const QFNDiscourseBinRef bin = line->parentDiscourseBin();
    if (!bin) return nullptr;
    // A bin the scene does not list still gives an address; only its conversation index then leads
    // nowhere.
    const qsizetype found = bins(scene).indexOf(bin);
    const qint64 conversation = found < 0 ? kNotFound : qint64(found);
    // The line's own trigger reference is the quickest way to it, but it may be absent or differ
    // from the trigger the tree holds the line under, so the bin's triggers are all searched if it
    // fails.
    if (const auto trigger = triggerID(*line))
        if (auto location = locationForDiscourseLine(line, *bin, conversation, *trigger)) return location;
    for (const QString& trigger : bin->allTriggerIDs())
        if (auto location = locationForDiscourseLine(line, *bin, conversation, trigger)) return location;
    return nullptr;
}

QFNDiscourseLineRef QVEDiscourseModelEditing::lineForLocation(const QFNDiscourseBin& bin,
                                                              const QVEDiscourseLineLocation& location) {
    // Only the topic is checked here. Sequence and line indices are passed on as they are, so an
    // address that means "append" (-1) gives no line.
    if (location.topicIndex() < 0) return nullptr;
    const QFNDiscourseStanzaRef stanza = bin.nextStanzaForTriggerID(location.triggerID(), location.topicIndex());
    if (!stanza) return nullptr;
    const QFNDiscourseSequenceRef sequence = stanza->sequenceAtIndex(location.sequenceIndex());
    return sequence ? sequence->lineAtIndex(location.lineIndex()) : nullptr;
}

void QVEDiscourseModelEditing::addLine(QFNDiscourseBin& bin, const QFNDiscourseLineRef& line,
                                       const QVEDiscourseLineLocation& location, bool createNewSequence) {
    if (!line) return;
    // A negative topic becomes topic 0; unlike sequences and lines, topics have no "append".
    const quint64 topic = quint64(std::max<qint64>(location.topicIndex(), 0));
    QFNDiscourseStanzaRef stanza = bin.nextStanzaForTriggerID(location.triggerID(), qint64(topic));
    // A stanza is made only when the lookup finds none. When the topic reads its stanza from the
    // repeat stage, the line joins that shared stanza and is then reached from the other topics
    // that read it too.
    if (!stanza) {
        stanza = std::make_shared<QFNDiscourseStanza>(kActive);
        bin.setComponent(stanza, location.triggerID(), topic);
    }
    QFNDiscourseSequenceRef sequence;
    if (createNewSequence) {
        sequence = std::make_shared<QFNDiscourseSequence>(kActive);
        // The new sequence goes in front of the one now at this index; -1 or an index at or past
        // the end puts it last.
        if (location.sequenceIndex() >= 0 && location.sequenceIndex() < stanza->count())
            stanza->insertSequence(sequence, location.sequenceIndex());
        else
            stanza->appendSequence(sequence);
    } else {
        sequence = stanza->sequenceAtIndex(location.sequenceIndex());
        if (!sequence) {
            sequence = std::make_shared<QFNDiscourseSequence>();
            stanza->appendSequence(sequence);
        }
    }
    // The identifier also serves as the name until allLinesWithFullName looks up a better one.
    // Setting the reference on each add keeps a line moved from another trigger from carrying its
    // old one.
    line->setTriggerMetaData(QFNElementMetaData::metaDataWithID(location.triggerID(), location.triggerID()));
    // In a sequence of two lines, index 0 or 1 inserts before that line, while 2 or -1 appends.
    if (location.lineIndex() >= 0 && location.lineIndex() < sequence->count())
        sequence->insertLine(line, location.lineIndex());
    else
        sequence->appendLine(line);
}

void QVEDiscourseModelEditing::forEachLine(const QFNDiscourseBin& bin, const LineVisitor& visit) {
    // Lines are told apart by address, so two lines with equal content are both visited. A shared
    // line is reported at the first trigger and topic that reach it.
    QSet<const QFNDiscourseLine*> seen;
    for (const QString& trigger : bin.allTriggerIDs()) {
        for (qint64 t = 0; t < bin.count(); ++t) {
            const QFNDiscourseStanzaRef stanza = bin.nextStanzaForTriggerID(trigger, t);
            if (!stanza) continue;
            // This list and the list of lines below are local copies, so the indices and the
            // length given to the visitor hold even if it edits the stanza. Null entries are
            // skipped but still counted in the indices.
            const auto sequences = stanza->sequences();
            for (qsizetype s = 0; s < sequences.size(); ++s) {
                if (!sequences[s]) continue;
                const auto lines = sequences[s]->lines();
                for (qsizetype k = 0; k < lines.size(); ++k) {
                    if (!lines[k] || seen.contains(lines[k].get())) continue;
                    seen.insert(lines[k].get());
                    visit(lines[k], trigger, t, s, k, lines.size());
                }
            }
        }
    }
}

// Counts in base 26 without a zero digit, last letter first. For k = 27, n starts at 28: 27 % 26 =
// 1 gives "b", n becomes 27 / 26 = 1, which puts "a" in front: "ab". A negative k gives an empty
// string.
QString QVEDiscourseModelEditing::lineLetters(qint64 k) {
    QString letters;
    for (qint64 n = k + 1; n > 0; n = (n - 1) / 26) letters.prepend(QChar(u'a' + char16_t((n - 1) % 26)));
    return letters;
}

// Writes to the lines as well as listing them: trigger reference and name are set on the line
// objects themselves, so a second call with another fullName renames the lines of an earlier
// result.
QList<QFNDiscourseLineRef> QVEDiscourseModelEditing::allLinesWithFullName(QFNDiscourseBin& bin, bool fullName,
                                                                          const NameLookup& nameForID) {
    QList<QFNDiscourseLineRef> result;
    forEachLine(
        bin, [&](const QFNDiscourseLineRef& line, const QString& trigger, qint64 t, qint64 s, qint64 k, qint64 length) {
            QFNElementMetaDataRef reference = line->triggerMetaData();
            // Done before the names are looked up, so that the lookup below asks for the trigger
            // the line is really held under.
            if (!reference || reference->documentID() != trigger) {
                reference = QFNElementMetaData::metaDataWithID(trigger, trigger);
                line->setTriggerMetaData(reference);
            }
            if (nameForID) {
                reference->setName(nameForID(reference->documentID()));
                if (const QFNElementMetaDataRef speaker = line->speakingMetaData())
                    speaker->setName(nameForID(speaker->documentID()));
            }
            // A line alone in its sequence gets no letter: in the second sequence it is "2", and
            // with a companion the two are "2a" and "2b".
            const QString letter = length > 1 ? lineLetters(k) : QString();
            const QString shortName = QString::number(s + 1) + letter;
            // The last two values are filled in by one call, so a percent sign and digit inside a
            // display name are not taken for a placeholder.
            line->setName(fullName ? QStringLiteral("Topic %1 %2%3").arg(t + 1).arg(reference->displayName(), shortName)
                                   : shortName);
            result << line;
        });
    return result;
}

qint64 QVEDiscourseModelEditing::numberOfLines(const QFNDiscourseBin& bin) {
    qint64 count = 0;
    forEachLine(bin, [&](const QFNDiscourseLineRef&, const QString&, qint64, qint64, qint64, qint64) { ++count; });
    return count;
}

qint64 QVEDiscourseModelEditing::numberOfLines(const QFNSceneModel::BinList& bins) {
    qint64 count = 0;
    for (const foundation::ObjectRef& object : bins) {
        const auto* bin = dynamic_cast<const QFNDiscourseBin*>(object.get());
        // One foreign or null entry discards the count so far, whereas bins() would merely skip
        // it.
        if (!bin) return 0;
        count += numberOfLines(*bin);
    }
    return count;
}

std::optional<QString> QVEDiscourseModelEditing::speakingID(const QFNDiscourseLine& line) {
    if (const QFNElementMetaDataRef reference = line.speakingMetaData()) return reference->documentID();
    return std::nullopt;
}

void QVEDiscourseModelEditing::setSpeakingID(QFNDiscourseLine& line, const std::optional<QString>& documentID) {
    line.setSpeakingMetaData(documentID ? QFNElementMetaData::metaDataWithID(*documentID, *documentID) : nullptr);
}

std::optional<QString> QVEDiscourseModelEditing::triggerID(const QFNDiscourseLine& line) {
    if (const QFNElementMetaDataRef reference = line.triggerMetaData()) return reference->documentID();
    return std::nullopt;
}

// Goes through QFNDiscourseEditing because the tree files lines by trigger; changing only the
// reference on the line would leave it under the old one.
void QVEDiscourseModelEditing::setTriggerID(const QFNDiscourseLineRef& line, const QString& documentID) {
    if (!line) return;
    QFNDiscourseEditing::setTriggerMetaData(line, QFNElementMetaData::metaDataWithID(documentID, documentID));
}

// The topic must exist, while sequence and line may also be -1 or one past the last. With two
// sequences, indices -1 to 2 pass. Where there is no sequence at the index, its line count is 0
// and only -1 and 0 pass as line index.
bool QVEDiscourseModelEditing::isPlausible(const QFNSceneModel& scene, const QVEDiscourseLineLocation& location) {
    const QFNDiscourseBinRef bin = binAt(scene, location.conversationIndex());
    if (!bin || location.topicIndex() < 0 || location.topicIndex() >= bin->count()) return false;
    const QFNDiscourseStanzaRef stanza = bin->nextStanzaForTriggerID(location.triggerID(), location.topicIndex());
    const qint64 sequences = stanza ? stanza->count() : 0;
    if (location.sequenceIndex() < -1 || location.sequenceIndex() > sequences) return false;
    const QFNDiscourseSequenceRef sequence = stanza ? stanza->sequenceAtIndex(location.sequenceIndex()) : nullptr;
    const qint64 lines = sequence ? sequence->count() : 0;
    return location.lineIndex() >= -1 && location.lineIndex() <= lines;
}

// Both addresses are checked before anything changes. Removal can shift lines and drop emptied
// sequences, so the target is remembered as objects and its indices are found again afterwards.
// Moving A to index 2 in A, B, C remembers C; once A is out, C is at 1, and inserting there gives
// B, A, C.
bool QVEDiscourseModelEditing::moveLine(QFNSceneModel& scene, const QVEDiscourseLineLocation& from,
                                        const QVEDiscourseLineLocation& to, bool createNewSequence) {
    if (!isPlausible(scene, from) || !isPlausible(scene, to)) return false;
    const QFNDiscourseBinRef fromBin = binAt(scene, from.conversationIndex());
    const QFNDiscourseBinRef toBin = binAt(scene, to.conversationIndex());
    const QFNDiscourseLineRef line = lineForLocation(*fromBin, from);
    if (!line) return false;

    // The drop target by object, before the line leaves its place.
    const QFNDiscourseStanzaRef stanza = toBin->nextStanzaForTriggerID(to.triggerID(), to.topicIndex());
    const QFNDiscourseSequenceRef targetSequence = stanza ? stanza->sequenceAtIndex(to.sequenceIndex()) : nullptr;
    QFNDiscourseLineRef beforeLine =
        targetSequence && !createNewSequence ? targetSequence->lineAtIndex(to.lineIndex()) : nullptr;
    // A line dropped on itself cannot mark its own place once removed, so the line after it does;
    // if it was the last, there is none and it is appended.
    if (beforeLine == line) beforeLine = targetSequence->nextLineForLine(line);

    removeLine(*fromBin, line);

    const QFNDiscourseStanzaRef stanzaNow = toBin->nextStanzaForTriggerID(to.triggerID(), to.topicIndex());
    const auto sequencesNow = stanzaNow ? stanzaNow->sequences() : QList<QFNDiscourseSequenceRef>();
    // The index may have dropped: if the moved line was alone in sequence 0, the target that was
    // sequence 1 is now sequence 0.
    qint64 sequenceIndex = targetSequence ? qint64(sequencesNow.indexOf(targetSequence)) : -1;
    bool newSequence = createNewSequence;
    // The target sequence held only the moved line and went with it: a sequence of its
    // own again, where that one was.
    if (targetSequence && sequenceIndex < 0) {
        newSequence = true;
        // Sequences may have gone, so the old index is capped at the present count, where addLine
        // appends.
        sequenceIndex = std::min<qint64>(to.sequenceIndex(), sequencesNow.size());
    }
    if (!newSequence && !targetSequence) sequenceIndex = -1;
    const qint64 lineIndex = beforeLine && targetSequence ? qint64(targetSequence->lines().indexOf(beforeLine)) : -1;
    addLine(*toBin, line,
            QVEDiscourseLineLocation(to.conversationIndex(), to.triggerID(), to.topicIndex(), sequenceIndex, lineIndex),
            newSequence);
    return true;
}

// Looks first where QFNDiscourseEditing does; a result below zero sends the search on to the
// repeat stage. A line taken out there disappears from every topic that was reading it.
bool QVEDiscourseModelEditing::removeLine(QFNDiscourseBin& bin, const QFNDiscourseLineRef& line) {
    if (!line) return false;
    if (QFNDiscourseEditing::removeLine(bin, line) >= 0) return true;
    const QFNDiscourseStageRef repeat = bin.repeatStage();
    if (!repeat) return false;
    for (const QString& trigger : repeat->triggerIDs()) {
        const QFNDiscourseStanzaRef stanza = repeat->stanzaForTriggerID(trigger);
        if (!stanza) continue;
        for (const QFNDiscourseSequenceRef& sequence : stanza->sequences()) {
            if (!sequence || !sequence->lines().contains(line)) continue;
            sequence->removeLine(line);
            // Emptied holders go from the inside out: the stanza's count can reach 0 only after
            // its empty sequence is gone. The return then ends the loops before they go on over
            // lists just changed.
            if (sequence->count() == 0) stanza->removeSequence(sequence);
            if (stanza->count() == 0) repeat->removeStanzaForTriggerID(trigger);
            return true;
        }
    }
    return false;
}
