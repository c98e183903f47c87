/*
 * Lays out one section: a title with a row of tiles under it, built anew from a list of kinds. The
 * touch action is kept here as well as in the tiles, so it may be set before or after the kinds.
 * Positions are worked out again after a rebuild and on a resize.
 */
#include <editor/interaction/views/QVEEventTypeCollectionItem.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

// Gaps lie between tiles, so four tiles take 75 × 4 + 6 × 3 = 318 points. The test keeps a count
// of zero from giving -6.
double QVEEventTypeCollectionItem::widthForCount(int count) {
    const double tile = QVEEventTypeCollectionItemView::itemSize().width();
    return count > 0 ? tile * count + buttonSpacing * (count - 1) : 0;
}

QVEEventTypeCollectionItem::QVEEventTypeCollectionItem(QWidget* parent) : QWidget(parent) {
    label_ = new QVELabelTextField(this);
    label_->setThemeFont(QVEStyle::smallFont());
    label_->setTextColor(QVEStyle::secondaryTextColor());
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVEEventTypeCollectionItem::setEventTypes(const QList<QVEEventType>& kinds) {
    // The old tiles go at once, so pointers taken earlier from eventRuleViews() dangle after this
    // call.
    for (QVEEventTypeCollectionItemView* tile : tiles_) delete tile;
    tiles_.clear();
    eventTypes_ = kinds;
    for (const QVEEventType& kind : kinds) {
        auto* tile = new QVEEventTypeCollectionItemView(this);
        tile->setEventRule(kind);
        tile->setTouchAction(touchAction_);
        // A child added to a parent already on screen stays hidden until it is shown.
        tile->show();
        tiles_ << tile;
    }
    layoutTiles();
}

void QVEEventTypeCollectionItem::setTouchAction(QVEEventTypeCollectionItemView::TouchAction action) {
    touchAction_ = std::move(action);
    for (QVEEventTypeCollectionItemView* tile : tiles_) tile->setTouchAction(touchAction_);
}

void QVEEventTypeCollectionItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

void QVEEventTypeCollectionItem::layoutTiles() {
    // The title on top, the tiles at the bottom of the 98 points.
    const QSizeF tile = QVEEventTypeCollectionItemView::itemSize();
    // 98 - 80 leaves 18 points for the title.
    label_->setGeometry(0, 0, width(), int(height - tile.height()));
    double x = 0;
    for (QVEEventTypeCollectionItemView* view : tiles_) {
        view->setGeometry(QRectF(QPointF(x, height - tile.height()), tile).toRect());
        x += tile.width() + buttonSpacing;
    }
}
