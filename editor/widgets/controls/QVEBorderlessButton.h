#pragma once

// A borderless text-and-image button: title left-aligned in the book face, image left of it.

#include <editor/widgets/controls/QVEButton.h>

class QVEBorderlessButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVEBorderlessButton(QWidget* parent = nullptr);
    void configureButton() override;
};
