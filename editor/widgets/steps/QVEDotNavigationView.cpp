#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/steps/QVEDotNavigationView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

QVEDotNavigationView::QVEDotNavigationView(QWidget* parent)
    : View(parent), selectedColor_(QVEStyle::secondaryBrightColor()), normalColor_(QVEStyle::disabledButtonColor()) {
    appkit::setTranslatesAutoresizingMaskIntoConstraints(this, false);
}

void QVEDotNavigationView::setIndexCount(int count) {
    indexCount_ = std::max(0, count);
    invalidateIntrinsicContentSize();
    updateGeometry();
    update();
}

void QVEDotNavigationView::setSelectedIndex(int index) {
    selectedIndex_ = index;
    if (auto* d = delegate_.get()) d->dotNavigator(this, index);
    update();
}

QSizeF QVEDotNavigationView::intrinsicContentSize() const {
    if (indexCount_ < 2) return {0, 0};
    return {(dotSize_.width() + margin_) * indexCount_, 2 * margin_ + dotSize_.height()};
}

QSize QVEDotNavigationView::sizeHint() const { return intrinsicContentSize().toSize(); }

QRectF QVEDotNavigationView::dotRect(int i) const {
    return {margin_ * 0.5 + (dotSize_.width() + margin_) * i, margin_, dotSize_.width(), dotSize_.height()};
}

int QVEDotNavigationView::indexAt(const QPointF& p) const {
    if (indexCount_ == 0 || !appkit::bounds(this).contains(p)) return -1;
    const int column = int(std::floor(p.x() / (dotSize_.width() + margin_)));
    return std::clamp(column, 0, indexCount_ - 1);
}

void QVEDotNavigationView::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    for (int i = 0; i < indexCount_; ++i)
        p.fillPath(graphics::Path::ellipse(dotRect(i)), i == selectedIndex_ ? selectedColor_ : normalColor_);
}

void QVEDotNavigationView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const int index = indexAt(appkit::fromQt(this, event->position()));
    if (index >= 0) setSelectedIndex(index);
}
