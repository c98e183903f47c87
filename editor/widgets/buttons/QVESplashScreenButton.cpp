#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/buttons/QVESplashScreenButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QEvent>
#include <QVariantAnimation>

namespace {

constexpr int kNudgeIntervalMs = 3300;
constexpr double kNudgeDistance = 6;
constexpr int kNudgeLegMs = 400;

} // namespace

QVESplashScreenButton::QVESplashScreenButton(QWidget* parent) : QVEButton(parent) {
    timer_.setInterval(kNudgeIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &QVESplashScreenButton::moveArrowRight);
    setBordered(false);
    setImagePosition(ImageOnly);
    setImage(plainImage());
    // Qt tells of no move for a widget made inside its parent.
    QVESplashScreenButton::viewDidMoveToWindow();
}

QVESplashScreenButton::~QVESplashScreenButton() { endNudge(); }

QSizeF QVESplashScreenButton::pictureSize() const { return isInSplashScreen_ ? QSizeF(202, 30) : QSizeF(234, 45); }

std::shared_ptr<appkit::Image> QVESplashScreenButton::plainImage() {
    return button_images::named(QStringLiteral("LetsGoButtonSplashScreen"));
}

std::shared_ptr<appkit::Image> QVESplashScreenButton::hoverImage() const {
    const QSizeF size = pictureSize();
    auto image = std::make_shared<appkit::Image>(size, 2.0);
    appkit::Painter p(&image->pixels(), size, true);
    if (auto plain = plainImage()) p.drawImage(*plain, p.bounds(), appkit::Compositing::SourceOver, 1.0);
    p.fillRect(p.bounds(), QFNColorExtensions::colorWithHex(0x6969A2, 0.5), appkit::Compositing::SourceAtop);
    p.end();
    return image;
}

void QVESplashScreenButton::awakeFromNib() {
    awake_ = true;
    timer_.start();
}

void QVESplashScreenButton::viewDidMoveToWindow() {
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
    update();
    // The nudges run only while the button is inside a window, so a closed or left
    // window does not keep them (and the button) going.
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = parentWidget() ? window() : nullptr;
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
    if (!watchedWindow_) {
        timer_.stop();
        endNudge();
    } else if (awake_ && !timer_.isActive()) {
        timer_.start();
    }
}

bool QVESplashScreenButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Close) {
        timer_.stop();
        endNudge();
    } else if (watched == watchedWindow_ && event->type() == QEvent::Show && awake_ && !timer_.isActive()) {
        timer_.start();
    }
    return QVEButton::eventFilter(watched, event);
}

void QVESplashScreenButton::endNudge() {
    if (!nudge_) return;
    // Back to rest: a nudge never moves the arrow for good. Deleted later, since this
    // may run from the animation's own signal.
    nudge_->stop();
    nudge_->deleteLater();
    nudge_ = nullptr;
    if (arrow_) arrow_->move(arrowRest_.toPoint());
}

void QVESplashScreenButton::moveArrowRight() {
    if (!arrow_) return;
    endNudge();
    arrowRest_ = arrow_->pos();
    auto* nudge = new QVariantAnimation(this);
    nudge->setStartValue(arrowRest_);
    nudge->setKeyValueAt(0.5, arrowRest_ + QPointF(kNudgeDistance, 0));
    nudge->setEndValue(arrowRest_);
    nudge->setDuration(2 * kNudgeLegMs); // out and back
    nudge->setLoopCount(2);
    QPointer<QWidget> arrow = arrow_;
    connect(nudge, &QVariantAnimation::valueChanged, arrow, [arrow](const QVariant& v) {
        if (arrow) arrow->move(v.toPointF().toPoint());
    });
    connect(nudge, &QVariantAnimation::finished, this, &QVESplashScreenButton::endNudge);
    nudge_ = nudge;
    nudge->start();
}

void QVESplashScreenButton::showPicture(std::shared_ptr<appkit::Image> picture) {
    // A swap of pictures never resizes the button.
    const QSizeF keep = appkit::frame(this).size();
    setImage(std::move(picture));
    appkit::setFrameSize(this, keep);
}

void QVESplashScreenButton::mouseEntered(const appkit::MouseEvent&) { showPicture(hoverImage()); }

void QVESplashScreenButton::mouseExited(const appkit::MouseEvent&) {
    auto plain = plainImage();
    showPicture(plain);
    // The shared picture: every user of the name sees the new size.
    if (plain) plain->setSize(pictureSize());
    update();
}

void QVESplashScreenButton::mousePressEvent(QMouseEvent* event) {
    QVEButton::mousePressEvent(event);
    showPicture(hoverImage());
}

void QVESplashScreenButton::mouseReleaseEvent(QMouseEvent* event) {
    QVEButton::mouseReleaseEvent(event);
    showPicture(plainImage());
}
