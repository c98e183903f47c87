/*
 * Maps between trigger kinds held as bits, the library's event classes, and the names and icons
 * shown for them. One table has a row per event class and a second has a row per group of bits;
 * the lookups scan them linearly and fall through to a default when nothing matches. Scene Start
 * is in neither table, since its rules use the base event class, so the lookups that know it
 * handle it by hand after the loops.
 */
#include <library/runtime/QFNEvent.h>
#include <editor/interaction/QVEEventType.h>
#include <editor/interaction/QVEInteractionImages.h>

namespace {

struct Kind {
    qint64 bit;
    const QMetaObject* cls;
    const char* name;
    const char* icon;
};

// Class order decides the kind-of test; all derive directly from the base.
const QList<Kind>& kinds() {
    // The stage-change row has an empty name and icon: a rule of that class is still recognised,
    // but shows no text and no image.
    static const QList<Kind> table{
        {QVEEventType::Tap, &QFNTapEvent::staticMetaObject, "Tap", "QVETapIcon"},
        {QVEEventType::Press, &QFNPressEvent::staticMetaObject, "Press", "QVEPressIcon"},
        {QVEEventType::DragBegan, &QFNDragBeganEvent::staticMetaObject, "Drag Began", "QVEDragIcon"},
        {QVEEventType::DragMoved, &QFNDragMovedEvent::staticMetaObject, "Drag Moved", "QVEDragIcon"},
        {QVEEventType::DragEnded, &QFNDragEndedEvent::staticMetaObject, "Drag Ended", "QVEDragIcon"},
        {QVEEventType::Swipe, &QFNSwipeEvent::staticMetaObject, "Swipe", "QVESwipeIcon"},
        {QVEEventType::DialogueBegan, &QFNDiscourseBeganEvent::staticMetaObject, "Dialogue Began", "QVEDialogueIcon"},
        {QVEEventType::DialogueEnded, &QFNDiscourseEndedEvent::staticMetaObject, "Dialogue Ended", "QVEDialogueIcon"},
        {QVEEventType::DialogueChangedStage, &QFNDiscourseChangedStageEvent::staticMetaObject, "", ""},
        {QVEEventType::ActionBegan, &QFNActionBeganEvent::staticMetaObject, "Action Began", "QVEActionEventIcon"},
        {QVEEventType::ActionEnded, &QFNActionEndedEvent::staticMetaObject, "Action Ended", "QVEActionEventIcon"},
        {QVEEventType::VideoBegan, &QFNVideoBeganEvent::staticMetaObject, "Video Began", "QVEAnimationIcon"},
        {QVEEventType::VideoEnded, &QFNVideoEndedEvent::staticMetaObject, "Video Ended", "QVEAnimationIcon"},
        {QVEEventType::Tilt, &QFNTiltEvent::staticMetaObject, "Tilt", "QVETiltIcon"},
        {QVEEventType::Shake, &QFNShakeEvent::staticMetaObject, "Shake", "QVEShakeIcon"},
    };
    return table;
}

// A group matches only when the whole value is equal, so drag is 4 + 8 + 16 = 28, while 12 (began
// and moved alone) is no group and gets neither name nor icon.
struct Group {
    qint64 raw;
    const char* name;
    const char* icon;
};

const QList<Group>& groups() {
    static const QList<Group> table{
        {QVEEventType::drag().rawValue(), "Drag", "QVEDragIcon"},
        {QVEEventType::dialogue().rawValue(), "Dialogue", "QVEDialogueIcon"},
        {QVEEventType::action().rawValue(), "Action", "QVEActionEventIcon"},
        {QVEEventType::video().rawValue(), "Video", "QVEAnimationIcon"},
        {QVEEventType::motion().rawValue(), "Motion", "QVEShakeIcon"},
    };
    return table;
}

} // namespace

const QList<QVEEventType>& QVEEventType::limitedTypes() {
    static const QList<QVEEventType> list{
        QVEEventType(Tap),        QVEEventType(Shake),      QVEEventType(ActionBegan), QVEEventType(ActionEnded),
        QVEEventType(VideoBegan), QVEEventType(VideoEnded), QVEEventType(SceneStart)};
    return list;
}

// A class also counts as inheriting itself, so exact classes and subclasses both match in the
// loop. The base class inherits none of the table's classes and so reaches the check after it.
QVEEventType QVEEventType::fromEventClass(const QMetaObject* cls) {
    if (!cls) return {};
    for (const Kind& kind : kinds())
        if (cls->inherits(kind.cls)) return QVEEventType(kind.bit);
    // Scene Start rules are written with the base class; read them back as such.
    if (cls == &QFNEvent::staticMetaObject) return QVEEventType(SceneStart);
    return {};
}

// This does not invert name(): "Drag" gives Drag Ended, whose own name is "Drag Ended", and that
// longer text is not accepted here. Likewise "Scene" is accepted but "Scene Start" is not.
std::optional<QVEEventType> QVEEventType::fromName(const QString& name) {
    static const QList<std::pair<QString, qint64>> names{
        {"Tap", Tap},
        {"Press", Press},
        {"Drag", DragEnded},
        {"Swipe", Swipe},
        {"Dialogue", DialogueBegan},
        {"Action", ActionEnded},
        {"Video", VideoEnded},
        {"Scene", SceneStart},
        {"Motion", Tilt},
        {"Tilt", Tilt},
        {"Shake", Shake},
    };
    for (const auto& [known, raw] : names)
        if (known == name) return QVEEventType(raw);
    return std::nullopt;
}

QString QVEEventType::name() const {
    for (const Group& group : groups())
        if (group.raw == rawValue_) return QString::fromLatin1(group.name);
    for (const Kind& kind : kinds())
        if (kind.bit == rawValue_) return QString::fromLatin1(kind.name);
    if (rawValue_ == SceneStart) return QStringLiteral("Scene Start");
    return QString("");
}

QString QVEEventType::iconName() const {
    for (const Group& group : groups())
        if (group.raw == rawValue_) return QString::fromLatin1(group.icon);
    for (const Kind& kind : kinds())
        if (kind.bit == rawValue_) return QString::fromLatin1(kind.icon);
    if (rawValue_ == SceneStart) return QStringLiteral("QVEAnimationIcon");
    return {};
}

// Null when the value has no icon, as for a stage change or a mixed set of bits, so callers must
// check before drawing.
std::shared_ptr<appkit::Image> QVEEventType::iconImage() const {
    const QString icon = iconName();
    return icon.isEmpty() ? nullptr : QVEInteractionImages::named(icon);
}

// Scene Start relies on the fallback and survives the round trip through fromEventClass. A group
// does not: drag() yields the base class, which reads back as Scene Start, so pick a single bit
// before making a rule from a value.
const QMetaObject* QVEEventType::eventClass() const {
    for (const Kind& kind : kinds())
        if (kind.bit == rawValue_) return kind.cls;
    return &QFNEvent::staticMetaObject;
}
