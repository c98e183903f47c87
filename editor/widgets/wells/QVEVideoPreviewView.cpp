/*
 * Draws the current frame of a video player and passes each new content URL to it. While a layer
 * player is attached, a timer compares its frame serial with the one last painted and repaints
 * only when they differ.
 */
#include <editor/widgets/wells/QVEVideoPreviewView.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>

QVEVideoPreviewView::QVEVideoPreviewView(QWidget* parent)
    : QVEVideoPreviewView(std::make_shared<QFNVideoPlayer>(), parent) {}

// A null player is replaced by a new one, so player_ can be used without a check.
QVEVideoPreviewView::QVEVideoPreviewView(std::shared_ptr<QFNVideoPlayer> player, QWidget* parent)
    : View(parent), player_(player ? std::move(player) : std::make_shared<QFNVideoPlayer>()) {
    // Integer division gives 33 ms, about 30 checks a second.
    frames_.setInterval(1000 / 30);
    connect(&frames_, &QTimer::timeout, this, &QVEVideoPreviewView::refresh);
}

void QVEVideoPreviewView::setContentURL(const QUrl& url) {
    contentURL_ = url;
    player_->setContentURL(url);
    // Asked for after the URL is set, so the layer follows the platform player that belongs to the
    // new content.
    if (wantsLayer_) attachLayer(player_->player());
}

void QVEVideoPreviewView::setWantsLayer(bool on) {
    if (on && !wantsLayer_) attachLayer(player_->player());
    wantsLayer_ = on;
    if (!on) attachLayer(nullptr);
}

void QVEVideoPreviewView::attachLayer(std::shared_ptr<QFNDelegatingPlayer> player) {
    layerPlayer_ = std::move(player);
    shownSerial_ = 0;
    if (layerPlayer_)
        frames_.start();
    else
        frames_.stop();
    update();
}

void QVEVideoPreviewView::refresh() {
    if (layerPlayer_ && layerPlayer_->frameSerial() != shownSerial_) update();
}

QRectF QVEVideoPreviewView::videoRect() const {
    if (!layerPlayer_) return {};
    const QSizeF natural = layerPlayer_->frameSize();
    if (natural.isEmpty()) return {};
    // A 1920 by 1080 frame in a 400 by 400 view becomes 400 by 225, placed at (0, 87.5).
    const QSizeF shown = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return {(width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height()};
}

void QVEVideoPreviewView::paintEvent(QPaintEvent*) {
    if (!layerPlayer_) return;
    const QImage frame = layerPlayer_->currentFrame();
    // Noted even when the frame is null, so the timer does not ask for a repaint again until the
    // serial changes.
    shownSerial_ = layerPlayer_->frameSerial();
    if (frame.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(videoRect(), frame);
}

// Every drag may enter; a drop is the base view's, which takes nothing.
void QVEVideoPreviewView::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QVEVideoPreviewView::dropEvent(QDropEvent* event) { event->ignore(); }
