#pragma once

// The dialogue tree of a scene. A bin (conversation) holds numbered stages
// (topics) and one repeat stage; a stage maps trigger identifiers to stanzas; a
// stanza holds alternative sequences, played one per utterance in turn; a
// sequence holds lines that play one after another; a line is one spoken
// subtitle with its voice audio. Owners hold their children strongly, parent
// links are weak. Playback state lives in the script, not here.

#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <platform/foundation/values.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNNodeInterfaces.h>
#include <library/model/QFNProtocols.h>
#include <library/runtime/QFNDiscourseTimings.h>

#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class QFNAssetSource;
class QFNDiscourseBin;
class QFNDiscourseLine;
class QFNDiscourseSequence;
class QFNDiscourseStanza;
class QFNDiscourseStage;
class QFNDiscourseComponent;

using QFNDiscourseComponentRef = std::shared_ptr<QFNDiscourseComponent>;
using QFNDiscourseLineRef = std::shared_ptr<QFNDiscourseLine>;
using QFNDiscourseSequenceRef = std::shared_ptr<QFNDiscourseSequence>;
using QFNDiscourseStanzaRef = std::shared_ptr<QFNDiscourseStanza>;
using QFNDiscourseStageRef = std::shared_ptr<QFNDiscourseStage>;
using QFNDiscourseBinRef = std::shared_ptr<QFNDiscourseBin>;

extern const QString QFNDiscourseStageTriggerIDsToComponentsKey;  // "triggerIDsToComponents"
extern const QString QFNDiscourseBinStagesKey;                    // "stages"
extern const QString QFNDiscourseBinRepeatStageKey;               // "repeatStage"
extern const QString QFNDiscourseComponentProgressionBehaviorKey; // "progressionBehavior"
extern const QString QFNDiscourseLineTextKey;                     // "text"
extern const QString QFNDiscourseLineSpeakingMetaDataKey;         // "speakingMetaData"
extern const QString QFNDiscourseLineTriggerMetaDataKey;          // "triggerMetaData"
extern const QString QFNDiscourseLineSpeakingNodeIDsKey;          // "speakingNodeIDs"
extern const QString QFNDiscourseSequenceLinesKey;                // "lines"
extern const QString QFNDiscourseStanzaSequencesKey;              // "sequences"

extern const QString QFNTrackingUntrackedName; // "QFNTrackingUntrackedName"

// 0: the dialogue stays in its stage when a stanza is exhausted; 1: it moves on one stage.
enum QFNDiscourseProgressionBehavior : quint64 {
    QFNDiscourseProgressionBehaviorPassive = 0,
    QFNDiscourseProgressionBehaviorActive = 1,
};

// Common base of stanzas, sequences and lines. The navigation steps are
// abstract: the base raises an internal-inconsistency exception.
class QFNDiscourseComponent : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(quint64 progressionBehavior READ progressionBehavior WRITE setProgressionBehavior)
public:
    Q_INVOKABLE QFNDiscourseComponent() = default;
    explicit QFNDiscourseComponent(quint64 progressionBehavior) : progressionBehavior_(progressionBehavior) {}

    virtual QFNDiscourseLineRef nextLineForLine(const QFNDiscourseLineRef& line,
                                                const QFNDiscourseSequenceRef& sequence) const;
    virtual QFNDiscourseSequenceRef nextSequenceForSequence(const QFNDiscourseSequenceRef& sequence) const;
    virtual bool containsLine(const QFNDiscourseLineRef& line) const;
    virtual bool isLastComponent(const QFNDiscourseComponentRef& component) const;

    quint64 progressionBehavior() const { return progressionBehavior_; }
    void setProgressionBehavior(quint64 behavior) { progressionBehavior_ = behavior; }
    QFNDiscourseBinRef parentDiscourseBin() const { return parentBin_.lock(); }
    // Stanzas and sequences pass the bin on to their members.
    virtual void setParentDiscourseBin(const QFNDiscourseBinRef& bin) { parentBin_ = bin; }

    // An archive without "progressionBehavior" reads as active (1).
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    quint64 progressionBehavior_ = QFNDiscourseProgressionBehaviorPassive;
    std::weak_ptr<QFNDiscourseBin> parentBin_;
};

