#include <editor/panel/QVEAnimationsSection.h>

QVEAnimationsSection::QVEAnimationsSection(QWidget* parent) : QVEOutlinePanelSection(parent) { setup(); }
