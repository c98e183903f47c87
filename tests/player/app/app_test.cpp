// The host's entry points: the story configuration becomes one book of the
// story's scenes in order, with their interface bits and music; a missing file
// shows nothing and raises nothing; the window's root is the shared root controller.

#include <platform/foundation/bundle.h>
#include <library/model/QFNStoryParameters.h>
#include <player/app/QFNApp.h>
#include <player/app/QFNHost.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentGroup.h>
#include <player/navigation/QFNRootViewController.h>
#include <player/theme/QFNSettings.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../clockedtest.h"

namespace {

// Points the process-wide main bundle at a temporary folder for each test and restores the earlier
// path afterwards. The shared root controller is not reset here, so tests reach it through
// mainInstance and check what the last update put there.
class AppEntryPoints : public ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        ASSERT_TRUE(bundle.isValid());
        previousBundle = foundation::Bundle::mainBundle()->bundlePath();
        // touch() opens files for writing, which does not create folders, so Assets has to exist
        // before writeStory() runs.
        QDir(bundle.path()).mkpath("Assets");
        foundation::Bundle::setMainBundlePath(bundle.path());
    }
    void TearDown() override {
        foundation::Bundle::setMainBundlePath(previousBundle);
        ClockedTest::TearDown();
    }
    // Creates an empty file, enough for checks that look only at which files exist. A failed
    // ASSERT leaves just this helper, not the calling test.
    void touch(const QString& relative) {
        QFile file(bundle.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Writes the three scenes as a configuration file, with one document for each in Assets, and
    // returns its path. The write is checked with EXPECT because ASSERT can only be used in
    // functions that return void.
    QString writeStory() {
        auto story = std::make_shared<QFNStoryParameters>();
        struct Scene {
            const char* id;
            bool back, next, text;
            const char* music;
        };
        // The rows cover the three cases of music: an id with a sound file, no id, and an id whose
        // file does not exist. The flags give a mixed, an empty and a full set of interface bits.
        const Scene scenes[] = {{"meadow", true, false, true, "morning"},
                                {"orchard", false, false, false, ""},
                                {"evening", true, true, true, "missing"}};
        for (const Scene& s : scenes) {
            auto scene = QFNSceneParameters::parametersWithIdentifier(s.id);
            scene->setHasBackButton(s.back);
            scene->setHasNextButton(s.next);
            scene->setHasTextInterface(s.text);
            scene->setMusicID(s.music);
            story->addSceneParameter(scene);
            touch(QStringLiteral("Assets/%1.aro").arg(s.id));
        }
        // Only this id gets a sound file. The id "missing" in the third scene must therefore end
        // up like no music at all.
        touch("Assets/morning.caf");
        const QString path = bundle.filePath("ProjectConfig.config");
        foundation::Error error;
        EXPECT_TRUE(story->writeToFile(path, &error)) << error.toString().toStdString();
        return path;
    }

    QTemporaryDir bundle;
    QString previousBundle;
};

} // namespace

TEST_F(AppEntryPoints, TheStoryBecomesOneBookOfItsScenesInOrder) {
    const auto root = QFNRootViewController::mainInstance();
    QFNApp::updateWithContentsOfConfig(writeStory());
    const QFNContentGroupRef book = root->contentGroupAtIndex(0);
    ASSERT_TRUE(book);
    EXPECT_FALSE(root->contentGroupAtIndex(1));
    const auto& pages = book->contentConfigurations();
    ASSERT_EQ(pages.size(), 3);
    struct Expected {
        const char* document;
        quint64 visibility;
        bool music;
    };
    // Back and text together make 10, and adding next makes 14, so the next button accounts for 4.
    // A scene with all three flags off gives 0. The third page has a music id but expects no audio
    // key, as its file is absent.
    const Expected expected[] = {{"meadow.aro", 10, true}, {"orchard.aro", 0, false}, {"evening.aro", 14, false}};
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const auto& parameters = pages.at(i)->configuredParameters();
        EXPECT_EQ(pages.at(i)->configuredClassName(), "QFNScene");
        EXPECT_EQ(pages.at(i)->contentGroup(), book);
        // Only the end of the path is compared, because the temporary folder has a different name
        // in each run.
        EXPECT_TRUE(
            parameters.value(QFNConfigurationSceneDocumentURL).toUrl().toLocalFile().endsWith(expected[i].document))
            << i;
        EXPECT_EQ(parameters.value(QFNInterfaceVisibility).toULongLong(), expected[i].visibility) << i;
        EXPECT_EQ(parameters.contains(QFNConfigurationLoopingAudioPath), expected[i].music)
            << i << ": no key at all without music";
    }
    EXPECT_TRUE(QFNRootViewController::firstLoadingScreenUsed()) << "playing starts at once";
    // The book has a name, so the pages' visits are kept for the picker's tiles.
    EXPECT_FALSE(book->name().isEmpty());
    QFNSettings::visitScene(QStringLiteral("Meadow"), book->name());
    EXPECT_TRUE(QFNSettings::isSceneVisited(QStringLiteral("Meadow"), book->name()));
}

