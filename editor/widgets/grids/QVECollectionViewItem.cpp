/*
 * Gives a grid tile a border view that draws nothing at width 0 and appears once setHighlight
 * gives it a width. The border exists from construction, so it can be read before the view loads.
 * viewDidLoad resets its width and colour, so a highlight set earlier does not survive loading.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/view.h>
#include <editor/widgets/grids/QVECollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

// A rectangle whose border is drawn inside its bounds.
class BorderView : public appkit::View<QWidget> {
public:
    using View::View;
    double width = 0;
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        if (width <= 0) return;
        appkit::Painter p(this);
        // A stroke straddles its line, so an inset of half the width (1 for width 2) puts its
        // outer edge on the bounds.
        p.strokeRect(p.bounds().adjusted(width / 2, width / 2, -width / 2, -width / 2), color, width);
    }
};

// The cast holds because selectionBorder_ is only given the BorderView made in the constructor.
BorderView* border(QWidget* view) { return static_cast<BorderView*>(view); }

} // namespace

QVECollectionViewItem::QVECollectionViewItem(QObject* parent)
    : CollectionViewItem(parent), selectionBorder_(new BorderView) {
    selectionBorder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    selectionBorder_->resize(0, 0);
}

QVECollectionViewItem::~QVECollectionViewItem() {
    // Until viewDidLoad the border has no parent and is deleted here. Afterwards the item's view
    // owns it, and the QPointer turns null if that view went first.
    if (selectionBorder_ && !selectionBorder_->parent()) delete selectionBorder_;
}

double QVECollectionViewItem::borderWidth() const { return border(selectionBorder_)->width; }

QColor QVECollectionViewItem::borderColor() const { return border(selectionBorder_)->color; }

void QVECollectionViewItem::viewDidLoad() {
    CollectionViewItem::viewDidLoad();
    BorderView* b = border(selectionBorder_);
    b->width = 0;
    b->color = QVEStyle::selectionColor();
    b->setParent(view());
    appkit::setFrame(b, {0, 22, 172, 130});
    b->raise();
    // setParent hides a widget, so it has to be shown again.
    b->show();
}

void QVECollectionViewItem::setHighlight(bool on) {
    border(selectionBorder_)->width = on ? 2 : 0;
    selectionBorder_->update();
}
