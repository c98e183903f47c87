/*
 * Builds and paints the bubble from labels for the text, picture and close icon plus a row of
 * dots, all placed by hand in a fixed-size widget. The arrow's side decides where the box lies,
 * and contentFrame() hands that box to both layoutParts() and paintEvent(), so the parts and the
 * painted shape move together. A change of dots or arrow side therefore has to run layoutParts()
 * again.
 */
#include <editor/onboarding/QVETutorialBubble.h>
#include <editor/onboarding/QVETutorialMessageMarker.h>
#include <editor/widgets/theme/ListImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A null or empty image gives a null pixmap. Carrying the scale over makes Qt treat a 2x image as
// half its pixel size.
QPixmap pixmapOf(const std::shared_ptr<appkit::Image>& image) {
    if (!image || image->isEmpty()) return {};
    QPixmap pixmap = QPixmap::fromImage(image->pixels());
    pixmap.setDevicePixelRatio(image->scale());
    return pixmap;
}

} // namespace

QVETutorialBubble::QVETutorialBubble(std::shared_ptr<appkit::Image> image, QWidget* parent)
    : QWidget(parent), messageField_(new QLabel(this)), imageView_(new QLabel(this)), closeIcon_(new QLabel(this)),
      messageSelectorStack_(new QWidget(this)), image_(std::move(image)) {
    setFixedSize(Width, Height);
    messageField_->setFont(QVEStyle::largeFont());
    messageField_->setAlignment(Qt::AlignCenter);
    messageField_->setWordWrap(true);
    messageField_->setContentsMargins(12, 0, 12, 0);
    QPalette palette = messageField_->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    messageField_->setPalette(palette);
    // Reads the member, as the constructor's parameter has already been moved from.
    imageView_->setPixmap(pixmapOf(image_));
    imageView_->setScaledContents(true);
    closeIcon_->setPixmap(pixmapOf(list_images::named(QStringLiteral("Message Close"))));
    closeIcon_->setScaledContents(true);
    closeIcon_->setCursor(Qt::PointingHandCursor);
    // The overlay decides what a click on the bubble does; only the dots take their own.
    for (QWidget* part :
         {static_cast<QWidget*>(messageField_), static_cast<QWidget*>(imageView_), static_cast<QWidget*>(closeIcon_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(messageSelectorStack_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    layoutParts();
}

// Takes ownership: the old dots are deleted first, so the new list must not contain any of them.
// Reparenting hides a widget, hence the show(), and the row's width depends on the count, hence
// the new layout.
void QVETutorialBubble::setMarkers(const QList<QVETutorialMessageMarker*>& markers) {
    qDeleteAll(markers_);
    markers_ = markers;
    for (QVETutorialMessageMarker* marker : markers_) {
        marker->setParent(messageSelectorStack_);
        messageSelectorStack_->layout()->addWidget(marker);
        marker->show();
    }
    layoutParts();
}

void QVETutorialBubble::setArrowConfiguration(QVETutorialBubbleArrangement arrangement) {
    arrowConfiguration_ = arrangement;
    layoutParts();
    update();
}

// With the arrow on the left the box spans x 14 to 250, otherwise 0 to 236; the 14 points left
// over hold the arrow.
QRect QVETutorialBubble::contentFrame() const {
    const int x = arrowConfiguration_ == QVETutorialBubbleArrangement::left ? ArrowDepth : 0;
    return QRect(x, 0, Width - ArrowDepth, Height);
}

void QVETutorialBubble::layoutParts() {
    const QRect box = contentFrame();
    messageField_->setGeometry(box.x(), 20, box.width(), Height - 2 * 20 - AccentHeight);
    const QSizeF picture = image_ && !image_->isEmpty() ? image_->size() : QSizeF(30, 30);
    // The height is fixed at 30 and the width follows the picture's proportions: 60 x 40 gives 45.
    const int pictureWidth = qRound(30 * picture.width() / picture.height());
    // QRect::right() is one less than the true edge, hence the + 1.
    imageView_->setGeometry(box.right() + 1 - 10 - pictureWidth, Height - (AccentHeight + 2) - 30, pictureWidth, 30);
    const int dots = int(markers_.size());
    // Three dots take 3 * 8 + 2 * 4 = 32 points; the 4 must match the row layout's spacing.
    const int rowWidth = dots == 0 ? 0 : dots * QVETutorialMessageMarker::size.width() + (dots - 1) * 4;
    const int dotHeight = QVETutorialMessageMarker::size.height();
    messageSelectorStack_->setGeometry(box.x() + 10, Height - (AccentHeight + 10) - dotHeight, rowWidth, dotHeight);
    closeIcon_->setGeometry(box.right() + 1 - 10 - 10, 10, 10, 10);
}

void QVETutorialBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(contentFrame());
    QPainterPath shape;
    shape.addRoundedRect(box, CornerRadius, CornerRadius);
    const bool left = arrowConfiguration_ == QVETutorialBubbleArrangement::left;
    const double base = left ? box.left() : box.right();
    const double tip = left ? 0 : Width;
    const double mid = box.center().y();
    QPainterPath arrow;
    arrow.moveTo(base, mid - ArrowDepth);
    arrow.lineTo(tip, mid);
    arrow.lineTo(base, mid + ArrowDepth);
    arrow.closeSubpath();
    shape = shape.united(arrow);
    // Clipping to box plus arrow lets both fills be plain rectangles: the strip's ends are cut to
    // the rounded lower corners.
    painter.setClipPath(shape);
    painter.fillRect(rect(), QVEStyle::tutorialMessageBackgroundColor());
    const QRectF strip(box.left() - 1, box.bottom() - AccentHeight, box.width() + 2, AccentHeight);
    QLinearGradient gradient(strip.topLeft(), strip.topRight());
    gradient.setStops(QVEStyle::logoGradient().stops());
    painter.fillRect(strip, gradient);
}
