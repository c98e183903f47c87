// The player program end to end: it opens the sample story, a scripted tap and a
// "next" take it to page 2 behind the loading screen, the narration's highlight
// moves word by word, and the pages look as expected (within a tolerance), both
// headless on the virtual clock and on screen under a virtual X server.

#include <platform/foundation/archiver.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <tests/support/framediff.h>
#include <tests/support/programrun.h>

#include <cstdlib>
#include <functional>

namespace {

const QString kPlayer = QStringLiteral(QUILLON_PLAYER);
const QString kStory = QStringLiteral(QUILLON_SAMPLE_STORY_DIR);
const QString kExpected = QStringLiteral(QUILLON_SOURCE_DIR "/tests/app/expected");

struct PlayerRun {
    int exitCode = -1;
    QString output, errors;
};

// Runs the player on a bundle to its end.
PlayerRun runPlayerOn(const QString& bundle, const QStringList& arguments, bool headless, int timeoutMs = 240000) {
    QProcess player;
    programrun::useRealFork(player);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (headless) {
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
    } else {
        env.insert("QT_QPA_PLATFORM", "xcb");
    }
    env.insert("QUILLON_AUDIO", "null");
    player.setProcessEnvironment(env);
    player.start(kPlayer, QStringList{bundle} + arguments);
    EXPECT_TRUE(player.waitForFinished(timeoutMs)) << "the player did not end";
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    return {player.exitCode(), QString::fromUtf8(player.readAllStandardOutput()),
            QString::fromUtf8(player.readAllStandardError())};
}

// Runs the player on the sample story; its standard output, or a failure.
QString runPlayer(const QStringList& arguments, bool headless, int timeoutMs = 240000) {
    const PlayerRun run = runPlayerOn(kStory, arguments, headless, timeoutMs);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return run.output;
}

// A copy of the sample story to damage.
bool copyStory(const QString& to) { return programrun::copyTree(kStory, to); }

bool overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Puts a pipe where the file was: a reader that opens it would wait for ever.
bool pipe(const QString& path) { return QFile::remove(path) && ::mkfifo(QFile::encodeName(path), 0600) == 0; }

// Rewrites the story parameters of a bundle copy.
bool editStory(const QString& bundle, const std::function<void(QFNStoryParameters&)>& edit) {
    const QString path = bundle + "/ProjectConfig.config";
    const auto story = QFNStoryParameters::parametersWithContentsOfFile(path);
    if (!story) return false;
    edit(*story);
    return QFile::remove(path) && story->writeToFile(path);
}

// Rewrites the first page's scene document, changing the layers of the given names.
bool editFirstPage(const QString& bundle, const std::function<void(QFNSceneLayerModel&)>& edit) {
    QFNRegisterRuntimeClasses();
    const auto story = QFNStoryParameters::parametersWithContentsOfFile(bundle + "/ProjectConfig.config");
    if (!story || story->sceneParameters().isEmpty()) return false;
    const QString path = bundle + "/Assets/" + story->sceneParameters().first()->identifier() + ".aro";
    const QFNModelRef page = QFNDocument::readModelFromFile(path);
    if (!page) return false;
    std::function<void(const QFNModelRef&)> walk = [&](const QFNModelRef& model) {
        if (auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model)) edit(*layer);
        for (const QFNModelRef& child : model->submodels()) walk(child);
    };
    walk(page);
    return QFile::remove(path) && foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(page), path);
}

using framediff::difference;

QImage expected(const QString& name) {
    const QImage image(kExpected + "/" + name);
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    return image;
}

// A picture of a page matches its expected picture and not the other page's.
void expectPage(const QImage& shot, const QString& page, const QString& other, const char* what) {
    ASSERT_FALSE(shot.isNull()) << what;
    const double own = difference(shot, expected(page)), foreign = difference(shot, expected(other));
    EXPECT_LT(own, 12.0) << what;
    EXPECT_GT(foreign, own + 10.0) << what;
}

