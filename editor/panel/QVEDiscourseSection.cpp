#include <editor/panel/PanelImages.h>
#include <editor/panel/QVEDiscourseSection.h>
#include <editor/widgets/controls/QVEIconButton.h>

QVEDiscourseSection::QVEDiscourseSection(QWidget* parent) : QVEPanelSection(parent) {
    sectionHeader();
    addButton();
}

QVEIconButton* QVEDiscourseSection::addButton() {
    if (!addButton_) {
        addButton_ = new QVEIconButton(this);
        addButton_->setImage(panel_images::named(QStringLiteral("QVEAddCircleIcon"), {13, 13}));
        addButton_->setEnabled(false);
        layoutContent();
    }
    return addButton_;
}

void QVEDiscourseSection::layoutContent() {
    // Where the outline sections have their add button.
    if (addButton_) addButton_->setGeometry(8, int(sectionHeaderHeight) + 15 - 6, 13, 13);
}
