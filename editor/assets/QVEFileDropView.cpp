/*
 * Draws a framed drop target and turns Qt's drag events into calls on its delegate. On a drop, the
 * first file that passes the allowed types is handed over. The delegate can restyle the frame
 * during a drag, since changing its width, colour or dash pattern repaints the view.
 */
#include <platform/foundation/uti.h>
#include <editor/assets/QVEFileDropView.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEImageView.h>

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>

QVEFileDropView::QVEFileDropView(QWidget* parent) : QWidget(parent), lineColor_(QVEStyle::brighterButtonColor()) {
    setAcceptDrops(true);
}

void QVEFileDropView::setLineColor(const QColor& color) {
    lineColor_ = color;
    update();
}

void QVEFileDropView::setLineWidth(double width) {
    lineWidth_ = width;
    update();
}

void QVEFileDropView::setDashPattern(const QList<double>& pattern) {
    dashPattern_ = pattern;
    update();
}

// The path must be an existing regular file. Allowed entries are tried both as a suffix and as a
// uniform type, so photo.PNG matches an entry png by suffix and can match public.image by type.
bool QVEFileDropView::allows(const QString& path) const {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QString type = foundation::UniformTypes::typeForPath(path);
    for (const QString& allowed : allowedFileTypes_) {
        if (info.suffix().compare(allowed, Qt::CaseInsensitive) == 0) return true;
        if (!type.isEmpty() && foundation::UniformTypes::conformsTo(type, allowed)) return true;
    }
    return false;
}

// Takes the first allowed file and ignores the rest: for notes.txt and photo.png with just png
// allowed, photo.png is returned.
std::optional<QUrl> QVEFileDropView::acceptableFile(const QMimeData* mime) const {
    // Only a list of local files counts; anything else in the drag is not read as one.
    const auto files = QVEImageView::droppedFiles(mime);
    if (!files) return std::nullopt;
    for (const QUrl& url : *files)
        if (allows(url.toLocalFile())) return url;
    return std::nullopt;
}

bool QVEFileDropView::draggingEntered(const QMimeData* mime) {
    if (!shouldAllowDrag(mime)) return false;
    if (auto* d = delegate()) d->fileDraggingEnteredForView(this);
    return true;
}

void QVEFileDropView::draggingExited() {
    if (auto* d = delegate()) d->fileDraggingExitedForView(this);
}

void QVEFileDropView::draggingEnded() {
    if (auto* d = delegate()) d->fileDraggingEndedForView(this);
}

bool QVEFileDropView::performDragOperation(const QMimeData* mime) {
    const auto file = acceptableFile(mime);
    auto* d = delegate();
    if (!file || !d) return false;
    d->didRecieveNewFileForView(this, *file);
    return true;
}

void QVEFileDropView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(lineColor_, lineWidth_);
    // Qt counts dashes in pen widths; a pattern without gaps draws a solid line.
    QList<qreal> dashes;
    bool gaps = false;
    for (qsizetype i = 0; i < dashPattern_.size(); ++i) {
        // A pattern of 4 and 4 at width 2 becomes 2 and 2; the lower bound of 0.01 prevents
        // division by zero.
        dashes << dashPattern_.at(i) / std::max(lineWidth_, 0.01);
        if (i % 2 == 1 && dashPattern_.at(i) > 0) gaps = true;
    }
    if (gaps && dashes.size() % 2 == 0) pen.setDashPattern(dashes);
    p.setPen(pen);
    // The pen is centred on its path, so a width of 4 needs an inset of 2 to keep the stroke
    // inside the widget.
    const double half = lineWidth_ / 2;
    p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

void QVEFileDropView::dragEnterEvent(QDragEnterEvent* event) {
    if (draggingEntered(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void QVEFileDropView::dragMoveEvent(QDragMoveEvent* event) {
    if (shouldAllowDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QVEFileDropView::dragLeaveEvent(QDragLeaveEvent* event) {
    draggingExited();
    draggingEnded();
    event->accept();
}

void QVEFileDropView::dropEvent(QDropEvent* event) {
    const bool delivered = performDragOperation(event->mimeData());
    // Qt sends no leave event after a drop, so the end is reported here, even when the drop was
    // refused.
    draggingEnded();
    if (delivered) {
        // Reporting a copy tells the drag's source to keep its file.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
