/*
 * Fills and runs one outline row for an event rule, with an icon, a title and a delete button that
 * appears on hover. The row holds its rule weakly, so hovering and deleting first check that the
 * rule still exists. Pressing the button passes the rule to the handler the section installed.
 */
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/panel/QVEEventRuleTableCellView.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>

const QString QVEEventRuleTableCellViewIdentifier = QStringLiteral("QVEEventRuleTableCellView");

QVEEventRuleTableCellView::QVEEventRuleTableCellView(QWidget* parent) : QVETableCellView(parent) {
    if (QVEButton* eye = visibleButton()) eye->hide();
    deleteButton_ = new QVEIconButton(this);
    deleteButton_->setImage(button_images::named(QStringLiteral("QVETrashIcon")));
    deleteButton_->targetAction().set(this, &QVEEventRuleTableCellView::deletePressed);
    deleteButton_->hide();
}

void QVEEventRuleTableCellView::setEventRule(const QFNEventRuleRef& rule) {
    eventRule_ = rule;
    if (rule) {
        setIcon(iconPixmap(QVEEventRuleEditing::type(*rule).iconImage()));
    }
    deleteButton_->hide();
}

void QVEEventRuleTableCellView::setItem(const QString& name, bool present) {
    setTitle(!present ? QString() : name.isEmpty() ? QStringLiteral("Unnamed") : name);
}

QPixmap QVEEventRuleTableCellView::iconPixmap(const std::shared_ptr<appkit::Image>& image) {
    if (!image || image->isEmpty()) return {};
    // Painting happens on this image value, which detaches when written to, so the shared picture
    // keeps its colours.
    QImage pixels = image->pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&pixels);
    // SourceIn keeps the picture's alpha and replaces its colour, so only the shape survives the
    // fill.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixels.rect(), QVEStyle::secondaryTextColor());
    p.end();
    QPixmap pixmap = QPixmap::fromImage(pixels);
    // Makes the icon 16 units wide whatever its pixel size: 32 pixels give a ratio of 2.0.
    pixmap.setDevicePixelRatio(pixels.width() / 16.0);
    return pixmap;
}

void QVEEventRuleTableCellView::setIcon(const QPixmap& pixmap) {
    if (pixmap.isNull())
        imageView()->clear();
    else
        imageView()->setPixmap(pixmap);
}

void QVEEventRuleTableCellView::pressDelete() {
    // The local strong reference keeps the rule alive while the handler runs.
    const QFNEventRuleRef rule = eventRule();
    if (rule && deleteHandler_) deleteHandler_(rule);
}

void QVEEventRuleTableCellView::mouseEntered(const appkit::MouseEvent& event) {
    QVETableCellView::mouseEntered(event);
    if (eventRule()) deleteButton_->show();
}

void QVEEventRuleTableCellView::mouseExited(const appkit::MouseEvent& event) {
    QVETableCellView::mouseExited(event);
    deleteButton_->hide();
}

void QVEEventRuleTableCellView::resizeEvent(QResizeEvent* event) {
    QVETableCellView::resizeEvent(event);
    const int side = 16;
    deleteButton_->setGeometry(width() - side - 6, (height() - side) / 2, side, side);
}
