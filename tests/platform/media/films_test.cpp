// Films of the sizes, codecs and shapes real ones come in, written by FFmpeg's own
// encoders into a scratch folder and played through the video player. The
// suite also runs under valgrind (media_films_valgrind): the scaler's writes past a
// tight picture are invisible to the address sanitizer.

#include "mediatest.h"

#include <platform/foundation/notifications.h>
#include <platform/media/videoplayer.h>

#include <QTemporaryDir>

#include <tests/support/mediamaker.h>

#include <memory>

using media::VideoPlayer;

namespace {

struct FilmCase {
    const char* name;
    mediamaker::Film film;
    QSize shown; // natural size and picture size
};

mediamaker::Film film(int width, int height, const char* codec = "mpeg4", const char* container = "mp4", int fps = 10) {
    mediamaker::Film f;
    f.width = width;
    f.height = height;
    f.codec = codec;
    f.container = container;
    f.fps = fps;
    return f;
}

const FilmCase kFilms[] = {
    {"square.mp4", film(220, 220), QSize(220, 220)},
    {"widescreen.mp4", film(426, 240, "libx264"), QSize(426, 240)},
    {"uneven.mp4", film(350, 198), QSize(350, 198)},
    {"mpeg2.mpg", film(600, 450, "mpeg2video", "mpeg", 25), QSize(600, 450)},
    {"odd.webm", film(321, 241, "libvpx", "webm"), QSize(321, 241)},
    {"narrow-odd.webm", film(175, 99, "libvpx", "webm"), QSize(175, 99)},
    {"tiny.mp4", film(18, 14), QSize(18, 14)},
};

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48 &&
           std::abs(a.blue() - b.blue()) < 48;
}

// Whether the picture shows the four quadrants upright, unless mirrored or turned.
::testing::AssertionResult showsQuadrants(const QImage& image, QSize size) {
    if (image.isNull()) return ::testing::AssertionFailure() << "no picture";
    if (image.size() != size)
        return ::testing::AssertionFailure() << "picture " << image.width() << "x" << image.height();
    const QPoint centres[4] = {{size.width() / 4, size.height() / 4},
                               {size.width() * 3 / 4, size.height() / 4},
                               {size.width() / 4, size.height() * 3 / 4},
                               {size.width() * 3 / 4, size.height() * 3 / 4}};
    for (int q = 0; q < 4; ++q) {
        const QColor c = image.pixelColor(centres[q]);
        if (!near(c, mediamaker::kQuadrants[q]))
            return ::testing::AssertionFailure() << "quadrant " << q << " is " << c.name().toStdString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

class FilmsTest : public MediaTest {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        for (const auto& c : kFilms) {
            QString error;
            made_[&c - kFilms] = mediamaker::makeFilm(path(c), c.film, &error);
            EXPECT_TRUE(made_[&c - kFilms]) << c.name << ": " << error.toStdString();
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static QString path(const FilmCase& c) { return dir_->filePath(QString::fromUtf8(c.name)); }

    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline bool made_[std::size(kFilms)] = {};
};

TEST_F(FilmsTest, EveryShapePlaysItsPicturesUprightToTheEnd) {
    for (const auto& c : kFilms) {
        SCOPED_TRACE(c.name);
        if (!made_[&c - kFilms]) continue;
        const QImage first = VideoPlayer::firstFrameImage(path(c));
        EXPECT_TRUE(showsQuadrants(first, c.shown));

        auto player = VideoPlayer::playerWithFile(path(c));
        ASSERT_EQ(player->status(), VideoPlayer::Status::ReadyToPlay) << player->error().toString().toStdString();
        EXPECT_EQ(player->naturalSize(), c.shown);
        int ended = 0, failed = 0;
        auto& center = foundation::NotificationCenter::defaultCenter();
        auto endToken = center.addObserver(media::VideoPlayerItemDidPlayToEndNotification, player,
                                           [&](const foundation::Notification&) { ++ended; });
        auto failToken = center.addObserver(media::VideoPlayerItemFailedToPlayToEndNotification, player,
                                            [&](const foundation::Notification&) { ++failed; });
        player->play();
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
