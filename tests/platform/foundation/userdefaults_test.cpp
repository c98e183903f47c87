/*
 * Writes settings through a defaults store and reads them back, often through a second store on
 * the same path, which shows that a change reaches the file without an explicit synchronize. A
 * read takes the stored value first, then a registered default, and converts it to the type asked
 * for. Other tests give the store damaged files, a pipe, values it can't write and odd domain
 * names, and look at the error it keeps and at what is left on disk. An in-memory store covers the
 * cases that need no file.
 */
#include <platform/foundation/propertylist.h>
#include <platform/foundation/userdefaults.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace foundation;

namespace {

// The temporary folder belongs to one test and goes away with it. It starts empty, so a store
// opened on path() finds no file unless the test has written one.
class UserDefaultsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("com.example.story.plist"); }
    void writeFile(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(UserDefaultsTest, TypedValuesSurviveAReload) {
    // The 250 milliseconds belong to the check: a file form that kept whole seconds would fail the
    // comparison after the reload.
    const QDateTime when(QDate(2016, 3, 1), QTime(12, 30, 15, 250), Qt::UTC);
    const QVariantMap nested{{"scene 1", true}, {"count", 3}, {"tags", QStringList{"a", "b"}}};
    {
        UserDefaults u("com.example.story", path());
        u.setBool(true, "story initiated");
        u.setInteger(-42, "int");
        u.setObject(quint16(7), "small");
        u.setDouble(2.5, "double");
        u.setString("hello", "string");
        // The length is given because the first byte is zero; taken as a C string, the data would
        // end before it began.
        u.setObject(QByteArray("\x00\x01\xff", 3), "data");
        u.setObject(when, "date");
        u.setObject(QVariantList{1, "two", 3.0}, "array");
        u.setObject(nested, "scene visit");
        EXPECT_FALSE(u.lastError()) << u.lastError().toString().toStdString();
    }
    ASSERT_TRUE(QFile::exists(path()));
    UserDefaults again("com.example.story", path());
    EXPECT_FALSE(again.lastError());
    EXPECT_TRUE(again.boolForKey("story initiated"));
    EXPECT_EQ(again.integerForKey("int"), -42);
    EXPECT_EQ(again.integerForKey("small"), 7);
    EXPECT_DOUBLE_EQ(again.doubleForKey("double"), 2.5);
    EXPECT_EQ(again.stringForKey("string"), "hello");
    EXPECT_EQ(again.dataForKey("data"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(again.dateForKey("date"), when);
    EXPECT_EQ(again.arrayForKey("array"), (QVariantList{qint64(1), "two", 3.0}));
    const QVariantMap visit = again.dictionaryForKey("scene visit");
    EXPECT_EQ(visit.value("scene 1"), QVariant(true));
    EXPECT_EQ(visit.value("count"), QVariant(qint64(3)));
    EXPECT_EQ(visit.value("tags").toList(), (QVariantList{"a", "b"}));

    // What was read equals what a fresh set would store, so an unchanged value is no change.
    EXPECT_EQ(again.persistentDomain().value("scene visit"), again.dictionaryForKey("scene visit"));

    // The removal must reach the file as well, so a third store no longer finds the key, while its
    // neighbours are still there.
    again.removeObject("int");
    UserDefaults third("com.example.story", path());
    EXPECT_FALSE(third.objectForKey("int").isValid());
    EXPECT_EQ(third.stringForKey("string"), "hello");
}

TEST_F(UserDefaultsTest, ANewValueOfAnotherTypeReplacesAnEqualNumber) {
    // 1, 1.0 and true compare equal as numbers, but each is stored as what was set.
    UserDefaults u("d", path());
    // In each pair the second value replaces the first under one key. A store that skipped writes
    // of equal values by plain comparison would keep the old type, and the last two pairs hide the
    // same change inside a list and a map.
    const std::pair<QVariant, QVariant> cases[] = {
        {qint64(1), true},
        {true, 1.0},
        {1.0, qint64(1)},
        {QVariantList{1}, QVariantList{true}},
        {QVariantMap{{"k", 0}}, QVariantMap{{"k", false}}},
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(second.toString().toStdString());
        u.setObject(first, "k");
        u.setObject(second, "k");
        EXPECT_EQ(UserDefaults("d", path()).objectForKey("k"), second);
        // The comparison above can't tell 1 from true, so for the plain values it is the type that
        // proves the replacement.
        EXPECT_EQ(UserDefaults("d", path()).objectForKey("k").typeId(), second.typeId());
    }
    u.setBool(false, "flag");
    u.setInteger(0, "flag");
    // Reading the file directly shows the stored type itself, before any typed getter could
    // convert it: the 0 must have replaced the false.
    EXPECT_EQ(PropertyList::readFile(path()).toMap().value("flag").typeId(), QMetaType::LongLong);
}

TEST_F(UserDefaultsTest, TypedReadsConvertLikeThePlatform) {
    auto u = UserDefaults::inMemory();
    struct Case {
        QVariant value;
        bool asBool;
        qint64 asInt;
        double asDouble;
        QString asString;
    };
    // Each row gives a stored value and what the four getters return for it. Numbers lose their
    // fraction as integers, so 3.75 reads as 3. Text is read by two separate rules: "YES" and
    // "true" are true but count as 0, while "1.5" gives the integer 1 and yet is false. Spaces
    // around a number are ignored, so " 12 " is 12. Lists and raw bytes convert to nothing.
    const Case cases[] = {
        {QVariant(), false, 0, 0, QString()},
        {true, true, 1, 1, "1"},
        {qint64(0), false, 0, 0, "0"},
        {3.75, true, 3, 3.75, "3.75"},
        {"YES", true, 0, 0, "YES"},
        {"true", true, 0, 0, "true"},
        {"no", false, 0, 0, "no"},
        {" 12 ", true, 12, 12, " 12 "},
        {"1.5", false, 1, 1.5, "1.5"},
        {QVariantList{1}, false, 0, 0, QString()},
        {QByteArray("x"), false, 0, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        u->setObject(c.value, "k");
        EXPECT_EQ(u->boolForKey("k"), c.asBool);
        EXPECT_EQ(u->integerForKey("k"), c.asInt);
        EXPECT_DOUBLE_EQ(u->doubleForKey("k"), c.asDouble);
        EXPECT_EQ(u->stringForKey("k"), c.asString);
        // An empty and a null string compare equal in Qt, so this separate check is needed to see
        // that a missing or unconvertible value gives a null one.
        EXPECT_EQ(u->stringForKey("k").isNull(), c.asString.isNull());
    }
    // One element that is not a string makes the whole array read as empty, instead of being
    // dropped or converted.
    u->setObject(QVariantList{"a", 1}, "mixed");
    EXPECT_TRUE(u->stringArrayForKey("mixed").isEmpty());
    u->setObject(QStringList{"a", "b"}, "strings");
    EXPECT_EQ(u->stringArrayForKey("strings"), (QStringList{"a", "b"}));
    // 1e300 is far beyond 64 bits, so the integer read stops at the largest value instead of
    // overflowing.
    u->setDouble(1e300, "huge");
    EXPECT_EQ(u->integerForKey("huge"), std::numeric_limits<qint64>::max());
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerUntilSetAndAreNeverWritten) {
    UserDefaults u("d", path());
    u.registerDefaults({{"volume", 0.8}, {"name", "Ann"}});
    // A second registration merges key by key: name becomes Bea, and volume keeps its 0.8 from the
    // first.
    u.registerDefaults({{"name", "Bea"}});
    EXPECT_DOUBLE_EQ(u.doubleForKey("volume"), 0.8);
    EXPECT_EQ(u.stringForKey("name"), "Bea");
    u.setDouble(0.1, "volume");
    EXPECT_DOUBLE_EQ(u.doubleForKey("volume"), 0.1);
    EXPECT_EQ(u.dictionaryRepresentation().value("name"), QVariant("Bea"));
    // Removing the set value uncovers the registered one again, so the answer goes from 0.1 back
    // to 0.8.
    u.removeObject("volume");
    EXPECT_DOUBLE_EQ(u.doubleForKey("volume"), 0.8);
    u.setBool(true, "flag");

    // Only flag may be in the file: name was merely registered, and volume was set but removed
    // again.
    const QVariantMap onDisk = PropertyList::readFile(path()).toMap();
    EXPECT_EQ(onDisk, (QVariantMap{{"flag", true}}));
}

TEST_F(UserDefaultsTest, ADamagedFileIsSetAsideReportedAndReplaced) {
    const QByteArray damaged[] = {
        QByteArray("bplist00\x01\x02garbage", 17),                          // broken binary
        QByteArray(),                                                       // truncated to nothing
        PropertyList::write(QVariantList{1, 2}, PropertyList::Format::Xml), // not a dictionary
    };
    int round = 0;
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(round);
        writeFile(bytes);
        UserDefaults u("d", path());
        EXPECT_EQ(u.lastError().domain(), UserDefaultsErrorDomain);
        EXPECT_EQ(u.lastError().code(), UserDefaults::DamagedFile);
        EXPECT_TRUE(u.persistentDomain().isEmpty());
        EXPECT_FALSE(QFile::exists(path()));
        // Files set aside in earlier rounds stay, so the name has to move on: .damaged in round 0,
        // then .damaged-2 and .damaged-3. Reusing a name would overwrite the earlier copy.
        const QString aside = round == 0 ? path() + ".damaged" : path() + QString(".damaged-%1").arg(round + 1);
        EXPECT_TRUE(QFile::exists(aside)) << aside.toStdString();

        // After the damage the store must still be usable: this write makes a new file at the old
        // path, and a second store reads it without an error.
        u.setInteger(5, "fresh");
        UserDefaults again("d", path());
        EXPECT_FALSE(again.lastError());
        EXPECT_EQ(again.integerForKey("fresh"), 5);
        QFile::remove(path());
        ++round;
    }
}

// A defaults file that is a pipe would block its reader: refused at once, and left as it is.
TEST_F(UserDefaultsTest, ADefaultsFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()), 0600), 0);
    UserDefaults u("d", path());
    EXPECT_EQ(u.lastError().code(), UserDefaults::ReadFailed);
    EXPECT_TRUE(u.lastError().message().contains("not a regular file")) << u.lastError().message().toStdString();
    // Values can still be set after the refusal, but they live in memory; writing them out must
    // not replace the pipe.
    u.setInteger(5, "kept in memory");
    EXPECT_EQ(u.integerForKey("kept in memory"), 5);
    EXPECT_TRUE(QFileInfo(path()).exists() && !QFileInfo(path()).isFile()) << "the pipe stays";
}

