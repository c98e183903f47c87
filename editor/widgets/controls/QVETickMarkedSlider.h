#pragma once

// A slider preset to eleven tick marks, taking tick-mark values only.

#include <editor/widgets/controls/QVESlider.h>

class QVETickMarkedSlider : public QVESlider {
    Q_OBJECT
public:
    explicit QVETickMarkedSlider(QWidget* parent = nullptr);
};
