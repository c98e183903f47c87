/*
 * Builds an image control whose single handle gets its colour slot before it is added.
 */
#include <editor/inspector/QVESinglePointControl.h>

QVESinglePointControl::QVESinglePointControl(QVEColorsSpace space, QWidget* parent)
    : QVEImageControl(parent), pointHandle_(new QVEImageControlHandle(QVEColorsSpace::unset, {16, 16})) {
    pointHandle_->setColorSpace(space);
    addHandle(pointHandle_);
}
