// Compound controls on a 600 x 200 page, in the page's own coordinates (y down):
//   QVESliderWithFieldControl (slider 150 x 20, field 40 x 22, margin 8) at (20, 20), value 40 of 0 to 100,
//   unit "%": slider (20, 25, 150, 20), field (178, 20, 40, 22) before any re-layout
//   (made at its construction geometry, then placed without a resize).

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <editor/widgets/QVESliderWithFieldControl.h>

namespace {

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 200));
    auto* control = new QVESliderWithFieldControl({150, 20}, {40, 22}, 8, page);
    control->setUnit(QStringLiteral("%"));
    control->setMaxValue(100);
    control->setStandardizedValue(40);
    appkit::setFrameOrigin(control, {20, 20});
    return page;
}

const gallery::Registration kPage{"compound", "Compound controls", makePage, 11};

} // namespace
