// The player program end to end: it opens the sample story, a scripted tap and a
// "next" take it to page 2 behind the loading screen, the narration's highlight
// moves word by word, and the pages look as expected (within a tolerance), both
// headless on the virtual clock and on screen under a virtual X server.

#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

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

// Rewrites the animations of the first page's scene document.
bool editFirstPageAnimations(const QString& bundle, const std::function<void(QFNAnimation&)>& edit) {
    QFNRegisterRuntimeClasses();
    const auto story = QFNStoryParameters::parametersWithContentsOfFile(bundle + "/ProjectConfig.config");
    if (!story || story->sceneParameters().isEmpty()) return false;
    const QString path = bundle + "/Assets/" + story->sceneParameters().first()->identifier() + ".aro";
    const QFNModelRef page = QFNDocument::readModelFromFile(path);
    if (!page) return false;
    std::function<void(const QFNModelRef&)> walk = [&](const QFNModelRef& model) {
        for (const QFNActionRef& action : model->allActions())
            if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action)) edit(*animation);
        for (const QFNModelRef& child : model->submodels()) walk(child);
    };
    walk(page);
    return QFile::remove(path) && foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(page), path);
}

// Stores the story parameters' text font size as a string, as no writer of ours would.
bool fontSizeAsText(const QString& bundle) {
    const QString path = bundle + "/ProjectConfig.config";
    QVariantMap archive = foundation::PropertyList::readFile(path).toMap();
    QVariantList objects = archive.value("$objects").toList();
    const auto root = archive.value("$top").toMap().value("root").value<foundation::PlistUid>();
    if (root.value == 0 || root.value >= quint64(objects.size())) return false;
    QVariantMap parameters = objects[qsizetype(root.value)].toMap();
    if (!parameters.contains("textInterfaceFontSize")) return false;
    objects.append(QStringLiteral("large"));
    parameters.insert("textInterfaceFontSize", QVariant::fromValue(foundation::PlistUid{quint64(objects.size() - 1)}));
    objects[qsizetype(root.value)] = parameters;
    archive.insert("$objects", objects);
    return QFile::remove(path) &&
           foundation::PropertyList::writeFile(archive, path, foundation::PropertyList::Format::Binary);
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
         {".aro is a pipe (", "not a scene document; its page shows nothing", "picture sky-morning is a pipe ("}},
        {"a picture linked to a device",
         [](const QString& b) {
             return QFile::remove(b + "/Assets/sky-morning.png") &&
                    QFile::link("/dev/zero", b + "/Assets/sky-morning.png");
         },
         0,
         {"picture sky-morning is a device (/dev/zero), not a picture"}},
        // Left out, and said: the page plays without lit words.
        {"word timings and a strings table that are pipes",
         [](const QString& b) { return pipe(b + "/meadow.json") && pipe(b + "/Base.lproj/Meadow.strings"); },
         0,
         {"meadow.json is a pipe, not a timing file", "Meadow.strings is a pipe, not a strings table"}},
        {"music that is a pipe and narration that is a device",
         [](const QString& b) {
             return pipe(b + "/Assets/music-morning.caf") && QFile::remove(b + "/meadow-line-2.caf") &&
                    QFile::link("/dev/zero", b + "/meadow-line-2.caf");
         },
         0,
         {"music music-morning.caf is a pipe (", "narration meadow-line-2.caf is a device, not a sound"}},
        // Said as the page loads, not only once playing reaches the cut.
        {"music and narration cut short",
         [](const QString& b) {
             auto cut = [](const QString& path) {
                 QFile f(path);
                 return f.resize(f.size() / 2);
             };
             return cut(b + "/Assets/music-morning.caf") && cut(b + "/meadow-line-1.caf");
         },
         0,
         {"music-morning.caf ends early (cut short or damaged)",
          "meadow-line-1.caf ends early (cut short or damaged)"}},
        {"film layers whose files are missing, empty, damaged, a pipe and a device",
         [](const QString& b) {
             const QHash<QString, QString> films{{"Tree", "film-missing"},
                                                 {"Tree Right", "film-empty"},
                                                 {"Far Hills", "film-damaged"},
                                                 {"Near Hills", "film-pipe"},
                                                 {"Cloud Small", "film-device"}};
             return overwrite(b + "/Assets/film-empty.mp4", {}) &&
                    overwrite(b + "/Assets/film-damaged.mp4", QByteArray(4000, 'x')) &&
                    overwrite(b + "/Assets/film-pipe.mp4", {}) && pipe(b + "/Assets/film-pipe.mp4") &&
                    QFile::link("/dev/zero", b + "/Assets/film-device.mp4") &&
                    editFirstPage(b, [&](QFNSceneLayerModel& l) {
                        if (!films.contains(l.name())) return;
                        l.setLinkedType(4);
                        l.setLinkedName(films.value(l.name()));
                    });
         },
         0,
         {"film film-missing is not in the story bundle; its layer \"Tree\" shows nothing",
          "film film-empty cannot be played (", "its layer \"Tree Right\" shows nothing",
          "film film-damaged cannot be played (", "film film-pipe is a pipe (",
          "film film-device is a device (/dev/zero), not a film; its layer \"Cloud Small\" shows nothing"}},
        // Said as the page loads, not only once playing reaches the cut.
        {"a film cut short and a film whose pictures are over the area bound",
         [](const QString& b) {
             const QString corpus = QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/corpus/");
             return QFile::copy(corpus + "truncated-after-one-second.mp4", b + "/Assets/film-cut.mp4") &&
                    QFile::copy(corpus + "pictures-over-area.mp4", b + "/Assets/film-huge.mp4") &&
                    editFirstPage(b, [&](QFNSceneLayerModel& l) {
                        if (l.name() != "Tree" && l.name() != "Far Hills") return;
                        l.setLinkedType(4);
                        l.setLinkedName(l.name() == "Tree" ? "film-cut" : "film-huge");
                    });
         },
         0,
         {"film film-cut cannot be played (film-cut.mp4: ends early (cut short or damaged)); its layer \"Tree\"",
          "film film-huge cannot be played (film-huge.mp4: pictures too large (4800 x 2000;",
          "its layer \"Far Hills\" shows nothing"}},
        {"a layer linking an asset of an unknown kind",
         [](const QString& b) {
             return editFirstPage(b, [](QFNSceneLayerModel& l) {
                 if (l.name() == "Cloud") l.setLinkedType(9);
             });
         },
         0,
         {"the layer \"Cloud\" links cloud as a kind this player does not know (linkedType 9)"}},
        // Each would make the animation, and the layers it moves, vanish.
        {"NaN and infinite timing curves, NaN key times and an animation of negative length",
         [](const QString& b) {
             bool hopped = false;
             return editFirstPageAnimations(b, [&](QFNAnimation& a) {
                 const auto keyframes = a.sortedKeyframes();
                 if (a.name() == "Spin" && keyframes.size() == 2) {
                     keyframes.at(1)->setStartTimingControlPoint(foundation::Point(std::nan(""), 0));
                     keyframes.at(1)->setEndTimingControlPoint(foundation::Point(HUGE_VAL, 1));
                 } else if (a.name() == "Hop" && !hopped && keyframes.size() == 3) {
                     hopped = true; // the fox's; the butterfly's is another of that name
                     keyframes.at(0)->setKeyTime(std::nan(""));
                     keyframes.at(1)->setKeyTime(-1);
                     keyframes.at(2)->setKeyTime(-0.5);
                 }
             });
         },
         0,
         {"the animation \"Spin\" has values that are not finite numbers or times before its start "
          "(startTimingControlPoint, endTimingControlPoint); those keyframes are left out",
          "the animation \"Hop\" has values that are not finite numbers or times before its start (keyTime, a "
          "negative keyTime); those keyframes are left out"}},
        {"places and scales of 1e308 and a font size stored as text",
         [](const QString& b) {
             return editFirstPage(b,
                                  [](QFNSceneLayerModel& l) {
                                      if (l.name() == "Sun") l.setScaledLocation(QPointF(1e308, 0));
                                      if (l.name() == "Grass") l.setScaleWidth(-1e308);
                                  }) &&
                    fontSizeAsText(b);
         },
         0,
         {"the layer \"Sun\" has places or scales beyond 1e+07 (scaledLocation)",
          "the layer \"Grass\" has places or scales beyond 1e+07 (scaleWidth)",
          "the story's text font size is stored as QString, not a number"}},
        {"a reading line of 40,000 words and a line of a million word times",
         [](const QString& b) {
             QStringList words, times;
             for (int i = 0; i < 40000; ++i) words << "word";
             for (int i = 0; i < 1000000; ++i) times << QString::number(i * 0.001, 'f', 3);
             QFile timings(b + "/meadow.json");
             if (!timings.open(QIODevice::ReadOnly)) return false;
             QJsonObject lines = QJsonDocument::fromJson(timings.readAll()).object();
             timings.close();
             QJsonObject second = lines.value("LINE 2").toObject();
             second.insert("wordstart", times.join(','));
             second.remove("wordend");
             lines.insert("LINE 2", second);
             return overwrite(b + "/Base.lproj/Meadow.strings",
                              "\"meadow-line-1\" = \"" + words.join(' ').toUtf8() +
                                  "\";\n"
                                  "\"meadow-line-2\" = \"Good morning, sun! said Pip with a happy smile.\";\n") &&
                    overwrite(b + "/meadow.json", QJsonDocument(lines).toJson());
         },
         0,
         {"of the strings table Meadow has more than 1000 words; it is read cut to its first 1000",
          "has damaged word times for the line \"Line 2\" (more than 10000 times)"}},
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

