// Subtitle lines drawn by the runtime take the theme's font and colours from the settings store.

#include <platform/graphics/fonts.h>
#include <library/runtime/QFNLabelNode.h>
#include <player/theme/QFNSettings.h>

#include <gtest/gtest.h>

TEST(SubtitleTheme, TextSpritesReadTheSettingsStore) {
    graphics::FontRegistry::shared().registerFontsInFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts"));
    const auto font = graphics::FontRegistry::shared().font("RobotoSlab-Light", 30);
    ASSERT_TRUE(font);
    QFNSettings::setSubtitleFont(font);
    QFNSettings::setSubtitleNormalColor(graphics::Color::white());
    QFNSettings::setSubtitleHighlightColor(graphics::Color::fromRGB255(255, 200, 0));
    QFNSettings::setSubtitleUpdateAnimationDuration(0.25);
    EXPECT_EQ(QFNLabelNode::font(), font);
    EXPECT_EQ(QFNLabelNode::normalColor(), graphics::Color::white());
    EXPECT_EQ(QFNLabelNode::highlightColor(), graphics::Color::fromRGB255(255, 200, 0));
    EXPECT_EQ(QFNSubtitleTheme::current()->subtitleUpdateAnimationDuration(), 0.25);
    // 2 * round(30 * golden ratio / 2) = 48.
    QFNLabelNode::textAttributesNormal();
    EXPECT_EQ(QFNLabelNode::lineHeight(), 48);

    // Removing the highlight colour turns word highlighting off.
    QFNSettings::setSubtitleHighlightColor(std::nullopt);
    EXPECT_FALSE(QFNLabelNode::highlightColor());
    QFNSettings::setSubtitleFont(std::nullopt);
    QFNSettings::setSubtitleNormalColor(std::nullopt);
}
