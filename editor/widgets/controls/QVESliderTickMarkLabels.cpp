/*
 * Shows the lowest, middle and highest value of a slider in three labels spread over a strip. The
 * constructor reads the slider once, so its range and ticks must be set beforehand. It fits each
 * label's width to its text, and setFrame reads those widths back to place the labels.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVESlider.h>
#include <editor/widgets/controls/QVESliderTickMarkLabels.h>

#include <QFontMetricsF>
#include <QLocale>

#include <cmath>

QVESliderTickMarkLabels::QVESliderTickMarkLabels(QWidget* parent)
    : View(parent), minLabel_(new QVELabelTextField(this)), midLabel_(new QVELabelTextField(this)),
      maxLabel_(new QVELabelTextField(this)) {
    // Each new label goes behind the existing ones.
    midLabel_->lower();
    maxLabel_->lower();
}

QVESliderTickMarkLabels::QVESliderTickMarkLabels(const QVESlider& slider, ValueStringConversion conversion,
                                                 QWidget* parent)
    : QVESliderTickMarkLabels(parent) {
    // Labels are filled just for a slider that snaps to ticks, has at least one and spans a real
    // range.
    if (!(slider.maxValue() > slider.minValue() && slider.allowsTickMarkValuesOnly() &&
          slider.numberOfTickMarks() >= 1))
        return;
    // The default writes the shortest digits that read back as the same double, so 0.1 stays 0.1.
    if (!conversion) conversion = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    minLabel_->setText(conversion(slider.minValue()));
    midLabel_->setText(conversion((slider.minValue() + slider.maxValue()) * 0.5));
    maxLabel_->setText(conversion(slider.maxValue()));
    // Each label as wide as its text, so the strip can place it by its width.
    for (QVELabelTextField* label : {minLabel_, midLabel_, maxLabel_})
        appkit::setFrameSize(label, QSizeF(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())) + 4,
                                           appkit::frame(label).height()));
}

void QVESliderTickMarkLabels::setFrame(const QRectF& frame) {
    const double w = frame.width();
    const double h = frame.height();
    const double minWidth = appkit::frame(minLabel_).width();
    const double midWidth = appkit::frame(midLabel_).width();
    const double maxWidth = appkit::frame(maxLabel_).width();
    appkit::setFrame(minLabel_, QRectF(0, 0, minWidth, h));
    // In a strip 200 wide, labels of 20, 30 and 40 start at 0, 85 and 160. These are the strip's
    // own coordinates, so the frame's origin matters just to the last call.
    appkit::setFrame(midLabel_, QRectF(w / 2 - midWidth / 2, 0, midWidth, h));
    appkit::setFrame(maxLabel_, QRectF(w - maxWidth, 0, maxWidth, h));
    appkit::setFrame(this, frame);
}