// The page reads its second line whatever became of the first line's sound.
TEST(PlayerProgram, ANarrationLineCutShortOrUnreadableStillLeadsToTheNextLine) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> damage;
        QString says;
    } cases[] = {
        {"cut short",
         [](const QString& path) {
             QFile f(path);
             return f.resize(f.size() / 3);
         },
         "meadow-line-1.caf ends early (cut short or damaged)"},
        {"not a sound", [](const QString& path) { return overwrite(path, "not a sound"); },
         "meadow-line-1.caf: not a media file"},
    };
    for (const auto& c : cases) {
        QTemporaryDir bundle, out;
        ASSERT_TRUE(bundle.isValid() && out.isValid());
        ASSERT_TRUE(copyStory(bundle.path()) && c.damage(bundle.path() + "/meadow-line-1.caf")) << c.what;
        const PlayerRun run =
            runPlayerOn(bundle.path(), {"--frames", "60", "--fps", "10", "--out", out.path(), "--trace"}, true);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.errors.toStdString();
        EXPECT_EQ(run.errors.count(c.says), 1) << c.what << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(QRegularExpression("read [1-9][0-9]* [1-9][0-9]* Good morning, sun!")))
            << c.what << ": " << run.output.toStdString();
    }
}

// A headless run owns its folder: it clears an earlier run's frames, and refuses a folder
// that holds other files or that another run writes into, touching nothing there.
TEST(PlayerProgram, AHeadlessRunOwnsItsFrameFolder) {
    const QStringList few{"--frames", "3", "--fps", "10"};
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const auto frames = [&] { return QDir(out.path()).entryList({"frame-*.png"}).size(); };
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(overwrite(out.filePath(QStringLiteral("frame-%1.png").arg(i, 4, 10, QChar('0'))), "earlier"));
    runPlayer(few + QStringList{"--out", out.path()}, true);
    EXPECT_EQ(frames(), 3) << "the longer run's frames are gone";
    EXPECT_FALSE(QImage(out.filePath("frame-0002.png")).isNull());

    ASSERT_TRUE(overwrite(out.filePath("notes.txt"), "mine"));
    const PlayerRun refused = runPlayerOn(kStory, few + QStringList{"--out", out.path()}, true);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains("holds files that are not a run's frames (notes.txt)"))
        << refused.errors.toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath("notes.txt")));
    EXPECT_EQ(frames(), 3);
    ASSERT_TRUE(QFile::remove(out.filePath("notes.txt")));

    // Another run writing there: this process holds the folder as a run does.
    QLockFile other(out.filePath(".quillon-player.lock"));
    ASSERT_TRUE(other.tryLock(0));
    const PlayerRun beside = runPlayerOn(kStory, few + QStringList{"--out", out.path()}, true);
    EXPECT_EQ(beside.exitCode, 1);
    EXPECT_TRUE(beside.errors.contains(
        QStringLiteral("another run (process %1) writes its frames into").arg(QCoreApplication::applicationPid())))
        << beside.errors.toStdString();
    EXPECT_EQ(frames(), 3);
}

