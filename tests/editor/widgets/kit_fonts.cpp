// The editor registers its faces before the theme is first used; so does this suite,
// before any test runs, whichever test touches the theme first.

#include <editor/widgets/theme/FontAdditions.h>

#include <gtest/gtest.h>

namespace {

class KitFonts : public ::testing::Environment {
public:
    void SetUp() override {
        registerApplicationFonts(editorFontFolders(QStringLiteral(QUILLON_SOURCE_DIR "/resources")));
    }
};

[[maybe_unused]] const auto* const kKitFonts = ::testing::AddGlobalTestEnvironment(new KitFonts);

} // namespace
