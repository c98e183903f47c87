/*
 * Keeps a tree of dialogue and answers what is spoken next. A bin holds numbered stages and a
 * repeat stage, a stage maps trigger IDs to stanzas, a stanza orders sequences and a sequence
 * orders lines. A request enters at the bin with a trigger ID and stage index, which picks a
 * stanza; the stanza and its sequences then step from the member given to the one after it. Null
 * both starts a walk and ends it, so callers must stop on null. The parent bin is handed from the
 * top down when parts are attached, and the levels archive themselves through nested
 * encodeWithCoder and initWithCoder calls.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/exceptions.h>
#include <platform/foundation/problems.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNFileLinker.h>
#include <library/model/QFNLibraryVariant.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <QSet>

// These texts are the member names in the archive. Encoding and decoding share them, so a changed
// text means the member is no longer found in archives written before.
const QString QFNDiscourseStageTriggerIDsToComponentsKey = QStringLiteral("triggerIDsToComponents");
const QString QFNDiscourseBinStagesKey = QStringLiteral("stages");
const QString QFNDiscourseBinRepeatStageKey = QStringLiteral("repeatStage");
const QString QFNDiscourseComponentProgressionBehaviorKey = QStringLiteral("progressionBehavior");
const QString QFNDiscourseLineTextKey = QStringLiteral("text");
const QString QFNDiscourseLineSpeakingMetaDataKey = QStringLiteral("speakingMetaData");
const QString QFNDiscourseLineTriggerMetaDataKey = QStringLiteral("triggerMetaData");
const QString QFNDiscourseLineSpeakingNodeIDsKey = QStringLiteral("speakingNodeIDs");
const QString QFNDiscourseSequenceLinesKey = QStringLiteral("lines");
const QString QFNDiscourseStanzaSequencesKey = QStringLiteral("sequences");
// The tracked name of a freshly built line, in place until lineWithSpeakingNodes puts the caller's
// name over it.
const QString QFNTrackingUntrackedName = QStringLiteral("QFNTrackingUntrackedName");

namespace {

const QString kStageNameKey = QStringLiteral("name");

// Positions count from 1 while stage indexes count from 0, so callers add one: the stage at index
// 0 is "Topic 1".
QString topicName(quint64 position) { return QStringLiteral("Topic %1").arg(position); }

// The words of a text: split at white space and line breaks, empty pieces dropped.
QStringList wordsOf(const QString& text) {
    QStringList words;
    // The start of the word being read, or -1 between words. This is what drops empty pieces: a
    // blank met while start is -1 ends nothing.
    qsizetype start = -1;
    // The loop runs one step past the text and treats that step as a blank, otherwise a word at
    // the very end would be lost. For "Hi  you", the blank at 2 ends "Hi", the blank at 3 finds no
    // open word, and the step at 7 ends "you".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (!space && start < 0) start = i;
        if (space && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        }
    }
    return words;
}

// Lists members one per line, indented and separated by commas. A null member is printed as
// "(null)" and not called.
template <class T> QString describeMembers(const QList<std::shared_ptr<T>>& members) {
    QStringList parts;
    for (const auto& m : members)
        parts.append(m ? QStringLiteral("    ") + m->description() : QStringLiteral("    (null)"));
    return QStringLiteral("{(\n%1\n)}").arg(parts.join(QStringLiteral(",\n")));
}

// Wraps the ordered set as an ObjectSet, the form in which sequences and stanzas hand their
// members to the archiver.
template <class T> QVariant archiveFormOf(const foundation::OrderedSet<std::shared_ptr<T>>& set) {
    return QVariant::fromValue(foundation::ObjectSet(set));
}

// The step after (or before, with step -1) member in an ordered set: none past
// either end, the first member for an absent or foreign one.
template <class T>
std::shared_ptr<T> neighbour(const foundation::OrderedSet<std::shared_ptr<T>>& set, const std::shared_ptr<T>& member,
                             int step) {
    // An absent member gets index -1 just as a foreign one does, so both restart at the front,
    // also with step -1. In the set A, B, C with step 1, B at index 1 gives C, C gives null
    // because 3 is past the end, and null gives A.
    const qsizetype index = member ? set.indexOf(member) : -1;
    if (index < 0) return set.isEmpty() ? nullptr : set.first();
    const qsizetype next = index + step;
    return next >= 0 && next < set.size() ? set.at(next) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Component

QFNDiscourseLineRef QFNDiscourseComponent::nextLineForLine(const QFNDiscourseLineRef&,
                                                           const QFNDiscourseSequenceRef&) const {
    // The base class has no members to step through, so it raises instead of answering. No return
    // follows, so this relies on the raise not coming back; the same holds for the three methods
    // below.
    foundation::raiseMustOverride(QStringLiteral("nextLineForLine:inSequence:"));
}

QFNDiscourseSequenceRef QFNDiscourseComponent::nextSequenceForSequence(const QFNDiscourseSequenceRef&) const {
    foundation::raiseMustOverride(QStringLiteral("nextSequenceForSequence:"));
}

bool QFNDiscourseComponent::containsLine(const QFNDiscourseLineRef&) const {
    foundation::raiseMustOverride(QStringLiteral("containsLine:"));
}

bool QFNDiscourseComponent::isLastComponent(const QFNDiscourseComponentRef&) const {
    foundation::raiseMustOverride(QStringLiteral("isLastComponent:"));
}

// Writes the part common to lines, sequences and stanzas. Their own encodeWithCoder calls this
// first and then adds its members.
void QFNDiscourseComponent::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encodeInteger(coder, qint64(progressionBehavior_), QFNDiscourseComponentProgressionBehaviorKey);
}

bool QFNDiscourseComponent::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // Active is the fallback for an archive without this member, although a line built by its
    // default constructor is passive.
    progressionBehavior_ = quint64(QFNCoding::decodeIntegerForKey(coder, QFNDiscourseComponentProgressionBehaviorKey,
                                                                  QFNDiscourseProgressionBehaviorActive));
    return true;
}

// ---------------------------------------------------------------------------
// Line

QFNDiscourseLine::QFNDiscourseLine() : QFNDiscourseLine(QFNDiscourseProgressionBehaviorPassive) {}

// A line gets a newly generated document ID on construction, so two lines made from the same text
// are still told apart.
QFNDiscourseLine::QFNDiscourseLine(quint64 progressionBehavior)
    : QFNDiscourseComponent(progressionBehavior), documentID_(QFNUniqueIdentifierGenerator::generateUniqueIdentifier()),
      trackedName_(QFNTrackingUntrackedName) {}

QFNDiscourseLineRef QFNDiscourseLine::lineWithSpeakingNodes(const QList<foundation::ObjectRef>& nodes,
                                                            const QString& audioPath, const QString& text,
                                                            const QList<double>& textTimings,
                                                            const QString& trackedName,
                                                            const std::optional<QJsonObject>& discourseTimings) {
    auto line = std::make_shared<QFNDiscourseLine>();
    line->setSpeakingNodes(nodes);
    line->audioPath_ = audioPath;
    line->trackedName_ = trackedName;
    line->takeText(text);
    line->textTimings_ = textTimings;
    // The timings are built last because their constructor is given the line, which by now has its
    // text, words and speakers. The object exists even when no dictionary is given; its lists are
    // then absent and its isEmpty is true.
    line->discourseTimings_ = std::make_shared<QFNDiscourseTimings>(discourseTimings, line);
    return line;
}

QFNDiscourseLineRef QFNDiscourseLine::lineWithSpeakingNode(const foundation::ObjectRef& node, const QString& audioPath,
                                                           const QString& text, const QList<double>& textTimings,
                                                           const QString& trackedName,
                                                           const std::optional<QJsonObject>& discourseTimings) {
    // A null node becomes an empty list of speakers, so the line is still made.
    QList<foundation::ObjectRef> nodes;
    if (node) nodes.append(node);
    return lineWithSpeakingNodes(nodes, audioPath, text, textTimings, trackedName, discourseTimings);
}

void QFNDiscourseLine::updateAudioPathFromAssetSource(const QFNAssetSource& source) {
    // The linked name is the lookup key. The old path is overwritten in either case: a URL that is
    // not a local file, an empty one included, leaves a null path.
    const QUrl url = source.audioURLForID(linkedName_);
    audioPath_ = url.isLocalFile() ? url.toLocalFile() : QString();
}

QStringList QFNDiscourseLine::codedKeys() {
    return {QFNDiscourseLineTextKey, QFNDiscourseLineSpeakingMetaDataKey, QFNDiscourseLineTriggerMetaDataKey};
}

QFNDiscourseLineRef QFNDiscourseLine::nextLineForLine(const QFNDiscourseLineRef& line,
                                                      const QFNDiscourseSequenceRef&) const {
    // A line acts as a walk of one step: null yields the line itself, and whatever line is passed
    // back ends the walk.
    if (line) return nullptr;
    // In this const method the reference is to a const object, while the return type is not const,
    // hence the second cast.
    return std::const_pointer_cast<QFNDiscourseLine>(std::static_pointer_cast<const QFNDiscourseLine>(ref()));
}

// A line contains no sequences, so a sequence walk over it ends at once.
QFNDiscourseSequenceRef QFNDiscourseLine::nextSequenceForSequence(const QFNDiscourseSequenceRef&) const {
    return nullptr;
}

// Compares identity, not text. A null reference never matches.
bool QFNDiscourseLine::containsLine(const QFNDiscourseLineRef& line) const { return line.get() == this; }

bool QFNDiscourseLine::isLastComponent(const QFNDiscourseComponentRef& component) const {
    return component.get() == this;
}

QList<foundation::ObjectRef> QFNDiscourseLine::speakingNodes() const {
    QList<foundation::ObjectRef> nodes;
    // The line holds its speakers weakly and does not keep them alive. Nodes that are gone are
    // left out, so the result can be shorter than the list that was set.
    for (const auto& weak : speakingNodes_)
        if (auto node = weak.lock()) nodes.append(node);
    return nodes;
}

void QFNDiscourseLine::setSpeakingNodes(const QList<foundation::ObjectRef>& nodes) {
    speakingNodes_.clear();
    for (const auto& node : nodes)
        if (node) speakingNodes_.append(node);
}

// Finds the speakers for the IDs read from an archive, using the lookup the caller supplies.
void QFNDiscourseLine::takeSpeakingNodesFromIDs(
    const std::function<QList<foundation::ObjectRef>(const QString& id)>& nodesForID) {
    // Living speakers win over the stored IDs. If all earlier speakers have gone, the list counts
    // as empty and the lookup runs again.
    if (!nodesForID || !speakingNodes().isEmpty()) return;
    QList<foundation::ObjectRef> nodes;
    // Keeps the order of the IDs and takes a node once. If "a" gives n1 and n2, and "b" gives n2
    // and n3, the result is n1, n2, n3.
    for (const QString& id : speakingNodeIDs_)
        for (const foundation::ObjectRef& node : nodesForID(id))
            if (node && !nodes.contains(node)) nodes.append(node);
    // When nothing is found the line stays as it was, so a later call can try again.
    if (nodes.isEmpty()) return;
    setSpeakingNodes(nodes);
    // Adds empty timings only where there are none. They have no phoneme starts, so the line is
    // spoken by metering; timings already loaded are kept.
    if (!discourseTimings_) discourseTimings_ = std::make_shared<QFNDiscourseTimings>();
}

// The text and its words are set together here, which keeps them in step. Setting text_ alone
// would leave textComponents_ with the words of the old text.
void QFNDiscourseLine::takeText(const QString& text) {
    text_ = text;
    textComponents_ = wordsOf(text);
}

QFNElementMetaDataRef QFNDiscourseLine::speakingMetaData() const {
    // The lock covers the reference while it is read or replaced, not the contents of the object
    // it refers to.
    std::lock_guard guard(speakingLock_);
    return speakingMetaData_;
}

void QFNDiscourseLine::setSpeakingMetaData(const QFNElementMetaDataRef& reference) {
    std::lock_guard guard(speakingLock_);
    speakingMetaData_ = reference;
}

// Only a null linked name falls back to name_; an empty one that is not null is used as it is.
QString QFNDiscourseLine::description() const { return linkedName_.isNull() ? name_ : linkedName_; }

void QFNDiscourseLine::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNDiscourseComponent::encodeWithCoder(coder);
    QFNFileLinker::encodeLinkableObject(*this, coder);
    QFNCoding::encodeString(coder, text_, QFNDiscourseLineTextKey);
    // The speaker is written only if the current library variant does so and the speaker has an
    // ID. Taking the reference once into a local keeps it unchanged between the check and the
    // write, even if another thread sets a new one.
    if (QFNLibraryVariant::current().writesLineSpeakers())
        if (const auto speaker = speakingMetaData(); speaker && !speaker->documentID().isNull())
            QFNCoding::encodeString(coder, speaker->documentID(), QFNDiscourseLineSpeakingNodeIDsKey);
}

bool QFNDiscourseLine::initWithCoder(foundation::KeyedUnarchiver& coder) {
    QFNDiscourseComponent::initWithCoder(coder);
    QFNFileLinker::decodeLinkableObject(*this, coder);
    takeText(QFNCoding::decodeStringForKey(coder, QFNDiscourseLineTextKey));
    // Clearing the IDs and the metadata first keeps an archive without speakers from leaving old
    // ones behind.
    speakingNodeIDs_.clear();
    setSpeakingMetaData(nullptr);
    // The member comes in two shapes, told apart by type: a list of IDs or one string. Any other
    // type, or a missing member, leaves the line without speaker IDs.
    const QVariant ids = QFNCoding::decodeObjectForKey(coder, QFNDiscourseLineSpeakingNodeIDsKey);
    if (ids.metaType().id() == QMetaType::QVariantList) {
        // List items that are not strings are skipped. The list form fills only the IDs; speaking
        // metadata stays null.
        for (const QVariant& id : ids.toList())
            if (id.metaType().id() == QMetaType::QString) speakingNodeIDs_.append(id.toString());
    } else if (ids.metaType().id() == QMetaType::QString) {
        // The editor writes its one speaking layer's identifier.
        speakingNodeIDs_.append(ids.toString());
        setSpeakingMetaData(QFNElementMetaData::metaDataWithID(ids.toString(), QString()));
    }
    // The power bounds are not read from the archive but set to these fixed values on decoding.
    minimumPower_ = -20.0;
    maximumPower_ = 0.0;
    return true;
}

// ---------------------------------------------------------------------------
// Sequence

QFNDiscourseLineRef QFNDiscourseSequence::lineAtIndex(qsizetype index) const {
    // An index out of range, negative ones included, gives null.
    return index >= 0 && index < lines_.size() ? lines_.at(index) : nullptr;
}

QFNDiscourseLineRef QFNDiscourseSequence::previousLineForLine(const QFNDiscourseLineRef& line) const {
    // For a null line this gives the first line, not the last, so a backward walk has to begin
    // from a known line.
    return neighbour(lines_, line, -1);
}

QFNDiscourseLineRef QFNDiscourseSequence::nextLineForLine(const QFNDiscourseLineRef& line) const {
    return neighbour(lines_, line, 1);
}

// The sequence argument is ignored: this object is itself the sequence being walked.
QFNDiscourseLineRef QFNDiscourseSequence::nextLineForLine(const QFNDiscourseLineRef& line,
                                                          const QFNDiscourseSequenceRef&) const {
    return nextLineForLine(line);
}

QFNDiscourseSequenceRef QFNDiscourseSequence::nextSequenceForSequence(const QFNDiscourseSequenceRef& sequence) const {
    // A sequence stands for a stanza of one: null yields the sequence itself and any other
    // argument ends the walk.
    if (sequence) return nullptr;
    return std::const_pointer_cast<QFNDiscourseSequence>(std::static_pointer_cast<const QFNDiscourseSequence>(ref()));
}

bool QFNDiscourseSequence::containsLine(const QFNDiscourseLineRef& line) const { return line && lines_.contains(line); }

// True for the sequence itself and for its last line. With lines A and B, B is last and A is not;
// an empty sequence has only itself as last.
bool QFNDiscourseSequence::isLastComponent(const QFNDiscourseComponentRef& component) const {
    if (!component) return false;
    if (component.get() == this) return true;
    return !lines_.isEmpty() && component.get() == lines_.last().get();
}

// Sets both links from a line back to its owners. The bin may still be null if the sequence is not
// attached yet; setParentDiscourseBin passes it on later.
void QFNDiscourseSequence::adopt(const QFNDiscourseLineRef& line) {
    line->setParentDiscourseBin(parentDiscourseBin());
    line->setParentSequence(refAs<QFNDiscourseSequence>());
}

void QFNDiscourseSequence::appendLine(const QFNDiscourseLineRef& line) {
    if (!line) return;
    // Removing first makes a repeated append a move to the end: appending A to A, B, C gives B, C,
    // A.
    lines_.remove(line);
    lines_.append(line);
    adopt(line);
}

// The index goes to the set as given. Unlike appendLine, this does not first take out a line that
// is already here.
void QFNDiscourseSequence::insertLine(const QFNDiscourseLineRef& line, qsizetype index) {
    if (!line) return;
    lines_.insert(index, line);
    adopt(line);
}

void QFNDiscourseSequence::removeLine(const QFNDiscourseLineRef& line) {
    if (!line) return;
    lines_.remove(line);
    // Undoes both links that adopt makes.
    line->setParentDiscourseBin(nullptr);
    line->setParentSequence(nullptr);
}

// Handing the bin on to the lines keeps their link equal to that of the sequence, also when null
// detaches it.
void QFNDiscourseSequence::setParentDiscourseBin(const QFNDiscourseBinRef& bin) {
    QFNDiscourseComponent::setParentDiscourseBin(bin);
    for (const auto& line : lines_) line->setParentDiscourseBin(bin);
}

QString QFNDiscourseSequence::description() const {
    return QStringLiteral("Discourse Sequence:\n%1").arg(describeMembers(lines_.toList()));
}

void QFNDiscourseSequence::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNDiscourseComponent::encodeWithCoder(coder);
    QFNCoding::encodeObject(coder, archiveFormOf(lines_), QFNDiscourseSequenceLinesKey);
}

bool QFNDiscourseSequence::initWithCoder(foundation::KeyedUnarchiver& coder) {
    QFNDiscourseComponent::initWithCoder(coder);
    lines_.clear();
    // The bin is not known while its parts are decoded, so no bin is set here.
    // QFNDiscourseBin::initWithCoder hands it down through the stanzas in its stages.
    for (const auto& line :
         qfnDecodedObjectsOf<QFNDiscourseLine>(QFNCoding::decodeObjectForKey(coder, QFNDiscourseSequenceLinesKey)))
        lines_.append(line);
    return true;
}

// ---------------------------------------------------------------------------
// Stanza

QFNDiscourseStanzaRef QFNDiscourseStanza::passiveStanza() {
    return stanzaWithProgressionBehavior(QFNDiscourseProgressionBehaviorPassive);
}

QFNDiscourseStanzaRef QFNDiscourseStanza::activeStanza() {
    return stanzaWithProgressionBehavior(QFNDiscourseProgressionBehaviorActive);
}

QFNDiscourseStanzaRef QFNDiscourseStanza::stanzaWithProgressionBehavior(quint64 behavior) {
    return std::make_shared<QFNDiscourseStanza>(behavior);
}

QFNDiscourseSequenceRef QFNDiscourseStanza::sequenceAtIndex(qsizetype index) const {
    return index >= 0 && index < sequences_.size() ? sequences_.at(index) : nullptr;
}

QFNDiscourseSequenceRef QFNDiscourseStanza::previousSequenceForSequence(const QFNDiscourseSequenceRef& sequence) const {
    return neighbour(sequences_, sequence, -1);
}

// Starts at the first sequence for null and gives null after the last, like the line walk of a
// sequence.
QFNDiscourseSequenceRef QFNDiscourseStanza::nextSequenceForSequence(const QFNDiscourseSequenceRef& sequence) const {
    return neighbour(sequences_, sequence, 1);
}

QFNDiscourseLineRef QFNDiscourseStanza::nextLineForLine(const QFNDiscourseLineRef& line,
                                                        const QFNDiscourseSequenceRef& sequence) const {
    // Looks only in the sequence given, or in the first one for null, and never moves on to the
    // next. With S1 holding L1 and L2, and S2 holding L3, L2 in S1 gives null; the caller then
    // asks for the sequence after S1 and passes null with S2 to get L3. Passing L3 without its
    // sequence looks in S1, where it is foreign, and gives L1.
    const QFNDiscourseSequenceRef chosen = sequence ? sequence : sequenceAtIndex(0);
    return chosen ? chosen->nextLineForLine(line) : nullptr;
}

bool QFNDiscourseStanza::containsLine(const QFNDiscourseLineRef& line) const {
    for (const auto& sequence : sequences_)
        if (sequence->containsLine(line)) return true;
    return false;
}

bool QFNDiscourseStanza::containsSequence(const QFNDiscourseSequenceRef& sequence) const {
    return sequence && sequences_.contains(sequence);
}

// A line counts as last only when it ends the last sequence. With sequences A, B and C, D, the
// second sequence and D are last, but B is not, although it ends its own sequence. A stanza is
// last only for itself.
bool QFNDiscourseStanza::isLastComponent(const QFNDiscourseComponentRef& component) const {
    if (!component) return false;
    if (component.get() == this) return true;
    if (sequences_.isEmpty()) return false;
    if (qobject_cast<const QFNDiscourseSequence*>(component.get())) return component.get() == sequences_.last().get();
    if (qobject_cast<const QFNDiscourseLine*>(component.get())) return sequences_.last()->isLastComponent(component);
    return false;
}

void QFNDiscourseStanza::appendSequence(const QFNDiscourseSequenceRef& sequence) {
    if (!sequence) return;
    // A sequence that is already here moves to the end.
    sequences_.remove(sequence);
    sequences_.append(sequence);
    sequence->setParentDiscourseBin(parentDiscourseBin());
}

// Puts a line at the end of the stanza as a sequence of its own, reusing the existing sequence if
// it holds just that line.
void QFNDiscourseStanza::appendLine(const QFNDiscourseLineRef& line) {
    if (!line) return;
    for (const auto& sequence : sequences_.members()) {
        // The count must be 1, because moving a longer sequence would move its other lines too. A
        // line inside a longer sequence stays there and also gets a new sequence below.
        if (sequence->containsLine(line) && sequence->count() == 1) {
            // An own reference keeps the sequence alive and valid while the set it is looped from
            // changes. The return right after the move is needed for the same reason.
            const QFNDiscourseSequenceRef keep = sequence;
            sequences_.remove(keep);
            sequences_.append(keep);
            return;
        }
    }
    // The wrapping sequence is passive whatever the behavior of the line or the stanza.
    auto sequence = std::make_shared<QFNDiscourseSequence>(QFNDiscourseProgressionBehaviorPassive);
    sequence->appendLine(line);
    sequences_.append(sequence);
    // Comes after appendLine, so the bin reaches the line as well: when the line was adopted, the
    // new sequence had no bin yet.
    sequence->setParentDiscourseBin(parentDiscourseBin());
}

void QFNDiscourseStanza::insertSequence(const QFNDiscourseSequenceRef& sequence, qsizetype index) {
    if (!sequence) return;
    sequences_.insert(index, sequence);
    sequence->setParentDiscourseBin(parentDiscourseBin());
}

void QFNDiscourseStanza::removeSequence(const QFNDiscourseSequenceRef& sequence) {
    if (!sequence) return;
    sequences_.remove(sequence);
    // The null bin is passed on to the lines of the removed sequence.
    sequence->setParentDiscourseBin(nullptr);
}

void QFNDiscourseStanza::setParentDiscourseBin(const QFNDiscourseBinRef& bin) {
    QFNDiscourseComponent::setParentDiscourseBin(bin);
    for (const auto& sequence : sequences_) sequence->setParentDiscourseBin(bin);
}

QString QFNDiscourseStanza::description() const { return describeMembers(sequences_.toList()); }

void QFNDiscourseStanza::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNDiscourseComponent::encodeWithCoder(coder);
    QFNCoding::encodeObject(coder, archiveFormOf(sequences_), QFNDiscourseStanzaSequencesKey);
}

bool QFNDiscourseStanza::initWithCoder(foundation::KeyedUnarchiver& coder) {
    QFNDiscourseComponent::initWithCoder(coder);
    sequences_.clear();
    for (const auto& sequence : qfnDecodedObjectsOf<QFNDiscourseSequence>(
             QFNCoding::decodeObjectForKey(coder, QFNDiscourseStanzaSequencesKey)))
        sequences_.append(sequence);
    return true;
}

// ---------------------------------------------------------------------------
// Stage

void QFNDiscourseStage::setStanza(const QFNDiscourseStanzaRef& stanza, const QString& triggerID) {
    // Null removes the entry instead of being stored. The map must hold no null stanza, since
    // description and encodeWithCoder use its values without that case in mind.
    if (stanza)
        stanzas_.insert(triggerID, stanza);
    else
        stanzas_.remove(triggerID);
}

QFNDiscourseStanzaRef QFNDiscourseStage::stanzaForTriggerID(const QString& triggerID) const {
    // An unknown trigger gives null, which the bin takes as the cue to ask the repeat stage.
    return stanzas_.value(triggerID);
}

void QFNDiscourseStage::removeStanzaForTriggerID(const QString& triggerID) { stanzas_.remove(triggerID); }

void QFNDiscourseBin::removeStageAtIndex(quint64 index) {
    // Later stages move down by one index and keep their names. An index past the end does
    // nothing, whereas stageAtIndex would create the stage.
    if (index < quint64(stages_.size())) stages_.removeAt(qsizetype(index));
}

void QFNDiscourseStage::renameTriggerID(const QString& oldTriggerID, const QString& newTriggerID) {
    // Taking the stanza out before inserting it makes a rename to the same ID harmless. An unknown
    // old ID changes nothing, and a stanza already under the new ID is replaced.
    const QFNDiscourseStanzaRef stanza = stanzas_.take(oldTriggerID);
    if (stanza) stanzas_.insert(newTriggerID, stanza);
}

// Makes a deep copy by archiving the bin and decoding the result, then restores names and points
// the copy at the duplicated triggers. Gives null, with a warning reported, when the copy cannot
// be made.
foundation::ObjectRef QFNDiscourseBin::duplicateWithRecord(const QFNDuplicationRecord& record) const {
    QFNRegisterRuntimeClasses();
    foundation::Error error;
    // Both halves of the round trip share one error object, so the report below can name the cause
    // from either.
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(
        std::const_pointer_cast<foundation::Object>(ref()), &error);
    auto copy = std::dynamic_pointer_cast<QFNDiscourseBin>(foundation::unboxObject(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &error)));
    if (!copy) {
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("dialogue bin ") + name_,
            QStringLiteral("dialogue bin %1 cannot be copied: %2").arg(name_, error.toString()));
        return nullptr;
    }
    // Names live in memory only; the archive form does not keep them.
    copy->name_ = name_;
    // Stages are paired by position. Both sizes are checked because decoding may yield fewer
    // stages than were written.
    for (qsizetype i = 0; i < copy->stages_.size() && i < stages_.size(); ++i)
        copy->stages_[i]->setName(stages_[i]->name());
    if (copy->repeatStage_ && repeatStage_) copy->repeatStage_->setName(repeatStage_->name());
    QList<QFNDiscourseStageRef> stages = copy->stages_;
    // The repeat stage is keyed by trigger IDs too, so it joins the renaming. The list holds
    // references, so the renames act on the stages of the copy.
    if (copy->repeatStage_) stages.append(copy->repeatStage_);
    for (const QFNDiscourseStageRef& stage : stages) {
        for (const QString& triggerID : stage->triggerIDs()) {
            // The record gives the duplicate of a trigger, if there is one. When "A" was
            // duplicated as an object with ID "A2", its stanza moves to "A2"; a trigger without a
            // duplicate keeps its ID, so the copied stanza still answers to the same trigger.
            auto* copied = dynamic_cast<const QFNDocumentIdentifiable*>(record.value(triggerID).get());
            if (copied && copied->documentID() != triggerID) stage->renameTriggerID(triggerID, copied->documentID());
        }
    }
    return copy;
}

QString QFNDiscourseStage::description() const {
    QStringList parts;
    for (auto it = stanzas_.cbegin(); it != stanzas_.cend(); ++it)
        parts.append(QStringLiteral("    %1 = %2;").arg(it.key(), it.value()->description()));
    return QStringLiteral("{\n%1\n}").arg(parts.join(QLatin1Char('\n')));
}

void QFNDiscourseStage::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QVariantMap table;
    for (auto it = stanzas_.cbegin(); it != stanzas_.cend(); ++it)
        table.insert(it.key(), foundation::boxObject(it.value()));
    QFNCoding::encodeObject(coder, table, QFNDiscourseStageTriggerIDsToComponentsKey);
    QFNCoding::encodeString(coder, name_, kStageNameKey);
}

bool QFNDiscourseStage::initWithCoder(foundation::KeyedUnarchiver& coder) {
    stanzas_.clear();
    const QVariant stored = QFNCoding::decodeObjectForKey(coder, QFNDiscourseStageTriggerIDsToComponentsKey);
    // A missing or differently typed table leaves the stage empty. Entries that are not stanzas
    // are skipped, which keeps nulls out of the map.
    if (stored.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = stored.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (auto stanza = foundation::unboxObjectAs<QFNDiscourseStanza>(it.value()))
                stanzas_.insert(it.key(), stanza);
    }
    name_ = QFNCoding::decodeStringForKey(coder, kStageNameKey);
    return true;
}

// ---------------------------------------------------------------------------
// Bin

QFNDiscourseBin::QFNDiscourseBin() : repeatStage_(std::make_shared<QFNDiscourseStage>()) { stageAtIndex(0); }

// Tries the numbered stage first, then the repeat stage. With two stages, index 5 or -1 goes
// straight to the repeat stage, and so does index 0 if that stage has nothing for the trigger. No
// stage is created by asking.
QFNDiscourseStanzaRef QFNDiscourseBin::nextStanzaForTriggerID(const QString& triggerID, qint64 stageIndex) const {
    if (stageIndex >= 0 && stageIndex < stages_.size())
        if (auto stanza = stages_.at(stageIndex)->stanzaForTriggerID(triggerID)) return stanza;
    return repeatStage_ ? repeatStage_->stanzaForTriggerID(triggerID) : nullptr;
}

QFNDiscourseSequenceRef QFNDiscourseBin::nextSequenceForSequence(const QFNDiscourseSequenceRef& sequence,
                                                                 const QString& triggerID, qint64 stageIndex) {
    if (stages_.isEmpty() && !repeatStage_) return nullptr;
    // Remembers the stanza that answered, or null if there was none. If a changed stage index
    // picks another stanza, the old sequence is foreign to it and the walk begins at its first
    // sequence.
    latestComponent_ = nextStanzaForTriggerID(triggerID, stageIndex);
    return latestComponent_ ? latestComponent_->nextSequenceForSequence(sequence) : nullptr;
}

QFNDiscourseLineRef QFNDiscourseBin::nextLineForLine(const QFNDiscourseLineRef& line,
                                                     const QFNDiscourseSequenceRef& sequence, const QString& triggerID,
                                                     qint64 stageIndex) {
    // Pass the sequence along with the line: with a null sequence the stanza looks in its first
    // one.
    latestComponent_ = nextStanzaForTriggerID(triggerID, stageIndex);
    return latestComponent_ ? latestComponent_->nextLineForLine(line, sequence) : nullptr;
}

void QFNDiscourseBin::setComponent(const QFNDiscourseComponentRef& component, const QString& triggerID,
                                   quint64 stageIndex) {
    const QFNDiscourseStanzaRef stanza = stanzaForComponent(component);
    // A null or unsuitable component has no stanza, and then the stage is neither changed nor
    // created.
    if (stanza) stageAtIndex(stageIndex)->setStanza(stanza, triggerID);
}

void QFNDiscourseBin::setComponent(const QFNDiscourseComponentRef& component, const QFNDocumentIdentifiable& trigger,
                                   quint64 stageIndex) {
    setComponent(component, trigger.documentID(), stageIndex);
}

void QFNDiscourseBin::setComponent(const QFNDiscourseComponentRef& component, const QString& triggerID,
                                   const foundation::Range& stageRange) {
    const QFNDiscourseStanzaRef stanza = stanzaForComponent(component);
    // An empty range or a negative start sets nothing.
    if (!stanza || stageRange.location < 0 || stageRange.length <= 0) return;
    // Location 1 with length 2 sets stages 1 and 2, creating those that do not exist. They share
    // one stanza, so a later change to it shows in all of them.
    for (qint64 i = stageRange.location; i < stageRange.location + stageRange.length; ++i)
        stageAtIndex(quint64(i))->setStanza(stanza, triggerID);
}

void QFNDiscourseBin::setComponent(const QFNDiscourseComponentRef& component, const QFNDocumentIdentifiable& trigger,
                                   const foundation::Range& stageRange) {
    setComponent(component, trigger.documentID(), stageRange);
}

void QFNDiscourseBin::setRepeatedComponent(const QFNDiscourseComponentRef& component, const QString& triggerID) {
    const QFNDiscourseStanzaRef stanza = stanzaForComponent(component);
    if (!stanza) return;
    if (!repeatStage_) repeatStage_ = std::make_shared<QFNDiscourseStage>();
    repeatStage_->setStanza(stanza, triggerID);
}

void QFNDiscourseBin::setRepeatedComponent(const QFNDiscourseComponentRef& component,
                                           const QFNDocumentIdentifiable& trigger) {
    setRepeatedComponent(component, trigger.documentID());
}

// Turns any component into a stanza of this bin. A stanza is used as it is; a sequence or line is
// wrapped in a new one that takes over its progression behavior, so setting the same line twice
// makes two stanzas.
QFNDiscourseStanzaRef QFNDiscourseBin::stanzaForComponent(const QFNDiscourseComponentRef& component) {
    const QFNDiscourseBinRef self = refAs<QFNDiscourseBin>();
    if (auto stanza = std::dynamic_pointer_cast<QFNDiscourseStanza>(component)) {
        stanza->setParentDiscourseBin(self);
        return stanza;
    }
    QFNDiscourseStanzaRef stanza;
    if (auto sequence = std::dynamic_pointer_cast<QFNDiscourseSequence>(component)) {
        stanza = QFNDiscourseStanza::stanzaWithProgressionBehavior(sequence->progressionBehavior());
        stanza->appendSequence(sequence);
    } else if (auto line = std::dynamic_pointer_cast<QFNDiscourseLine>(component)) {
        stanza = QFNDiscourseStanza::stanzaWithProgressionBehavior(line->progressionBehavior());
        stanza->appendLine(line);
    } else {
        // A null component ends up here too, since the casts of null give null.
        return nullptr;
    }
    // Set after the wrapping, so that the bin reaches the sequence and its lines in one pass.
    stanza->setParentDiscourseBin(self);
    return stanza;
}

// Asking for a stage creates it along with those missing before it. In a bin with one stage, index
// 3 adds "Topic 2", "Topic 3" and "Topic 4". Use removeStageAtIndex or nextStanzaForTriggerID
// where the list must not grow.
QFNDiscourseStageRef QFNDiscourseBin::stageAtIndex(quint64 index) {
    while (quint64(stages_.size()) <= index) {
        auto stage = std::make_shared<QFNDiscourseStage>();
        stage->setName(topicName(quint64(stages_.size()) + 1));
        stages_.append(stage);
    }
    return stages_.at(qsizetype(index));
}

// The size is the first free index, so exactly one stage is added.
void QFNDiscourseBin::addStage() { stageAtIndex(quint64(stages_.size())); }

void QFNDiscourseBin::setStageName(const QString& name, quint64 index) { stageAtIndex(index)->setName(name); }

QString QFNDiscourseBin::nameForStageAtIndex(quint64 index) {
    const QString name = stageAtIndex(index)->name();
    // Only a null name gets the default; an empty name that is not null is returned as it is. The
    // stage is created if the index lies past the end.
    return name.isNull() ? topicName(index + 1) : name;
}

QStringList QFNDiscourseBin::stageNames() {
    QStringList names;
    for (qsizetype i = 0; i < stages_.size(); ++i) names.append(nameForStageAtIndex(quint64(i)));
    return names;
}

bool QFNDiscourseBin::containsLine(const QFNDiscourseLineRef& line, const QString& triggerID) const {
    for (const auto& stage : stages_)
        if (auto stanza = stage->stanzaForTriggerID(triggerID); stanza && stanza->containsLine(line)) return true;
    // The repeat stage is searched last, since its stanza can also supply lines for this trigger.
    const QFNDiscourseStanzaRef repeated = repeatStage_ ? repeatStage_->stanzaForTriggerID(triggerID) : nullptr;
    return repeated && repeated->containsLine(line);
}

// True if the component is last in the trigger's stanza in at least one numbered stage; the repeat
// stage is not consulted.
bool QFNDiscourseBin::discourseComponentIsLastComponentOfStage(const QFNDiscourseComponentRef& component,
                                                               const QString& triggerID) const {
    for (const auto& stage : stages_)
        if (auto stanza = stage->stanzaForTriggerID(triggerID); stanza && stanza->isLastComponent(component))
            return true;
    return false;
}

QStringList QFNDiscourseBin::allTriggerIDs() const {
    QStringList ids;
    // The set only filters repeats, while the list keeps the order of first appearance over the
    // numbered stages.
    QSet<QString> seen;
    for (const auto& stage : stages_)
        for (const QString& id : stage->triggerIDs())
            if (!seen.contains(id)) {
                seen.insert(id);
                ids.append(id);
            }
    return ids;
}

QString QFNDiscourseBin::description() const {
    QStringList parts;
    for (qsizetype i = 0; i < stages_.size(); ++i)
        parts.append(QStringLiteral("Stage %1:\n%2").arg(i).arg(stages_.at(i)->description()));
    return parts.join(QLatin1Char('\n'));
}

// Writes the stages in order and the repeat stage apart from them. The bin's own name is not
// written, so duplicateWithRecord sets it on the copy.
void QFNDiscourseBin::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QVariantList stages;
    for (const auto& stage : stages_) stages.append(foundation::boxObject(stage));
    QFNCoding::encodeObject(coder, stages, QFNDiscourseBinStagesKey);
    QFNCoding::encodeObject(coder, foundation::boxObject(repeatStage_), QFNDiscourseBinRepeatStageKey);
}

bool QFNDiscourseBin::initWithCoder(foundation::KeyedUnarchiver& coder) {
    stages_ = qfnDecodedObjectsOf<QFNDiscourseStage>(QFNCoding::decodeObjectForKey(coder, QFNDiscourseBinStagesKey));
    repeatStage_ = foundation::unboxObjectAs<QFNDiscourseStage>(
        QFNCoding::decodeObjectForKey(coder, QFNDiscourseBinRepeatStageKey));
    // An archive without a repeat stage gets an empty one, as in a new bin.
    if (!repeatStage_) repeatStage_ = std::make_shared<QFNDiscourseStage>();
    // The remembered stanza belonged to the content that was just replaced.
    latestComponent_.reset();
    const QFNDiscourseBinRef self = refAs<QFNDiscourseBin>();
    // This must follow the decoding of the stages. Each stanza passes the bin on to its sequences,
    // and they pass it to their lines.
    for (const auto& stage : stages_)
        for (const auto& stanza : stage->triggerIDsToStanzas()) stanza->setParentDiscourseBin(self);
    return true;
}
