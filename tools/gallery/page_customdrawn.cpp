// Custom-drawn controls on a 600 x 300 page, in the page's own coordinates (y down):
//   QVETwoHandleSlider at (20, 20), 185 x 63, range -180 to 180, 3 ticks, unit "°", captions "Min" / "Max",
//   value (-90, 45): track centre line at y 30 from x 24.5 to 200.5, ticks at x 25.5, 112.5, 199.5
//   (y 25 to 35), handle squares (65.5, 25.5, 9, 9) and (129.25, 25.5, 9, 9); fields from y 49 to 69.
//   QVESegmentedControl "Starts" / "Ends" at (20, 120), 22 high, "Ends" selected; an image-only
//   one (pad, phone, 32 x 22 each) at (20, 160), the pad selected, separator (51, 162, 2, 18) half under
//   the pad's fill.
//   QVECurveEditor at (300, 10), 200 wide, its grid 200 x 200 (content (305, 15, 190, 190), lines every
//   19 points from x 305 and from y 204 upwards), the "Ease" curve: handles centred on (385, 205) and
//   (415, 15); preset buttons 24 x 24 at y 216 from x 316, 364, 412, 460, their labels under them.

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <editor/widgets/customdrawn/QVECurveEditor.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>
#include <editor/widgets/customdrawn/QVETwoHandleSlider.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>

namespace {

// A device outline, as wide and tall as asked, in white.
std::shared_ptr<appkit::Image> device(QSizeF size) {
    QImage pixels((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter p(&pixels);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5));
    p.drawRoundedRect(QRectF(QPointF(1.5, 1.5), size * 2 - QSizeF(3, 3)), 3, 3);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(size.width(), size.height() * 2 - 5), 1.5, 1.5);
    p.end();
    return std::make_shared<appkit::Image>(pixels, 2.0);
}

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 300));

    auto* limits = new QVETwoHandleSlider(page);
    limits->setMinValue(-180);
    limits->setMaxValue(180);
    limits->setNumberOfTickMarks(3);
    limits->setUnit(QStringLiteral("°"));
    limits->setMinSubtitle(QStringLiteral("Min"));
    limits->setMaxSubtitle(QStringLiteral("Max"));
    limits->setPreferredContentSize({185, -1});
    limits->setStandardizedValue(QVariantList{-90, 45});
    appkit::setFrameOrigin(limits, {20, 20});

    auto* state = new QVESegmentedControl(QStringList{QStringLiteral("Starts"), QStringLiteral("Ends")}, page);
    state->setStandardizedValue(QStringLiteral("Ends"));
    appkit::setFrame(state, QRectF(QPointF(20, 120), state->intrinsicContentSize()));

    auto* devices = new QVESegmentedControl(page);
    devices->setSegmentCount(2);
    devices->setImage(device({12, 16}), 0);
    devices->setImage(device({8, 14}), 1);
    devices->setSelectedSegment(0);
    appkit::setFrame(devices, QRectF(QPointF(20, 160), devices->intrinsicContentSize()));

    auto* timing = new QVECurveEditor({}, page);
    appkit::setFrame(timing, QRectF(300, 10, 200, timing->suggestedHeightForWidth(200)));
    timing->setStandardizedValue(QVariantList{QPointF(0.42, 0), QPointF(0.58, 1)});
    return page;
}

const gallery::Registration kPage{"customdrawn", "Custom-drawn controls", makePage, 12};

} // namespace
