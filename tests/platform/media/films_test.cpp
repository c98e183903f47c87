// Films of the sizes, codecs and shapes real ones come in, written by FFmpeg's own
// encoders into a scratch folder and played through the video player. The
// suite also runs under valgrind (media_films_valgrind): the scaler's writes past a
// tight picture are invisible to the address sanitizer.

#include "mediatest.h"

#include <platform/foundation/notifications.h>
#include <platform/media/videoplayer.h>

#include <QTemporaryDir>

#include <tests/support/mediamaker.h>

#include <array>
#include <memory>

using media::VideoPlayer;

namespace {

struct FilmCase {
    const char* name;
    mediamaker::Film film;
    QSize shown; // natural size and picture size
};

// Sets only what the cases differ in; the film's other fields keep their defaults.
mediamaker::Film film(int width, int height, const char* codec = "mpeg4", const char* container = "mp4", int fps = 10) {
    mediamaker::Film f;
    f.width = width;
    f.height = height;
    f.codec = codec;
    f.container = container;
    f.fps = fps;
    return f;
}

// A film's place in this table is also its index in made_. The sizes include odd ones and some not
// divisible by 16, and the MPEG-2 film has 25 frames a second because that format allows only
// certain rates, 10 not among them.
const FilmCase kFilms[] = {
    {"square.mp4", film(220, 220), QSize(220, 220)},
    {"widescreen.mp4", film(426, 240, "libx264"), QSize(426, 240)},
    {"uneven.mp4", film(350, 198), QSize(350, 198)},
    {"mpeg2.mpg", film(600, 450, "mpeg2video", "mpeg", 25), QSize(600, 450)},
    {"odd.webm", film(321, 241, "libvpx", "webm"), QSize(321, 241)},
    {"narrow-odd.webm", film(175, 99, "libvpx", "webm"), QSize(175, 99)},
    {"tiny.mp4", film(18, 14), QSize(18, 14)},
};

// Lossy coding shifts colours, so each channel may differ by up to 47: a red of 200 matches 153
// but not 152.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48 &&
           std::abs(a.blue() - b.blue()) < 48;
}

using Order = std::array<int, 4>;
constexpr Order kUpright = {0, 1, 2, 3};

