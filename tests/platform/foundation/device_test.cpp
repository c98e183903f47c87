/*
 * Checks when a device profile may change, how orientation shapes the screen size, and how random
 * numbers are drawn. Device and the random source are process-wide, so the tests that change them
 * put back the tablet profile or the system source at the end. A scripted source makes the draws
 * themselves countable.
 */
#include <platform/foundation/device.h>
#include <platform/foundation/random.h>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace foundation;

TEST(Device, ProfileIsFixedOnceReadButTestsAndOrientationMayChangeIt) {
    // An earlier read in the same process may already have fixed a profile, so the test starts by
    // forcing one.
    Device::overrideForTesting(DeviceProfile::tablet());
    EXPECT_EQ(Device::idiom(), DeviceIdiom::Tablet); // the first read fixes the profile
    EXPECT_FALSE(Device::setProfile(DeviceProfile::phone()));
    EXPECT_EQ(Device::idiom(), DeviceIdiom::Tablet);
    EXPECT_TRUE(Device::setProfile(DeviceProfile::tablet())); // the same profile is no change

    Device::overrideForTesting(DeviceProfile::tv());
    EXPECT_EQ(Device::idiom(), DeviceIdiom::TV);
    EXPECT_DOUBLE_EQ(Device::screenScale(), 1.0);

    Device::setOrientation(DeviceOrientation::Portrait);
    EXPECT_EQ(Device::orientation(), DeviceOrientation::Portrait);
    EXPECT_EQ(Device::current().idiom, DeviceIdiom::TV);

    // A window resized at run time changes the screen, never the idiom or pixel scale.
    Device::setWindowScreen(QSizeF(384, 512), DeviceOrientation::LandscapeLeft, 0.5);
    // The window was given as 384 by 512, but landscape puts the longer side across.
    EXPECT_EQ(Device::current().orientedScreenSize(), QSizeF(512, 384));
    EXPECT_DOUBLE_EQ(Device::current().assetScale, 0.5);
    EXPECT_EQ(Device::idiom(), DeviceIdiom::TV);
    EXPECT_DOUBLE_EQ(Device::screenScale(), 1.0);
    Device::overrideForTesting(DeviceProfile::tablet());
}

TEST(Device, OrientedScreenSizeFollowsTheOrientation) {
    DeviceProfile p = DeviceProfile::tablet();
    EXPECT_EQ(p.orientedScreenSize(), QSizeF(1024, 768)); // landscape by default
    // 1024 by 768 points at a scale of 2.
    EXPECT_EQ(p.screenPixels(), QSizeF(2048, 1536));
    p.orientation = DeviceOrientation::PortraitUpsideDown;
    EXPECT_EQ(p.orientedScreenSize(), QSizeF(768, 1024));
    // The stored order of the sides does not matter: portrait takes the shorter one, 768, as the
    // width.
    p.screenSize = QSizeF(1024, 768); // given sideways: still one upright screen
    EXPECT_EQ(p.orientedScreenSize(), QSizeF(768, 1024));
    p.orientation = DeviceOrientation::LandscapeRight;
    EXPECT_EQ(p.orientedScreenSize(), QSizeF(1024, 768));
}

namespace {

// Hands out scripted values, counting draws.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<quint32> values) : values_(std::move(values)) {}
    // The script must hold a value for every draw, because front() on an empty deque is undefined.
    quint32 next32() override {
        ++draws;
        const quint32 v = values_.front();
        values_.pop_front();
        return v;
    }
    int draws = 0;

private:
    std::deque<quint32> values_;
};

} // namespace

TEST(Random, UniformBelowNRejectsTheBiasedLowValues) {
    // 2^32 mod 3 == 1, so a raw 0 would make 0 slightly more likely and must be redrawn.
    ScriptedRandom three({0, 5});
    // 0 falls below the limit of 1 and is thrown away; 5 is kept, and 5 mod 3 is 2.
    EXPECT_EQ(three.uniform(3), 2u);
    EXPECT_EQ(three.draws, 2);

    ScriptedRandom half({0xFFFFFFFFu}); // powers of two never redraw
    EXPECT_EQ(half.uniform(2), 1u);
    EXPECT_EQ(half.draws, 1);

    // With 0 or 1 as the bound there is one possible answer, so the empty script is never touched.
    ScriptedRandom none({});
    EXPECT_EQ(none.uniform(0), 0u);
    EXPECT_EQ(none.uniform(1), 0u);
    EXPECT_EQ(none.draws, 0);

    // unit() uses two draws, so four values serve two calls. Even with all bits set, the result
    // must not round up to 1.0.
    ScriptedRandom top({0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0});
    EXPECT_LT(top.unit(), 1.0);
    EXPECT_EQ(top.unit(), 0.0);
}

TEST(Random, SeededSourceRepeatsAndReplacesTheProcessSource) {
    auto draw = [](RandomSource& r) {
        std::vector<quint32> v;
        for (int i = 0; i < 8; ++i) v.push_back(r.next32());
        return v;
    };
    SeededRandom a(42), b(42), c(43);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    // Eight values have been drawn by now; reseeding starts the sequence again.
    a.reseed(42);
    EXPECT_EQ(draw(a), first);

    auto seeded = useSeededRandom(42);
    EXPECT_EQ(&randomSource(), seeded.get());
    std::vector<quint32> process;
    for (int i = 0; i < 8; ++i) process.push_back(random32());
    // random32 draws from the installed source, so seed 42 gives the same eight values as before.
    EXPECT_EQ(process, first);
    for (int i = 0; i < 100; ++i) EXPECT_LT(randomUniform(7), 7u);

    setRandomSource(nullptr);
    EXPECT_NE(dynamic_cast<SystemRandom*>(&randomSource()), nullptr);
}
