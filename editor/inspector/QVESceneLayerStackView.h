#pragma once

// The stack for selected layers: the linking control alone in an untitled section, then
// "Properties", "Position", "Rotation", "Parallax" and "Ambient Motion", then "Sprite Tiles"
// for image layers and "Character" (the talking-character switch, the expressions and the
// active expression) for group layers. The titled sections hide while the root model
// being edited is among the selected items.

#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVEControlStackView.h>

class QVELayerActiveExpressionControl;
class QVELayerAmbientAnimationControl;
class QVELayerCharacterControl;
class QVELayerLinkingControl;
class QVELayerParallaxControl;
class QVELayerPositionControl;
class QVELayerRotationControl;
class QVELayerSpriteTileControl;
class QVELayerTransformControl;

class QVESceneLayerStackView : public QVEControlStackView {
    Q_OBJECT
public:
    explicit QVESceneLayerStackView(QWidget* parent = nullptr);

    // True once a selected item is a model without a parent: the root being edited.
    static bool hideIfNotRootItem(const QVEItemList& items);

    QVELayerLinkingControl* linkingControl() const { return linking_; }
    QVELayerTransformControl* transformControl() const { return transform_; }
    QVELayerPositionControl* positionControl() const { return position_; }
    QVELayerRotationControl* rotationControl() const { return rotation_; }
    QVELayerParallaxControl* parallaxControl() const { return parallax_; }
    QVELayerAmbientAnimationControl* ambientControl() const { return ambient_; }
    QVELayerSpriteTileControl* spriteTileControl() const { return spriteTiles_; }
    QVELayerCharacterControl* characterControl() const { return character_; }
    QVELayerActiveExpressionControl* activeExpressionControl() const { return activeExpression_; }

private:
    QVEControlStackSection* titledSection(const QString& title, QWidget* control, bool divider);

    QVELayerLinkingControl* linking_;
    QVELayerTransformControl* transform_;
    QVELayerPositionControl* position_;
    QVELayerRotationControl* rotation_;
    QVELayerParallaxControl* parallax_;
    QVELayerAmbientAnimationControl* ambient_;
    QVELayerSpriteTileControl* spriteTiles_;
    QVELayerCharacterControl* character_;
    QVELayerActiveExpressionControl* activeExpression_;
};
