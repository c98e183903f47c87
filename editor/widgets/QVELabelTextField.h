#pragma once

// The grey caption beside inspector controls: left-aligned, not editable.

#include <editor/widgets/QVETextField.h>

class QVELabelTextField : public QVETextField {
    Q_OBJECT
public:
    explicit QVELabelTextField(QWidget* parent = nullptr);
};
