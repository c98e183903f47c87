/*
 * Builds the captions, tips and input controls for a looping motion, lays them out in rows and
 * maps value keys to the controls that edit them. The constructor creates the children and the tab
 * order; resizeInSize() then places them as a chain in which rows hang from controls placed
 * earlier, so the order of the align calls is part of the layout. No value is stored here:
 * keyedReceivers() hands out the input controls, and values go straight to them.
 */
#include <editor/inspector/ControlLayout.h>
#include <editor/inspector/QVELayerAmbientAnimationControl.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVESlider.h>
#include <editor/widgets/customdrawn/QVECurveEditor.h>
#include <editor/widgets/popovers/QVEToolTip.h>

using detail::align;
using detail::frameOf;
using detail::Rule;
using detail::under;

namespace {

// Shared by duration and rotation, so both have the same slider and field sizes and differ only in
// range and unit.
QVESliderWithFieldControl* sliderWithField(double min, double max, const QString& unit, QWidget* parent) {
    using C = QVEResizingContainer;
    auto* control = new QVESliderWithFieldControl({C::largeFieldSize().width(), C::textFieldHeight},
                                                  C::smallFieldSize(), C::smallMargin, parent);
    control->setMinValue(min);
    control->setMaxValue(max);
    control->setUnit(unit);
    return control;
}

} // namespace

QVELayerAmbientAnimationControl::QVELayerAmbientAnimationControl(QWidget* parent) : QVEResizingContainer(parent) {
    const QFont& medium = QVEStyle::mediumFont();
    const QFont& small = QVEStyle::smallFont();
    durationLabel_ = detail::caption(QStringLiteral("Duration"), medium, this);
    durationTip_ = new QVEToolTip(QStringLiteral("Length of the ambient motion loop."), this);
    // The 0s and 3s captions are fixed text, so a change of this range needs them changed too.
    durationSlider_ = sliderWithField(0, 3, QStringLiteral("s"), this);
    durationMinSubtitle_ = detail::caption(QStringLiteral("0s"), small, this);
    durationMaxSubtitle_ = detail::caption(QStringLiteral("3s"), small, this);
    scaleLabel_ = detail::caption(QStringLiteral("Scale"), medium, this);
    scaleControl_ = new QVELinkedFieldControl(mediumFieldSize(), mediumMargin, QStringLiteral("Width"),
                                              QStringLiteral("Height"), 1, this);
    translateLabel_ = detail::caption(QStringLiteral("Movement"), medium, this);
    translateTip_ = new QVEToolTip(QStringLiteral("How much position changes left/right and up/down."), this);
    translateX_ = detail::numberField(mediumFieldSize(), QString(), this);
    translateY_ = detail::numberField(mediumFieldSize(), QString(), this);
    subtitleX_ = detail::caption(QStringLiteral("X"), small, this);
    subtitleY_ = detail::caption(QStringLiteral("Y"), small, this);
    rotationLabel_ = detail::caption(QStringLiteral("Rotation"), medium, this);
    // The range is in degrees, as the receiver key for rotation says; the -90° and 90° captions
    // repeat it by hand.
    rotationSlider_ = sliderWithField(-90, 90, QStringLiteral("°"), this);
    rotationMinSubtitle_ = detail::caption(QStringLiteral("-90°"), small, this);
    rotationMaxSubtitle_ = detail::caption(QStringLiteral("90°"), small, this);
    timeCurveLabel_ = detail::caption(QStringLiteral("Timing"), medium, this);
    timeCurveEditor_ = new QVECurveEditor(QRectF(), this);
    offsetLabel_ = detail::twoLineCaption(QStringLiteral("Animation\nOffset"), medium, this);
    offsetTip_ = new QVEToolTip(QStringLiteral("Changes the start time relative to other ambient motions."), this);
    offsetSlider_ = new QVESlider(this);
    // The slider runs from 0 to 1 while its captions read -50% to 50%, so 0.5 stands at the middle
    // tick and reads as no offset, and 0.75 reads as 25%.
    offsetSlider_->setMinValue(0);
    offsetSlider_->setMaxValue(1);
    offsetSlider_->setNumberOfTickMarks(3);
    offsetSlider_->setPreferredContentSize({largeFieldSize().width(), textFieldHeight});
    offsetMinSubtitle_ = detail::caption(QStringLiteral("-50%"), small, this);
    offsetMaxSubtitle_ = detail::caption(QStringLiteral("50%"), small, this);
    // Tab: duration, scale width and height, movement x and y, rotation.
    QWidget::setTabOrder(durationSlider_->firstKeyView(), scaleControl_->leftField());
    QWidget::setTabOrder(scaleControl_->leftField(), scaleControl_->rightField());
    QWidget::setTabOrder(scaleControl_->rightField(), translateX_);
    QWidget::setTabOrder(translateX_, translateY_);
    // The chain ends here: the curve editor and the offset slider are not given a place in it.
    QWidget::setTabOrder(translateY_, rotationSlider_->firstKeyView());
}

