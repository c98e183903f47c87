/*
 * Paints an image well and turns Qt drag events into delegate calls. A drag is let in without a
 * look at its data; the checks wait for the drop, which runs through performDragOperation and
 * takeDrop. A dropped file only has its type checked before the delegate is told of it, while bare
 * image data is put into the well at once. The delegate is held weakly, so it is looked up again
 * for each call. Colour, frame style and corner radius are stored with a repaint scheduled, and
 * paintEvent reads them.
 */
#include <platform/foundation/dialogs.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEImageView.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

// DeferSetup picks the constructor that leaves the corner radius at 0, so a subclass can build on
// the well without this rounding.
QVEImageView::QVEImageView(QWidget* parent) : QVEImageView(parent, DeferSetup{}) { setCornerRadius(4); }

QVEImageView::QVEImageView(QWidget* parent, DeferSetup)
    : KitImageView(parent), backgroundColor_(QVEStyle::imageViewEmptyBackgroundColor()) {}

void QVEImageView::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void QVEImageView::setEditable(bool on) {
    editable_ = on;
    setAcceptDrops(on);
}

void QVEImageView::setImageFrameStyle(FrameStyle style) {
    frameStyle_ = style;
    update();
}

void QVEImageView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

// One bad line refuses the whole list, so a caller never gets part of a drop.
std::optional<QList<QUrl>> QVEImageView::droppedFiles(const QMimeData* mime) {
    static const QString kUriList = QStringLiteral("text/uri-list");
    if (!mime || !mime->hasFormat(kUriList)) return std::nullopt;
    QList<QUrl> files;
    for (const QByteArray& raw : mime->data(kUriList).split('\n')) {
        // Splitting at the line feed leaves the carriage return of a CRLF ending, which trimmed()
        // removes before the strict parse.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
        // A file URL with no host or with localhost passes; one that names another machine refuses
        // the drop.
        const bool localHost = url.host().isEmpty() || url.host() == QLatin1String("localhost");
        if (!url.isValid() || !url.isLocalFile() || !localHost || !QFileInfo(url.toLocalFile()).isAbsolute())
            return std::nullopt;
        files << url;
    }
    if (files.isEmpty()) return std::nullopt;
    return files;
}

bool QVEImageView::takeDrop(const QMimeData* mime) {
    if (!editable_ || !mime) return false;
    // A file list goes before image data when a drop carries both, and the type of its first file
    // alone decides the answer.
    if (const auto files = droppedFiles(mime)) {
        foundation::FilePanel images;
        images.allowedTypes = importableImageTypes();
        return images.allows(files->first().toLocalFile());
    }
    if (mime->hasImage()) {
        const QImage pixels = qvariant_cast<QImage>(mime->imageData());
        if (pixels.isNull()) return false;
        setImage(std::make_shared<appkit::Image>(pixels));
        return true;
    }
    return false;
}

void QVEImageView::draggingEntered(const QMimeData*) {
    if (auto* d = delegate_.get()) d->imageViewDraggingEntered();
}

void QVEImageView::draggingExited() {
    if (auto* d = delegate_.get()) d->imageViewDraggingExited();
}

void QVEImageView::draggingEnded() {
    if (auto* d = delegate_.get()) d->imageViewDraggingEnded();
}

bool QVEImageView::performDragOperation(const QMimeData* mime) {
    if (!takeDrop(mime)) return false;
    if (const auto files = droppedFiles(mime))
        if (auto* d = delegate_.get()) d->didRecieveNewFileForImageView(this, files->first(), true);
    return true;
}

void QVEImageView::dragEnterEvent(QDragEnterEvent* event) {
    draggingEntered(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QVEImageView::dragLeaveEvent(QDragLeaveEvent*) {
    draggingExited();
    draggingEnded();
}

void QVEImageView::dropEvent(QDropEvent* event) {
    const bool taken = performDragOperation(event->mimeData());
    if (taken) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    // Sent after a taken and a refused drop alike, and after any file was reported, so the
    // delegate can end its drag state here.
    draggingEnded();
}

void QVEImageView::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF b = p.bounds();
    if (cornerRadius_ > 0) p.clipToPath(graphics::Path::roundedRect(b, cornerRadius_));
    if (image()) {
        const double r = frameStyle_ == FrameGrayBezel ? 10 : 0;
        p.fillPath(graphics::Path::roundedRect(b, r), emptyCheckeredBackgroundPattern());
    } else {
        p.fillRect(b, backgroundColor_);
    }
    if (frameStyle_ == FrameGrayBezel) {
        // The half-pixel inset keeps the 1-wide line inside the bounds: on a width of 100 its
        // centre runs from 0.5 to 99.5.
        graphics::Path bezel = graphics::Path::roundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 10);
        bezel.setLineWidth(1);
        p.strokePath(bezel, QVEStyle::gridLineColor());
    }
    drawImage(p, frameStyle_ == FrameNone ? b : b.adjusted(4, 4, -4, -4));
}
