#include <editor/panel/QVEEventSection.h>

QVEEventSection::QVEEventSection(QWidget* parent) : QVEOutlinePanelSection(parent) { setup(); }

void QVEEventSection::generateOutlineView() {
    QVEOutlinePanelSection::generateOutlineView();
    outlineViewHeader()->hide();
    setOutlineViewHeaderHeightConstant(0);
}
