#pragma once

// Chooses the line to say each time a trigger asks for dialogue, and keeps the
// playback state the dialogue tree does not: the bin in use, the current and the
// queued stage, and the last sequence chosen for every trigger. Each trigger
// rotates through its stanza's sequences, one per utterance; exhausting an active
// stanza queues the next stage, which the next new utterance applies.

#include <platform/foundation/object.h>
#include <library/runtime/QFNDiscourseTree.h>

#include <QHash>
#include <QMap>
#include <QString>

#include <memory>

class QFNDiscourseScriptDelegate {
public:
    virtual ~QFNDiscourseScriptDelegate() = default;
    virtual void discourseScriptUpdatedToStage(quint64 toStageIndex, quint64 fromStageIndex) = 0;
};

class QFNDiscourseScript : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(quint64 currentStageIndex READ currentStageIndex)
    Q_PROPERTY(quint64 queuedStageIndex READ queuedStageIndex)
public:
    QFNDiscourseScript() = default;

    void addBin(const QFNDiscourseBinRef& bin, const QString& name);
    // Keyed assignment: takes only a bin object and ignores any other value.
    void setObject(const QVariant& value, const QString& name);
    QFNDiscourseBinRef binForName(const QString& name) const { return bins_.value(name); }
    QFNDiscourseBinRef operator[](const QString& name) const { return binForName(name); }
    void removeBinForName(const QString& name) { bins_.remove(name); }
    const QMap<QString, QFNDiscourseBinRef>& bins() const { return bins_; }

    // The next line to say for the trigger: with no line, the first line of the
    // trigger's next sequence (a new utterance); with a line, the line after it.
    QFNDiscourseLineRef nextDiscourseLineForLine(const QFNDiscourseLineRef& line, const QString& triggerID,
                                                 const QString& binName);
    bool containsLine(const QFNDiscourseLineRef& line, const QString& triggerID, const QString& binName) const;
    bool discourseComponentIsLastComponentOfStage(const QFNDiscourseComponentRef& component, const QString& triggerID,
                                                  const QString& binName) const;
    bool isAtLastStage() const;

    quint64 currentStageIndex() const { return currentStageIndex_; }
    quint64 queuedStageIndex() const { return queuedStageIndex_; }
    QFNDiscourseSequenceRef latestSequenceForTriggerID(const QString& triggerID) const;

    std::shared_ptr<QFNDiscourseScriptDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QFNDiscourseScriptDelegate> delegate) { delegate_ = std::move(delegate); }
    QFNDiscourseSequenceRef latestSequence() const { return latestSequence_.lock(); }
    QFNDiscourseBinRef latestBin() const { return latestBin_.lock(); }
    QFNDiscourseLineRef latestLine() const { return latestLine_.lock(); }
    void setLatestLine(const QFNDiscourseLineRef& line) { latestLine_ = line; }

    QString description() const override;

private:
    void reset();

    QMap<QString, QFNDiscourseBinRef> bins_;
    quint64 currentStageIndex_ = 0;
    quint64 queuedStageIndex_ = 0;
    QHash<QString, std::weak_ptr<QFNDiscourseSequence>> latestSequenceForTriggerID_;
    std::weak_ptr<QFNDiscourseScriptDelegate> delegate_;
    std::weak_ptr<QFNDiscourseSequence> latestSequence_;
    std::weak_ptr<QFNDiscourseBin> latestBin_;
    std::weak_ptr<QFNDiscourseLine> latestLine_;
};