TEST_F(AppEntryPoints, AMissingConfigurationShowsNothingAndRaisesNothing) {
    // An image is set first so that the last check can tell a theme left alone from one that was
    // cleared.
    QFNSettings::setLoadingImage(graphics::Image(QImage(4, 4, QImage::Format_RGBA8888)));
    const auto root = QFNRootViewController::mainInstance();
    EXPECT_NO_THROW(QFNApp::updateWithContentsOfConfig(bundle.filePath("nothing-here.config")));
    // A group is still installed at index 0, but it has no pages. That is why nothing becomes
    // active and no transition keeps the lock.
    ASSERT_TRUE(root->contentGroupAtIndex(0));
    EXPECT_EQ(root->contentGroupAtIndex(0)->contentConfigurations().size(), 0);
    EXPECT_FALSE(root->transitionIsLocked());
    EXPECT_FALSE(root->activeContent());
    EXPECT_FALSE(QFNSettings::loadingImage().isNull()) << "the theme stays as it was";
}

TEST_F(AppEntryPoints, TheWindowsRootIsTheSharedRootController) {
    // Fetched before the window is made, so the comparison shows that the window takes the
    // existing controller and does not bring its own.
    const auto existing = QFNRootViewController::mainInstance();
    const auto window = QFNApp::appWindowWithFrame(QRectF(0, 0, 800, 600));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->rootViewController(), existing);
    EXPECT_EQ(window->size(), QSizeF(800, 600));
    // The controller is shared by the whole process, so it is detached before this window goes out
    // of scope.
    window->setRootViewController(nullptr);
}

TEST(HostSound, TheMixIsWrittenAsAPlainSixteenBitWaveFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mix.wav");
    ASSERT_TRUE(QFNHostWriteWav(path, {0.0f, 0.5f, -0.5f, 1.0f, 1.5f, -2.0f}, 44100));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The header takes 44 bytes and the six samples two bytes each, 56 in all.
    ASSERT_EQ(bytes.size(), 44 + 6 * 2);
    // Joins two bytes with the low one first. The cast to quint8 keeps a byte above 127 from being
    // sign-extended into the upper bits.
    auto u16 = [&](int at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); };
    auto s16 = [&](int at) { return qint16(u16(at)); };
    EXPECT_EQ(bytes.mid(0, 4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(16), 16) << "a format chunk of 16 bytes";
    EXPECT_EQ(u16(20), 1) << "integer PCM";
    // The channel count: the six interleaved samples are three stereo frames.
    EXPECT_EQ(u16(22), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(s16(44), 0);
    // Samples are scaled by 32767 and rounded away from zero: 0.5 gives 16383.5 and becomes 16384.
    // Input is limited to the range -1 to 1 first, so -2.0 ends at -32767 and not at -32768.
    EXPECT_EQ(s16(46), 16384);
    EXPECT_EQ(s16(48), -16384);
    EXPECT_EQ(s16(50), 32767);
    EXPECT_EQ(s16(52), 32767) << "clipped";
    EXPECT_EQ(s16(54), -32767);
    // Missing parent folders are not created; the failure comes back as false.
    EXPECT_FALSE(QFNHostWriteWav(dir.filePath("no/such/folder/mix.wav"), {0.0f, 0.0f}, 44100));
}

// A scripted resize takes a window size and a time; anything else is refused with the form.
TEST(HostOptions, AResizeIsScriptedWithItsSizeAndTime) {
    QTemporaryDir bundle;
    QFNHostOptions options;
    QString message;
    ASSERT_TRUE(
        QFNHostOptions::parse({bundle.path(), "--frames", "4", "--resize=640x480@2.5", "--next@1"}, &options, &message))
        << message.toStdString();
    ASSERT_EQ(options.script.size(), 2);
    // The resize was given first but stands second: events are ordered by time, and 1 s comes
    // before 2.5 s.
    EXPECT_EQ(options.script.at(1).kind, QFNHostEvent::Kind::Resize);
    EXPECT_EQ(options.script.at(1).size, QSize(640, 480));
    EXPECT_DOUBLE_EQ(options.script.at(1).time, 2.5);
    // The first value has the right form but too small a size. The others lack the height, the
    // time or the whole value. All are refused with the same message.
    for (const char* bad : {"--resize=10x10@1", "--resize=640x@1", "--resize=640x480", "--resize"}) {
        QFNHostOptions refused;
        EXPECT_FALSE(QFNHostOptions::parse({bundle.path(), QString::fromLatin1(bad)}, &refused, &message)) << bad;
        EXPECT_EQ(message, QStringLiteral("--resize needs WIDTHxHEIGHT@SECONDS")) << bad;
    }
}
