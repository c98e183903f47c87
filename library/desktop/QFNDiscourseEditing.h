#pragma once

// Editing a scene's dialogue in the editor: renaming a trigger across a bin,
// moving a line to another trigger, removing a line or a whole stage, and the
// line's trigger reference, whose change re-files the line inside its bin.

#include <library/model/QFNElementMetaData.h>
#include <library/runtime/QFNDiscourseTree.h>

class QFNDiscourseEditing {
public:
    QFNDiscourseEditing() = delete;

    // Moves the stanza of the old trigger (replacing one the new trigger had) and
    // gives each of its lines a reference to the new trigger. Sequences stay whole
    // and every line stays where it is, in its one sequence.
    static void renameTriggerID(QFNDiscourseStage& stage, const QString& oldTriggerID, const QString& newTriggerID);
    // The same in every numbered stage, then in the repeat stage.
    static void renameTriggerID(QFNDiscourseBin& bin, const QString& oldTriggerID, const QString& newTriggerID);
    // Takes the line out of the bin (see removeLine) and files it under the trigger in
    // the stage it came from (stage 0 when it was nowhere), as a sequence of its own.
    // The line's trigger reference is not changed.
    static void moveLine(const QFNDiscourseBinRef& bin, const QFNDiscourseLineRef& line, const QString& triggerID);
    // Removes the line from the trigger's stanza in every numbered stage (an emptied
    // sequence and an emptied stanza go too); the last stage it left, or -1.
    static qint64 removeLine(QFNDiscourseBin& bin, const QFNDiscourseLineRef& line, const QString& triggerID);
    // Under the line's own trigger first, else under each trigger of the bin.
    static qint64 removeLine(QFNDiscourseBin& bin, const QFNDiscourseLineRef& line);
    static void removeStageAtIndex(QFNDiscourseBin& bin, quint64 index);
    // A line of a bin moves to the new trigger first (found under its old one); then
    // the reference is stored.
    static void setTriggerMetaData(const QFNDiscourseLineRef& line, const QFNElementMetaDataRef& reference);
};
