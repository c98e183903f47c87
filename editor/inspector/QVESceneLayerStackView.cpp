/*
 * Builds the inspector sections for selected layers and decides when they hide. The constructor
 * adds them top to bottom, and since the calls that add a view name no section, their order fixes
 * which section it lands in. A hide rule is a function of the selected items that returns true to
 * hide. The titled sections start with the root rule, and the two that suit one kind of layer then
 * get a rule made by unlessEvery.
 */
#include <library/model/QFNSceneLayerModel.h>
#include <editor/inspector/QVELayerAmbientAnimationControl.h>
#include <editor/inspector/QVELayerCharacterControl.h>
#include <editor/inspector/QVELayerLinkingControl.h>
#include <editor/inspector/QVELayerParallaxControl.h>
#include <editor/inspector/QVELayerPositionControl.h>
#include <editor/inspector/QVELayerRotationControl.h>
#include <editor/inspector/QVELayerSpriteTileControl.h>
#include <editor/inspector/QVELayerTransformControl.h>
#include <editor/inspector/QVESceneLayerStackView.h>

#include <algorithm>

namespace {

constexpr quint64 kImageLinkedType = 2;

// Hidden unless every selected item is a layer of that kind (and never for the root).
QVEControlStackSection::HideRule unlessEvery(bool (*kind)(const QFNSceneLayerModel&)) {
    // The rule keeps its own copy of the function pointer, so it can be called long after this
    // function has returned. It repeats the root check, so it holds without the rule set by
    // titledSection.
    return [kind](const QVEItemList& items) {
        if (items.isEmpty() || QVESceneLayerStackView::hideIfNotRootItem(items)) return true;
        for (const foundation::ObjectRef& item : items) {
            // An item that is no layer casts to null and hides the section. Two image layers and
            // one group therefore hide both kinds of section.
            auto* layer = qobject_cast<const QFNSceneLayerModel*>(item.get());
            if (!layer || !kind(*layer)) return true;
        }
        return false;
    };
}

// An image layer can be cut into sprite tiles; a group can talk, its sublayers being
// the mouths and eyes of its expressions.
bool isImageLayer(const QFNSceneLayerModel& layer) {
    // Requiring no submodels keeps the two kinds apart: a layer with submodels counts as a group
    // whatever its linked type.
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
    transform_ = new QVELayerTransformControl();
    titledSection(QStringLiteral("Properties"), transform_, false)->setIsCollapsed(false);
    position_ = new QVELayerPositionControl();
    titledSection(QStringLiteral("Position"), position_, true)->setIsCollapsed(false);
    rotation_ = new QVELayerRotationControl();
    titledSection(QStringLiteral("Rotation"), rotation_, true);
    parallax_ = new QVELayerParallaxControl();
    titledSection(QStringLiteral("Parallax"), parallax_, true);
    ambient_ = new QVELayerAmbientAnimationControl();
    titledSection(QStringLiteral("Ambient Motion"), ambient_, true);
    spriteTiles_ = new QVELayerSpriteTileControl();
    titledSection(QStringLiteral("Sprite Tiles"), spriteTiles_, true)->setShouldHideModifier(unlessEvery(isImageLayer));
    character_ = new QVELayerCharacterControl();
    QVEControlStackSection* character = titledSection(QStringLiteral("Character"), character_, true);
    character->setShouldHideModifier(unlessEvery(isGroupLayer));
    // Borrowed from the character control, which must therefore be created first.
    activeExpression_ = character_->activeExpressionControl();
}

QVEControlStackSection* QVESceneLayerStackView::titledSection(const QString& title, QWidget* control, bool divider) {
    QVEControlStackSection* section = addStackSectionWithTitle(title);
    section->setShouldHideModifier(&QVESceneLayerStackView::hideIfNotRootItem);
    if (divider) addStackRowWithDividerAbove(true);
    addStackView(control);
    return section;
}

bool QVESceneLayerStackView::hideIfNotRootItem(const QVEItemList& items) {
    // With no items any_of gives false, so an empty selection hides nothing here, whereas the
    // rules from unlessEvery hide on it. Items that are not models are passed over.
    return std::any_of(items.cbegin(), items.cend(), [](const foundation::ObjectRef& item) {
        auto* model = qobject_cast<QFNModel*>(item.get());
        return model && !model->parentModel();
    });
}
