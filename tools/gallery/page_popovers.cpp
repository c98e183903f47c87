// Help and popovers on a 600 x 260 page, in the page's own coordinates (y down):
//   QVEToolTip (20, 20, 11, 11): the glyph in the secondary text colour.
//   The styled popover's frame (60, 20, 244, 144) around a 200 x 100 content at (82, 42): the tutorial
//   background, the close button at (283, 30, 11, 11), the logo band along the bottom 4 rows (y 160..163).
//   QVEAutocompleteTextField (20, 200, 200, 22) showing "Indoor".

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <library/model/QFNElementMetaData.h>
#include <editor/widgets/popovers/QVEAutocompleteTextField.h>
#include <editor/widgets/popovers/QVEStyledPopover.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

class Hint : public appkit::View<QWidget> {
public:
    using View::View;
    bool isFlipped() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.drawText(QStringLiteral("Press Preview to see the story on your device."), QVEStyle::mediumFont(),
                   QVEStyle::darkestColor(), p.bounds(), int(Qt::AlignCenter | Qt::TextWordWrap));
    }
};

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 260));
    auto* tip = new QVEToolTip(QStringLiteral("The point the layer turns about."), page);
    appkit::setFrameOrigin(tip, {20, 20});

    auto* frame = new QVEStyledPopoverView(page);
    auto* hint = new Hint;
    hint->resize(200, 100);
    frame->setContentView(hint);
    frame->move(60, 20);

    auto* field = new QVEAutocompleteTextField(page);
    appkit::setFrame(field, {20, 200, 200, 22});
    const QVariantList doors{
        foundation::boxObject(QFNElementMetaData::metaDataWithID(QStringLiteral("a"), QStringLiteral("Door"))),
        foundation::boxObject(QFNElementMetaData::metaDataWithID(QStringLiteral("b"), QStringLiteral("Indoor")))};
    field->setSelectableValues(doors);
    field->setStandardizedValue(doors[1]);
    return page;
}

const gallery::Registration kPage{"popovers", "Help and popovers", makePage, 32};

} // namespace