// A second window on a story that one already shows says so (and plays on).
TEST(PlayerProgram, PlaysTheSampleStoryOnScreenAndASecondWindowSaysSo) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no display (runs under xvfb-run)";
    // The first window's hold on the story, as the player takes it.
    const QByteArray story = QFileInfo(kStory).canonicalFilePath().toUtf8();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(story, QCryptographicHash::Sha1).toHex().left(16));
    QLockFile first(QDir::temp().filePath(QStringLiteral("quillon-player-%1.lock").arg(key)));
    ASSERT_TRUE(first.tryLock(0)) << "another player shows the sample story";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const PlayerRun second = runPlayerOn(kStory, {"--out", out.path(), "--quit@2"}, false);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.errors.count(
                  QStringLiteral("another player (process %1) shows").arg(QCoreApplication::applicationPid())),
              1)
        << second.errors.toStdString();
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
    const QString sound = out.filePath("run.wav");
    runPlayer({"--out", out.path(), "--next@3", "--quit@10", "--audio-out", sound}, false);
    expectPage(QImage(out.filePath("screen.png")), "page-2.png", "page-1.png", "page 2 on screen");

    // The window's run records its mix too: the whole run, quiet or not, and not silent.
    QFile wav(sound);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly)) << "no sound written";
    const QByteArray bytes = wav.readAll();
    ASSERT_GT(bytes.size(), 44);
    ASSERT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 8) == "WAVEfmt ");
    const qint32 rate = *reinterpret_cast<const qint32*>(bytes.constData() + 24);
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData() + 44);
    const qsizetype count = (bytes.size() - 44) / 2;
    ASSERT_GT(rate, 0);
    EXPECT_GE(double(count) / 2 / rate, 9.5) << "the run ends at 10 s";
    int loudest = 0;
    for (qsizetype i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
    EXPECT_GT(loudest, 3000) << "the narration is heard";
}