TEST_F(UserDefaultsTest, ValuesWithoutAFileFormAreRefused) {
    UserDefaults u("d", path());
    EXPECT_FALSE(u.setObject(QPointF(1, 2), "point"));
    // One value without a file form refuses the whole map, so the valid "ok" entry is not stored
    // either.
    EXPECT_FALSE(u.setObject(QVariantMap{{"ok", 1}, {"bad", QPointF()}}, "nested"));
    EXPECT_EQ(u.lastError().code(), UserDefaults::UnsupportedValue);
    EXPECT_FALSE(u.objectForKey("point").isValid());
    EXPECT_FALSE(u.objectForKey("nested").isValid());
    u.setString("x", "s");
    u.setObject(QVariant(), "s"); // an invalid value removes
    EXPECT_FALSE(u.objectForKey("s").isValid());
}

TEST_F(UserDefaultsTest, InMemoryStoreTouchesNoFileAndCanStandInForTheStandardOne) {
    auto memory = UserDefaults::inMemory("test");
    EXPECT_TRUE(memory->isInMemory());
    memory->setBool(true, "story initiated");
    // With no file behind it, a reload has nothing to read and must not empty the store.
    memory->reload();
    EXPECT_TRUE(memory->boolForKey("story initiated"));
    EXPECT_TRUE(memory->synchronize());

    UserDefaults::setStandard(memory);
    EXPECT_EQ(&UserDefaults::standard(), memory.get());
    EXPECT_TRUE(UserDefaults::standard().boolForKey("story initiated"));
    // The standard store is shared by the whole process, so an empty one takes its place here;
    // otherwise later tests would see the flag set above.
    UserDefaults::setStandard(UserDefaults::inMemory());
    EXPECT_FALSE(UserDefaults::standard().boolForKey("story initiated"));
}

TEST_F(UserDefaultsTest, DomainFileStaysInsideTheConfigurationFolder) {
    // The folder of an ordinary domain is the yardstick. The names below try parent steps, an
    // empty name and both kinds of slash, and each must still give a file directly in that folder.
    const QString base = QFileInfo(UserDefaults::pathForDomain("com.example.app")).absolutePath();
    for (const QString& domain : {QString("../../etc/passwd"), QString(".."), QString(), QString("a/b\\c")}) {
        const QFileInfo info(UserDefaults::pathForDomain(domain));
        EXPECT_EQ(info.absolutePath(), base) << domain.toStdString();
        // A leading dot would mean a hidden file, or a name such as ".." that stands for a folder.
        EXPECT_FALSE(info.fileName().startsWith('.')) << domain.toStdString();
    }
}
