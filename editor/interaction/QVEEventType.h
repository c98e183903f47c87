#pragma once

// The editor's trigger kinds: one bit per library event class, and five groups that
// stand for one tile of the Interaction Manager each. Every value has a name and an
// icon; a single bit also names the event class its rules use.

#include <platform/appkit/image.h>

#include <QList>
#include <QMetaObject>
#include <QString>

#include <memory>
#include <optional>

class QVEEventType {
public:
    constexpr QVEEventType() = default;
    constexpr explicit QVEEventType(qint64 raw) : rawValue_(raw) {}

    static constexpr qint64 Tap = 1, Press = 2, DragBegan = 4, DragMoved = 8, DragEnded = 16, Swipe = 32,
                            DialogueBegan = 64, DialogueEnded = 128, DialogueChangedStage = 256, ActionBegan = 512,
                            ActionEnded = 1024, VideoBegan = 2048, VideoEnded = 4096, SceneStart = 8192, Tilt = 0x4000,
                            Shake = 0x8000;

    static QVEEventType drag() { return QVEEventType(DragBegan | DragMoved | DragEnded); }
    static QVEEventType dialogue() { return QVEEventType(DialogueBegan | DialogueEnded); }
    static QVEEventType action() { return QVEEventType(ActionBegan | ActionEnded); }
    static QVEEventType video() { return QVEEventType(VideoBegan | VideoEnded); }
    static QVEEventType motion() { return QVEEventType(Tilt | Shake); }
    // Kinds of which a trigger keeps one rule: Tap, Shake, Action Began/Ended,
    // Video Began/Ended, Scene Start.
    static const QList<QVEEventType>& limitedTypes();

    // The bit of the class or of the first of the fifteen event classes it derives
    // from; the base event class itself is Scene Start; anything else 0.
    static QVEEventType fromEventClass(const QMetaObject* cls);
    // "Tap", "Press", "Drag", "Swipe", "Dialogue", "Action", "Video", "Scene",
    // "Motion", "Tilt", "Shake" (exactly); a group name gives one kind of its group.
    static std::optional<QVEEventType> fromName(const QString& name);

    qint64 rawValue() const { return rawValue_; }
    bool isEmpty() const { return rawValue_ == 0; }
    bool contains(QVEEventType other) const { return (rawValue_ & other.rawValue_) == other.rawValue_; }
    bool intersects(QVEEventType other) const { return (rawValue_ & other.rawValue_) != 0; }
    QVEEventType operator|(QVEEventType other) const { return QVEEventType(rawValue_ | other.rawValue_); }
    QVEEventType operator&(QVEEventType other) const { return QVEEventType(rawValue_ & other.rawValue_); }
    bool operator==(const QVEEventType&) const = default;

    // Groups first, then single bits; the empty string for any other value.
    QString name() const;
    // The resource name of the icon; empty when the value has none.
    QString iconName() const;
    std::shared_ptr<appkit::Image> iconImage() const;
    // The class of a single bit; the base event class for every other value.
    const QMetaObject* eventClass() const;

private:
    qint64 rawValue_ = 0;
};
