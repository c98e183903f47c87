/*
 * Drives a repeating highlight with a single animation on a custom key whose value is the band's
 * left edge. Changes to the content, pause, speed or glinting state restart it from the beginning.
 * As the value moves, applyPresentationValue marks the Band subview for redrawing, and its draw
 * reads the position back through glintPosition. Minus infinity is the resting value, which puts
 * the band outside any view.
 */
#include <platform/animation/animation.h>
#include <player/overlay/QFNGlintView.h>

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {
const QString kGlintKey = QStringLiteral("glintPosition");
}

// Paints the band over the content view, only where the content is opaque.
class QFNGlintView::Band : public ui::View {
public:
    explicit Band(QFNGlintView* owner) : owner_(owner) { setUserInteractionEnabled(false); }
    void draw(QPainter& painter, const QRectF& rect) const override {
        (void)rect;
        const ui::ViewRef& content = owner_->contentView();
        const double x = owner_->glintPosition();
        // Leaves before the snapshot is taken while the band is wholly outside, which covers the
        // pause and the resting value of minus infinity.
        if (!content || x + owner_->glintWidth() <= 0 || x >= bounds().width()) return;
        const QImage picture = content->snapshot(2.0);
        if (picture.isNull()) return;
        QImage band(picture.size(), QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(2.0);
        band.fill(Qt::transparent);
        {
            // The block ends this painter before the finished image is drawn with the outer one.
            QPainter p(&band);
            QLinearGradient gradient(x, 0, x + owner_->glintWidth(), 0);
            gradient.setColorAt(0, QColor(255, 255, 255, 0));
            gradient.setColorAt(0.5, QColor(255, 255, 255, 200));
            gradient.setColorAt(1, QColor(255, 255, 255, 0));
            p.fillRect(QRectF(QPointF(0, 0), bounds().size()), gradient);
            // DestinationIn keeps the gradient already painted but multiplies it by the picture's
            // alpha, so transparent parts of the content stay free of the band.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(QPointF(0, 0), picture);
        }
        painter.drawImage(content->frame().topLeft(), band);
    }

private:
    // A plain pointer back to the view that holds the band; a shared one would form a cycle with
    // band_.
    QFNGlintView* owner_;
};

QFNGlintView::QFNGlintView() {
    setUserInteractionEnabled(false);
    band_ = std::make_shared<Band>(this);
    addSubview(band_);
}

void QFNGlintView::setContentView(const ui::ViewRef& view) {
    if (content_) content_->removeFromSuperview();
    content_ = view;
    // Index 0 puts the content beneath the band, which has been a subview since construction.
    if (content_) insertSubview(content_, 0);
    band_->setFrame(bounds());
    restartSweep();
}

void QFNGlintView::setPause(double seconds) {
    pause_ = std::max(0.0, seconds);
    restartSweep();
}

void QFNGlintView::setSpeed(double pointsPerSecond) {
    // restartSweep divides by the speed, so zero and negative values fall back to the default.
    speed_ = pointsPerSecond > 0 ? pointsPerSecond : DefaultSpeed;
    restartSweep();
}

void QFNGlintView::setGlinting(bool glinting) {
    glinting_ = glinting;
    restartSweep();
}

double QFNGlintView::glintPosition() const {
    if (!glinting_) return -std::numeric_limits<double>::infinity();
    return presentationValue(kGlintKey).toDouble();
}

void QFNGlintView::restartSweep() {
    removeAnimationForKey(kGlintKey);
    if (!glinting_) return;
    // The band waits off the left edge for the pause, then crosses the view.
    const double wait = pause_ * speed_;
    // With the defaults and a view 300 points wide, the wait is 2 * 160 = 320 points, so the edge
    // runs from -356 to 300 in 656 / 160 = 4.1 s. It passes -36, where the band first touches the
    // view, after 2 s.
    const double from = -glintWidth_ - wait, to = bounds().width();
    auto sweep = animation::BasicAnimation::animationWithKeyPath(kGlintKey);
    sweep->setFromValue(from);
    sweep->setToValue(to);
    sweep->setDuration((to - from) / speed_);
    sweep->setRepeatCount(animation::kRepeatForever);
    addAnimation(sweep, kGlintKey);
}

QVariant QFNGlintView::modelValueForKeyPath(const QString& keyPath) const {
    if (keyPath == kGlintKey) return -std::numeric_limits<double>::infinity();
    return ui::View::modelValueForKeyPath(keyPath);
}

void QFNGlintView::applyPresentationValue(const QString& keyPath, const QVariant& value) {
    if (keyPath != kGlintKey) return ui::View::applyPresentationValue(keyPath, value);
    band_->setNeedsDisplay();
}

// Redraws once more when the animation goes, so the last painted band does not stay on screen.
void QFNGlintView::presentationValueCleared(const QString& keyPath) {
    if (keyPath != kGlintKey) return ui::View::presentationValueCleared(keyPath);
    band_->setNeedsDisplay();
}

// The sweep repeats forever and would not end by itself, so it is stopped before the base class
// unloads.
void QFNGlintView::unload() {
    setGlinting(false);
    ui::View::unload();
}
