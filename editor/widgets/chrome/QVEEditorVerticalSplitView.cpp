/*
 * Sets the handle width once, at construction, from dividerThickness.
 */
#include <editor/widgets/chrome/QVEEditorVerticalSplitView.h>

QVEEditorVerticalSplitView::QVEEditorVerticalSplitView(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setHandleWidth(int(dividerThickness()));
}
