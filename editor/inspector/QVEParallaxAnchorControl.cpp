#include <editor/inspector/QVEParallaxAnchorControl.h>

QVEParallaxAnchorControl::QVEParallaxAnchorControl(QWidget* parent)
    : QVEImageControl(parent), point_(new QVEImageControlHandle(QVEColorsSpace::parallax1Dimension, {16, 16})),
      line_(new QVEImageControlHandle(QVEColorsSpace::parallax2Dimension, {16, 16})),
      plane_(new QVEImageControlHandle(QVEColorsSpace::parallax3Dimension, {16, 16})) {
    // Each added handle goes on top of those before it.
    addHandle(plane_);
    addHandle(line_);
    addHandle(point_);
}
