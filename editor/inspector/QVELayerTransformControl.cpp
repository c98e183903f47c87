/*
 * Creates the size, rotation, flip and opacity widgets, places them for a given width and names
 * the key each one edits. Layout is the delicate part: the rotation field fixes the left edge of
 * the value column, while heights run downwards from the scale control, so the order of the align
 * calls matters. A finished layout is kept and reused until the width or a placed view changes.
 * Separately, each selection change decides whether the opacity widgets are enabled.
 */
#include <platform/appkit/geometry.h>
#include <library/model/QFNModel.h>
#include <editor/inspector/ControlLayout.h>
#include <editor/inspector/QVELayerTransformControl.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/buttons/QVEFlipButton.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVESlider.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPalette>

namespace {

// The linkedType() value that selectionUpdated accepts as an image layer.
constexpr quint64 kImageLinkedType = 2;
constexpr int kPercentStyle = 3;

using detail::align;
using detail::Rule;

QVELabelTextField* label(const QString& text, const QFont& font, QWidget* parent) {
    return detail::caption(text, font, parent);
}

// The layer's flip keys always read YES and the editor applies only changed values, so
// a press reports NO: every press mirrors the layers once.
class MirrorButton : public QVEFlipButton {
public:
    using QVEFlipButton::QVEFlipButton;
    QVariant standardizedValue() const override { return false; }
};

// Makes a borderless 32 x 20 button. If no picture has the given name, the button simply has no
// image and still takes its full place in the layout.
QVEFlipButton* flipButton(QVEFlipButton::QVEFlipButtonSide side, const QString& image, QSizeF size, QWidget* parent) {
    auto* button = new MirrorButton(parent);
    button->setSide(side);
    if (auto picture = button_images::named(image)) {
        // The size is set on a copy, so the picture held under that name keeps its own.
        auto shown = picture->copy();
        shown->setSize(size);
        button->setImage(shown);
    }
    button->setBordered(false);
    button->setPreferredContentSize({32, 20});
    // The preferred size alone is not enough: resizeInSize reads the buttons' frames and never
    // sizes them.
    appkit::setFrameSize(button, {32, 20});
    return button;
}

double maxX(QWidget* v) { return appkit::frame(v).right(); }

} // namespace

QVELayerTransformControl::QVELayerTransformControl(QWidget* parent) : QVEResizingContainer(parent) {
    const QFont& medium = QVEStyle::mediumFont();
    const QFont& small = QVEStyle::smallFont();
    sizeLabel_ = label(QStringLiteral("Size"), medium, this);
    scaleControl_ = new QVELinkedFieldControl(mediumFieldSize(), mediumMargin, QStringLiteral("Width"),
                                              QStringLiteral("Height"), 1, this);
    transformLabel_ = label(QStringLiteral("Transform"), medium, this);
    rotationField_ = new QVENumberTextField(this);
    rotationField_->setFont(medium);
    rotationField_->setUnit(QStringLiteral("°"));
    appkit::setFrameSize(rotationField_, mediumFieldSize());
    rotationSubtitle_ = label(QStringLiteral("Rotate"), small, this);
    flipLeft_ = flipButton(QVEFlipButton::left, QStringLiteral("QVEHorizontalFlipIcon"), {11, 13}, this);
    flipDivideLine_ = new QWidget(this);
    // A plain QWidget fills itself with its Window colour only when this is on; without it the
    // line would not show.
    flipDivideLine_->setAutoFillBackground(true);
    QPalette line = flipDivideLine_->palette();
    line.setColor(QPalette::Window, QColor(0x1B, 0x1C, 0x21));
    flipDivideLine_->setPalette(line);
    // As tall as the flip buttons, so centring it on them makes it span their full height.
    appkit::setFrame(flipDivideLine_, QRectF(0, 0, 1, 20));
    flipRight_ = flipButton(QVEFlipButton::right, QStringLiteral("QVEVerticalFlipIcon"), {13, 11}, this);
    flipSubtitle_ = label(QStringLiteral("Flip"), small, this);
    opacityLabel_ = label(QStringLiteral("Opacity"), medium, this);
    opacitySlider_ = new QVESliderWithFieldControl(largeFieldSize(), smallFieldSize(), mediumMargin, this);
    // The value runs from 0 to 1 while the captions below read 0 and 100, so 0.5 stands for 50.
    opacitySlider_->setMinValue(0);
    opacitySlider_->setMaxValue(1);
    opacitySlider_->setLimitFieldValue(true);
    opacitySlider_->setFieldNumberStyle(kPercentStyle);
    opacityToolTip_ = new QVEToolTip(
        QStringLiteral("Transparency of image. Only works on layers, not groups or smart objects"), this);
    opacityMinSubtitle_ = label(QStringLiteral("0"), small, this);
    opacityMaxSubtitle_ = label(QStringLiteral("100"), small, this);
    // Tab runs Width, Height, rotation, opacity.
    scaleControl_->setNextKeyView(rotationField_);
    QWidget::setTabOrder(rotationField_, opacitySlider_->field());
}

