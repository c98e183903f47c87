/*
 * Recolours the button as the pointer enters and leaves: both handlers go through showLook(),
 * which picks the image and the text colour. Both icons come from one stock picture, tinted afresh
 * on each call.
 */
#include <platform/appkit/image.h>
#include <editor/overview/QVEAssetLibraryButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>

namespace {

// The icon's shape in one colour: its opaque parts take the colour, the rest stays clear.
std::shared_ptr<appkit::Image> tinted(const QColor& color) {
    const double scale = 2;
    // Twice the size in points, so 24 x 24 pixels for the 12-point icon.
    QImage pixels(int(QVEAssetLibraryButton::IconSize * scale), int(QVEAssetLibraryButton::IconSize * scale),
                  QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter p(&pixels);
    if (const auto icon = button_images::named(QStringLiteral("QVEAssetManagerIcon")))
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels.size())), icon->pixels());
    // SourceAtop paints only where the icon left pixels and keeps their alpha, so soft edges
    // survive. If no icon was found, the result is fully clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(pixels.rect(), color);
    p.end();
    return std::make_shared<appkit::Image>(pixels, scale);
}

} // namespace

QVEAssetLibraryButton::QVEAssetLibraryButton(QWidget* parent) : QVERoundedRectButton(parent) {
    setTrackingArea(appkit::TrackingArea{QRectF(), appkit::DefaultHoverTracking});
}

std::shared_ptr<appkit::Image> QVEAssetLibraryButton::normalIcon() { return tinted(QVEStyle::secondaryTextColor()); }

std::shared_ptr<appkit::Image> QVEAssetLibraryButton::highlightedIcon() { return tinted(QVEStyle::brightestColor()); }

// On the welcome screen the image is left alone, but the text colour and the highlighted state
// still change.
void QVEAssetLibraryButton::showLook(bool highlighted) {
    highlighted_ = highlighted;
    if (!inWelcomeScreen_) setImage(highlighted ? highlightedIcon() : normalIcon());
    setTextColor(highlighted ? QVEStyle::brightestColorText() : QVEStyle::secondaryBrightColor());
    update();
}

void QVEAssetLibraryButton::mouseEntered(const appkit::MouseEvent&) { showLook(true); }

void QVEAssetLibraryButton::mouseExited(const appkit::MouseEvent&) { showLook(false); }
