/*
 * Applies two settings at construction and leaves everything else to QVESlider.
 */
#include <editor/widgets/controls/QVETickMarkedSlider.h>

QVETickMarkedSlider::QVETickMarkedSlider(QWidget* parent) : QVESlider(parent) {
    setAllowsTickMarkValuesOnly(true);
    setNumberOfTickMarks(11);
}
