/*
 * Hands divider painting back to the split view: createHandle makes handles that call drawDivider
 * with their own rectangle. The divider style sets the handle width, while the colours and title
 * are read at paint time.
 */
#include <platform/graphics/fonts.h>
#include <editor/widgets/chrome/QVESplitView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace {

class DividerHandle : public QSplitterHandle {
public:
    DividerHandle(Qt::Orientation orientation, QVESplitView* parent) : QSplitterHandle(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The cast holds because createHandle, which makes these handles, passes a QVESplitView as
        // the splitter.
        static_cast<const QVESplitView*>(splitter())->drawDivider(p, QRectF(rect()));
    }
};

} // namespace

QColor QVESplitView::platformDividerColor() { return QColor(0x3A, 0x3A, 0x3A); }

double QVESplitView::platformDividerThickness(DividerStyle style) {
    switch (style) {
    case DividerStyleThin:
        return 1;
    case DividerStylePaneSplitter:
        return 10;
    default:
        // The thick style, which is also the initial one, ends here.
        return 9;
    }
}

QVESplitView::QVESplitView(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {
    setChildrenCollapsible(false);
    setHandleWidth(int(dividerThickness()));
}

void QVESplitView::setDividerStyle(DividerStyle style) {
    dividerStyle_ = style;
    setHandleWidth(int(dividerThickness()));
}

double QVESplitView::dividerThickness() const {
    return dividerStyle_ == DividerStylePaneSplitter ? 25.0 : platformDividerThickness(dividerStyle_);
}

// QSplitter calls this when it needs a handle and owns the result through the parent.
QSplitterHandle* QVESplitView::createHandle() { return new DividerHandle(orientation(), this); }

void QVESplitView::paintEvent(QPaintEvent* event) {
    if (!backgroundColor_) return QSplitter::paintEvent(event);
    QPainter p(this);
    // Source mode replaces the pixels, alpha included, so a translucent colour is not blended with
    // what lies beneath.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(event->rect(), *backgroundColor_);
}

void QVESplitView::drawDivider(QPainter& p, const QRectF& rect) const {
    p.fillRect(rect, dividerColor());
    if (!title_) return;
    const QFont font = graphics::layoutFont(QVEStyle::mediumFont());
    const double xHeight = QFontMetricsF(font).xHeight();
    p.setFont(font);
    p.setPen(QVEStyle::secondaryTextColor());
    // Leaves one x-height above the text: with an x-height of 5, a 25-point divider gives it y 5
    // and a height of 20.
    const QRectF textRect(rect.x(), rect.y() + xHeight, rect.width(), rect.height() - xHeight);
    p.drawText(textRect, int(Qt::AlignHCenter | Qt::AlignTop), *title_);
}