class QFNDiscourseLine : public QFNDiscourseComponent,
                         public QFNNamed,
                         public QFNDocumentIdentifiable,
                         public QFNFileLinking,
                         public QFNTracking {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString documentID READ documentID)
    Q_PROPERTY(QString heritageID READ heritageID WRITE setHeritageID)
    Q_PROPERTY(quint64 linkedType READ linkedType WRITE setLinkedType)
    Q_PROPERTY(QString linkedName READ linkedName WRITE setLinkedName)
    Q_PROPERTY(QString trackedName READ trackedName WRITE setTrackedName)
    Q_PROPERTY(QStringList textComponents READ textComponents)
    Q_PROPERTY(double minimumPower READ minimumPower WRITE setMinimumPower)
    Q_PROPERTY(double maximumPower READ maximumPower WRITE setMaximumPower)
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString audioPath READ audioPath)
    Q_PROPERTY(QStringList speakingNodeIDs READ speakingNodeIDs WRITE setSpeakingNodeIDs)
    Q_PROPERTY(QPointF focusPoint READ focusPoint WRITE setFocusPoint)
public:
    // Behaviour 0, untracked, no focus point, a new document identifier.
    Q_INVOKABLE QFNDiscourseLine();
    explicit QFNDiscourseLine(quint64 progressionBehavior);

    // A line spoken by the given nodes (held weakly); a new document identifier. The
    // timing record is built from the line's entry of its timing file; without one
    // (or with an empty one) the line is spoken by metering its audio.
    static QFNDiscourseLineRef lineWithSpeakingNodes(const QList<foundation::ObjectRef>& nodes,
                                                     const QString& audioPath, const QString& text,
                                                     const QList<double>& textTimings, const QString& trackedName,
                                                     const std::optional<QJsonObject>& discourseTimings = std::nullopt);
    // The same with one node (none gives an empty node list).
    static QFNDiscourseLineRef lineWithSpeakingNode(const foundation::ObjectRef& node, const QString& audioPath,
                                                    const QString& text, const QList<double>& textTimings,
                                                    const QString& trackedName,
                                                    const std::optional<QJsonObject>& discourseTimings = std::nullopt);

    // The keys the editor's metadata panels store.
    static QStringList codedKeys();

    QFNDiscourseLineRef nextLineForLine(const QFNDiscourseLineRef& line,
                                        const QFNDiscourseSequenceRef& sequence) const override;
    QFNDiscourseSequenceRef nextSequenceForSequence(const QFNDiscourseSequenceRef& sequence) const override;
    bool containsLine(const QFNDiscourseLineRef& line) const override;
    bool isLastComponent(const QFNDiscourseComponentRef& component) const override;

    QString name() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }
    QString documentID() const override { return documentID_; }
    QString absoluteID() const override { return documentID_; }
    QString heritageID() const override { return heritageID_; }
    void setHeritageID(const QString& heritageID) override { heritageID_ = heritageID; }
    uint64_t linkedType() const override { return linkedType_; }
    void setLinkedType(uint64_t type) override { linkedType_ = type; }
    QString linkedName() const override { return linkedName_; }
    void setLinkedName(const QString& name) override { linkedName_ = name; }
    QString trackedName() const override { return trackedName_; }
    void setTrackedName(const QString& name) override { trackedName_ = name; }

    // The nodes still alive.
    QList<foundation::ObjectRef> speakingNodes() const;
    void setSpeakingNodes(const QList<foundation::ObjectRef>& nodes);
    QStringList textComponents() const { return textComponents_; }
    QList<double> textTimings() const { return textTimings_; }
    // None for a line read from an archive.
    QFNDiscourseTimingsRef discourseTimings() const { return discourseTimings_; }
    double minimumPower() const { return minimumPower_; }
    void setMinimumPower(double power) { minimumPower_ = power; }
    double maximumPower() const { return maximumPower_; }
    void setMaximumPower(double power) { maximumPower_ = power; }
    QFNDiscourseSequenceRef parentSequence() const { return parentSequence_.lock(); }
    void setParentSequence(const QFNDiscourseSequenceRef& sequence) { parentSequence_ = sequence; }
    QString text() const { return text_; }
    // The editor rewrites the text; the word list stays as it was read.
    void setText(const QString& text) { text_ = text; }
    QString audioPath() const { return audioPath_; }
    // The file of the source's audio for the linked name (none when it has none).
    void updateAudioPathFromAssetSource(const QFNAssetSource& source);
    QStringList speakingNodeIDs() const { return speakingNodeIDs_; }
    void setSpeakingNodeIDs(const QStringList& ids) { speakingNodeIDs_ = ids; }
    // A page gives a read line the nodes of the layers it names. Such a line has no
    // phoneme times, so its speakers follow its voice's loudness instead.
    void takeSpeakingNodesFromIDs(const std::function<QList<foundation::ObjectRef>(const QString& id)>& nodesForID);
    // The editor's references to the line's trigger (not archived) and to the layer
    // that speaks it.
    QFNElementMetaDataRef triggerMetaData() const { return triggerMetaData_; }
    void setTriggerMetaData(const QFNElementMetaDataRef& reference) { triggerMetaData_ = reference; }
    QFNElementMetaDataRef speakingMetaData() const;
    void setSpeakingMetaData(const QFNElementMetaDataRef& reference);
    // (-1, -1) means none.
    QPointF focusPoint() const { return focusPoint_; }
    void setFocusPoint(const QPointF& point) { focusPoint_ = point; }

    // The linked name, or the name when there is no linked name.
    QString description() const override;

    // Writes the behaviour, the link fields and the text (and, in the editor's form,
    // the speaking layer's identifier as "speakingNodeIDs"). Reading takes that key
    // as a list of identifiers or as one.
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    void takeText(const QString& text);

    QString name_;
    QString documentID_;
    QString heritageID_;
    uint64_t linkedType_ = 0;
    QString linkedName_;
    QString trackedName_;
    QList<std::weak_ptr<foundation::Object>> speakingNodes_;
    QStringList textComponents_;
    QList<double> textTimings_;
    QFNDiscourseTimingsRef discourseTimings_;
    double minimumPower_ = -20.0;
    double maximumPower_ = 0.0;
    std::weak_ptr<QFNDiscourseSequence> parentSequence_;
    QString text_;
    QString audioPath_;
    QStringList speakingNodeIDs_;
    QPointF focusPoint_{-1, -1};
    QFNElementMetaDataRef triggerMetaData_;
    mutable std::mutex speakingLock_;
    QFNElementMetaDataRef speakingMetaData_;
};