// Whether the picture is the loading screen: mostly light paper.
bool isLoadingScreen(const QImage& shot) {
    const QImage small = shot.scaled(64, 48).convertToFormat(QImage::Format_RGB32);
    int light = 0;
    for (int j = 0; j < 48; ++j)
        for (int i = 0; i < 64; ++i) {
            const QRgb p = small.pixel(i, j);
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 180) ++light;
        }
    return light > 64 * 48 * 0.8;
}

} // namespace

TEST(PlayerProgram, PlaysTheSampleStoryHeadlessToPageTwo) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString trace = runPlayer(
        {"--frames", "100", "--fps", "10", "--out", out.path(), "--tap", "600,480@3", "--next@4", "--trace"}, true);
    auto frame = [&](int i) { return QImage(out.filePath(QStringLiteral("frame-%1.png").arg(i, 4, 10, QChar('0')))); };
    ASSERT_EQ(QDir(out.path()).entryList({"frame-*.png"}).size(), 100);

    EXPECT_TRUE(isLoadingScreen(frame(3))) << "the story starts behind the loading screen";
    expectPage(frame(29), "page-1.png", "page-2.png", "page 1 before the tap");
    // The tap on Pip makes her hop: her part of the page moves, the sky stays.
    const QImage before = frame(29), after = frame(33);
    EXPECT_GT(difference(before.copy(440, 380, 200, 300), after.copy(440, 380, 200, 300)), 4.0) << "Pip hopped";
    EXPECT_LT(difference(before.copy(0, 0, 300, 60), after.copy(0, 0, 300, 60)), 3.0) << "the sky stayed";
    bool loadingBetween = false;
    for (int i = 41; i < 95; ++i) loadingBetween = loadingBetween || isLoadingScreen(frame(i));
    EXPECT_TRUE(loadingBetween) << "page 2 comes in behind the loading screen";
    expectPage(frame(99), "page-2.png", "page-1.png", "page 2");

    // The highlight steps through the first line word by word.
    static const QRegularExpression read(QStringLiteral("^read (\\d+) (\\d+) (.+)$"),
                                         QRegularExpression::MultilineOption);
    QList<int> starts;
    QString firstLine;
    for (auto it = read.globalMatch(trace); it.hasNext();) {
        const auto m = it.next();
        if (firstLine.isNull()) firstLine = m.captured(3);
        if (m.captured(3) != firstLine) break;
        if (m.captured(2).toInt() > 0 && (starts.isEmpty() || starts.last() != m.captured(1).toInt()))
            starts << m.captured(1).toInt();
    }
    EXPECT_FALSE(firstLine.isEmpty()) << "the page read its narration";
    EXPECT_GE(starts.size(), 4) << firstLine.toStdString();
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
}

// The reading overlay's next button, shown once Pip has read the page, is pressed by a
// tap like any reader's; half-second frames also check that a dissolve ending between
// two frames still leaves the new page on screen.
TEST(PlayerProgram, TheNextButtonTurnsThePageOnATap) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    runPlayer({"--frames", "64", "--fps", "2", "--out", out.path(), "--tap", "985,730@28"}, true);
    auto frame = [&](int i) { return QImage(out.filePath(QStringLiteral("frame-%1.png").arg(i, 4, 10, QChar('0')))); };
    expectPage(frame(55), "page-1.png", "page-2.png", "page 1 with its next button");
    bool loadingBetween = false;
    for (int i = 56; i < 63; ++i) loadingBetween = loadingBetween || isLoadingScreen(frame(i));
    EXPECT_TRUE(loadingBetween) << "the tap turned the page behind the loading screen";
    expectPage(frame(63), "page-2.png", "page-1.png", "page 2 after the tap");
}

