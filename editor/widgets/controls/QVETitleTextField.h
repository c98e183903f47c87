#pragma once

// The bold title beside inspector controls.

#include <editor/widgets/controls/QVETextField.h>

class QVETitleTextField : public QVETextField {
    Q_OBJECT
public:
    explicit QVETitleTextField(QWidget* parent = nullptr);
};
