#pragma once

// Where one dialogue line sits in a scene's dialogue: conversation, trigger, topic,
// sequence and line. A value that checks nothing; negative sequence and line indices
// mean "append" where a line is inserted. Archived by key; decoding never fails.

#include <platform/foundation/object.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QVEDiscourseLineLocation;
using QVEDiscourseLineLocationRef = std::shared_ptr<QVEDiscourseLineLocation>;

class QVEDiscourseLineLocation : public foundation::Object {
    Q_OBJECT
public:
    // The decoder's starting point: (0, "", 0, 0, 0).
    Q_INVOKABLE QVEDiscourseLineLocation() = default;
    QVEDiscourseLineLocation(qint64 conversation, const QString& trigger, qint64 topic, qint64 sequence, qint64 line);
    static QVEDiscourseLineLocationRef make(qint64 conversation, const QString& trigger, qint64 topic, qint64 sequence,
                                            qint64 line);

    qint64 conversationIndex() const { return conversationIndex_; }
    QString triggerID() const { return triggerID_; }
    qint64 topicIndex() const { return topicIndex_; }
    qint64 sequenceIndex() const { return sequenceIndex_; }
    qint64 lineIndex() const { return lineIndex_; }

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

    // A drag's payload: a keyed archive of an array of addresses.
    static QByteArray archivedLocations(const QList<QVEDiscourseLineLocationRef>& locations);
    // Only an array of addresses is taken; anything else (another class, a damaged
    // archive) gives nothing.
    static std::optional<QList<QVEDiscourseLineLocationRef>> locationsFromArchive(const QByteArray& data);

private:
    qint64 conversationIndex_ = 0;
    QString triggerID_;
    qint64 topicIndex_ = 0;
    qint64 sequenceIndex_ = 0;
    qint64 lineIndex_ = 0;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QVEDiscourseLineLocation)
