// The observable controls on a 600 x 320 page, in the page's own coordinates (y down):
//   row y 20:  QVEButton (20, 20, 80, 24), QVETextButton (110, 20, 60, 24),
//              QVEBorderlessButton (180, 20, 110, 24), QVEIconButton normal (300, 20, 24, 24)
//              and hovering (330, 20, 24, 24), QVEToggleButton on (360, 20, 24, 24)
//   row y 60:  QVEFileButton placeholder (20, 60, 140, 20), with a path (170, 60, 200, 20),
//              last-known name (380, 60, 150, 20)
//   row y 100: switches 16 x 16 at x 20 (off), 44 (on), 68 (mixed), 92 (disabled, on);
//              radios at x 130 (off), 154 (on), 178 (mixed), 202 (disabled, on)
//   row y 140: QVETextField with a radius-8 border (20, 140, 120, 20), "Multiple Values"
//              (150, 140, 120, 20), QVENumberTextField 2.5% (280, 140, 80, 20),
//              QVETitleTextField (370, 140, 100, 20), QVELabelTextField (480, 140, 100, 20)
//   row y 180: QVEPopUpButton (20, 180, 140, 22); QVESlider given (180, 180, 200, 20), so laid
//              out at (188, 180, 184, 20), 3 ticks, value 0.5; QVETickMarkedSlider given
//              (400, 180, 200, 20) and its label strip (408, 204, 184, 14)
//   row y 230: QVETextView (20, 230, 300, 70); disabled: a bordered QVETextField (340, 240, 120, 20)
//              and a QVESlider given (470, 240, 120, 20), laid out at (478, 240, 104, 20)

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <editor/widgets/controls/QVEBorderlessButton.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVEFileButton.h>
#include <editor/widgets/controls/QVEHoverButtonCell.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/controls/QVERadioButton.h>
#include <editor/widgets/controls/QVESlider.h>
#include <editor/widgets/controls/QVESliderTickMarkLabels.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/controls/QVETextButton.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/controls/QVETextView.h>
#include <editor/widgets/controls/QVETickMarkedSlider.h>
#include <editor/widgets/controls/QVETitleTextField.h>
#include <editor/widgets/controls/QVEToggleButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>

