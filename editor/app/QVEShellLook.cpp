/*
 * Puts the theme's colours and fonts on plain Qt widgets and draws small icons into the registry
 * of named images. dressPanel builds on paintDark and then adds the button colour and the font.
 * The icons are vector strokes painted at double resolution, so they must be registered before
 * anything asks for them by name.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/image.h>
#include <editor/app/QVEShellLook.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QImage>
#include <QPainter>
#include <QPalette>

#include <functional>

namespace shelllook {

QFont font(const QFont& themeFont, double size) {
    // Works on a copy, so the theme's own font keeps its size.
    QFont f = themeFont;
    f.setPointSizeF(size);
    return graphics::layoutFont(f);
}

void paintDark(QWidget* widget, const QColor& background) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    // A factor of 115 divides the brightness by 1.15, so 115 becomes 100 and entry fields look
    // slightly sunken.
    palette.setColor(QPalette::Base, background.darker(115));
    palette.setColor(QPalette::Text, QVEStyle::brightestColorText());
    palette.setColor(QPalette::WindowText, QVEStyle::brightestColorText());
    palette.setColor(QPalette::ButtonText, QVEStyle::brightestColorText());
    palette.setColor(QPalette::Highlight, QColor(0x27, 0x2A, 0x62));
    palette.setColor(QPalette::HighlightedText, QVEStyle::brightestColorText());
    widget->setPalette(palette);
}

void dressPanel(QWidget* widget) {
    paintDark(widget, QVEStyle::sidePanelColor());
    // Reads back the palette paintDark has just set; starting from a fresh one would lose those
    // colours.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Button, QVEStyle::mainButtonColor());
    widget->setPalette(palette);
    widget->setFont(font(QVEStyle::mediumFont(), 13));
}

void registerShellImages() {
    auto draw = [](const QString& name, QSize size, const std::function<void(QPainter&)>& paint) {
        // A name already known wins, which also makes a second call harmless.
        if (appkit::Image::named(name)) return;
        // A 13 by 13 icon gets 26 by 26 pixels; the painter's scale of 2 lets the drawing code go
        // on counting in points.
        QImage pixels(size * 2, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        QPainter p(&pixels);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        paint(p);
        p.end();
        appkit::Image::setNamed(name, std::make_shared<appkit::Image>(pixels, 2.0));
    };
    draw(QStringLiteral("QVEOverviewIcon"), {13, 13}, [](QPainter& p) {
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) p.drawRect(QRectF(1 + column * 6, 1 + row * 6, 4.5, 4.5));
    });
    draw(QStringLiteral("QVEBackButtonIcon"), {13, 13}, [](QPainter& p) {
        p.drawPolyline(QPolygonF({QPointF(8.5, 1.5), QPointF(3.5, 6.5), QPointF(8.5, 11.5)}));
    });
    draw(QStringLiteral("QVEPreviewAppIcon"), {21, 14}, [](QPainter& p) {
        p.drawRoundedRect(QRectF(1, 1, 19, 12), 2, 2);
        p.drawLine(QPointF(17, 5), QPointF(17, 9));
    });
}

} // namespace shelllook
