/*
 * Builds one row of an asset list and ties its trash button to the pointer. Enter and move events
 * show the button, a leave event hides it, and each goes through showTrash, which keeps
 * trashShown_ in step. A press on the button runs the stored delete action with the row as its
 * argument, so the row itself deletes nothing.
 */
#include <platform/graphics/fonts.h>
#include <editor/assets/QVEAssetManagerAssetTableCellView.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QHBoxLayout>
#include <QLabel>

QVEAssetManagerAssetTableCellView::QVEAssetManagerAssetTableCellView(QWidget* parent)
    : QWidget(parent), textField_(new QLabel(this)), trashButton_(new QVEIconButton(this)) {
    // Without tracking, move events would arrive only while a mouse button is held, and
    // mouseMoveEvent could not show the trash.
    setMouseTracking(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, 0);
    textField_->setFont(graphics::layoutFont(QVEStyle::mediumFont()));
    // The list's own palette would dim the name on unselected rows.
    textField_->setStyleSheet(QStringLiteral("color: %1;").arg(QVEStyle::brightestColorText().name()));
    row->addWidget(textField_, 1);
    if (auto icon = button_images::named(QStringLiteral("QVETrashIcon"))) {
        icon->setSize(QSizeF(11, 13));
        trashButton_->setImage(icon);
    }
    trashButton_->setFixedSize(20, 20);
    trashButton_->targetAction().set(this, &QVEAssetManagerAssetTableCellView::deleteButtonPressed);
    row->addWidget(trashButton_);
    showTrash(false);
}

void QVEAssetManagerAssetTableCellView::deleteButtonPressed(QObject*) {
    // The target is a guarded pointer that turns null when its object is destroyed, so the action
    // cannot run after that.
    if (deleteTarget_ && deleteAction_) deleteAction_(this);
}

void QVEAssetManagerAssetTableCellView::showTrash(bool on) {
    trashShown_ = on;
    // Kept in the layout so the name does not move when it shows.
    QSizePolicy policy = trashButton_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    trashButton_->setSizePolicy(policy);
    trashButton_->setVisible(on);
}

void QVEAssetManagerAssetTableCellView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    showTrash(true);
}

void QVEAssetManagerAssetTableCellView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    showTrash(false);
}

void QVEAssetManagerAssetTableCellView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    showTrash(true);
}

void QVEAssetManagerAssetTableCellView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // trashShown_ outlives hiding the row, so a row that reappears away from the pointer is reset
    // here.
    if (!underMouse()) showTrash(false);
}
