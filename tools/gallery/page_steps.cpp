// Step selectors, page dots, gradients and fields on a 600 x 300 page, in the page's
// own coordinates:
//   gradient step selector (20, 20, 560, 87), four steps of 140, the second selected:
//   bar rows 28 to 32, circles 21 across centred at x 90, 230, 370, 510 on row 30,
//   sections from row 33 down;
//   page dots (20, 130), four pages (40 x 15), the third current: dot centres at x 25,
//   35, 45, 55 on row 137;
//   gradient view (100, 125, 120, 30) in the logo gradient, bottom to top;
//   bordered view (240, 125, 60, 30), a 2-point ring in the window-border gradient;
//   hyperlink field (20, 180, 300, 24) "Read the guide online", "guide" linked;
//   centred text field (20, 215, 300, 40) "Quillon Books", inset 4;
//   overlay scroller (560, 120, 12, 160) with its slot in the side-panel colour.

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <editor/widgets/steps/QVEBorderedView.h>
#include <editor/widgets/steps/QVECenteredTextField.h>
#include <editor/widgets/steps/QVEDotNavigationView.h>
#include <editor/widgets/steps/QVEGradientSegmentedControl.h>
#include <editor/widgets/steps/QVEGradientView.h>
#include <editor/widgets/steps/QVEHyperLinkField.h>
#include <editor/widgets/steps/QVEScroller.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 300));

    auto* steps = new QVEGradientSegmentedControl(page);
    appkit::setFrame(steps, {20, 20, 560, 87});
    steps->addSegmentsWithTitles({QStringLiteral("Apple Developer\nAccount"), QStringLiteral("Certificates"),
                                  QStringLiteral("Test"), QStringLiteral("Publish")});
    steps->setSelectedIndex(1);

    auto* dots = new QVEDotNavigationView(page);
    dots->setIndexCount(4);
    dots->setSelectedIndex(2);
    appkit::setQtGeometry(dots, QRect(20, 130, 40, 15));

    auto* gradient = new QVEGradientView(page);
    gradient->setGradient(QVEStyle::logoGradient());
    gradient->setGeometry(100, 125, 120, 30);
    (new QVEBorderedView(page))->setGeometry(240, 125, 60, 30);

    auto* link = new QVEHyperLinkField(page);
    link->setStringValue(QStringLiteral("Read the guide online"));
    link->setLink(QStringLiteral("https://example.com/guide"));
    link->setLinkString(QStringLiteral("guide"));
    link->awakeFromNib();
    link->setGeometry(20, 180, 300, 24);

    auto* field = new QVECenteredTextField(page);
    field->setThemeFont(QVEStyle::largeFont());
    field->setText(QStringLiteral("Quillon Books"));
    field->setTextInset(4);
    field->setGeometry(20, 215, 300, 40);

    auto* scroller = new QVEScroller(Qt::Vertical, page);
    scroller->setRange(0, 200);
    scroller->setPageStep(100);
    scroller->setGeometry(560, 120, 12, 160);
    return page;
}

const gallery::Registration kPage{"steps", "Steps, dots and fields", makePage, 64};

} // namespace
