/*
 * Paints the part of a view's shadow that falls outside the view, using a sibling widget stacked
 * right under it. cast finds or creates the skirt through a property on the view, setCast stores
 * the image, and follow matches geometry, stacking and visibility whenever the view's own events
 * report a change.
 */
#include <platform/appkit/shadowskirt.h>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace appkit {

namespace {

const char* const kSkirtProperty = "appkitShadowSkirt";

} // namespace

ShadowSkirt::ShadowSkirt(QWidget* view) : QWidget(view->parentWidget()), view_(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    view->installEventFilter(this);
    // Gone with the view, wherever the skirt was parented then.
    connect(view, &QObject::destroyed, this, &QObject::deleteLater);
    view->setProperty(kSkirtProperty, QVariant::fromValue<QObject*>(this));
    hide();
}

ShadowSkirt* ShadowSkirt::of(const QWidget* view) {
    if (!view) return nullptr;
    auto* skirt = qobject_cast<QObject*>(view->property(kSkirtProperty).value<QObject*>());
    return static_cast<ShadowSkirt*>(skirt);
}

void ShadowSkirt::cast(QWidget* view, const QImage& image, int margin, QPointF origin) {
    ShadowSkirt* skirt = of(view);
    if (!skirt) {
        // Without a parent there is no sibling to paint on, so nothing is cast until a later call
        // finds one.
        if (!view->parentWidget()) return;
        skirt = new ShadowSkirt(view);
    }
    skirt->setCast(image, margin, origin);
}

void ShadowSkirt::clear(QWidget* view) {
    // The skirt is kept, hidden, for the next cast.
    if (ShadowSkirt* skirt = of(view)) skirt->setCast({}, 0, {});
}

void ShadowSkirt::setCast(const QImage& image, int margin, QPointF origin) {
    // The view repaints often with the same shadow; only a change repaints the skirt.
    if (margin == margin_ && origin == origin_ && image == cast_) return;
    // A moved origin alone needs a repaint but no new geometry.
    const bool reshaped = margin != margin_ || image.isNull() != cast_.isNull();
    cast_ = image;
    margin_ = margin;
    origin_ = origin;
    if (reshaped) follow();
    update();
}

void ShadowSkirt::follow() {
    if (!view_) return;
    // Reparenting comes first because stackUnder works only among siblings. setParent also hides
    // the skirt, which setVisible below undoes.
    if (parentWidget() != view_->parentWidget()) setParent(view_->parentWidget());
    if (!parentWidget()) return;
    // A view at (10, 20) sized 100 x 50 with margin 8 gives a skirt at (2, 12) sized 116 x 66.
    setGeometry(view_->geometry().adjusted(-margin_, -margin_, margin_, margin_));
    stackUnder(view_);
    // isHidden rather than !isVisible: a view merely waiting for its parent to show still gets its
    // skirt.
    setVisible(!cast_.isNull() && margin_ > 0 && !view_->isHidden());
}

bool ShadowSkirt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return false;
}

void ShadowSkirt::paintEvent(QPaintEvent*) {
    if (!view_ || cast_.isNull()) return;
    QPainter p(this);
    // Inside its bounds the view draws its own shadow, under its own pixels.
    p.setClipRegion(QRegion(rect()) - QRegion(QRect(QPoint(margin_, margin_), view_->size())));
    // The view's top-left corner lies at (margin_, margin_) in the skirt, so origin_ counts from
    // that corner.
    p.drawImage(QPointF(margin_, margin_) + origin_, cast_);
}

} // namespace appkit