namespace {

// The player in a window of the virtual X server, driven by real pointer and key events
// (xdotool) and seen through screenshots of the server's screen.
class OnScreenPlayer {
public:
    explicit OnScreenPlayer(const QString& shots) : shots_(shots) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QUILLON_AUDIO", "null");
        player_.setProcessEnvironment(env);
        // Its complaints (a thread check's report among them) belong in the test's log.
        player_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player_.start(kPlayer, {kStory});
    }
    ~OnScreenPlayer() {
        player_.kill();
        player_.waitForFinished(10000);
    }
    // Finds the window and puts it in the screen's corner with the keyboard focus.
    bool open() {
        window_ = xdo({"search", "--sync", "--onlyvisible", "--name", "^Quillon$"}).split('\n').value(0);
        if (window_.isEmpty()) return false;
        xdo({"windowmove", "--sync", window_, "0", "0"});
        xdo({"windowfocus", "--sync", window_});
        const QString geometry = xdo({"getwindowgeometry", "--shell", window_});
        static const QRegularExpression field(QStringLiteral("^(X|Y|WIDTH|HEIGHT)=(\\d+)$"),
                                              QRegularExpression::MultilineOption);
        for (auto it = field.globalMatch(geometry); it.hasNext();) {
            const auto m = it.next();
            const int v = m.captured(2).toInt();
            if (m.captured(1) == "X") frame_.setX(v);
            if (m.captured(1) == "Y") frame_.setY(v);
            if (m.captured(1) == "WIDTH") frame_.setWidth(v);
            if (m.captured(1) == "HEIGHT") frame_.setHeight(v);
        }
        return frame_.width() > 0;
    }
    QSize size() const { return frame_.size(); }
    // Real events, at window points.
    void point(double x, double y) {
        xdo({"mousemove", "--window", window_, QString::number(int(x)), QString::number(int(y))});
    }
    void click(double x, double y) {
        point(x, y);
        xdo({"click", "1"});
    }
    void key(const QString& name) { xdo({"key", name}); }
    QImage shot() const {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0, frame_.x(), frame_.y(), frame_.width(), frame_.height()).toImage()
                      : QImage();
    }
    // Waits up to the seconds for a screenshot that passes; keeps the last one under the name.
    bool waitFor(const char* name, const std::function<bool(const QImage&)>& passes, double seconds) {
        QElapsedTimer clock;
        clock.start();
        QImage last;
        bool passed = false;
        while (!(passed = passes(last = shot())) && clock.elapsed() < seconds * 1000) QThread::msleep(150);
        last.save(shots_ + "/" + name + ".png");
        return passed;
    }
    // Whether every screenshot over the seconds passes.
    bool holds(const char* name, const std::function<bool(const QImage&)>& passes, double seconds) {
        QElapsedTimer clock;
        clock.start();
        QImage last;
        while (clock.elapsed() < seconds * 1000) {
            if (!passes(last = shot())) {
                last.save(shots_ + "/" + name + ".png");
                return false;
            }
            QThread::msleep(150);
        }
        last.save(shots_ + "/" + name + ".png");
        return true;
    }