QSizeF QVELayerTransformControl::resizeInSize(const QSizeF& size) {
    // Reuse is valid only because this layout depends on nothing but the width and the subviews'
    // frames. If it comes to read anything else, pass that as the state or call dropKeptLayout
    // when it changes.
    if (const auto kept = keptLayout(size.width())) return *kept;
    const double vm = verticalControlMargin;
    appkit::setFrameOrigin(sizeLabel_, {leftMargin, largeMargin});
    QRectF scale = appkit::frame(scaleControl_);
    // Only y is final here; x waits until the rotation field has been placed beside its caption.
    appkit::setFrameOrigin(scaleControl_, {scale.x(), vm});
    align(transformLabel_, sizeLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(opacityLabel_, transformLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    // Starts the value column 14 after the "Transform" caption. The scale and opacity controls
    // copy this x, so a longer caption moves all three.
    align(rotationField_, transformLabel_, Rule::ViewMinX | Rule::ReferenceMaxX, vm);
    align(scaleControl_, rotationField_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(opacitySlider_, rotationField_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(rotationField_, scaleControl_, Rule::ViewMinY | Rule::ReferenceMaxY, 0, vm + 9);
    // The added subtitle height leaves room for the "Rotate" and "Flip" captions between the two
    // rows.
    align(opacitySlider_, rotationField_, Rule::ViewMinY | Rule::ReferenceMaxY, 0,
          vm + appkit::frame(flipSubtitle_).height());
    // Shifts the slider 7 to the left of the column. The opacity captions below align to the
    // shifted frame, so this must come before them.
    appkit::setFrameOrigin(opacitySlider_, appkit::frame(opacitySlider_).topLeft() - QPointF(vm / 2, 0));
    // The midpoint between the right edges of the rotation field and the scale control, used as
    // the centre of the left flip button. With edges at 150 and 290 it is 220, so the 32 wide
    // button starts at 204, the line at 236 and the right button at 237.
    const double between = maxX(rotationField_) + (maxX(scaleControl_) - maxX(rotationField_)) / 2;
    align(flipLeft_, rotationField_, Rule::ViewMidY | Rule::ReferenceMidY);
    appkit::setFrameOrigin(flipLeft_, {appkit::roundHalfAway(between - appkit::frame(flipLeft_).width() / 2),
                                       appkit::frame(flipLeft_).y()});
    align(flipDivideLine_, flipLeft_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    align(flipRight_, flipDivideLine_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    // The row captions get their height only now, once the controls they are centred on have their
    // final y.
    align(transformLabel_, rotationField_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(opacityLabel_, opacitySlider_, Rule::ViewMidY | Rule::ReferenceMidY);
    // Centred on the right button's left edge, which is practically the middle of the button pair.
    align(flipSubtitle_, flipRight_, Rule::ViewMidX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 0,
          tinyMargin);
    align(rotationSubtitle_, rotationField_,
          Rule::ViewMidX | Rule::ReferenceMidX | Rule::ViewMinY | Rule::ReferenceMaxY, 0, tinyMargin);
    align(opacityToolTip_, opacityLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    align(opacityMinSubtitle_, opacitySlider_,
          Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 19, -7);
    // Ends 3.5 * 20 = 70 before the control's right edge, and 7 up into its frame.
    align(opacityMaxSubtitle_, opacitySlider_,
          Rule::ViewMaxX | Rule::ReferenceMaxX | Rule::ViewMinY | Rule::ReferenceMaxY, -3.5 * hugeFieldSize().height(),
          -7);
    // The fit is evaluated before keepLayout runs, so the container geometry it records is the
    // fitted one that keptLayout compares later.
    return keepLayout(fitFrameToSubviews(size.width()), size.width());
}

QVEKeyedReceivers QVELayerTransformControl::keyedReceivers() const {
    return {
        {QStringLiteral("scale"), scaleControl_},     {QStringLiteral("defaultRotationAsDegrees"), rotationField_},
        {QStringLiteral("alpha"), opacitySlider_},    {QStringLiteral("flipHorizontal"), flipLeft_},
        {QStringLiteral("flipVertical"), flipRight_},
    };
}

void QVELayerTransformControl::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource*) {
    QList<QFNModel*> models;
    for (const foundation::ObjectRef& item : items) {
        auto* model = qobject_cast<QFNModel*>(item.get());
        if (!model) return;
        models << model;
    }
    // One model of another linked type is enough to disable opacity. For an empty selection all_of
    // is true, so opacity is enabled.
    const bool images =
        std::all_of(models.cbegin(), models.cend(), [](QFNModel* m) { return m->linkedType() == kImageLinkedType; });
    opacitySlider_->slider()->setEnabled(images);
    opacitySlider_->field()->setEnabled(images);
    opacityLabel_->setEnabled(images);
}