class QFNDiscourseSequence : public QFNDiscourseComponent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNDiscourseSequence() = default;
    explicit QFNDiscourseSequence(quint64 progressionBehavior) : QFNDiscourseComponent(progressionBehavior) {}

    // None when out of range.
    QFNDiscourseLineRef lineAtIndex(qsizetype index) const;
    QFNDiscourseLineRef operator[](qsizetype index) const { return lineAtIndex(index); }
    // None before the first / after the last; the first line for an absent or foreign line.
    QFNDiscourseLineRef previousLineForLine(const QFNDiscourseLineRef& line) const;
    QFNDiscourseLineRef nextLineForLine(const QFNDiscourseLineRef& line) const;

    // The sequence argument is ignored.
    QFNDiscourseLineRef nextLineForLine(const QFNDiscourseLineRef& line,
                                        const QFNDiscourseSequenceRef& sequence) const override;
    // This sequence when none is given, else none.
    QFNDiscourseSequenceRef nextSequenceForSequence(const QFNDiscourseSequenceRef& sequence) const override;
    bool containsLine(const QFNDiscourseLineRef& line) const override;
    // True for this sequence and for its last line.
    bool isLastComponent(const QFNDiscourseComponentRef& component) const override;

    QList<QFNDiscourseLineRef> lines() const { return lines_.toList(); }
    qsizetype count() const { return lines_.size(); }
    // Moves a present line to the end; sets the line's parent bin and sequence.
    void appendLine(const QFNDiscourseLineRef& line);
    // A line already present is not inserted again.
    void insertLine(const QFNDiscourseLineRef& line, qsizetype index);
    // Clears the line's parent bin and sequence.
    void removeLine(const QFNDiscourseLineRef& line);
    void setParentDiscourseBin(const QFNDiscourseBinRef& bin) override;

    QString description() const override;
    // Reading does not set the lines' parent sequence.
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    void adopt(const QFNDiscourseLineRef& line);

    foundation::OrderedSet<QFNDiscourseLineRef> lines_;
};

