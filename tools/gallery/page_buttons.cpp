// Styled buttons on a 460 x 410 page:
//   rounded buttons 120 x 30 at (20, 20) "Upload" with the plus icon left, (160, 20)
//   "Publish" with the grey gradient, (300, 20) "On" in the on state with toggle;
//   welcome click views 200 x 60 at (20, 70) at rest and (240, 70) under the pointer;
//   highlightable texts 200 x 24 at (20, 150) at rest and (240, 150) under the pointer;
//   flip buttons 32 x 20 at (20, 200) left and (52, 200) right;
//   welcome close buttons 30 x 30 at (120, 195) at rest, (160, 195) under the pointer and
//   (200, 195) in the down state;
//   check boxes 120 x 20 at (20, 245) off, (150, 245) on, (280, 245) on and disabled
//   (box image frame 16 x 16 at 2 from the left, 2 from the top);
//   start buttons 202 x 30 at (20, 285) at rest and (240, 285) under the pointer, with
//   an 11 x 23 arrow image view right of the first at (226, 288);
//   small image buttons 23 high at y 330: "Delete" 80 wide at (20, 330), an add button
//   at (120, 330), an add button of side 12 at (200, 330), an upload button at (260, 330);
//   canvas buttons 20 x 20 at (320, 331) at rest and (345, 331) pressed;
//   a corner icon button 80 x 30 at (372, 325), its badge at (432, 335);
//   rounded-rectangle buttons 100 x 26 at y 370: "New Line" with the add icon left at
//   (20, 370), image only at (140, 370), "Okay" held down at (260, 370).

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVEAddButton.h>
#include <editor/widgets/buttons/QVECanvasButton.h>
#include <editor/widgets/buttons/QVECornerIconButton.h>
#include <editor/widgets/buttons/QVEFlipButton.h>
#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/buttons/QVESplashScreenButton.h>
#include <editor/widgets/buttons/QVEUICheckBox.h>
#include <editor/widgets/buttons/QVEUploadButton.h>
#include <editor/widgets/buttons/QVEWelcomScreenClickView.h>
#include <editor/widgets/buttons/QVEWelcomeScreenHighlightableText.h>
#include <editor/widgets/buttons/QVEWelcomeScreenXButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/KitImageView.h>

#include <QApplication>
#include <QMouseEvent>

