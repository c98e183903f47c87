/*
 * Creates the position section, lays it out and binds its parts to the model keys. The state of
 * the "Same On" switch drives the layout: it decides whether the phone row is hidden and forms,
 * with the width, the key under which a finished layout is kept. Tablet parts are placed first
 * because the phone row is aligned to them, and the phone row is wrapped before the control is
 * fitted around its subviews.
 */
#include <editor/inspector/ControlLayout.h>
#include <editor/inspector/QVELayerPositionControl.h>
#include <editor/inspector/QVEResizingWrapper.h>
#include <editor/inspector/QVESinglePointControl.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/popovers/QVEToolTip.h>

#include <cmath>

using detail::align;
using detail::frameOf;
using detail::Rule;
using detail::under;

QVELayerPositionControl::QVELayerPositionControl(QWidget* parent) : QVEResizingContainer(parent) {
    const QFont& medium = QVEStyle::mediumFont();
    const QFont& small = QVEStyle::smallFont();
    const QString px = QStringLiteral("px");
    referenceLabel_ = detail::caption(QStringLiteral("Reference Point"), medium, this);
    referencePoint_ = new QVESinglePointControl(QVEColorsSpace::referencePoint, this);
    referenceToolTip_ = new QVEToolTip(
        QStringLiteral("Point on layer that corresponds to position (useful when positioning on various devices)."),
        this);
    positionLabel_ = detail::twoLineCaption(QStringLiteral("iPad\nPosition"), medium, this);
    x_ = detail::numberField(mediumFieldSize(), px, this);
    y_ = detail::numberField(mediumFieldSize(), px, this);
    xSubtitle_ = detail::caption(QStringLiteral("X"), medium, this);
    ySubtitle_ = detail::caption(QStringLiteral("Y"), medium, this);
    switchLabel_ = detail::caption(QStringLiteral("Same On:"), small, this);
    sameOn_ = new QVESwitchButton(this);
    phoneSubtitle_ = detail::caption(QStringLiteral("iPhone"), small, this);
    phoneSection_ = new QVEResizingWrapper(this);
    // The phone row's label, fields and subtitles are children of the section, so hiding the
    // section hides them together. The "iPhone" caption above belongs to the switch and stays
    // visible.
    phoneLabel_ = detail::twoLineCaption(QStringLiteral("iPhone\nPosition"), medium, phoneSection_);
    phoneX_ = detail::numberField(mediumFieldSize(), px, phoneSection_);
    phoneY_ = detail::numberField(mediumFieldSize(), px, phoneSection_);
    phoneXSubtitle_ = detail::caption(QStringLiteral("X"), medium, phoneSection_);
    phoneYSubtitle_ = detail::caption(QStringLiteral("Y"), medium, phoneSection_);
    QWidget::setTabOrder(x_, y_);
    QWidget::setTabOrder(y_, phoneX_);
    QWidget::setTabOrder(phoneX_, phoneY_);
}

QSizeF QVELayerPositionControl::resizeInSize(const QSizeF& size) {
    const double w = size.width(), vm = verticalControlMargin;
    // The switch shows or hides the phone row.
    const auto same = quint64(sameOn_->state() == QVEButton::On);
    // A layout kept for this width and switch state is returned without moving anything, so
    // whatever else changes sizes in here has to drop the kept layout first.
    if (const auto kept = keptLayout(w, same)) return *kept;
    // The phone row is laid out in the control's own coordinates, then wrapped.
    appkit::setFrame(phoneSection_, QRectF(0, 0, std::max(w, 1.0), 1));

    appkit::setFrameOrigin(referencePoint_, {std::round((w - frameOf(referencePoint_).width()) * 0.5), vm - 8});
    align(referenceLabel_, referencePoint_, Rule::ViewMidY | Rule::ReferenceMidY);
    detail::setX(referenceLabel_, leftMargin);
    align(referenceToolTip_, referenceLabel_,
          Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    // Labels before the fields placed against them, so the first layout is already right.
    align(positionLabel_, referenceLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    // This label has a different parent, but the section was just put at 0, 0, so both coordinate
    // systems coincide.
    align(phoneLabel_, positionLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    // Starts the field vm past the label's right edge: a label at x 20 that is 60 wide, with a vm
    // of 10, puts it at 90.
    align(x_, positionLabel_, Rule::ViewMinX | Rule::ReferenceMinX, frameOf(positionLabel_).width() + vm);
    align(x_, referencePoint_, Rule::ViewMinY | Rule::ReferenceMaxY, 0, vm - 8);
    under(xSubtitle_, x_, tinyMargin);
    align(y_, x_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMinY | Rule::ReferenceMinY, mediumMargin);
    under(ySubtitle_, y_, tinyMargin);
    // The label gets its height last, because the field it centres on had none until now.
    align(positionLabel_, x_, Rule::ViewMidY | Rule::ReferenceMidY);

    const double subtitleWidth = std::max(0.0, frameOf(phoneSubtitle_).width());
    align(sameOn_, referencePoint_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMaxY | Rule::ReferenceMaxY,
          subtitleWidth + largeMargin);
    under(phoneSubtitle_, sameOn_, smallMargin);
    align(switchLabel_, sameOn_, Rule::ViewMidX | Rule::ReferenceMidX | Rule::ViewMaxY | Rule::ReferenceMinY, 0,
          -smallMargin);

    phoneSection_->setHidden(same);
    // A hidden phone row shares the tablet fields' bottom edge and so adds no height. A shown one
    // also clears the X subtitle: with x_ ending at 100, a vm of 10 and a subtitle 14 high, it
    // starts at 124.
    if (same)
        align(phoneX_, x_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMaxY | Rule::ReferenceMaxY);
    else
        align(phoneX_, x_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 0,
              vm + frameOf(xSubtitle_).height());
    align(phoneY_, phoneX_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMinY | Rule::ReferenceMinY, mediumMargin);
    under(phoneXSubtitle_, phoneX_, tinyMargin);
    under(phoneYSubtitle_, phoneY_, tinyMargin);
    align(phoneLabel_, phoneX_, Rule::ViewMidY | Rule::ReferenceMidY);
    // Replaces the section's provisional height of 1, so it must come before fitFrameToSubviews()
    // measures the subviews.
    phoneSection_->wrapSubviews();
    return keepLayout(fitFrameToSubviews(w), w, same);
}

// The switch is bound to the "inactive" flag, so On means that the phone has no position of its
// own, matching the row hidden in resizeInSize().
QVEKeyedReceivers QVELayerPositionControl::keyedReceivers() const {
    return {
        {QStringLiteral("scaledLocationX"), x_},
        {QStringLiteral("scaledLocationY"), y_},
        {QStringLiteral("scaledLocationPhoneInactive"), sameOn_},
        {QStringLiteral("scaledLocationPhoneX"), phoneX_},
        {QStringLiteral("scaledLocationPhoneY"), phoneY_},
        {QStringLiteral("referencePoint"), referencePoint_->pointHandle()},
    };
}

QVEControlList QVELayerPositionControl::thumbnailDisplayingControls() const { return {referencePoint_}; }
