/*
 * Draws the button's picture in code and installs it through setImage. Both constructors end in
 * makeImage, which reads addButtonSize_, tints the named plus and paints it centred on a rounded
 * square.
 */
#include <platform/graphics/path.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/buttons/QVEAddButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEAddButton::QVEAddButton(QWidget* parent) : QVESimpleImageButton(parent) {
    setImagePosition(ImageLeft);
    makeImage();
}

QVEAddButton::QVEAddButton(double buttonSize, QWidget* parent) : QVEAddButton(parent) {
    // The delegated constructor has already made a picture at side 20; the size must be stored
    // before the second makeImage, which replaces it.
    addButtonSize_ = buttonSize;
    makeImage();
}

void QVEAddButton::makeImage() {
    // The shared picture itself takes the colour: every later user of the name sees it.
    auto plus = button_images::named(QStringLiteral("QVEAddTemplate"));
    if (plus) plus->tint(QVEStyle::brightestColor());
    const double side = addButtonSize_ + 3; // the highlight band and the shadow offset
    auto image = std::make_shared<appkit::Image>(QSizeF(side, side), 2.0);
    {
        appkit::Painter p(&image->pixels(), image->size(), false);
        // Side 20 gives a 23 x 23 picture: the square runs from 0 to 20 in x and from 2.5 to 22.5
        // in y.
        const QRectF square = p.bounds().adjusted(1.5, 1.5, -1.5, -1.5).translated(-1.5, 1);
        p.fillPath(graphics::Path::roundedRect(square, 4), QVEStyle::brighterButtonColor());
        if (plus) {
            const QSizeF icon = plus->size();
            p.drawImage(*plus, QRectF(square.center() - QPointF(icon.width() / 2, icon.height() / 2), icon));
        }
    }
    setImage(image);
}
