#pragma once

// The stack for selected layers: the linking control alone in an untitled section,
// then "Properties" with the transform control; "Sprite Tiles" for image layers and
// "Character" (the talking-character switch, expressions and the active expression) for
// group layers.

#include <editor/inspector/QVEControlStackView.h>

class QVELayerActiveExpressionControl;
class QVELayerCharacterControl;
class QVELayerLinkingControl;
class QVELayerSpriteTileControl;
class QVELayerTransformControl;

class QVESceneLayerStackView : public QVEControlStackView {
    Q_OBJECT
public:
    explicit QVESceneLayerStackView(QWidget* parent = nullptr);

    QVELayerLinkingControl* linkingControl() const { return linking_; }
    QVELayerTransformControl* transformControl() const { return transform_; }
    QVELayerSpriteTileControl* spriteTileControl() const { return spriteTiles_; }
    QVELayerCharacterControl* characterControl() const { return character_; }
    QVELayerActiveExpressionControl* activeExpressionControl() const { return activeExpression_; }

private:
    QVELayerLinkingControl* linking_;
    QVELayerTransformControl* transform_;
    QVELayerSpriteTileControl* spriteTiles_;
    QVELayerCharacterControl* character_;
    QVELayerActiveExpressionControl* activeExpression_;
};
