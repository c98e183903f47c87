/*
 * Fills the members in declaration order; the background keeps the theme's 0.8 alpha, the other
 * two are opaque.
 */
#include <editor/widgets/theme/QVEButtonPalette.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

QVEButtonPalette QVEButtonPalette::standard() {
    return {QVEStyle::brightestColor(), QFNColorExtensions::colorWithHex(0xCECFD1, 1),
            QFNColorExtensions::colorWithHex(0xB9B9BB, 1)};
}
