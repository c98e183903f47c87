#pragma once

// An image control with one 16-point handle in the given colour slot: the reference
// point or the anchor point of a layer. Its owner publishes the handle as the bound
// control of the model key.

#include <editor/inspector/QVEImageControl.h>

class QVESinglePointControl : public QVEImageControl {
    Q_OBJECT
public:
    explicit QVESinglePointControl(QVEColorsSpace space, QWidget* parent = nullptr);

    QVEImageControlHandle* pointHandle() const { return pointHandle_; }

private:
    QVEImageControlHandle* pointHandle_;
};
