#pragma once

// The whole arrangement of one conversation, by object: its topics with their names,
// every stanza, sequence and line in order with their progression behaviours, the
// repeat stage, and each line's trigger reference. Restoring puts the very same
// objects back where they were, so an undo gives back exactly the dialogue before the
// edit (a line alone in its sequence returns to that sequence, not a new one).

#include <library/model/QFNElementMetaData.h>
#include <library/runtime/QFNDiscourseTree.h>

#include <QList>
#include <QPair>
#include <QString>

class QVEDiscourseBinSnapshot {
public:
    QVEDiscourseBinSnapshot() = default;
    explicit QVEDiscourseBinSnapshot(const QFNDiscourseBin& bin);

    void restore(QFNDiscourseBin& bin) const;
    bool operator==(const QVEDiscourseBinSnapshot& other) const = default;

private:
    struct Sequence {
        QFNDiscourseSequenceRef sequence;
        quint64 behavior = 0;
        QList<QFNDiscourseLineRef> lines;
        QList<QFNElementMetaDataRef> triggers;
        bool operator==(const Sequence& other) const = default;
    };
    struct Stanza {
        QString triggerID;
        QFNDiscourseStanzaRef stanza;
        quint64 behavior = 0;
        QList<Sequence> sequences;
        bool operator==(const Stanza& other) const = default;
    };
    struct Stage {
        QString name;
        QList<Stanza> stanzas;
        bool operator==(const Stage& other) const = default;
    };
    static Stage capture(const QFNDiscourseStage& stage);
    static void refill(const Stanza& state);

    QList<Stage> stages_;
    Stage repeat_;
    bool hasRepeat_ = false;
};