// A window resized while the loading screen shows, and again while the page shows, looks
// as a start at that size: the page covers the window, the loading screen and the reading
// panel are placed for it.
TEST(PlayerProgram, AResizedWindowLooksAsAStartAtItsNewSize) {
    const QSize sizes[] = {{512, 384}, {1600, 900}, {768, 1024}};
    for (const QSize& size : sizes) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir fresh, resized;
        ASSERT_TRUE(fresh.isValid() && resized.isValid());
        const QStringList common{"--frames", "40", "--fps", "4"};
        runPlayer(common + QStringList{"--size", name, "--out", fresh.path()}, true);
        runPlayer(common + QStringList{"--out", resized.path(), "--resize=" + name + "@0.25", "--resize=1024x768@5",
                                       "--resize=" + name + "@6"},
                  true);
        for (int i : {2, 39}) { // the loading screen, then page 1 with its panel
            const QString file = QStringLiteral("frame-%1.png").arg(i, 4, 10, QChar('0'));
            const QImage want(fresh.filePath(file)), got(resized.filePath(file));
            ASSERT_EQ(got.size(), size) << i;
            EXPECT_EQ(want.size(), size) << i;
            EXPECT_LT(difference(got, want), 1.0) << i;
        }
        EXPECT_TRUE(isLoadingScreen(QImage(resized.filePath("frame-0002.png"))));
    }
}

