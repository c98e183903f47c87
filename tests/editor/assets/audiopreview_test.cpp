/*
 * Checks the sound and film previews of the asset library: play and stop, the slider, the timers,
 * and what ends a preview. Most sound tests put a fake player into the page through its player
 * factory, so time and the end of a sound happen when the test says; one test plays a real
 * generated sound. Playing needs a selected row, so files are imported through the page and a row
 * is selected first.
 */
#include <platform/media/audioplayer.h>
#include <editor/assets/QVEAssetManagerMusicViewController.h>
#include <editor/assets/QVEAssetManagerSoundEffectViewController.h>
#include <editor/assets/QVEAssetManagerVideosViewController.h>
#include <editor/widgets/wells/QVEVideoPreviewView.h>

#include <tests/editor/assets/asset_library_support.h>

namespace {

using testsupport::AssetLibraryTest;

// A player that plays when told and finishes when the test says.
struct FakePlayer : QVEAssetManagerAudioViewController::Player {
    bool play() override {
        playing = true;
        ++plays;
        return true;
    }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
    // A fixed length, which the page has to take over as the slider's maximum.
    double duration() const override { return 3.0; }
    double currentTime() const override { return time; }
    void setCurrentTime(double seconds) override { time = seconds; }
    void setVolume(float) override {}
    void setNumberOfLoops(int n) override { loops = n; }
    // Kept rather than called: the test runs it by hand to stand for the sound reaching its end.
    void setFinishHandler(std::function<void()> handler) override { finish = std::move(handler); }
    bool playing = false;
    int plays = 0;
    double time = 0;
    // Neither zero nor negative, so a page that never sets the loop count fails both the play-once
    // and the endless check.
    int loops = 99;
    std::function<void()> finish;
};

class AudioPreview : public AssetLibraryTest {
protected:
    // Sets the factory before anything can play and imports the files through the page's own
    // upload, so rows exist without a reload. Page has to be the class that sits at index,
    // otherwise the cast gives null.
    template <class Page> Page* preparedPage(int index, const QStringList& files) {
        auto* page = dynamic_cast<Page*>(window->sections()[size_t(index)]);
        page->setPlayerFactory([this](const QUrl& url) -> std::shared_ptr<QVEAssetManagerAudioViewController::Player> {
            opened << url;
            // Replaced only when the page asks for a new player. Comparing last with an older
            // pointer therefore tells a resumed player from a new one.
            last = std::make_shared<FakePlayer>();
            return last;
        });
        QList<QUrl> urls;
        for (const QString& name : files) urls << sound(name);
        page->requestUploadForAssetsAtURLs(urls);
        return page;
    }
    QList<QUrl> opened;
    std::shared_ptr<FakePlayer> last;
};

TEST_F(AudioPreview, PlayStopResumeAndTheEndFollowTheButton) {
    auto* effects = preparedPage<QVEAssetManagerSoundEffectViewController>(QVEAssetManagerWindow::soundEffectIndex,
                                                                           {"Bell.wav", "Horn.wav"});
    // Nothing selected: no player, and the button is back to play at once.
    effects->playAudio();
    EXPECT_FALSE(effects->currentAudioPlayer());
    EXPECT_FALSE(effects->showsPauseImage());
    EXPECT_FALSE(effects->isUpdateTimerActive());

    effects->selectRowAtIndex(0, false);
    effects->playAudio();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->playing);
    EXPECT_EQ(last->loops, 0) << "a sound effect plays once";
    EXPECT_TRUE(effects->showsPauseImage());
    EXPECT_TRUE(effects->isUpdateTimerActive());
    EXPECT_DOUBLE_EQ(effects->sliderMaximum(), 3.0);
    // The slider is refreshed by a direct call instead of waiting for the update timer, so the
    // result does not depend on timing.
    last->time = 1.5;
    effects->updateDurationSlider();
    EXPECT_DOUBLE_EQ(effects->sliderValue(), 1.5);
    // A second press stops and rewinds the slider; a drag while held moves the start.
    effects->playAudio();
    EXPECT_FALSE(last->playing);
    EXPECT_FALSE(effects->showsPauseImage());
    EXPECT_DOUBLE_EQ(effects->sliderValue(), 0.0);
    // The value and the drag together stand for a user moving the handle. The player's own time is
    // still 1.5, so finding 2.0 after resuming shows that the slider chose the start.
    effects->setSliderValue(2.0);
    effects->dragSlider();
    // A reference of the test's own, so the player can still be examined after the page drops it.
    const auto held = last;
    effects->playAudio();
    EXPECT_EQ(last, held) << "the same player resumes";
    EXPECT_DOUBLE_EQ(held->time, 2.0);
    // Dragging while playing stops.
    effects->dragSlider();
    EXPECT_FALSE(held->playing);
    effects->playAudio();
    // The end discards the player and shows play.
    held->playing = false;
    // The page lets go of its player inside this call. held keeps the player, and with it the
    // handler that is running, alive until it returns.
    held->finish();
    EXPECT_FALSE(effects->currentAudioPlayer());
    EXPECT_FALSE(effects->showsPauseImage());
    EXPECT_FALSE(effects->isUpdateTimerActive());

