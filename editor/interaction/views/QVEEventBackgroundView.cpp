/*
 * Lays a sentence's widgets out by hand inside a panel and paints that panel as a box with a stem
 * and a downward arrow. setRows hands over the widgets, layoutForWidth places those not hidden and
 * returns the height needed, and paintEvent works back from the actual height. Both rely on
 * BottomSpace, so the caller must apply the returned height for rows and arrow to stay apart.
 */
#include <editor/interaction/views/QVEEventBackgroundView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double kMargin = 10;
constexpr double kTop = 20;
constexpr double kGap = 5;

// isHidden, unlike isVisible, does not depend on the ancestors, so rows can be measured before the
// window is on screen. A QPointer whose widget is gone counts as not shown.
bool shown(const QWidget* view) { return view && !view->isHidden(); }

// A caption is as wide as its words.
double widthOf(const QWidget* view) {
    if (auto* line = qobject_cast<const QLineEdit*>(view))
        return line->fontMetrics().horizontalAdvance(line->text()) + 12;
    return std::max(double(view->width()), double(view->sizeHint().width()));
}

} // namespace

QVEEventBackgroundView::QVEEventBackgroundView(QWidget* parent) : QWidget(parent) {}

void QVEEventBackgroundView::setRows(QWidget* preamble, const QList<QWidget*>& beside, const QList<QWidget*>& below) {
    preamble_ = preamble;
    beside_.clear();
    below_.clear();
    for (QWidget* view : beside) beside_ << view;
    for (QWidget* view : below) below_ << view;
    for (QWidget* view : beside + below + QList<QWidget*>{preamble})
        if (view) view->setParent(this);
}

// Example: in a width of 300 a preamble 92 wide ends at 102, the next view starts at 107 and
// bottom is 40. With no rows below, the result is 40 + 54 = 94.
double QVEEventBackgroundView::layoutForWidth(double width) {
    double bottom = 0;
    double lineHeight = 20;
    double x = kMargin;
    if (shown(preamble_)) {
        const double w = std::min(widthOf(preamble_), width - 2 * kMargin);
        preamble_->setGeometry(QRectF(kMargin, kTop, w, lineHeight).toRect());
        x = kMargin + w + kGap;
        bottom = kTop + lineHeight;
    }
    for (const QPointer<QWidget>& view : beside_) {
        if (!shown(view)) continue;
        const QSize size = view->size().isEmpty() ? view->sizeHint() : view->size();
        view->setGeometry(QRectF(x, kTop + (lineHeight - size.height()) / 2, size.width(), size.height()).toRect());
        x += size.width() + kGap;
        bottom = std::max(bottom, kTop + std::max(lineHeight, double(size.height())));
    }
    double y = bottom;
    for (const QPointer<QWidget>& view : below_) {
        if (!shown(view)) continue;
        const QSize size = view->size().isEmpty() ? view->sizeHint() : view->size();
        // The gap comes before each shown row, so a hidden one leaves no hole.
        y += kGap;
        // Wide rows (the dial) are centred; captions with their field start at the margin.
        const double left = size.width() > width / 2 ? (width - size.width()) / 2 : kMargin;
        view->setGeometry(QRectF(left, y, size.width(), size.height()).toRect());
        y += size.height();
        bottom = y;
    }
    return bottom + BottomSpace;
}

// Only positions are refreshed here; the returned height is dropped, so a resize never triggers
// another.
void QVEEventBackgroundView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutForWidth(width());
}

void QVEEventBackgroundView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Qt's y grows downwards: the body ends BottomSpace - 20 above the arrow's room.
    const double left = 0, right = width(), top = 0, mid = width() / 2.0;
    // With a height of 94 the body ends at 60, the shoulders lie at 70 and the tip at 90, which
    // leaves 4 for the shadow.
    const double base = height() - (ShadowSpace + ArrowHeight + StemHeight);
    const double shoulder = base + StemHeight, tip = shoulder + ArrowHeight;
    QPainterPath path;
    path.moveTo(left, top);
    path.lineTo(left, base);
    path.lineTo(mid - StemWidth / 2, base);
    path.lineTo(mid - StemWidth / 2, shoulder);
    path.lineTo(mid - ArrowWidth / 2, shoulder);
    path.lineTo(mid, tip);
    path.lineTo(mid + ArrowWidth / 2, shoulder);
    path.lineTo(mid + StemWidth / 2, shoulder);
    path.lineTo(mid + StemWidth / 2, base);
    path.lineTo(right, base);
    path.lineTo(right, top);
    path.closeSubpath();
    // Drawn first and 1 lower, so the body covers all but its lower rim.
    p.fillPath(path.translated(0, 1), QVEStyle::shadowColor());
    p.fillPath(path, QColor(0x38, 0x39, 0x40));
    p.setPen(QPen(QVEStyle::embossHighlightColor(), 0.5));
    p.drawLine(QPointF(left, top + 0.25), QPointF(right, top + 0.25));
    p.drawLine(QPointF(mid - StemWidth / 2, shoulder), QPointF(mid - ArrowWidth / 2, shoulder));
    p.drawLine(QPointF(mid + ArrowWidth / 2, shoulder), QPointF(mid + StemWidth / 2, shoulder));
}
