#include <library/model/QFNSceneLayerModel.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVELayerActiveExpressionControl.h>
#include <editor/inspector/QVELayerCharacterControl.h>
#include <editor/inspector/QVELayerLinkingControl.h>
#include <editor/inspector/QVELayerSpriteTileControl.h>
#include <editor/inspector/QVELayerTransformControl.h>
#include <editor/inspector/QVESceneLayerStackView.h>

namespace {

constexpr quint64 kImageLinkedType = 2;

// A rule that hides a section unless every selected item is a layer of that kind.
QVEControlStackSection::HideRule unlessEvery(bool (*kind)(const QFNSceneLayerModel&)) {
    return [kind](const QVEItemList& items) {
        for (const foundation::ObjectRef& item : items) {
            auto* layer = dynamic_cast<const QFNSceneLayerModel*>(item.get());
            if (!layer || !kind(*layer)) return true;
        }
        return items.isEmpty();
    };
}

// An image layer can be cut into sprite tiles; a group can talk, its sublayers being
// the mouths and eyes of its expressions.
bool isImageLayer(const QFNSceneLayerModel& layer) {
    return layer.linkedType() == kImageLinkedType && layer.submodels().isEmpty();
}
bool isGroupLayer(const QFNSceneLayerModel& layer) { return !layer.submodels().isEmpty(); }

} // namespace

QVESceneLayerStackView::QVESceneLayerStackView(QWidget* parent) : QVEControlStackView(parent) {
    QVEControlStackSection* linked = addStackSectionWithTitle(QString(), false);
    linking_ = new QVELayerLinkingControl();
    linking_->setInset({7, 16});
    addStackView(linking_);
    setLinkedStackSection(linked);
    QVEControlStackSection* properties = addStackSectionWithTitle(QStringLiteral("Properties"));
    transform_ = new QVELayerTransformControl();
    addStackView(transform_);
    properties->setIsCollapsed(false);

    QVEControlStackSection* sprite = addStackSectionWithTitle(QStringLiteral("Sprite Tiles"));
    spriteTiles_ = new QVELayerSpriteTileControl();
    addStackView(spriteTiles_);
    sprite->setShouldHideModifier(unlessEvery(isImageLayer));
    QVEControlStackSection* character = addStackSectionWithTitle(QStringLiteral("Character"));
    character_ = new QVELayerCharacterControl();
    addStackView(character_);
    activeExpression_ = new QVELayerActiveExpressionControl();
    addStackView(activeExpression_);
    character->setShouldHideModifier(unlessEvery(isGroupLayer));
}
