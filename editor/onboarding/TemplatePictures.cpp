/*
 * Looks a picture up by title and, when none is found, draws one of two built-in scenes with
 * QPainter. The drawn image is then registered under its title for later lookups. Both scenes
 * paint from back to front in a 400 x 360 space, and shapes that run past its edge are simply cut
 * off.
 */
#include <editor/onboarding/TemplatePictures.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace template_pictures {

namespace {

constexpr QSize kSize{400, 360};

// Night sky, hills and a row of lanterns on a string.
void lanterns(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kSize.height());
    sky.setColorAt(0, QColor(0x1B, 0x1D, 0x5A));
    sky.setColorAt(1, QColor(0x53, 0x5B, 0xD3));
    p.fillRect(QRect(QPoint(), kSize), sky);
    p.setBrush(QColor(0x14, 0x16, 0x3C));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(-120, 250, 420, 260));
    p.drawEllipse(QRectF(160, 270, 400, 240));
    QPainterPath string;
    string.moveTo(0, 70);
    string.quadTo(200, 170, 400, 70);
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    const QColor colours[] = {QColor(0xE0, 0x67, 0x5F), QColor(0xCD, 0xDA, 0x56), QColor(0xF2, 0xA9, 0x3B)};
    // Five lanterns hang at 10, 30, 50, 70 and 90 percent of the string's length, the middle one
    // from (200, 120). Each gets a faint, wider ellipse behind it, and the three colours start
    // over at the fourth.
    for (int i = 0; i < 5; ++i) {
        const double t = (i + 0.5) / 5.0;
        const QPointF at = string.pointAtPercent(t);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(colours[i % 3].red(), colours[i % 3].green(), colours[i % 3].blue(), 70));
        p.drawEllipse(at + QPointF(0, 30), 34, 38);
        p.setBrush(colours[i % 3]);
        p.drawRoundedRect(QRectF(at.x() - 18, at.y() + 8, 36, 46), 14, 14);
    }
}

// A bright bay, a sail and a blanket on the shore.
void picnic(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kSize.height());
    sky.setColorAt(0, QColor(0x8E, 0xD1, 0xF0));
    sky.setColorAt(1, QColor(0xE8, 0xF6, 0xFB));
    p.fillRect(QRect(QPoint(), kSize), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD8, 0x6B));
    p.drawEllipse(QRectF(290, 40, 70, 70));
    p.setBrush(QColor(0x2F, 0x7F, 0xC1));
    p.drawRect(QRectF(0, 200, kSize.width(), 160));
    p.setBrush(QColor(0xE9, 0xD3, 0x9A));
    p.drawEllipse(QRectF(-100, 260, 600, 220));
    QPainterPath sail;
    sail.moveTo(120, 110);
    sail.lineTo(120, 190);
    sail.lineTo(70, 190);
    sail.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(sail);
    p.setBrush(QColor(0x7A, 0x4A, 0x2A));
    p.drawRect(QRectF(60, 192, 80, 8));
    p.setBrush(QColor(0xE0, 0x67, 0x5F));
    p.drawRect(QRectF(170, 290, 140, 44));
    p.setBrush(Qt::white);
    // White stripes 17 wide, one every 35, start at x 170, 205, 240 and 275; the last ends at 292,
    // inside the cloth's right edge at 310.
    for (int i = 0; i < 4; ++i) p.drawRect(QRectF(170 + 35 * i, 290, 17, 44));
}

} // namespace

// Answers null for a title that is neither registered nor one of the two scenes.
std::shared_ptr<appkit::Image> named(const QString& title) {
    if (auto found = appkit::Image::named(title)) return found;
    void (*paint)(QPainter&) = nullptr;
    if (title == QLatin1String("Lantern Parade")) paint = lanterns;
    if (title == QLatin1String("Harbor Picnic")) paint = picnic;
    if (!paint) return nullptr;
    // This makes 800 x 720 pixels; with the ratio of 2 set, the scenes still draw in 400 x 360
    // units.
    QImage pixels(kSize * 2, QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(2);
    pixels.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the pixels are handed on.
        QPainter painter(&pixels);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    auto image = std::make_shared<appkit::Image>(pixels, 2.0);
    appkit::Image::setNamed(title, image);
    return image;
}

} // namespace template_pictures