private:
    static QString xdo(const QStringList& arguments) {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), arguments);
        if (!xdotool.waitForFinished(20000)) {
            xdotool.kill();
            xdotool.waitForFinished();
        }
        return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
    }

    QString shots_;
    QProcess player_;
    QString window_;
    QRect frame_;
};

bool looksLike(const QImage& shot, const QString& page, const QString& other) {
    if (shot.isNull()) return false;
    const double own = difference(shot, expected(page));
    return own < 12.0 && difference(shot, expected(other)) > own + 10.0;
}

// The evening page: a sky more red than green at the top of the picture.
bool isEvening(const QImage& shot) {
    if (shot.isNull()) return false;
    const QColor sky = shot.copy(0, 0, shot.width(), shot.height() / 8)
                           .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .pixelColor(0, 0);
    return sky.red() > sky.green() + 10;
}

// The next button's orange disc in the bottom-right corner.
bool showsTheNextButton(const QImage& shot) {
    if (shot.isNull()) return false;
    int orange = 0;
    for (int y = shot.height() - 90; y < shot.height(); ++y)
        for (int x = shot.width() - 90; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 210 && c.green() > 90 && c.green() < 170 && c.blue() < 90) ++orange;
        }
    return orange > 1500;
}

// Words in the reading panel: dark ink across its middle.
bool showsReadingText(const QImage& shot) {
    if (shot.isNull()) return false;
    int ink = 0;
    for (int y = shot.height() - 70; y < shot.height() - 20; ++y)
        for (int x = shot.width() / 5; x < shot.width() * 4 / 5; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() < 110 && c.green() < 80 && c.blue() < 60) ++ink;
        }
    return ink > 400;
}

// Where the scene picker shows its tiles (window points): one row across the top.
double pickerTileX(int index) { return 200 + index * 150; }
double pickerTileY() { return 100; }

