/*
 * Forces a top-level window, strips the focus-refusing flag and takes strong focus.
 */
#include <editor/widgets/desktop/QVEKeyWindow.h>

QVEKeyWindow::QVEKeyWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, (flags | Qt::Window) & ~Qt::WindowDoesNotAcceptFocus) {
    setFocusPolicy(Qt::StrongFocus);
}
