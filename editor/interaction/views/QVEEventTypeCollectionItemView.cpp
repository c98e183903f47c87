/*
 * Draws a trigger tile and turns a left press into either a call of the touch action or a drag.
 * The kind given to setEventRule supplies the icon, the label and the drag data alike. The hover
 * flag moves the face; painting, icon and label take their places from containerFrame, so they
 * rise together. Hovering, resizing and a new kind end in layoutFace, which also asks for a
 * repaint.
 */
#include <platform/appkit/painter.h>
#include <platform/appkit/pasteboard.h>
#include <editor/interaction/QVEInteractionImages.h>
#include <editor/interaction/views/QVEEventTypeCollectionItemView.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/lists/QVEListView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to this source.
const QString QVEEventButtonDragType = QStringLiteral("com.quillon.Vistamo.EventButtonDrag");

namespace {

// One starter shared by the tiles and made on first use. While it is empty, a drag goes through
// QDrag.
QVEEventTypeCollectionItemView::DragStarter& dragStarter() {
    static QVEEventTypeCollectionItemView::DragStarter starter;
    return starter;
}

// The icon in the label's colour: a copy, so the shared named image keeps its own.
QPixmap tinted(const appkit::Image& image, const QColor& color) {
    QImage pixels = image.pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&pixels);
    // SourceIn keeps the icon's alpha and replaces its colour, so the shape and soft edges survive
    // the fill.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixels.rect(), color);
    p.end();
    QPixmap pixmap = QPixmap::fromImage(pixels);
    pixmap.setDevicePixelRatio(image.scale());
    return pixmap;
}

} // namespace

void QVEEventTypeCollectionItemView::setDragStarterForTesting(DragStarter starter) {
    dragStarter() = std::move(starter);
}

QVEEventTypeCollectionItemView::QVEEventTypeCollectionItemView(QWidget* parent) : appkit::View<QWidget>(parent) {
    label_ = new QVELabelTextField(this);
    label_->setThemeFont(QVEStyle::smallFont());
    label_->setTextColor(QVEStyle::secondaryTextColor());
    label_->setAlignment(Qt::AlignCenter);
    // Lets a press on the label, and likewise on the icon, reach the tile beneath.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_ = new QLabel(this);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setScaledContents(true);
    setFixedSize(itemSize().toSize());
    // Comes last because it fills and places both the label and the icon, which must exist by
    // then.
    setEventRule(QVEEventType());
}

QRectF QVEEventTypeCollectionItemView::containerFrame() const {
    // At 75 points wide the face starts at x = 2.5. At rest it spans y 5 to 75, hovered 0 to 70.
    return {(width() - FaceSide) / 2, containerHoverConstant(), FaceSide, FaceSide};
}

void QVEEventTypeCollectionItemView::setEventRule(QVEEventType kind) {
    eventRule_ = kind;
    std::shared_ptr<appkit::Image> image = kind.iconImage();
    if (!image) image = QVEInteractionImages::named(QStringLiteral("QVEUploadIcon"));
    if (image) {
        icon_->setPixmap(tinted(*image, QVEStyle::secondaryTextColor()));
        // An image of 100 × 50 points is shown at 38 × 19; the icon label scales its pixmap to
        // that size.
        iconSize_ =
            QSizeF(std::round(image->size().width() * IconScale), std::round(image->size().height() * IconScale));
    } else {
        icon_->clear();
        iconSize_ = QSizeF();
    }
    label_->setText(kind.name());
    layoutFace();
}

void QVEEventTypeCollectionItemView::layoutFace() {
    const QRectF face = containerFrame();
    const QSizeF labelSize(FaceSide - 4, label_->sizeHint().height());
    // At rest the name ends at y = 70, five above the face's bottom, and the icon is centred at y
    // = 35, five above the middle to leave the name room.
    label_->setGeometry(
        QRectF(QPointF(face.center().x() - labelSize.width() / 2, face.bottom() - 5 - labelSize.height()), labelSize)
            .toRect());
    const QPointF iconCentre(face.center().x(), face.center().y() - 5);
    icon_->setGeometry(QRectF(iconCentre - QPointF(iconSize_.width() / 2, iconSize_.height() / 2), iconSize_).toRect());
    update();
}

std::unique_ptr<QMimeData> QVEEventTypeCollectionItemView::dragData() const {
    auto mime = std::make_unique<QMimeData>();
    auto pasteboard = appkit::Pasteboard::forMimeData(mime.get());
    pasteboard->setString(eventRule_.name(), QVEEventButtonDragType);
    // The canvas takes tiles only from this program.
    QVEListView::markAsLocalDrag(mime.get());
    return mime;
}

void QVEEventTypeCollectionItemView::paintEvent(QPaintEvent*) {
    const QRectF face = containerFrame();
    if (face.isEmpty()) return;
    appkit::Painter p(this);
    p.save();
    const graphics::Path path = graphics::Path::roundedRect(face, 10, 10);
    appkit::Shadow shadow = QVEStyle::outerShadow();
    shadow.blurRadius = 5;
    shadow.offset = QPointF(0, hover_ ? -6 : -1);
    p.setShadow(shadow);
    p.fillPath(path, QVEStyle::mainButtonColor());
    // The clip must follow the first fill, or it would cut off the outer shadow.
    p.clipToPath(path);
    p.setShadow(QVEStyle::innerShadow());
    // The stroke runs one point outside the face, so the clip leaves mainly its inner shadow along
    // the edge.
    p.strokePath(graphics::Path::roundedRect(face.adjusted(-1, -1, 1, 1), 10, 10), QVEStyle::mainButtonColor());
    p.restore();
}

void QVEEventTypeCollectionItemView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Tested before the touch action, so a dialogue tile neither clicks nor drags.
    if (eventRule_.intersects(QVEEventType::dialogue())) return;
    if (touchAction_) {
        touchAction_(this);
        return;
    }
    std::unique_ptr<QMimeData> mime = dragData();
    if (dragStarter()) return dragStarter()(this, std::move(mime));
    auto* drag = new QDrag(this);
    const QPixmap snapshot = grab();
    drag->setPixmap(snapshot);
    // Holding the snapshot at the pressed point keeps it under the pointer just as the tile was.
    drag->setHotSpot(event->position().toPoint());
    // The drag takes ownership of the data, hence the release.
    drag->setMimeData(mime.release());
    // Inside the application only; outside it the drop does nothing.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

void QVEEventTypeCollectionItemView::enterEvent(QEnterEvent* event) {
    // The flag must change before layoutFace, which reads it through containerFrame.
    hover_ = true;
    layoutFace();
    appkit::View<QWidget>::enterEvent(event);
}

void QVEEventTypeCollectionItemView::leaveEvent(QEvent* event) {
    hover_ = false;
    layoutFace();
    appkit::View<QWidget>::leaveEvent(event);
}

void QVEEventTypeCollectionItemView::resizeEvent(QResizeEvent* event) {
    appkit::View<QWidget>::resizeEvent(event);
    layoutFace();
}
