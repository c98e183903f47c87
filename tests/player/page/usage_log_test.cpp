// The usage log of a page: which events pass the tracking rules and the shape they reach the sender in.

#include <library/model/QFNActivityLogger.h>
#include <player/page/QFNUsageLog.h>

#include <gtest/gtest.h>

namespace {

// One call of the sender as the log made it, appended in call order, so a test can check how many
// events got through as well as what they carried.
struct Sent {
    quint64 type;
    QString name;
    QVariantMap properties;
};

TEST(UsageLog, EventsOfUntrackedPagesBooksOrNamesAreDropped) {
    const QString untracked = QFNUsageLog::untrackedName;
    struct Case {
        const char* what;
        QString page, book, event;
        bool sent;
    };
    const Case cases[] = {
        {"tracked", "Page 1", "Book", "Tap", true},
        {"no book", "Page 1", "", "Tap", true},
        {"page without a name", "", "Book", "Tap", false},
        {"untracked page", untracked, "Book", "Tap", false},
        {"untracked book", "Page 1", untracked, "Tap", false},
        {"event without a name", "Page 1", "Book", "", false},
        {"untracked event", "Page 1", "Book", untracked, false},
    };
    // Every case builds a fresh log and list, so a dropped event shows as size 0 and cannot be
    // hidden by an event of an earlier case. An empty book name still lets the event through,
    // while an empty page or event name stops it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<Sent> sent;
        QFNUsageLog log([&](quint64 type, const QString& name, const QVariantMap& p) { sent << Sent{type, name, p}; });
        log.setTrackedName(c.page);
        log.setTrackedNamePrefix(c.book);
        log.logInput(c.event);
        EXPECT_EQ(sent.size(), c.sent ? 1 : 0);
    }
}

TEST(UsageLog, EventsCarryTheirTypeAndProperties) {
    QList<Sent> sent;
    QFNUsageLog log([&](quint64 type, const QString& name, const QVariantMap& p) { sent << Sent{type, name, p}; });
    log.setTrackedName(QStringLiteral("Page 1"));
    log.logInput(QStringLiteral("Apple"));
    // The arguments are progress first, then duration: 0.5 and 4.0 must arrive as Progress 0.5 and
    // Duration 4.0.
    log.logMedia(QStringLiteral("Line 3"), 0.5, 4.0);
    log.logOpen();
    log.logClose({{QStringLiteral("Read"), true}});
    // This has to stop the test on failure, because the lines below index the list up to sent[3].
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].type, quint64(QFNActivityEventTypeInput));
    EXPECT_TRUE(sent[0].properties.isEmpty());
    EXPECT_EQ(sent[1].type, quint64(QFNActivityEventTypeMedia));
    EXPECT_EQ(sent[1].properties, (QVariantMap{{"Duration", 4.0}, {"Progress", 0.5}}));
    EXPECT_EQ(sent[2].name, QStringLiteral("Open"));
    EXPECT_EQ(sent[2].type, quint64(QFNActivityEventTypeNavigation));
    EXPECT_EQ(sent[3].name, QStringLiteral("Close"));
    EXPECT_EQ(sent[3].properties, (QVariantMap{{"Read", true}}));
}

} // namespace