class QFNDiscourseStanza : public QFNDiscourseComponent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNDiscourseStanza() = default;
    explicit QFNDiscourseStanza(quint64 progressionBehavior) : QFNDiscourseComponent(progressionBehavior) {}

    static QFNDiscourseStanzaRef passiveStanza();
    static QFNDiscourseStanzaRef activeStanza();
    static QFNDiscourseStanzaRef stanzaWithProgressionBehavior(quint64 behavior);

    QFNDiscourseSequenceRef sequenceAtIndex(qsizetype index) const;
    QFNDiscourseSequenceRef operator[](qsizetype index) const { return sequenceAtIndex(index); }
    // None before the first / after the last; the first sequence for an absent or foreign one.
    QFNDiscourseSequenceRef previousSequenceForSequence(const QFNDiscourseSequenceRef& sequence) const;
    QFNDiscourseSequenceRef nextSequenceForSequence(const QFNDiscourseSequenceRef& sequence) const override;
    // With no sequence, the first sequence's line after line.
    QFNDiscourseLineRef nextLineForLine(const QFNDiscourseLineRef& line,
                                        const QFNDiscourseSequenceRef& sequence) const override;
    bool containsLine(const QFNDiscourseLineRef& line) const override;
    bool containsSequence(const QFNDiscourseSequenceRef& sequence) const;
    // True for this stanza, its last sequence and the last line of its last sequence.
    bool isLastComponent(const QFNDiscourseComponentRef& component) const override;

    QList<QFNDiscourseSequenceRef> sequences() const { return sequences_.toList(); }
    qsizetype count() const { return sequences_.size(); }
    // Moves a present sequence to the end.
    void appendSequence(const QFNDiscourseSequenceRef& sequence);
    // A line alone in a sequence of this stanza moves that sequence to the end;
    // otherwise the line gets a new sequence of its own at the end.
    void appendLine(const QFNDiscourseLineRef& line);
    void insertSequence(const QFNDiscourseSequenceRef& sequence, qsizetype index);
    void removeSequence(const QFNDiscourseSequenceRef& sequence);
    void setParentDiscourseBin(const QFNDiscourseBinRef& bin) override;

    QString description() const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    foundation::OrderedSet<QFNDiscourseSequenceRef> sequences_;
};

class QFNDiscourseStage : public foundation::Object, public QFNNamed {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    Q_INVOKABLE QFNDiscourseStage() = default;

    QString name() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }

    void setStanza(const QFNDiscourseStanzaRef& stanza, const QString& triggerID);
    QFNDiscourseStanzaRef stanzaForTriggerID(const QString& triggerID) const;
    void removeStanzaForTriggerID(const QString& triggerID);
    // Moves the stanza (when there is one) to the new identifier.
    void renameTriggerID(const QString& oldTriggerID, const QString& newTriggerID);
    QStringList triggerIDs() const { return stanzas_.keys(); }
    const QMap<QString, QFNDiscourseStanzaRef>& triggerIDsToStanzas() const { return stanzas_; }

    QString description() const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QMap<QString, QFNDiscourseStanzaRef> stanzas_;
    QString name_;
};

