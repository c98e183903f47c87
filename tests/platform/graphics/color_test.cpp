#include <platform/graphics/color.h>

#include <gtest/gtest.h>

using graphics::Color;

namespace {

struct HexCase {
    const char* text;
    uint32_t expected; // what the scan yields; 0 also for no number
};

TEST(ColorHex, StringsReadLikeThePlatformScanner) {
    const HexCase cases[] = {
        {"FF8000", 0xFF8000},
        {"ff8000", 0xFF8000},
        {"0x33BAE7", 0x33BAE7},
        {"0X33bae7", 0x33BAE7},
        {"  \t\n33BAE7", 0x33BAE7}, // leading white space is skipped
        {"33BAE7zz", 0x33BAE7},     // stops at the first other character
        {"12 34", 0x12},
        {"#FF8000", 0}, // a number sign is not a digit: black
        {"", 0},
        {"xyz", 0},
        {"0x", 0}, // the "0" is the number
        {"0xg1", 0},
        {"FFFFFFFF", 0xFFFFFFFF},
        {"123456789", 0xFFFFFFFF}, // overflow reads as all ones
        {"0x1FFFFFFFF00", 0xFFFFFFFF},
        {"0000000000FF", 0xFF}, // leading zeros do not overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(graphics::scanHex32(QString::fromUtf8(c.text)).value_or(0), c.expected);
        EXPECT_EQ(Color::fromHexString(QString::fromUtf8(c.text), 0.5), Color::fromHex(c.expected, 0.5));
    }
    EXPECT_FALSE(graphics::scanHex32("#FF").has_value());
}

TEST(ColorHex, ChannelsComeFromTheLow24Bits) {
    const Color c = Color::fromHexString("FF8000", 0.25);
    EXPECT_DOUBLE_EQ(c.red, 1.0);
    EXPECT_DOUBLE_EQ(c.green, 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(c.blue, 0.0);
    EXPECT_DOUBLE_EQ(c.alpha, 0.25);
    EXPECT_EQ(Color::fromHex(0xAB33BAE7), Color::fromHex(0x33BAE7));
    EXPECT_EQ(Color::fromHexString("0x33BAE7"), Color::fromRGB255(51, 186, 231));
    // All ones after an overflow is white.
    EXPECT_EQ(Color::fromHexString("123456789"), Color::white());
}

TEST(ColorHex, QColorRoundTripKeepsEightBitValues) {
    const Color c = Color::fromRGB255(12, 34, 56, 0.5);
    const QColor q = c.toQColor();
    EXPECT_EQ(q.red(), 12);
    EXPECT_EQ(q.green(), 34);
    EXPECT_EQ(q.blue(), 56);
    EXPECT_EQ(q.alpha(), 128);
}

} // namespace