namespace {

// A small white glyph: a folder for the file button, a dot in a ring for the icons.
std::shared_ptr<appkit::Image> glyph(bool folder) {
    QImage pixels(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before the shape is drawn
    // over it.
    pixels.fill(Qt::transparent);
    QPainter p(&pixels);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (folder) {
        p.drawRoundedRect(QRectF(2, 6, 12, 6), 2, 2);
        p.drawRoundedRect(QRectF(2, 9, 28, 19), 3, 3);
    } else {
        // The 4-wide pen is centred on the ellipse's edge, so the ring reaches from 2 to 30 and
        // leaves a hole from 6 to 26, which keeps it inside the 32 x 32 image.
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        // With the ring's pen still set, the dot would grow from 10 to 14 across and its gap to
        // the ring would shrink from 5 to 3.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(11, 11, 10, 10));
    }
    // Finishes painting before the pixels are handed on; the painter would otherwise stay active
    // on them until the function returns.
    p.end();
    auto image = std::make_shared<appkit::Image>(pixels, 2.0);
    return image;
}

// Makes a T as a child of the page and gives it its frame in the page's coordinates. T must have a
// constructor that takes just the parent, and has to be named in the call because no argument
// reveals it. The page owns the control; the returned pointer is for further setup.
template <class T> T* place(QWidget* page, const QRectF& frame) {
    auto* view = new T(page);
    appkit::setFrame(view, frame);
    return view;
}

// Builds the page from the top row down. The controls have the page as parent, so Qt deletes them
// with it and no pointers are kept here. Their states are set by direct calls, so the page shows
// hovering, mixed and disabled looks without any input.
QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 320));

    auto* button = place<QVEButton>(page, {20, 20, 80, 24});
    button->setTitle(QStringLiteral("Apply"));
    place<QVETextButton>(page, {110, 20, 60, 24})->setStandardizedValue(12);
    auto* borderless = new QVEBorderlessButton(page);
    borderless->setTitle(QStringLiteral("Borderless"));
    borderless->setImage(glyph(false));
    // Resizes the image through the button that holds it. Each glyph() call makes a new Image, so
    // the icons of the other buttons keep their own size.
    borderless->image()->setSize({14, 14});
    appkit::setFrame(borderless, {180, 20, 110, 24});
    for (int i = 0; i < 2; ++i) {
        auto* icon = place<QVEIconButton>(page, {300.0 + 30 * i, 20, 24, 24});
        icon->setImage(glyph(false));
        icon->setIconSize({16, 16});
        // Repeats the frame from place() once the image and icon size are set, so the button ends
        // at 24 x 24 even if those calls resized it.
        appkit::setFrame(icon, {300.0 + 30 * i, 20, 24, 24});
        // The hover flag is set by hand: the first button gets false and the second, at x 330,
        // gets true.
        icon->hoverCell()->setHovering(i == 1);
    }
    auto* toggle = place<QVEToggleButton>(page, {360, 20, 24, 24});
    toggle->setImage(glyph(false));
    toggle->setState(QVEButton::On);
    toggle->hoverCell()->setIconSize({16, 16});
    toggle->hoverCell()->setNormalColor(QVEStyle::highlightColor());
    appkit::setFrame(toggle, {360, 20, 24, 24});

    place<QVEFileButton>(page, {20, 60, 140, 20});
    auto* withPath = new QVEFileButton(page);
    withPath->setStandardizedValue(QStringLiteral("/stories/forest/owl.png"));
    appkit::setFrame(withPath, {170, 60, 200, 20});
    auto* lastKnown = new QVEFileButton(page);
    // Only the last-known name is given here, with no value, unlike the button before it.
    lastKnown->setLastKnownFilename(QStringLiteral("moved-away.mp3"));
    appkit::setFrame(lastKnown, {380, 60, 150, 20});

    // Shared by the switch and radio loops, so both rows show the same states. The second On is
    // for index 3, which each loop also disables.
    const int switchStates[] = {QVEButton::Off, QVEButton::On, QVEButton::Mixed, QVEButton::On};
    for (int i = 0; i < 4; ++i) {
        auto* sw = place<QVESwitchButton>(page, {20.0 + 24 * i, 100, 16, 16});
        // Mixed is allowed before the state is set, because index 2 asks for it.
        sw->setAllowsMixedState(true);
        sw->setState(switchStates[i]);
        sw->setEnabled(i != 3);
    }
    for (int i = 0; i < 4; ++i) {
        auto* radio = place<QVERadioButton>(page, {130.0 + 24 * i, 100, 16, 16});
        radio->setAllowsMixedState(true);
        radio->setState(switchStates[i]);
        radio->setEnabled(i != 3);
    }

    // Makes the same styled field for the normal and the disabled sample, so the two differ only
    // in frame and enabled state. It returns the field so that a caller can change it further.
    auto borderedField = [&](const QRectF& frame) {
        auto* field = place<QVETextField>(page, frame);
        field->setBorderRadius(20);
        field->setBorderWidth(1);
        field->setBorderColor(QVEStyle::highlightColor());
        field->setBackgroundColor(QVEStyle::entryFieldBackgroundColor());
        field->setTextColor(QVEStyle::entryFieldTextColor());
        field->setStandardizedValue(QStringLiteral("Owl"));
        return field;
    };
    borderedField({20, 140, 120, 20});
    auto* multiple = place<QVETextField>(page, {150, 140, 120, 20});
    multiple->setBackgroundColor(QVEStyle::primaryTextBoxColor());
    // No value is set on this field; the flag alone selects what it shows.
    multiple->setHasMultipleValues(true);
    auto* number = place<QVENumberTextField>(page, {280, 140, 80, 20});
    number->setBackgroundColor(QVEStyle::primaryTextBoxColor());
    number->setUnit(QStringLiteral("%"));
    // Equal minimum and maximum fix the number of decimals at one, so 2.5 appears as 2.5%.
    number->setMinimumFractionDigits(1);
    number->setMaximumFractionDigits(1);
    number->setStandardizedValue(2.5);
    place<QVETitleTextField>(page, {370, 140, 100, 20})->setStandardizedValue(QStringLiteral("OPACITY"));
    place<QVELabelTextField>(page, {480, 140, 100, 20})->setStandardizedValue(QStringLiteral("caption"));

    auto* popUp = place<QVEPopUpButton>(page, {20, 180, 140, 22});
    // The choices go in before the selection, which has to match one of them: "Ease out" is the
    // second.
    popUp->setSelectableValues({QStringLiteral("Ease in"), QStringLiteral("Ease out"), QStringLiteral("Linear")});
    popUp->setStandardizedValue(QStringLiteral("Ease out"));
    appkit::setFrame(popUp, {20, 180, 140, 22});

    auto* slider = new QVESlider(page);
    slider->setNumberOfTickMarks(3);
    // The slider's own setFrame is used here rather than appkit::setFrame. It insets the given
    // frame by 8 at each end: x 180 becomes 188 and width 200 becomes 184.
    slider->setFrame({180, 180, 200, 20});
    slider->setStandardizedValue(0.5);
    auto* ticked = new QVETickMarkedSlider(page);
    // The maximum is raised before the value is set, so that 30 is within the range when it
    // arrives.
    ticked->setMaxValue(100);
    ticked->setFrame({400, 180, 200, 20});
    ticked->setStandardizedValue(30);
    // The labels are built from the slider, so it must exist first. Their strip uses the same
    // inset of 8, 400 + 8 = 408 and 200 - 16 = 184, to line up with the track, and starts 4 below
    // the slider's bottom edge at 200. Moving the slider means moving this frame too.
    auto* labels = new QVESliderTickMarkLabels(*ticked, nullptr, page);
    labels->setFrame({408, 204, 184, 14});

    auto* text = new QVETextView(QRectF(20, 230, 300, 70), page);
    text->setStandardizedValue(QStringLiteral("Once upon a time, an owl\nlearned to read the stars."));

    borderedField({340, 240, 120, 20})->setEnabled(false);
    auto* disabledSlider = new QVESlider(page);
    disabledSlider->setNumberOfTickMarks(3);
    disabledSlider->setFrame({470, 240, 120, 20});
    disabledSlider->setStandardizedValue(0.5);
    disabledSlider->setEnabled(false);
    return page;
}

const gallery::Registration kPage{"controls", "Observable controls", makePage, 10};

} // namespace