class QFNDiscourseBin : public foundation::Object, public QFNNamed, public QFNRecordDuplicating {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    // One numbered stage ("Topic 1") and an empty repeat stage.
    Q_INVOKABLE QFNDiscourseBin();

    QString name() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }

    QList<QFNDiscourseStageRef> stages() const { return stages_; }
    QFNDiscourseStageRef repeatStage() const { return repeatStage_; }
    // The stanza most recently consulted by a navigation step.
    QFNDiscourseStanzaRef latestComponent() const { return latestComponent_; }

    // The numbered stage's stanza for the trigger, else the repeat stage's (possibly none).
    QFNDiscourseStanzaRef nextStanzaForTriggerID(const QString& triggerID, qint64 stageIndex) const;
    QFNDiscourseSequenceRef nextSequenceForSequence(const QFNDiscourseSequenceRef& sequence, const QString& triggerID,
                                                    qint64 stageIndex);
    QFNDiscourseLineRef nextLineForLine(const QFNDiscourseLineRef& line, const QFNDiscourseSequenceRef& sequence,
                                        const QString& triggerID, qint64 stageIndex);

    // Stores the component, made a stanza, under the trigger; stages are created as needed.
    void setComponent(const QFNDiscourseComponentRef& component, const QString& triggerID, quint64 stageIndex);
    void setComponent(const QFNDiscourseComponentRef& component, const QFNDocumentIdentifiable& trigger,
                      quint64 stageIndex);
    // One stanza stored in every stage of the range.
    void setComponent(const QFNDiscourseComponentRef& component, const QString& triggerID,
                      const foundation::Range& stageRange);
    void setComponent(const QFNDiscourseComponentRef& component, const QFNDocumentIdentifiable& trigger,
                      const foundation::Range& stageRange);
    void setRepeatedComponent(const QFNDiscourseComponentRef& component, const QString& triggerID);
    void setRepeatedComponent(const QFNDiscourseComponentRef& component, const QFNDocumentIdentifiable& trigger);

    // A stanza as it is, a sequence or a line wrapped in a new stanza of its
    // behaviour; the stanza gets this bin as parent. None for anything else.
    QFNDiscourseStanzaRef stanzaForComponent(const QFNDiscourseComponentRef& component);
    // The stage at the index, appending stages named "Topic <n>" up to it.
    QFNDiscourseStageRef stageAtIndex(quint64 index);
    void addStage();
    // Later stages move down by one; nothing for an index past the end.
    void removeStageAtIndex(quint64 index);
    void setStageName(const QString& name, quint64 index);
    QString nameForStageAtIndex(quint64 index);
    QStringList stageNames();
    qsizetype count() const { return stages_.size(); }

    bool containsLine(const QFNDiscourseLineRef& line, const QString& triggerID) const;
    // Asks the numbered stages only.
    bool discourseComponentIsLastComponentOfStage(const QFNDiscourseComponentRef& component,
                                                  const QString& triggerID) const;
    // The distinct triggers of the numbered stages.
    QStringList allTriggerIDs() const;

    // A bin of its own with the same dialogue (as its document stores it), whose
    // triggers name the copies the record holds for the original triggers.
    foundation::ObjectRef duplicateWithRecord(const QFNDuplicationRecord& record) const override;

    QString description() const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QList<QFNDiscourseStageRef> stages_;
    QFNDiscourseStageRef repeatStage_;
    QFNDiscourseStanzaRef latestComponent_;
    QString name_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNDiscourseComponent)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNDiscourseLine)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNDiscourseSequence)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNDiscourseStanza)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNDiscourseStage)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNDiscourseBin)