// A bundle whose story cannot be read ends with the reason instead of an empty window;
// a missing or damaged picture is named once and the story plays on without it.
TEST(PlayerProgram, DamagedBundlesSayWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<bool(const QString&)> damage;
        int exitCode;
        QStringList says;
    };
    const Case cases[] = {
        {"no story parameters",
         [](const QString& b) { return QFile::remove(b + "/ProjectConfig.config"); },
         1,
         {"ProjectConfig.config cannot be read", "No such file"}},
        {"story parameters that are no archive",
         [](const QString& b) { return overwrite(b + "/ProjectConfig.config", QByteArray(300, 'x')); },
         1,
         {"ProjectConfig.config cannot be read", "not a keyed archive"}},
        {"story parameters that are a pipe",
         [](const QString& b) { return pipe(b + "/ProjectConfig.config"); },
         1,
         {"ProjectConfig.config cannot be read", "not a regular file"}},
        {"a missing and a damaged picture",
         [](const QString& b) {
             return QFile::remove(b + "/Assets/butterfly.png") && overwrite(b + "/Assets/cloud.png", "not a picture");
         },
         0,
         {"picture butterfly is not in the story bundle", "Assets/cloud.png cannot be read"}},
        // A pipe would block a reader for ever.
        {"a scene document and a picture that are pipes",
         [](const QString& b) {
             const QStringList documents = QDir(b + "/Assets").entryList({"*.aro"}, QDir::Files, QDir::Name);
             return !documents.isEmpty() && pipe(b + "/Assets/" + documents.last()) &&
                    pipe(b + "/Assets/sky-morning.png");
         },
         0,
         {"is not in the story bundle; its page shows nothing", "picture sky-morning is a device or pipe"}},
        {"a picture linked to a device",
         [](const QString& b) {
             return QFile::remove(b + "/Assets/sky-morning.png") &&
                    QFile::link("/dev/zero", b + "/Assets/sky-morning.png");
         },
         0,
         {"picture sky-morning is a device or pipe (/dev/zero), not a picture"}},
        // Left out as if missing: the page plays without lit words.
        {"word timings and a strings table that are pipes",
         [](const QString& b) { return pipe(b + "/meadow.json") && pipe(b + "/Base.lproj/Meadow.strings"); },
         0,
         {}},
        {"garbage word timings",
         [](const QString& b) { return overwrite(b + "/meadow.json", QByteArray(3000, '\x9c')); },
         0,
         {"meadow.json is damaged"}},
        {"no reading panel picture",
         [](const QString& b) { return QFile::remove(b + "/reading-background.png"); },
         0,
         {"theme picture reading-background cannot be read"}},
        {"damaged music",
         [](const QString& b) { return overwrite(b + "/Assets/music-morning.caf", "not a sound"); },
         0,
         {"Assets/music-morning.caf - music-morning.caf: not a media file"}},
        {"a story manifest that is a folder",
         [](const QString& b) {
             return QFile::remove(b + "/SampleStory.json") && QDir().mkdir(b + "/SampleStory.json");
         },
         0,
         {"SampleStory.json cannot be read (not a regular file)"}},
        {"a huge story manifest",
         [](const QString& b) { return QFile(b + "/SampleStory.json").resize(qint64(4) << 30); },
         0,
         {"SampleStory.json is too large for a story manifest"}},
        // Each of these alone would blank the page or hide its text.
        {"a layer at no place, one of infinite size and a text size of a million points",
         [](const QString& b) {
             return editFirstPage(b,
                                  [](QFNSceneLayerModel& l) {
                                      if (l.name() == "Sun") l.setScaledLocation(QPointF(std::nan(""), 0));
                                      if (l.name() == "Grass") l.setScaleWidth(HUGE_VAL);
                                  }) &&
                    editStory(b, [](QFNStoryParameters& s) { s.setTextInterfaceFontSize(1000000); });
         },
         0,
         {"the layer \"Sun\" has values that are not finite numbers (scaledLocation)",
          "the layer \"Grass\" has values that are not finite numbers (scaleWidth)",
          "text font size 1e+06 is not a size"}},
        {"a story of 3000 pages",
         [](const QString& b) {
             return editStory(b, [](QFNStoryParameters& s) {
                 QStringList order;
                 for (int i = 0; i < 3000; ++i) order << s.orderedSceneParameters().first();
                 s.setOrderedSceneParameters(order);
             });
         },
         0,
         {"the story declares 3000 pages"}},
        {"a story manifest that is no object",
         [](const QString& b) { return overwrite(b + "/SampleStory.json", "[1, 2]"); },
         0,
         {"SampleStory.json is no JSON object (not an object)"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir bundle, out;
        ASSERT_TRUE(bundle.isValid() && out.isValid());
        ASSERT_TRUE(copyStory(bundle.path()) && c.damage(bundle.path())) << c.what;
        const PlayerRun run = runPlayerOn(bundle.path(), {"--frames", "20", "--fps", "10", "--out", out.path()}, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.errors.toStdString();
        // Each fault is named, once.
        for (const QString& text : c.says)
            EXPECT_EQ(run.errors.count(text), 1)
                << c.what << ": " << text.toStdString() << " in " << run.errors.toStdString();
        EXPECT_EQ(run.errors.count("picture butterfly"), c.says.join('|').count("picture butterfly")) << c.what;
        EXPECT_EQ(QDir(out.path()).entryList({"frame-*.png"}).size(), c.exitCode == 0 ? 20 : 0) << c.what;
    }
}

// A long book starts in the memory of a short one: its picker entries, a thumbnail
// each, wait until the picker opens, and a story past the page bound is cut short.
TEST(PlayerProgram, LongStoriesStartInTheMemoryOfShortOnes) {
    const auto peakOfChildren = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_maxrss; // kilobytes, the largest of the children ended so far
    };
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QStringList arguments{"--frames", "20", "--fps", "10", "--out", out.path()};
    ASSERT_EQ(runPlayerOn(kStory, arguments, true).exitCode, 0);
    const long shortStory = peakOfChildren();
    for (int pages : {300, 3000}) {
        QTemporaryDir bundle;
        ASSERT_TRUE(bundle.isValid() && copyStory(bundle.path()));
        ASSERT_TRUE(editStory(bundle.path(), [pages](QFNStoryParameters& s) {
            const QStringList three = s.orderedSceneParameters();
            QStringList order;
            for (int i = 0; i < pages; ++i) order << three.at(i % three.size());
            s.setOrderedSceneParameters(order);
        }));
        const PlayerRun run = runPlayerOn(bundle.path(), arguments, true);
        EXPECT_EQ(run.exitCode, 0) << pages << ": " << run.errors.toStdString();
        EXPECT_EQ(run.errors.count("the story declares"), pages > 1000 ? 1 : 0) << run.errors.toStdString();
    }
    EXPECT_LT(peakOfChildren(), shortStory + 100 * 1024) << "a short story peaked at " << shortStory << " KB";
}

TEST(PlayerProgram, PlaysTheSampleStoryOnScreenToPageTwo) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no display (runs under xvfb-run)";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    runPlayer({"--out", out.path(), "--next@3", "--quit@10"}, false);
    expectPage(QImage(out.filePath("screen.png")), "page-2.png", "page-1.png", "page 2 on screen");
}
