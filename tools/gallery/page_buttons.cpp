// Styled buttons on a 460 x 250 page:
//   rounded buttons 120 x 30 at (20, 20) "Upload" with the plus icon left, (160, 20)
//   "Publish" with the grey gradient, (300, 20) "On" in the on state with toggle;
//   welcome click views 200 x 60 at (20, 70) at rest and (240, 70) under the pointer;
//   highlightable texts 200 x 24 at (20, 150) at rest and (240, 150) under the pointer;
//   flip buttons 32 x 20 at (20, 200) left and (52, 200) right;
//   welcome close buttons 30 x 30 at (120, 195) at rest, (160, 195) under the pointer and
//   (200, 195) in the down state.

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <editor/widgets/ButtonImages.h>
#include <editor/widgets/QVEFlipButton.h>
#include <editor/widgets/QVERoundedButton.h>
#include <editor/widgets/QVEStyle.h>
#include <editor/widgets/QVEWelcomScreenClickView.h>
#include <editor/widgets/QVEWelcomeScreenHighlightableText.h>
#include <editor/widgets/QVEWelcomeScreenXButton.h>

namespace {

QVERoundedButton* rounded(QWidget* page, const QRectF& frame, const QString& title) {
    auto* button = new QVERoundedButton(frame, page);
    button->setTitle(title);
    return button;
}

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(460, 250));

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
    return page;
}

const gallery::Registration kPage{"buttons", "Styled buttons", makePage, 20};

} // namespace
