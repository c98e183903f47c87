// The usage log: one JSON line per event in the user's state folder, kept private, and an
// event dropped (never an error) where the log cannot be written.

#include <editor/project/QVEUsageLog.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives an empty list, so a test that counts events also fails when
// the log was never made. The empty piece after the last newline is skipped, while a line that is
// not a JSON object still counts, as an empty object.
QList<QJsonObject> lines(const QString& path) {
    QFile file(path);
    QList<QJsonObject> out;
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

TEST(UsageLog, EachEventIsOneJsonLineInAPrivateFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("state/pagemill/usage.jsonl");
    QVEUsageLog log(path);
    const auto sink = log.sink();
    sink("Project", {{"Activity", "Create"}, {"Number of Scenes", 3}});
    sink("Layer", {{"Activity", "Ambient"}});
    sink("", {{"Activity", "nothing"}}); // no event, no line

    const QList<QJsonObject> written = lines(path);
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0]["event"].toString(), "Project");
    EXPECT_EQ(written[0]["properties"].toObject()["Activity"].toString(), "Create");
    EXPECT_EQ(written[0]["properties"].toObject()["Number of Scenes"].toInt(), 3);
    EXPECT_FALSE(written[0]["time"].toString().isEmpty());
    EXPECT_EQ(written[1]["event"].toString(), "Layer");
    // In Qt's permission flags the last two hex digits are the group's and everyone else's bits:
    // an owner-only 0x6600 masks to 0, a world-readable 0x6644 to 0x0044.
    EXPECT_EQ(QFile::permissions(path) & 0x0077, 0) << "only the owner reads it";
    EXPECT_EQ(QFile::permissions(dir.filePath("state/pagemill")) & 0x0077, 0);
}

TEST(UsageLog, TheStateFolderComesFromTheEnvironmentAndARelativeOneIsIgnored) {
    // The variable belongs to the whole process, so its value is taken before the first change and
    // written back as the last step. The checks between are EXPECT ones, which never return early
    // past that step.
    const QByteArray kept = qgetenv("XDG_STATE_HOME");
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", dir.path().toUtf8());
    EXPECT_EQ(QVEUsageLog::defaultPath(), dir.filePath("pagemill/usage.jsonl"));
    QVEUsageLog following;
    following.logEvent("Project", {});
    EXPECT_EQ(lines(dir.filePath("pagemill/usage.jsonl")).size(), 1);
    // The XDG base directory rules count a relative path as invalid, so the default under the home
    // folder applies.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(QVEUsageLog::defaultPath(), QDir::homePath() + "/.local/state/pagemill/usage.jsonl");
    qputenv("XDG_STATE_HOME", kept);
}

TEST(UsageLog, AnUnwritablePlaceDropsTheEvent) {
    QTemporaryDir dir;
    // A plain file where the log needs its folder stops the write for every user, root too, which
    // withheld permissions would not.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVEUsageLog log(dir.filePath("file/usage.jsonl")); // a folder that is a file
    log.logEvent("Project", {{"Activity", "Create"}});
    EXPECT_FALSE(QFile::exists(dir.filePath("file/usage.jsonl")));
}

} // namespace
