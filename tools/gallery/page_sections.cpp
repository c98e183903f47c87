// Section, navigation and header buttons on a 460 x 280 page:
//   section buttons 200 x 44: chevron style 1 at (20, 20) not selected and (240, 20)
//   selected (left bar, style 19); at (20, 74) chevron style 7 selected and pressed in;
//   at (240, 74) bar style 13 not selected (bar at (306.67, 114), 66.67 x 2);
//   navigation buttons 30 x 30 at y 130: left at (20, 130), right under the pointer at
//   (60, 130), disabled at (100, 130);
//   menu buttons 120 x 30 with an accent bar: at rest at (150, 130), under the pointer
//   at (290, 130);
//   window header buttons 120 x 30 at y 180: the back look (state on) at (20, 180),
//   the overview look at (150, 180);
//   device details buttons 80 x 30 at y 230: left at (20, 230), middle in the down look
//   at (100, 230), right at (180, 230);
//   alert text buttons 120 x 30: "Install" at rest at (300, 180), "Cancel" under the
//   pointer at (300, 230).

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <editor/widgets/sections/QVEButtonCell.h>
#include <editor/widgets/sections/QVEDeviceDetailsButton.h>
#include <editor/widgets/sections/QVEMenuButton.h>
#include <editor/widgets/sections/QVEMenuNavigationClickView.h>
#include <editor/widgets/sections/QVEPhotoshopAlertButton.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

QVESectionButton* section(QWidget* page, const QRectF& frame, const QString& title) {
    auto* button = new QVESectionButton(frame, page);
    button->setTitle(title);
    return button;
}

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(460, 280));

    section(page, {20, 20, 200, 44}, QStringLiteral("Layers"))->setIndicatorStyle(1);
    auto* open = section(page, {240, 20, 200, 44}, QStringLiteral("Actions"));
    open->setIndicatorStyle(1);
    open->setSelected(true);
    auto* tab = section(page, {20, 74, 200, 44}, QStringLiteral("Images"));
    tab->setIndicatorStyle(7);
    tab->setShowPressedIn(true);
    tab->setSelected(true);
    section(page, {240, 74, 200, 44}, QStringLiteral("Inspector"))->setSelectionBarStyle(13);

    using Direction = QVEMenuNavigationClickView::NavigationArrowDirection;
    const Direction directions[] = {Direction::left, Direction::right, Direction::right};
    for (int i = 0; i < 3; ++i) {
        auto* nav = new QVEMenuNavigationClickView(page);
        appkit::setFrame(nav, {20.0 + 40 * i, 130, 30, 30});
        nav->setArrowDirection(directions[i]);
        if (i == 1) nav->mouseEntered({});
        if (i == 2) nav->setEnabled(false);
    }
    for (int i = 0; i < 2; ++i) {
        auto* menu = new QVEMenuButton(page);
        appkit::setFrame(menu, {150.0 + 140 * i, 130, 120, 30});
        menu->setAccentColor(QVEStyle::openRecentColor());
        menu->setCornerRadius(1.5);
        if (i == 1) menu->mouseEntered({});
    }

    auto* back = new QVEWindowHeaderButton({20, 180, 120, 30}, page);
    back->setTitle(QStringLiteral("Overview"));
    back->setTextColor(QVEStyle::brightestColorText());
    back->setAlignment(Qt::AlignLeft);
    back->setImagePosition(QVEButton::ImageLeft);
    back->setImage(button_images::named(QStringLiteral("QVEBackButtonIcon")));
    back->setPreferredContentSize({120, 30});
    back->buttonCell()->titleInsets.left = 14;
    back->buttonCell()->selectedColor = QVEStyle::mainButtonColor();
    back->setState(QVEButton::On);
    auto* overview = new QVEWindowHeaderButton({150, 180, 120, 30}, page);
    overview->setTitle(QStringLiteral("Overview"));
    overview->setTextColor(QVEStyle::brightestColorText());
    overview->setAlignment(Qt::AlignLeft);
    overview->setImagePosition(QVEButton::ImageLeft);
    overview->setImage(button_images::named(QStringLiteral("QVEOverviewIcon")));
    overview->setPreferredContentSize({120, 30});
    overview->buttonCell()->titleInsets.left = 9;

    const QVEDeviceDetailsButtonLocation locations[] = {QVEDeviceDetailsButtonLocation::left,
                                                        QVEDeviceDetailsButtonLocation::middle,
                                                        QVEDeviceDetailsButtonLocation::right};
    const char* devices[] = {"Tablet", "Phone", "Desktop"};
    for (int i = 0; i < 3; ++i) {
        auto* device = new QVEDeviceDetailsButton({20.0 + 80 * i, 230, 80, 30}, page);
        device->setButtonLocation(locations[i]);
        device->setTitle(QString::fromLatin1(devices[i]));
        device->setTextColor(QVEStyle::brightestColorText());
        if (i == 1) {
            device->setShowsStateBy(QVEDeviceDetailsButton::PushInCellMask);
            device->setState(QVEButton::On);
        }
    }

    auto* install = new QVEPhotoshopAlertButton({300, 180, 120, 30}, page);
    install->setTitle(QStringLiteral("Install"));
    auto* cancel = new QVEPhotoshopAlertButton({300, 230, 120, 30}, page);
    cancel->setTitle(QStringLiteral("Cancel"));
    cancel->setMouseEntered(true);
    return page;
}

const gallery::Registration kPage{"sections", "Section and header buttons", makePage, 21};

} // namespace
