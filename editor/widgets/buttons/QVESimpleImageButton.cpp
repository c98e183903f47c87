/*
 * Draws a button face from four overlapping rounded rectangles and works out the size that leaves
 * room for them. The height constants are shared: the intrinsic height adds the highlight band and
 * shadow offset that the bezel drawing takes off again, so the two must change together. Font and
 * text colour come from the theme on each call and are not stored.
 */
#include <platform/graphics/fonts.h>
#include <platform/graphics/path.h>
#include <editor/widgets/buttons/QVESimpleImageButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFontMetricsF>

namespace {

constexpr double kContentHeight = 20;
constexpr double kSideMargin = 13;
constexpr double kCornerRadius = 4;
constexpr double kShadowOffset = 1;
constexpr double kHighlightBand = 2;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

QVESimpleImageButton::QVESimpleImageButton(QWidget* parent)
    : QVEButton(parent), backgroundColor_(QVEStyle::mainButtonColor()) {
    setBordered(false);
    setButtonType(MomentaryChange);
    setAlignment(Qt::AlignHCenter);
    // Virtual calls made from a constructor stop at this class, so a subclass's own size or font
    // overrides play no part here.
    sizeToFit();
}

QFont QVESimpleImageButton::displayedFont() const { return QVEStyle::mediumBoldFont(); }

QColor QVESimpleImageButton::displayedTextColor() const { return QVEStyle::brightestColorText(); }

// Image and title widths are added with no gap between them: a 23-wide image without a title gives
// 23 + 0 + 26 = 49.
QSizeF QVESimpleImageButton::intrinsicContentSize() const {
    const double imageWidth = image() ? image()->size().width() : 0;
    const QString text = title();
    const double titleWidth =
        text.isEmpty() ? 0 : QFontMetricsF(graphics::layoutFont(displayedFont())).horizontalAdvance(text);
    return {imageWidth + titleWidth + 2 * kSideMargin, kContentHeight + kHighlightBand + kShadowOffset};
}

void QVESimpleImageButton::drawBezel(appkit::Painter& p) {
    if (!backgroundColor_ || backgroundColor_->alpha() == 0) return;
    const double w = p.bounds().width(), h = p.bounds().height();
    p.save();
    const auto rounded = [](double y, double width, double height) {
        return graphics::Path::roundedRect(QRectF(0, y, width, height), kCornerRadius);
    };
    // The face goes down first so that the translucent highlight blends with it rather than with
    // what lies behind the button.
    p.fillPath(rounded(0, w, h - kHighlightBand), *backgroundColor_);
    p.fillPath(rounded(0, w, h - kHighlightBand), withAlpha(QVEStyle::embossHighlightColor(), 0.2));
    p.fillPath(rounded(kShadowOffset, w, h - kShadowOffset), withAlpha(QVEStyle::shadowColor(), 0.2));
    // The second face covers all but the rims. At height 23 the highlight spans 0 to 21, the
    // shadow 1 to 23 and this face 1 to 21, leaving highlight at 0 to 1 and shadow at 21 to 23.
    p.fillPath(rounded(kShadowOffset, w, h - kShadowOffset - kHighlightBand), *backgroundColor_);
    p.restore();
}