// Mean difference of one part of two pictures.
double differenceIn(const QImage& a, const QImage& b, const QRect& part) {
    return difference(a.copy(part), b.copy(part));
}

} // namespace

// A reader at the keyboard and mouse of a real window: the arrows do nothing at the ends
// of the story, Space presses Pip under the pointer, Return the next button under it,
// Escape opens the scene picker and a click on a tile turns to that page.
TEST(PlayerProgram, PlaysTheSampleStoryOnScreenByRealMouseAndKeys) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no display (runs under xvfb-run)";
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is in scripts/setup";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString shots = qEnvironmentVariable("QUILLON_SCREENSHOTS", out.path());
    OnScreenPlayer player(shots);
    ASSERT_TRUE(player.open()) << "the window shows";
    ASSERT_EQ(player.size(), QSize(1024, 768));
    auto page1 = [](const QImage& i) { return looksLike(i, "page-1.png", "page-2.png"); };
    auto page2 = [](const QImage& i) { return looksLike(i, "page-2.png", "page-1.png"); };
    auto notLoading = [](const QImage& i) { return !isLoadingScreen(i); };
    ASSERT_TRUE(player.waitFor("1-page-1", page1, 60));

    // The start of the story: Left turns to nothing (the pointer rests mid-window, where
    // it tilts nothing).
    player.point(512, 384);
    player.key("Left");
    EXPECT_TRUE(player.holds("2-left-on-page-1", notLoading, 2.5));

    // Once Pip has read the page, Space presses what the pointer is over: nothing over
    // the sky; over Pip she speaks her line again, its words in the reading panel.
    ASSERT_TRUE(player.waitFor("3-next-button", showsTheNextButton, 40));
    player.point(300, 60);
    ASSERT_TRUE(player.waitFor(
        "4-read", [](const QImage& i) { return !showsReadingText(i); }, 30));
    player.key("space");
    EXPECT_TRUE(player.holds(
        "5-space-on-sky", [](const QImage& i) { return !showsReadingText(i); }, 1.5));
    player.point(560, 520);
    player.key("space");
    EXPECT_TRUE(player.waitFor("6-space-on-pip", showsReadingText, 5.0));

    // Return presses the next button under the pointer.
    player.point(985, 730);
    player.key("Return");
    EXPECT_TRUE(player.waitFor("7-return-loading", isLoadingScreen, 5));
    player.point(512, 384);
    ASSERT_TRUE(player.waitFor("8-page-2", page2, 60));

    // Once the page has read itself (its picker tab hides while it does), Escape opens
    // the scene picker over it; its third tile turns to the evening.
    ASSERT_TRUE(player.waitFor("9-page-2-read", showsTheNextButton, 40));
    const QImage page = player.shot();
    player.key("Escape");
    EXPECT_TRUE(player.waitFor(
        "10-picker", [&](const QImage& i) { return differenceIn(page, i, QRect(0, 0, 1024, 200)) > 20; }, 5));
    QThread::msleep(1000); // it slides open
    player.shot().save(shots + "/11-picker-open.png");
    player.click(pickerTileX(2), pickerTileY());
    EXPECT_TRUE(player.waitFor("12-tile-loading", isLoadingScreen, 5));
    ASSERT_TRUE(player.waitFor(
        "13-page-3", [&](const QImage& i) { return notLoading(i) && isEvening(i); }, 60));

    // The end of the story: Right turns to nothing; Left goes back to page 2.
    player.point(512, 384);
    player.key("Right");
    EXPECT_TRUE(player.holds(
        "14-right-on-page-3", [&](const QImage& i) { return notLoading(i) && isEvening(i); }, 2.5));
    player.key("Left");
    EXPECT_TRUE(player.waitFor("15-left-loading", isLoadingScreen, 5));
    EXPECT_TRUE(player.waitFor("16-page-2-again", page2, 60));
}
