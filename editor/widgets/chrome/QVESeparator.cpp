/*
 * Paints one flat fill, keeping its colour as an optional so that paintEvent can tell when none
 * was set.
 */
#include <platform/appkit/painter.h>
#include <editor/widgets/chrome/QVESeparator.h>
#include <library/desktop/QFNColorExtensions.h>

QVESeparator::QVESeparator(QWidget* parent) : View(parent), color_(QFNColorExtensions::colorWithHex(0x393A40, 1.0)) {}

void QVESeparator::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    p.fillRect(p.bounds(), color_.value_or(QColor(Qt::black)));
}
