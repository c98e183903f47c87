#include <platform/appkit/painter.h>
#include <editor/widgets/buttons/QVEUploadButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEUploadButton::QVEUploadButton(QWidget* parent) : QVESimpleImageButton(parent) {
    setImagePosition(ImageLeft);
    // The shared glyph itself takes the colour: every later user of the name sees it.
    auto glyph = button_images::named(QStringLiteral("QVELightUploadIcon"));
    if (glyph) glyph->tint(QVEStyle::brightestColor());
    const double side = 23; // content height, highlight band and shadow offset
    auto image = std::make_shared<appkit::Image>(QSizeF(side, side), 2.0);
    if (glyph) {
        appkit::Painter p(&image->pixels(), image->size(), false);
        const QSizeF own = glyph->size();
        p.drawImage(*glyph, QRectF(side / 2 - own.width() / 4, side / 2 - own.height() / 4, 12, 12));
    }
    setImage(image);
}
