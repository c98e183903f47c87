/*
 * Checks two in-place sample functions against the same rules worked out one value at a time. The
 * list of test values is rotated through all its starting places, so each value is met at each
 * index.
 */
#include <platform/media/samples_p.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace media::detail;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

// Every kind of value, eleven of them so that both the four-at-a-time part and the rest run.
const std::vector<float> kValues = {0.5f, -0.0f, 1.0f, -1.0f, 1.5f, -7.0f, kNaN, kInf, -kInf, 0.25f, 3e38f};

// Bit for bit, so that -0 and NaN count.
void expectSame(const std::vector<float>& got, const std::vector<float>& want) {
    // Returns from this helper on a mismatch, before the loop could index past the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(std::memcmp(&got[i], &want[i], sizeof(float)) == 0 || (std::isnan(got[i]) && std::isnan(want[i])))
            << "at " << i << ": " << got[i] << " for " << want[i];
}

} // namespace

TEST(SamplesTest, LimitsAndClampsAsTheScalarRulesDoAtEveryPosition) {
    for (size_t shift = 0; shift < kValues.size(); ++shift) {
        std::vector<float> values = kValues;
        std::rotate(values.begin(), values.begin() + long(shift), values.end());
        std::vector<float> limited = values, clamped = values, wantLimited, wantClamped;
        for (float x : values) {
            // NaN and both infinities become silence, while 3e38 is finite and becomes 1.
            wantLimited.push_back(std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f);
            // Here the infinities become -1 and 1, and NaN passes through because both comparisons
            // inside std::clamp are false for it.
            wantClamped.push_back(std::clamp(x, -1.0f, 1.0f));
        }
        limitDecoded(limited.data(), limited.size());
        clampToFullScale(clamped.data(), clamped.size());
        SCOPED_TRACE(shift);
        expectSame(limited, wantLimited);
        expectSame(clamped, wantClamped);
    }
}