namespace {

QVERoundedButton* rounded(QWidget* page, const QRectF& frame, const QString& title) {
    auto* button = new QVERoundedButton(frame, page);
    button->setTitle(title);
    return button;
}

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(460, 410));

    auto* upload = rounded(page, {20, 20, 120, 30}, QStringLiteral("Upload"));
    upload->setImagePosition(QVEButton::ImageLeft);
    upload->setImage(button_images::named(QStringLiteral("QVEPlusIcon")));
    upload->setPreferredContentSize({120, 30});
    rounded(page, {160, 20, 120, 30}, QStringLiteral("Publish"))->setHasGradient(true);
    auto* on = rounded(page, {300, 20, 120, 30}, QStringLiteral("On"));
    on->setToggle(true);
    on->setState(QVEButton::On);

    appkit::setFrame(new QVEWelcomScreenClickView(page), {20, 70, 200, 60});
    auto* hovered = new QVEWelcomScreenClickView(page);
    appkit::setFrame(hovered, {240, 70, 200, 60});
    hovered->mouseEntered({});

    for (int i = 0; i < 2; ++i) {
        auto* text = new QVEWelcomeScreenHighlightableText(page);
        text->setTitle(QStringLiteral("Open a story"));
        text->setButtonShadow(std::nullopt);
        appkit::setFrame(text, {20.0 + 220 * i, 150, 200, 24});
        if (i == 1) text->mouseEntered({});
    }

    auto* left = new QVEFlipButton({20, 200, 32, 20}, page);
    left->setBordered(false);
    left->setImagePosition(QVEButton::ImageOnly);
    auto horizontal = button_images::named(QStringLiteral("QVEHorizontalFlipIcon"));
    left->setImage(horizontal);
    left->setPreferredContentSize({32, 20});
    auto* right = new QVEFlipButton({52, 200, 32, 20}, page);
    right->setSide(QVEFlipButton::right);
    right->setBordered(false);
    right->setImagePosition(QVEButton::ImageOnly);
    right->setImage(button_images::named(QStringLiteral("QVEVerticalFlipIcon")));
    right->setPreferredContentSize({32, 20});

    for (int i = 0; i < 3; ++i) {
        auto* close = new QVEWelcomeScreenXButton(page);
        appkit::setFrame(close, {120.0 + 40 * i, 195, 30, 30});
        close->setPreferredContentSize({30, 30});
        if (i == 1) close->mouseEntered({});
        if (i == 2) close->setIsInDownState(true);
    }
    const char* boxes[] = {"Loop", "Autoplay", "Locked"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QVEUICheckBox(page);
        box->setTitle(QString::fromLatin1(boxes[i]));
        appkit::setFrame(box, {20.0 + 130 * i, 245, 120, 20});
        if (i > 0) box->setState(QVEButton::On);
        if (i == 2) box->setEnabled(false);
    }

    auto* arrow = new KitImageView(page);
    arrow->setImage(button_images::named(QStringLiteral("QVETutorialArrow")));
    appkit::setFrame(arrow, {226, 288, 11, 23});
    for (int i = 0; i < 2; ++i) {
        auto* start = new QVESplashScreenButton(page);
        appkit::setFrame(start, {20.0 + 220 * i, 285, 202, 30});
        if (i == 0) start->setArrow(arrow);
        if (i == 1) start->mouseEntered({});
    }
    auto* remove = new QVESimpleImageButton(page);
    remove->setTitle(QStringLiteral("Delete"));
    appkit::setFrame(remove, {20, 330, 80, 23});
    auto* add = new QVEAddButton(page);
    appkit::setFrame(add, {120, 330, 49, 23});
    auto* small = new QVEAddButton(12, page);
    appkit::setFrame(small, {200, 330, 41, 23});
    auto* uploadIcon = new QVEUploadButton(page);
    appkit::setFrame(uploadIcon, {260, 330, 49, 23});
    for (int i = 0; i < 2; ++i) {
        auto* canvas = new QVECanvasButton({320.0 + 25 * i, 331, 20, 20}, page);
        canvas->setImagePosition(QVEButton::ImageOnly);
        auto center = button_images::named(QStringLiteral("QVECenterTemplate"));
        canvas->setImage(center);
        if (i == 1) {
            canvas->mouseEntered({});
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &release);
        }
    }
    auto* corner = new QVECornerIconButton({372, 325, 80, 30}, page);
    corner->setTitle(QStringLiteral("Image"));
    auto* newLine = new QVERoundedRectButton({20, 370, 100, 26}, page);
    newLine->setImagePosition(QVEButton::ImageLeft);
    newLine->setImage(button_images::named(QStringLiteral("QVEPlusIcon")));
    newLine->setPreferredContentSize({100, 26});
    newLine->setTitle(QStringLiteral("New Line"));
    auto* imageOnly = new QVERoundedRectButton({140, 370, 100, 26}, page);
    imageOnly->setImagePosition(QVEButton::ImageOnly);
    imageOnly->setImage(button_images::named(QStringLiteral("QVEPlusIcon")));
    imageOnly->setPreferredContentSize({100, 26});
    imageOnly->setTitle(QStringLiteral("hidden"));
    auto* okay = new QVERoundedRectButton({260, 370, 100, 26}, page);
    okay->setTitle(QStringLiteral("Okay"));
    okay->setDown(true);
    return page;
}

const gallery::Registration kPage{"buttons", "Styled buttons", makePage, 20};

} // namespace
