#pragma once

// The stack for selected layers: the linking control alone in an untitled section,
// then "Properties" with the transform control.

#include <editor/inspector/QVEControlStackView.h>

class QVELayerLinkingControl;
class QVELayerTransformControl;

class QVESceneLayerStackView : public QVEControlStackView {
    Q_OBJECT
public:
    explicit QVESceneLayerStackView(QWidget* parent = nullptr);

    QVELayerLinkingControl* linkingControl() const { return linking_; }
    QVELayerTransformControl* transformControl() const { return transform_; }

private:
    QVELayerLinkingControl* linking_;
    QVELayerTransformControl* transform_;
};
