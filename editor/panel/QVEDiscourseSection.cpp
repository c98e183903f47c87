/*
 * Builds a section with no list of its own, just a header and one centred button. The constructor
 * asks for both at once, and the button is made on the first request and placed by layoutContent.
 */
#include <editor/panel/PanelImages.h>
#include <editor/panel/QVEDiscourseSection.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEDiscourseSection::QVEDiscourseSection(QWidget* parent) : QVEPanelSection(parent) {
    sectionHeader();
    addButton();
}

QVERoundedRectButton* QVEDiscourseSection::addButton() {
    if (!addButton_) {
        addButton_ = new QVERoundedRectButton(this);
        addButton_->setObjectName(QStringLiteral("newLineButton"));
        addButton_->setTitle(QStringLiteral("New Line"));
        addButton_->setImage(panel_images::named(QStringLiteral("QVEAddCircleIcon"), {13, 13}));
        addButton_->setImagePosition(QVEButton::ImageLeft);
        addButton_->setFont(QVEStyle::largeFont());
        // The title is built again with the new font.
        addButton_->setTitle(addButton_->title());
        // Starts disabled, so code that wires the button must also enable it.
        addButton_->setEnabled(false);
        layoutContent();
    }
    return addButton_;
}

void QVEDiscourseSection::layoutContent() {
    // The guard covers a layout pass before the button exists. At a width of 300 the left edge is
    // (300 - 156) / 2 = 72.
    if (addButton_)
        addButton_->setGeometry((width() - AddButtonWidth) / 2, int(sectionHeaderHeight) + 25, AddButtonWidth,
                                AddButtonHeight);
}
