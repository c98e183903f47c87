// The boxes changed pixels are drawn in: they cover every changed pixel, never overlap,
// are few, and around scattered changes draw little more than those changes.

#include <platform/scene/damage.h>

#include <gtest/gtest.h>

#include <string>

using scene::Damage;

namespace {

qint64 area(const QRegion& region) {
    qint64 a = 0;
    for (const QRect& r : region) a += qint64(r.width()) * r.height();
    return a;
}

QRegion regionOf(std::initializer_list<QRect> rects) {
    QRegion region;
    for (const QRect& r : rects) region += r;
    return region;
}

} // namespace

TEST(Damage, BoxesCoverTheChangeWithoutOverlapAndDrawLittleMore) {
    const struct {
        const char* what;
        QRegion changed;
        size_t mostBoxes;
        double mostDrawnOverChanged;
    } cases[] = {
        {"one box", regionOf({{10, 10, 50, 40}}), 1, 1.0},
        // Five layers of a page moved by a pixel: each where it was and where it is. As a
        // region this is more than eight pieces; their one box is three times the change.
        {"five scattered layers",
         regionOf({{729, 521, 226, 226},
                   {730, 522, 226, 226},
                   {90, 592, 245, 124},
                   {91, 592, 245, 124},
                   {458, 550, 173, 88},
                   {457, 550, 173, 88},
                   {19, 81, 266, 366},
                   {325, 394, 95, 101},
                   {326, 394, 95, 101}}),
         5, 1.05},
        {"two overlapping boxes", regionOf({{0, 0, 100, 100}, {50, 50, 100, 100}}), 2, 1.3},
        {"two boxes a pixel apart", regionOf({{0, 0, 100, 100}, {101, 0, 100, 100}}), 1, 1.01},
        {"a row of twenty small changes",
         [] {
             QRegion r;
             for (int i = 0; i < 20; ++i) r += QRect(i * 50, (i % 2) * 300, 10, 10);
             return r;
         }(),
         size_t(Damage::MostPieces), 1e9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QRect> boxes = Damage::pieces(c.changed);
        EXPECT_LE(boxes.size(), c.mostBoxes);
        qint64 drawn = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            drawn += qint64(boxes[i].width()) * boxes[i].height();
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << "a pixel drawn twice";
        }
        const QRegion covered = Damage::covered(boxes);
        EXPECT_TRUE((c.changed - covered).isEmpty()) << "a changed pixel left undrawn";
        EXPECT_EQ(area(covered), drawn);
        EXPECT_LE(double(drawn), c.mostDrawnOverChanged * double(area(c.changed)));
    }
    EXPECT_TRUE(Damage::pieces(QRegion()).empty());
}
