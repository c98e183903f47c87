/*
 * Holds the position of one dialogue line as four indexes and a trigger, and turns lists of such
 * positions into archive data and back. Writing and reading go through the same keys, and both
 * list functions register the class with the archiver before using it. Reading a list gives either
 * the whole list or nothing.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/registry.h>
#include <editor/dialogue/QVEDiscourseLineLocation.h>

namespace {

// These strings are part of the archived format: after a change to one, data written earlier would
// no longer yield that field.
const QString kConversationIndex = QStringLiteral("conversationIndex");
const QString kTriggerID = QStringLiteral("triggerID");
const QString kTopicIndex = QStringLiteral("topicIndex");
const QString kSequenceIndex = QStringLiteral("sequenceIndex");
const QString kLineIndex = QStringLiteral("lineIndex");

void registerLocationClass() {
    // The static's initialiser runs once, at the first call; later calls cost only a check.
    static const bool once = [] {
        foundation::registerClass<QVEDiscourseLineLocation>();
        return true;
    }();
    (void)once;
}

} // namespace

QVEDiscourseLineLocation::QVEDiscourseLineLocation(qint64 conversation, const QString& trigger, qint64 topic,
                                                   qint64 sequence, qint64 line)
    : conversationIndex_(conversation), triggerID_(trigger), topicIndex_(topic), sequenceIndex_(sequence),
      lineIndex_(line) {}

QVEDiscourseLineLocationRef QVEDiscourseLineLocation::make(qint64 conversation, const QString& trigger, qint64 topic,
                                                           qint64 sequence, qint64 line) {
    return std::make_shared<QVEDiscourseLineLocation>(conversation, trigger, topic, sequence, line);
}

void QVEDiscourseLineLocation::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeInteger(conversationIndex_, kConversationIndex);
    coder.encodeObject(QVariant(triggerID_), kTriggerID);
    coder.encodeInteger(topicIndex_, kTopicIndex);
    coder.encodeInteger(sequenceIndex_, kSequenceIndex);
    coder.encodeInteger(lineIndex_, kLineIndex);
}

// Tolerates incomplete data and always succeeds: 0 is the fallback for each index, and a trigger
// that is not a string becomes empty. A missing index therefore cannot be told from a stored 0.
bool QVEDiscourseLineLocation::initWithCoder(foundation::KeyedUnarchiver& coder) {
    conversationIndex_ = coder.decodeIntegerForKey(kConversationIndex, 0);
    const QVariant trigger = coder.decodeObjectForKey(kTriggerID);
    triggerID_ = trigger.typeId() == QMetaType::QString ? trigger.toString() : QStringLiteral("");
    topicIndex_ = coder.decodeIntegerForKey(kTopicIndex, 0);
    sequenceIndex_ = coder.decodeIntegerForKey(kSequenceIndex, 0);
    lineIndex_ = coder.decodeIntegerForKey(kLineIndex, 0);
    return true;
}

// Keeps the order of the list. An empty list is archived as a list too, so it reads back as empty
// and not as a failure.
QByteArray QVEDiscourseLineLocation::archivedLocations(const QList<QVEDiscourseLineLocationRef>& locations) {
    registerLocationClass();
    QVariantList list;
    for (const QVEDiscourseLineLocationRef& location : locations) list << foundation::boxObject(location);
    return foundation::KeyedArchiver::archivedDataWithRootObject(QVariant(list));
}

std::optional<QList<QVEDiscourseLineLocationRef>>
QVEDiscourseLineLocation::locationsFromArchive(const QByteArray& data) {
    registerLocationClass();
    foundation::Error error;
    // Names the location class as the only class the archive's objects may have.
    const QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses(
        {&QVEDiscourseLineLocation::staticMetaObject}, data, &error);
    // Callers can tell unreadable data, which gives nullopt, from a valid archive of no locations,
    // which gives an empty list.
    if (error || root.typeId() != QMetaType::QVariantList) return std::nullopt;
    QList<QVEDiscourseLineLocationRef> locations;
    for (const QVariant& entry : root.toList()) {
        auto location =
            foundation::isBoxedObject(entry) ? foundation::unboxObjectAs<QVEDiscourseLineLocation>(entry) : nullptr;
        // One bad entry rejects everything: of three entries with a plain string as the second,
        // not even the first is returned. A shortened list would shift the later positions
        // unnoticed.
        if (!location) return std::nullopt;
        locations << location;
    }
    return locations;
}
