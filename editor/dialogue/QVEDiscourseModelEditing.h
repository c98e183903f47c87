#pragma once

// The editor's operations on a scene's dialogue: a line's address, the line at an
// address, inserting a line at an address, listing every line with a generated name,
// counting lines, and a line's trigger and speaker by identifier.
//
// A line held by the repeat stage is reached from every topic without a stanza of its
// own for its trigger; it is still listed, named and counted once.

#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/dialogue/QVEDiscourseLineLocation.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QVEDiscourseModelEditing {
public:
    QVEDiscourseModelEditing() = delete;

    using NameLookup = std::function<QString(const QString& documentID)>;

    // The scene's conversations, and the one at an index (none outside the list).
    static QList<QFNDiscourseBinRef> bins(const QFNSceneModel& scene);
    static QFNDiscourseBinRef binAt(const QFNSceneModel& scene, qint64 index);

    static QVEDiscourseLineLocationRef locationForDiscourseLine(const QFNSceneModel& scene,
                                                                const QFNDiscourseLineRef& line);
    // The address of the line under that one trigger, or none.
    static QVEDiscourseLineLocationRef locationForDiscourseLine(const QFNDiscourseLineRef& line,
                                                                const QFNDiscourseBin& bin, qint64 conversationIndex,
                                                                const QString& triggerID);
    // The bin is the caller's (picked by the conversation index); out-of-range indices
    // give none.
    static QFNDiscourseLineRef lineForLocation(const QFNDiscourseBin& bin, const QVEDiscourseLineLocation& location);
    // Creates what is missing (topics, an active stanza, a sequence); indices past the
    // end or negative append. The line's trigger reference becomes the address's trigger.
    static void addLine(QFNDiscourseBin& bin, const QFNDiscourseLineRef& line, const QVEDiscourseLineLocation& location,
                        bool createNewSequence);
    // Every line once, grouped by trigger, topic, sequence; each gets its trigger
    // reference back and a name: "Topic 1 Bear2b" in full, "2b" short.
    static QList<QFNDiscourseLineRef> allLinesWithFullName(QFNDiscourseBin& bin, bool fullName,
                                                           const NameLookup& nameForID = {});
    static qint64 numberOfLines(const QFNDiscourseBin& bin);
    // Over a scene's bins; 0 when the list holds anything but dialogue bins.
    static qint64 numberOfLines(const QFNSceneModel::BinList& bins);
    // Takes the line out of the bin wherever it is, the repeat stage included (an emptied
    // sequence and stanza go too); false when the bin does not hold it.
    static bool removeLine(QFNDiscourseBin& bin, const QFNDiscourseLineRef& line);

    // Whether an address names a place in the scene at all: a conversation it holds and
    // indices from -1 to just past what exists. Addresses from a drag are checked so
    // before any use.
    static bool isPlausible(const QFNSceneModel& scene, const QVEDiscourseLineLocation& location);
    // Moves the line at `from` to the place `to` names as it was seen before the move
    // (the line lands where the author dropped it, even when taking it out shifts the
    // places behind it). False, and nothing changed, when an address names no place or
    // `from` no line.
    static bool moveLine(QFNSceneModel& scene, const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                         bool createNewSequence);
    // The letter of the line at index k of a sequence: "a" to "z", then "aa", "ab", ...
    static QString lineLetters(qint64 k);

    static std::optional<QString> speakingID(const QFNDiscourseLine& line);
    static void setSpeakingID(QFNDiscourseLine& line, const std::optional<QString>& documentID);
    static std::optional<QString> triggerID(const QFNDiscourseLine& line);
    // Moves a line that a bin holds under the new trigger, as QFNDiscourseEditing does.
    static void setTriggerID(const QFNDiscourseLineRef& line, const QString& documentID);

    // Visits every line once, with its trigger, topic, sequence and line indices.
    using LineVisitor = std::function<void(const QFNDiscourseLineRef& line, const QString& triggerID, qint64 topic,
                                           qint64 sequence, qint64 index, qint64 sequenceLength)>;
    static void forEachLine(const QFNDiscourseBin& bin, const LineVisitor& visit);
};
