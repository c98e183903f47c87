// Compound controls on a 600 x 200 page, in the page's own coordinates (y down):
//   QVESliderWithFieldControl (slider 150 x 20, field 40 x 22, margin 8) at (20, 20), value 40 of 0 to 100,
//   unit "%": slider (20, 25, 150, 20), field (178, 20, 40, 22) before any re-layout
//   (made at its construction geometry, then placed without a resize).
//   QVELinkedFieldControl (fields 50 x 22, margin 5, "Width" / "Height", value (4, 2)) at (10, 5) in a
//   flipped panel (20, 80, 300, 60): left field (30, 85, 50, 22), lock (85, 88, 16, 16) closed,
//   right field (106, 85, 50, 22), captions centred 2 below the fields (from y 109).

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <platform/appkit/view.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>

#include <QPainter>

namespace {

class Panel : public appkit::View<QWidget> {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 200));
    auto* control = new QVESliderWithFieldControl({150, 20}, {40, 22}, 8, page);
    control->setUnit(QStringLiteral("%"));
    control->setMaxValue(100);
    control->setStandardizedValue(40);
    appkit::setFrameOrigin(control, {20, 20});

    auto* panel = new Panel(page);
    appkit::setFrame(panel, {20, 80, 280, 50});
    auto* pair = new QVELinkedFieldControl({50, 22}, 5, QStringLiteral("Width"), QStringLiteral("Height"), 1, panel);
    pair->setStandardizedValue(QVariantList{4, 2});
    appkit::setFrameOrigin(pair, {10, 5});
    // The panel's resize puts the captions under their fields.
    appkit::setFrame(panel, {20, 80, 300, 60});
    return page;
}

const gallery::Registration kPage{"compound", "Compound controls", makePage, 11};

} // namespace
