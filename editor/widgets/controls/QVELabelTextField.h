#pragma once

// The grey caption beside inspector controls: left-aligned, not editable.

#include <editor/widgets/controls/QVETextField.h>

class QVELabelTextField : public QVETextField {
    Q_OBJECT
public:
    explicit QVELabelTextField(QWidget* parent = nullptr);
    // The frame takes the text's size (with the field's inset).
    void sizeToFit();
    // A caption is as wide as its text unless a preferred width says otherwise, so
    // constraints that centre it keep its size.
    QSizeF intrinsicContentSize() const override;
};
