#include <library/model/QFNModel.h>
#include <editor/inspector/QVELayerAmbientAnimationControl.h>
#include <editor/inspector/QVELayerLinkingControl.h>
#include <editor/inspector/QVELayerParallaxControl.h>
#include <editor/inspector/QVELayerPositionControl.h>
#include <editor/inspector/QVELayerRotationControl.h>
#include <editor/inspector/QVELayerTransformControl.h>
#include <editor/inspector/QVESceneLayerStackView.h>

#include <algorithm>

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
}

QVEControlStackSection* QVESceneLayerStackView::titledSection(const QString& title, QWidget* control, bool divider) {
    QVEControlStackSection* section = addStackSectionWithTitle(title);
    section->setShouldHideModifier(&QVESceneLayerStackView::hideIfNotRootItem);
    if (divider) addStackRowWithDividerAbove(true);
    addStackView(control);
    return section;
}

bool QVESceneLayerStackView::hideIfNotRootItem(const QVEItemList& items) {
    return std::any_of(items.cbegin(), items.cend(), [](const foundation::ObjectRef& item) {
        auto* model = dynamic_cast<QFNModel*>(item.get());
        return model && !model->parentModel();
    });
}