    // Another selection ends the sound; leaving the page stops it but keeps the player.
    effects->playAudio();
    // The page had no player left after the end, so last is a new one made for this press.
    ASSERT_TRUE(last->playing);
    const auto before = last;
    effects->selectRowAtIndex(1, false);
    EXPECT_FALSE(before->playing);
    EXPECT_FALSE(effects->currentAudioPlayer());
    effects->playAudio();
    // The sound effects section is opened first so that going to Images really leaves it.
    window->updateToSectionAtIndex(QVEAssetManagerWindow::soundEffectIndex);
    window->updateToSectionAtIndex(QVEAssetManagerWindow::imagesIndex);
    EXPECT_FALSE(last->playing);
    // The contrast with a changed selection: there the player is dropped, here it is only stopped.
    EXPECT_TRUE(effects->currentAudioPlayer());
}

TEST_F(AudioPreview, MusicLoopsUntilStopped) {
    auto* music = preparedPage<QVEAssetManagerMusicViewController>(QVEAssetManagerWindow::musicIndex, {"Theme.wav"});
    music->selectRowAtIndex(0, false);
    music->playAudio();
    ASSERT_TRUE(last);
    // Any negative count means endless repetition. A sound effect asks for 0 instead, which is a
    // single pass.
    EXPECT_LT(last->loops, 0);
    EXPECT_EQ(music->uploadButton() != nullptr, true);
}

// No factory is set here, so the page opens the file with its real player. The half-second tone
// gives the slider its maximum, with 0.01 allowed for rounding in the length.
TEST_F(AssetLibraryTest, APreviewOfAGeneratedSoundPlaysThroughTheMediaLayer) {
    auto* effects = dynamic_cast<QVEAssetManagerSoundEffectViewController*>(
        window->sections()[QVEAssetManagerWindow::soundEffectIndex]);
    effects->requestUploadForAssetsAtURLs({sound("Tone.wav", 0.5)});
    effects->selectRowAtIndex(0, false);
    effects->playAudio();
    ASSERT_TRUE(effects->currentAudioPlayer());
    EXPECT_NEAR(effects->sliderMaximum(), 0.5, 0.01);
    EXPECT_TRUE(effects->showsPauseImage());
    effects->playAudio();
    EXPECT_FALSE(effects->currentAudioPlayer()->isPlaying());
}

TEST_F(AssetLibraryTest, AFilmPreviewStopsWhenItsSectionIsLeftOrTheWindowCloses) {
    auto* videos =
        dynamic_cast<QVEAssetManagerVideosViewController*>(window->sections()[QVEAssetManagerWindow::videosIndex]);
    const QUrl movie = QUrl::fromLocalFile(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/movie.mp4");
    // One good and one missing file in the same request: the result holds only the good one, and
    // the missing one is named in an alert without stopping the other import.
    ASSERT_EQ(videos->requestUploadForAssetsAtURLs({movie, QUrl::fromLocalFile(file("missing.mov"))}).size(), 1);
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].second.value("Asset Type"), "Video");
    EXPECT_EQ(dialogs->alerts().last().informativeText, "Could not import missing.mov");
    window->show();
    window->updateToSectionAtIndex(QVEAssetManagerWindow::videosIndex);
    videos->selectRowAtIndex(0, false);
    EXPECT_GT(videos->sliderMaximum(), 0.0);
    videos->playPauseVideo();
    ASSERT_TRUE(videos->previewWell()->isPlaying());
    // The timer that moves the slider has to run only while the film does, so it is checked
    // together with the player on both sides of the stop.
    EXPECT_TRUE(videos->isSyncTimerActive());
    window->updateToSectionAtIndex(QVEAssetManagerWindow::imagesIndex);
    EXPECT_FALSE(videos->previewWell()->isPlaying());
    EXPECT_FALSE(videos->isSyncTimerActive());
    window->updateToSectionAtIndex(QVEAssetManagerWindow::videosIndex);
    // Leaving the section stopped the film, so it is started again before the second way out,
    // closing the window, is tried.
    videos->playPauseVideo();
    ASSERT_TRUE(videos->previewWell()->isPlaying());
    window->cancelPressed();
    EXPECT_FALSE(videos->previewWell()->isPlaying());
}

} // namespace