// Whether the picture shows the film's quadrants in the order (top left, top right,
// bottom left, bottom right) as indices of the film's own.
::testing::AssertionResult showsQuadrants(const QImage& image, QSize size, Order order = kUpright) {
    if (image.isNull()) return ::testing::AssertionFailure() << "no picture";
    if (image.size() != size)
        return ::testing::AssertionFailure() << "picture " << image.width() << "x" << image.height();
    // Samples the middle of each quadrant, away from the borders where coding blurs the colours
    // together. For 220 x 220 these are (55, 55), (165, 55), (55, 165) and (165, 165).
    const QPoint centres[4] = {{size.width() / 4, size.height() / 4},
                               {size.width() * 3 / 4, size.height() / 4},
                               {size.width() / 4, size.height() * 3 / 4},
                               {size.width() * 3 / 4, size.height() * 3 / 4}};
    for (int q = 0; q < 4; ++q) {
        const QColor c = image.pixelColor(centres[q]);
        // order[q] says which of the film's own quadrants should be seen at place q, so {1, 0, 3,
        // 2} expects left and right exchanged.
        if (!near(c, mediamaker::kQuadrants[order[size_t(q)]]))
            return ::testing::AssertionFailure() << "quadrant " << q << " is " << c.name().toStdString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The films are encoded once for the whole suite and shared by its tests, which also put their own
// films into the same folder under other names.
class FilmsTest : public MediaTest {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        for (const auto& c : kFilms) {
            QString error;
            // c is a reference into kFilms, so its address gives its index; a copy in the loop
            // would break this. A film that can't be made is reported here and the others are
            // still tried.
            made_[&c - kFilms] = mediamaker::makeFilm(path(c), c.film, &error);
            EXPECT_TRUE(made_[&c - kFilms]) << c.name << ": " << error.toStdString();
        }
    }
    // Releasing the folder object deletes the folder with all the films in it, so no test may use
    // a path after this.
    static void TearDownTestSuite() { dir_.reset(); }
    static QString path(const FilmCase& c) { return dir_->filePath(QString::fromUtf8(c.name)); }

    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline bool made_[std::size(kFilms)] = {};
};

TEST_F(FilmsTest, EveryShapePlaysItsPicturesUprightToTheEnd) {
    for (const auto& c : kFilms) {
        SCOPED_TRACE(c.name);
        // Its failure was already reported when the suite was set up.
        if (!made_[&c - kFilms]) continue;
        const QImage first = VideoPlayer::firstFrameImage(path(c));
        EXPECT_TRUE(showsQuadrants(first, c.shown));

        auto player = VideoPlayer::playerWithFile(path(c));
        ASSERT_EQ(player->status(), VideoPlayer::Status::ReadyToPlay) << player->error().toString().toStdString();
        EXPECT_EQ(player->naturalSize(), c.shown);
        int ended = 0, failed = 0;
        auto& center = foundation::NotificationCenter::defaultCenter();
        // Both observers are tied to this player and write to locals of this round, so they are
        // removed before the round ends.
        auto endToken = center.addObserver(media::VideoPlayerItemDidPlayToEndNotification, player,
                                           [&](const foundation::Notification&) { ++ended; });
        auto failToken = center.addObserver(media::VideoPlayerItemFailedToPlayToEndNotification, player,
                                            [&](const foundation::Notification&) { ++failed; });
        player->play();
        // Four steps more than the length needs: a film of 1.02 s gets 21 + 4 = 25 steps, or 1.25
        // s. The picture is therefore also checked after the end, and a second end notification
        // would be counted.
        const int steps = int(std::ceil(player->duration() / 0.05)) + 4;
        for (int i = 0; i < steps; ++i) {
            EXPECT_TRUE(showsQuadrants(player->currentFrame(), c.shown)) << "at " << player->currentTime();
            advance(0.05);
        }
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(failed, 0);
        center.removeObserver(endToken);
        center.removeObserver(failToken);
    }
}

namespace {

// order follows from the turn. At 90 degrees clockwise the film's bottom left comes to the top
// left and its top left to the top right, so the row begins 2, 0; width and height change places.
struct TurnedCase {
    const char* name;
    double rotation; // clockwise, as stored
    bool flip;
    QSize shown;
    Order order;
};

// A 160 x 90 film as phones store it, shown the way its display matrix says.
const TurnedCase kTurned[] = {
    {"portrait.mp4", 90, false, QSize(90, 160), {2, 0, 3, 1}},
    {"counter.mp4", -90, false, QSize(90, 160), {1, 3, 0, 2}},
    {"upside-down.mp4", 180, false, QSize(160, 90), {3, 2, 1, 0}},
    {"mirrored.mp4", 0, true, QSize(160, 90), {1, 0, 3, 2}},
    {"portrait-mirrored.mp4", 90, true, QSize(90, 160), {0, 2, 1, 3}},
};

} // namespace

TEST_F(FilmsTest, ADisplayMatrixTurnsAndMirrorsThePicturesAndTheSize) {
    for (const auto& c : kTurned) {
        SCOPED_TRACE(c.name);
        mediamaker::Film f = film(160, 90);
        f.rotation = c.rotation;
        f.flip = c.flip;
        const QString file = dir_->filePath(QString::fromUtf8(c.name));
        QString error;
        ASSERT_TRUE(mediamaker::makeFilm(file, f, &error)) << error.toStdString();
        // The still picture and the player are checked separately, as both must apply the matrix.
        EXPECT_TRUE(showsQuadrants(VideoPlayer::firstFrameImage(file), c.shown, c.order));
        auto player = VideoPlayer::playerWithFile(file);
        ASSERT_EQ(player->status(), VideoPlayer::Status::ReadyToPlay) << player->error().toString().toStdString();
        EXPECT_EQ(player->naturalSize(), c.shown);
        EXPECT_EQ(player->frameSize(), QSizeF(c.shown));
        player->play();
        advance(0.5);
        EXPECT_TRUE(showsQuadrants(player->currentFrame(), c.shown, c.order));
    }
}

TEST_F(FilmsTest, AFilmTooLargeInAreaIsRefusedWithItsSize) {
    mediamaker::Film f = film(5000, 5000);
    // One frame is enough, since the size alone must lead to the refusal.
    f.frames = 1;
    const QString file = dir_->filePath("huge.mp4");
    QString error;
    ASSERT_TRUE(mediamaker::makeFilm(file, f, &error)) << error.toStdString();
    auto player = VideoPlayer::playerWithFile(file);
    EXPECT_EQ(player->status(), VideoPlayer::Status::Failed);
    EXPECT_TRUE(player->error().message().contains("5000 x 5000")) << player->error().message().toStdString();
    foundation::Error firstError;
    EXPECT_TRUE(VideoPlayer::firstFrameImage(file, &firstError).isNull());
    EXPECT_TRUE(firstError.message().contains("too large")) << firstError.message().toStdString();
}

TEST_F(FilmsTest, TheLastPictureOfAVariableRateFilmIsShownBeforeItEnds) {
    for (const char* container : {"mp4", "matroska"}) {
        SCOPED_TRACE(container);
        mediamaker::Film f = film(64, 48, "mpeg4", container);
        // The pictures are unevenly spaced, with the last one 0.75 s after the one before it. It
        // alone has its quadrants in reverse order, {3, 2, 1, 0}, which tells it from the rest.
        f.times = {0, 0.1, 0.15, 0.6, 0.65, 1.4};
        f.markLast = true;
        const QString file = dir_->filePath(QStringLiteral("vfr.%1").arg(container));
        QString error;
        ASSERT_TRUE(mediamaker::makeFilm(file, f, &error)) << error.toStdString();
        auto player = VideoPlayer::playerWithFile(file);
        ASSERT_EQ(player->status(), VideoPlayer::Status::ReadyToPlay) << player->error().toString().toStdString();
        // The length must reach past the last picture's start, or there would be no time left to
        // show it.
        EXPECT_GT(player->duration(), 1.4);
        int ended = 0;
        QString failure;
        auto& center = foundation::NotificationCenter::defaultCenter();
        auto token = center.addObserver(media::VideoPlayerItemDidPlayToEndNotification, player,
                                        [&](const foundation::Notification&) { ++ended; });
        // Keeps the error's text so that a missing end can be explained in the check below.
        auto failToken = center.addObserver(
            media::VideoPlayerItemFailedToPlayToEndNotification, player,
            [&](const foundation::Notification& n) { failure = n.userInfo.value("error").toString(); });
        player->play();
        bool sawLast = false;
        // At most 40 steps of 0.05 s, or 2 s, so a film that never ends fails instead of hanging
        // the test.
        for (int i = 0; i < 40 && !ended; ++i) {
            advance(0.05);
            sawLast = sawLast || showsQuadrants(player->currentFrame(), QSize(64, 48), {3, 2, 1, 0});
        }
        EXPECT_EQ(ended, 1) << failure.toStdString();
        EXPECT_TRUE(sawLast) << "duration " << player->duration();
        // The last picture must also remain after the end, not give way to an empty one.
        EXPECT_TRUE(showsQuadrants(player->currentFrame(), QSize(64, 48), {3, 2, 1, 0}));
        center.removeObserver(token);
        center.removeObserver(failToken);
    }
}
