/*
 * Fills the inspector stack with an untitled section and the animation section, and hands a
 * keyframe index on to the latter.
 */
#include <editor/animation/QVEAnimationControlSection.h>
#include <editor/animation/QVEAnimationStackView.h>

QVEAnimationStackView::QVEAnimationStackView(bool forGroup, QWidget* parent) : QVEControlStackView(parent) {
    addStackSectionWithTitle(QString(), false);
    controls_ = new QVEAnimationControlSection(forGroup);
    controls_->setRowColor(Qt::white);
    addStackSection(controls_);
}

void QVEAnimationStackView::modifySelectionWithInfo(const QVariantMap& info) {
    const QVariant index = info.value(selectedKeyframeIndexKey());
    const int type = index.typeId();
    // Checked by type first, because toLongLong() turns a missing value into 0, which would be
    // passed on as index 0.
    const bool integer = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                         type == QMetaType::ULongLong;
    if (controls_ && integer) controls_->setSelectedKeyframeIndex(index.toLongLong());
}
