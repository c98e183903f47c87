/*
 * Creates the rotation section: an anchor point on the thumbnail and sliders for angle limits,
 * ease of movement and resistance. The constructor fixes ranges and captions, resizeInSize()
 * stacks the rows from top to bottom, and keyedReceivers() ties the parts to the model. The moment
 * slider differs from the plain one in its own range and in the sign of the value it gives out.
 */
#include <editor/inspector/ControlLayout.h>
#include <editor/inspector/QVELayerRotationControl.h>
#include <editor/inspector/QVESinglePointControl.h>
#include <editor/widgets/customdrawn/QVETwoHandleSlider.h>
#include <editor/widgets/popovers/QVEToolTip.h>

#include <cmath>

using detail::align;
using detail::frameOf;
using detail::Rule;

// Five ticks over 0 to 2 stand 0.5 apart. The range is set here, so the owning control does not
// set it again.
QVEMomentOfInertiaSlider::QVEMomentOfInertiaSlider(QWidget* parent) : QVESlider(parent) {
    setNumberOfTickMarks(5);
    setMinValue(0);
    setMaxValue(2);
}

// The position is handed out negated: a knob at 1.5 yields -1.5, and the whole range reads as 0
// down to -2.
QVariant QVEMomentOfInertiaSlider::standardizedValue() const { return -doubleValue(); }

QVELayerRotationControl::QVELayerRotationControl(QWidget* parent) : QVEResizingContainer(parent) {
    const QFont& medium = QVEStyle::mediumFont();
    const QFont& small = QVEStyle::smallFont();
    anchorLabel_ = detail::caption(QStringLiteral("Anchor Point"), medium, this);
    anchorPoint_ = new QVESinglePointControl(QVEColorsSpace::anchorPoint, this);
    anchorToolTip_ = new QVEToolTip(QStringLiteral("Point on layer around which the layer rotates."), this);
    limitLabel_ = detail::caption(QStringLiteral("Angle Limits"), medium, this);
    limitSlider_ = new QVETwoHandleSlider(this);
    limitSlider_->setMinSubtitle(QStringLiteral("Min"));
    limitSlider_->setMaxSubtitle(QStringLiteral("Max"));
    // Three ticks over -180 to 180 mark both ends and zero.
    limitSlider_->setNumberOfTickMarks(3);
    limitSlider_->setUnit(QStringLiteral("°"));
    limitSlider_->setMinValue(-180);
    limitSlider_->setMaxValue(180);
    momentLabel_ = detail::twoLineCaption(QStringLiteral("Ease of\nMovement"), medium, this);
    momentSlider_ = new QVEMomentOfInertiaSlider(this);
    momentMinSubtitle_ = detail::caption(QStringLiteral("Light"), small, this);
    momentMaxSubtitle_ = detail::caption(QStringLiteral("Heavy"), small, this);
    resistanceLabel_ = detail::caption(QStringLiteral("Resistance"), medium, this);
    resistanceSlider_ = new QVESlider(this);
    // Five ticks over 0 to 1 stand 0.25 apart.
    resistanceSlider_->setNumberOfTickMarks(5);
    resistanceSlider_->setMinValue(0);
    resistanceSlider_->setMaxValue(1);
    resistanceMinSubtitle_ = detail::caption(QStringLiteral("Low"), small, this);
    resistanceMaxSubtitle_ = detail::caption(QStringLiteral("High"), small, this);
}

// Sizes are set before anything is aligned, since the alignments below use the sliders' edges and
// centres. The shared width of 185 lets the three sliders end at the same x as well as start
// there.
QSizeF QVELayerRotationControl::resizeInSize(const QSizeF& size) {
    const double w = size.width(), vm = verticalControlMargin;
    limitSlider_->setPreferredContentSize({185, -1});
    momentSlider_->setPreferredContentSize({185, textFieldHeight});
    resistanceSlider_->setPreferredContentSize({185, textFieldHeight});
    appkit::setFrameOrigin(anchorPoint_, {std::round((w - frameOf(anchorPoint_).width()) * 0.5), vm - 8});
    align(anchorLabel_, anchorPoint_, Rule::ViewMidY | Rule::ReferenceMidY);
    detail::setX(anchorLabel_, leftMargin);
    align(anchorToolTip_, anchorLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    align(limitLabel_, anchorLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(limitLabel_, anchorPoint_, Rule::ViewMinY | Rule::ReferenceMaxY, 0, vm - 8);
    // This slider's left edge depends on the width of its label and sets the column for the two
    // sliders below, so it has to be placed before them.
    align(limitSlider_, limitLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMinY | Rule::ReferenceMinY,
          smallMargin, -smallMargin);
    align(momentLabel_, anchorLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(momentLabel_, limitSlider_, Rule::ViewMinY | Rule::ReferenceMaxY, 0, vm - 2);
    align(momentSlider_, limitSlider_, Rule::ViewMinX | Rule::ReferenceMinX);
    // The label already has its place under the limit slider, and the slider centres on it; the
    // "Light" and "Heavy" captions then hang from the slider.
    align(momentSlider_, momentLabel_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(momentMinSubtitle_, momentSlider_,
          Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 3, -2);
    align(momentMaxSubtitle_, momentSlider_,
          Rule::ViewMaxX | Rule::ReferenceMaxX | Rule::ViewMinY | Rule::ReferenceMaxY, 0, -2);
    align(resistanceLabel_, anchorLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    // The gap is twice vm because the captions of the moment slider lie in between.
    align(resistanceLabel_, momentSlider_, Rule::ViewMinY | Rule::ReferenceMaxY, 0, 2 * vm);
    align(resistanceSlider_, limitSlider_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(resistanceSlider_, resistanceLabel_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(resistanceMinSubtitle_, resistanceSlider_,
          Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 7, -2);
    align(resistanceMaxSubtitle_, resistanceSlider_,
          Rule::ViewMaxX | Rule::ReferenceMaxX | Rule::ViewMinY | Rule::ReferenceMaxY, -5, -2);
    return fitFrameToSubviews(w);
}

// The anchor key goes to the point's handle, while thumbnailDisplayingControls() returns the whole
// control around it. Both angle limits travel under one key, so the two-handle slider receives
// them as a single value.
QVEKeyedReceivers QVELayerRotationControl::keyedReceivers() const {
    return {
        {QStringLiteral("anchorPoint"), anchorPoint_->pointHandle()},
        {QStringLiteral("rotationLimitDegrees"), limitSlider_},
        {QStringLiteral("momentOfInertia"), momentSlider_},
        {QStringLiteral("dampingCoefficient"), resistanceSlider_},
    };
}

QVEControlList QVELayerRotationControl::thumbnailDisplayingControls() const { return {anchorPoint_}; }
