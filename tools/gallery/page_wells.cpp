// Wells and hover views on a 600 x 300 page, in the page's own coordinates:
//   hover delete view (20, 20, 120, 60) with a #3B409D fill inset by 10, its close
//   button showing at (120, 20, 20, 20);
//   hover delete labels 120 x 24: (160, 20) "Forest" with an icon at rest, (160, 54)
//   "Forest" with an icon under the pointer (close button at (262, 59, 14, 14)),
//   (300, 20) "Rain" without an icon;
//   image well (20, 100, 80, 80) empty, in the theme's empty-well colour;
//   image well (120, 100, 80, 80) with a half-transparent picture over checkers;
//   upload / delete well (220, 100, 80, 80) with a picture: delete button bottom left
//   (220, 160, 20, 20), upload button bottom right (280, 160, 20, 20);
//   app-icon wells 88 x 88: (320, 100) empty for 1024 pixels (glyph 20 x 20 at (354, 124),
//   size text centred on y 166), (420, 100) holding a 40 x 40 icon (its content well
//   (425, 105, 78, 78));
//   table header strip (20, 210, 280, 24);
//   video preview (320, 200, 128, 80) showing the first picture of a red film
//   (letterboxed: picture at (331, 200, 107, 80)).

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEAssetManagerTableHeaderView.h>
#include <editor/widgets/wells/QVEDragAppIconView.h>
#include <editor/widgets/wells/QVEHoverDeleteLabel.h>
#include <editor/widgets/wells/QVEHoverDeleteView.h>
#include <editor/widgets/wells/QVEImageView.h>
#include <editor/widgets/wells/QVEUploadDeleteImageView.h>
#include <editor/widgets/wells/QVEVideoPreviewView.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QPainter>

namespace {

std::shared_ptr<appkit::Image> picture(const QSize& size, int alpha) {
    QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter p(&pixels);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xEC, 0x42, 0x73, alpha));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(pixels.rect()).adjusted(4, 4, -4, -4));
    p.end();
    return std::make_shared<appkit::Image>(pixels);
}

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 300));

    auto* hover = new QVEHoverDeleteView(page);
    appkit::setFrame(hover, {20, 20, 120, 60});
    hover->setBackgroundColor(QFNColorExtensions::colorWithHex(0x3B409D, 1));
    hover->deleteButton()->setGeometry(100, 0, 20, 20);
    hover->mouseEntered({});

    for (int i = 0; i < 3; ++i) {
        auto* chip = new QVEHoverDeleteLabel(page);
        if (i < 2) chip->setImage(button_images::named(QStringLiteral("QVEPlusIcon")));
        chip->setStringValue(i < 2 ? QStringLiteral("Forest") : QStringLiteral("Rain"));
        appkit::setQtGeometry(chip, QRect(i < 2 ? 160 : 300, i == 1 ? 54 : 20, 120, 24));
        if (i == 1) chip->mouseEntered({});
    }

    (new QVEImageView(page))->setGeometry(20, 100, 80, 80);
    auto* filled = new QVEImageView(page);
    filled->setGeometry(120, 100, 80, 80);
    filled->setImage(picture({80, 80}, 128));
    auto* upload = new QVEUploadDeleteImageView(page);
    upload->setGeometry(220, 100, 80, 80);
    upload->setImage(picture({80, 80}, 255));
    upload->uploadButton()->setGeometry(60, 60, 20, 20);
    upload->deleteButton()->setGeometry(0, 60, 20, 20);

    auto* empty = new QVEDragAppIconView(page);
    empty->setGeometry(320, 100, 88, 88);
    empty->setDimension(1024);
    empty->setImage(nullptr);
    auto* icon = new QVEDragAppIconView(page);
    icon->setGeometry(420, 100, 88, 88);
    icon->setImage(picture({40, 40}, 255));

    (new QVEAssetManagerTableHeaderView(page))->setGeometry(20, 210, 280, 24);

    auto* video = new QVEVideoPreviewView(page);
    video->setGeometry(320, 200, 128, 80);
    video->setWantsLayer(true);
    video->setContentURL(
        QUrl::fromLocalFile(QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/colours.mp4")));
    return page;
}

const gallery::Registration kPage{"wells", "Wells and hover views", makePage, 62};

} // namespace
