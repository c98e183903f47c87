#pragma once

// A plus sign on a rounded square of a chosen side, beside an optional title.

#include <editor/widgets/buttons/QVESimpleImageButton.h>

class QVEAddButton : public QVESimpleImageButton {
    Q_OBJECT
public:
    explicit QVEAddButton(QWidget* parent = nullptr);
    // The plus square made with that side.
    explicit QVEAddButton(double buttonSize, QWidget* parent = nullptr);

    // Stored only: the picture keeps the side it was made with.
    double addButtonSize() const { return addButtonSize_; }
    void setAddButtonSize(double size) { addButtonSize_ = size; }

private:
    void makeImage();

    double addButtonSize_ = 20;
};
