#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVELayerLinkingControl.h>
#include <editor/inspector/QVELayerTransformControl.h>
#include <editor/inspector/QVESceneLayerStackView.h>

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
}
