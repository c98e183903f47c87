// Trigger kinds: every bit's name, icon and event class, the groups, the name parser
// and the limited kinds.

#include <library/runtime/QFNEvent.h>
#include <editor/interaction/QVEEventType.h>

#include <gtest/gtest.h>

namespace {

// One expected row: a raw kind with a single bit set, the name and icon it must report, and the
// event class it stands for. Empty strings mean that the kind is expected to have neither a name
// nor an icon.
struct Bit {
    qint64 raw;
    const char* name;
    const char* icon;
    const QMetaObject* cls;
};

// The raw values double from 1 to 0x8000, so all sixteen bits are covered with no gap. Bit 256 has
// an event class but no name or icon, which makes it the one row that expects no image.
const QList<Bit> kBits{
    {1, "Tap", "QVETapIcon", &QFNTapEvent::staticMetaObject},
    {2, "Press", "QVEPressIcon", &QFNPressEvent::staticMetaObject},
    {4, "Drag Began", "QVEDragIcon", &QFNDragBeganEvent::staticMetaObject},
    {8, "Drag Moved", "QVEDragIcon", &QFNDragMovedEvent::staticMetaObject},
    {16, "Drag Ended", "QVEDragIcon", &QFNDragEndedEvent::staticMetaObject},
    {32, "Swipe", "QVESwipeIcon", &QFNSwipeEvent::staticMetaObject},
    {64, "Dialogue Began", "QVEDialogueIcon", &QFNDiscourseBeganEvent::staticMetaObject},
    {128, "Dialogue Ended", "QVEDialogueIcon", &QFNDiscourseEndedEvent::staticMetaObject},
    {256, "", "", &QFNDiscourseChangedStageEvent::staticMetaObject},
    {512, "Action Began", "QVEActionEventIcon", &QFNActionBeganEvent::staticMetaObject},
    {1024, "Action Ended", "QVEActionEventIcon", &QFNActionEndedEvent::staticMetaObject},
    {2048, "Video Began", "QVEAnimationIcon", &QFNVideoBeganEvent::staticMetaObject},
    {4096, "Video Ended", "QVEAnimationIcon", &QFNVideoEndedEvent::staticMetaObject},
    {8192, "Scene Start", "QVEAnimationIcon", &QFNEvent::staticMetaObject},
    {0x4000, "Tilt", "QVETiltIcon", &QFNTiltEvent::staticMetaObject},
    {0x8000, "Shake", "QVEShakeIcon", &QFNShakeEvent::staticMetaObject},
};

TEST(EventType, EveryBitHasItsNameIconAndClassAndComesBackFromTheClass) {
    for (const Bit& bit : kBits) {
        SCOPED_TRACE(bit.raw);
        const QVEEventType kind(bit.raw);
        EXPECT_EQ(kind.name(), bit.name);
        EXPECT_EQ(kind.iconName(), bit.icon);
        // The image must exist exactly when an icon name is expected. The first character of an
        // empty C string is its terminator, so the right side is false for bit 256.
        EXPECT_EQ(kind.iconImage() != nullptr, *bit.icon != 0);
        EXPECT_EQ(kind.eventClass(), bit.cls);
        // The base class is Scene Start, so a Scene Start rule reads back as one.
        EXPECT_EQ(QVEEventType::fromEventClass(bit.cls), kind);
    }
}

TEST(EventType, GroupsAndOtherValues) {
    // A group is the sum of its bits: 28 is 4 + 8 + 16, 192 is 64 + 128 and 0xC000 is 0x4000 +
    // 0x8000. The value 3 joins Tap and Press, which form no named group, so it reads as empty
    // just like 0.
    const QList<std::tuple<qint64, QString, QString>> values{
        {28, "Drag", "QVEDragIcon"},
        {192, "Dialogue", "QVEDialogueIcon"},
        {1536, "Action", "QVEActionEventIcon"},
        {6144, "Video", "QVEAnimationIcon"},
        {0xC000, "Motion", "QVEShakeIcon"},
        {0, "", ""},
        {3, "", ""},
    };
    for (const auto& [raw, name, icon] : values) {
        SCOPED_TRACE(raw);
        const QVEEventType kind(raw);
        EXPECT_EQ(kind.name(), name);
        EXPECT_EQ(kind.iconName(), icon);
        // Only single bits name a class of their own.
        EXPECT_EQ(kind.eventClass(), &QFNEvent::staticMetaObject);
    }
    // QString treats null and empty as equal, so the loop can't tell them apart. This pins that 0
    // has an empty name, not a null one.
    EXPECT_FALSE(QVEEventType(0).name().isNull());
    // A class outside the table and a null pointer both give 0, not Scene Start, although Scene
    // Start stands for the base event class.
    EXPECT_EQ(QVEEventType::fromEventClass(&QObject::staticMetaObject).rawValue(), 0);
    EXPECT_EQ(QVEEventType::fromEventClass(nullptr).rawValue(), 0);
    EXPECT_TRUE(QVEEventType::motion().contains(QVEEventType(QVEEventType::Tilt)));
    EXPECT_TRUE(QVEEventType(5).contains(QVEEventType()));
    EXPECT_FALSE(QVEEventType::drag().contains(QVEEventType(QVEEventType::Tap)));
}

TEST(EventType, NamesParseToOneKindExactly) {
    // Each word gives a single bit, even where it names a group: Drag gives 16 and not 28,
    // Dialogue gives 64, and Motion gives the same bit as Tilt.
    const QList<std::pair<QString, qint64>> accepted{
        {"Tap", 1},      {"Press", 2},    {"Drag", 16},       {"Swipe", 32},    {"Dialogue", 64},  {"Action", 1024},
        {"Video", 4096}, {"Scene", 8192}, {"Motion", 0x4000}, {"Tilt", 0x4000}, {"Shake", 0x8000},
    };
    for (const auto& [name, raw] : accepted) {
        const auto kind = QVEEventType::fromName(name);
        ASSERT_TRUE(kind) << name.toStdString();
        EXPECT_EQ(kind->rawValue(), raw) << name.toStdString();
    }
    // Matching is exact, so case and a leading space matter. Display names such as "Drag Ended"
    // fail too, so what name() returns can't in general be parsed back.
    for (const QString name : {"drag", "Drag Ended", "Scene Start", "Action Began", "", " Tap"})
        EXPECT_FALSE(QVEEventType::fromName(name)) << name.toStdString();
}

TEST(EventType, LimitedKindsInTheirOrder) {
    QList<qint64> raws;
    for (const QVEEventType& kind : QVEEventType::limitedTypes()) raws << kind.rawValue();
    // The order counts as well as the content: Shake comes second although its bit is the highest,
    // and the others ascend.
    EXPECT_EQ(raws, (QList<qint64>{1, 0x8000, 512, 1024, 2048, 4096, 8192}));
}

} // namespace