QSizeF QVELayerAmbientAnimationControl::resizeInSize(const QSizeF& size) {
    const double w = size.width(), vm = verticalControlMargin;
    // Moves the right-hand captions of the two sliders with a field leftwards, from the far edge
    // of the whole control back towards the slider part.
    const double subtitleInset = 3.5 * hugeFieldSize().height();
    // Starts the view where the reference ends. A positive offset then adds a gap and a negative
    // one makes them overlap, so -7 puts a caption 7 points inside the slider's frame.
    const auto minY = Rule::ViewMinY | Rule::ReferenceMaxY;
    appkit::setFrameOrigin(durationLabel_, {leftMargin, largeMargin});
    align(durationTip_, durationLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    align(durationSlider_, durationLabel_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMidY | Rule::ReferenceMidY,
          labelColumnWidth);
    align(durationMinSubtitle_, durationSlider_, Rule::ViewMinX | Rule::ReferenceMinX | minY, 12, -7);
    align(durationMaxSubtitle_, durationSlider_, Rule::ViewMaxX | Rule::ReferenceMaxX | minY, -subtitleInset, -7);
    align(scaleControl_, durationSlider_, Rule::ViewMinX | Rule::ReferenceMinX | minY, 0, vm);
    // Row captions take their left edge from the first label and their vertical middle from their
    // own control, in two calls, so the control has to be placed first.
    align(scaleLabel_, durationLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(scaleLabel_, scaleControl_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(translateX_, scaleControl_, Rule::ViewMinX | Rule::ReferenceMinX | minY, 0, 2 * vm);
    under(subtitleX_, translateX_, tinyMargin);
    align(translateY_, translateX_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMinY | Rule::ReferenceMinY,
          mediumMargin);
    under(subtitleY_, translateY_, tinyMargin);
    align(translateLabel_, durationLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(translateLabel_, translateX_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(translateTip_, translateLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    align(rotationSlider_, durationSlider_, Rule::ViewMidX | Rule::ReferenceMidX);
    // The slider's middle, not its edge, lies 2 * vm beyond the field; the X and Y captions sit in
    // the space between.
    align(rotationSlider_, translateX_, Rule::ViewMidY | Rule::ReferenceMaxY, 0, 2 * vm);
    align(rotationLabel_, durationLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(rotationLabel_, rotationSlider_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(rotationMinSubtitle_, rotationSlider_, Rule::ViewMinX | Rule::ReferenceMinX | minY, 14, -7);
    align(rotationMaxSubtitle_, rotationSlider_, Rule::ViewMaxX | Rule::ReferenceMaxX | minY, -subtitleInset, -7);
    align(timeCurveLabel_, rotationLabel_, Rule::ViewMinX | Rule::ReferenceMinX | minY, 0, 2 * vm);
    // The editor is created with an empty rectangle. It gets its size before the offset row is
    // aligned, because that row starts from the editor's far edge.
    appkit::setFrameSize(timeCurveEditor_, {timeCurveEditorWidth, timeCurveEditorHeight});
    align(timeCurveEditor_, timeCurveLabel_, minY, 0, mediumMargin);
    align(timeCurveEditor_, timeCurveLabel_, Rule::ViewMinX | Rule::ReferenceMinX, vm);
    align(offsetSlider_, rotationSlider_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(offsetSlider_, timeCurveEditor_, minY, 0, vm);
    align(offsetLabel_, durationLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(offsetLabel_, offsetSlider_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(offsetTip_, offsetLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    align(offsetMinSubtitle_, offsetSlider_, Rule::ViewMinX | Rule::ReferenceMinX | minY, -4, -7);
    // This slider has no number field beside it, so the caption can end at the control's own edge.
    align(offsetMaxSubtitle_, offsetSlider_, Rule::ViewMaxX | Rule::ReferenceMaxX | minY, 0, -5);
    // Comes last, since the fit depends on where the children ended up.
    return fitFrameToSubviews(w);
}

// Both scale fields share one key through their linked control, while the two movement fields have
// a key each.
QVEKeyedReceivers QVELayerAmbientAnimationControl::keyedReceivers() const {
    return {
        {QStringLiteral("duration"), durationSlider_},
        {QStringLiteral("timeOffsetMultiple"), offsetSlider_},
        {QStringLiteral("timingControlPoints"), timeCurveEditor_},
        {QStringLiteral("translateXAnimation"), translateX_},
        {QStringLiteral("translateYAnimation"), translateY_},
        {QStringLiteral("scaleAnimation"), scaleControl_},
        {QStringLiteral("rotateAngleAnimationDegrees"), rotationSlider_},
    };
}
