/*
 * Fills the content rectangle and strokes eleven lines each way over it as a single path, with the
 * spacing worked out anew from the view's size at each paint.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/customdrawn/QVECurveEditorGridView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <cmath>

QVECurveEditorGridView::QVECurveEditorGridView(QWidget* parent) : View(parent) {}

// A view under 10 points wide or high gives a negative size here, which paintEvent tests for
// before it draws.
QRectF QVECurveEditorGridView::contentRect() const {
    const QSizeF size = appkit::frame(this).size();
    return {Inset, Inset, size.width() - 2 * Inset, size.height() - 2 * Inset};
}

void QVECurveEditorGridView::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF c = contentRect();
    if (c.width() <= 0 || c.height() <= 0) return;
    p.fillRect(c, QVEStyle::mainButtonColor());
    const double cw = c.width() / 10, ch = c.height() / 10;
    const double right = std::round(Inset + 10 * cw), top = std::round(Inset + 10 * ch);
    // Half a point off the whole coordinate puts each 1-point line on whole pixels.
    graphics::Path grid;
    // With a content width of 100, k = 3 gives round(5 + 30) + 0.5 = 35.5, so the stroke covers 35
    // to 36.
    for (int k = 0; k <= 10; ++k) {
        const double x = std::round(Inset + k * cw) + 0.5;
        grid.moveTo({x, Inset}).lineTo({x, top});
    }
    for (int k = 0; k <= 10; ++k) {
        const double y = std::round(Inset + k * ch) + 0.5;
        grid.moveTo({Inset, y}).lineTo({right, y});
    }
    grid.setLineWidth(1);
    p.strokePath(grid, QVEStyle::gridLineColor());
}
