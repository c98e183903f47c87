#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/popovers/QVEStyledPopover.h>
#include <editor/widgets/theme/ListImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QEvent>

namespace {
constexpr double kMargin = 10;
constexpr double kCloseSide = 11;
constexpr double kInset = kMargin + kCloseSide + 1; // 22 on every side
constexpr double kBand = 4;
} // namespace

QVEStyledPopoverView::QVEStyledPopoverView(QWidget* parent) : View(parent), closeButton_(new QVEButton) {}

void QVEStyledPopoverView::viewDidMoveToWindow() { setUpCloseButton(); }

void QVEStyledPopoverView::showEvent(QShowEvent* event) {
    // A view made inside its window never moved into it: it sets up on first showing.
    View::showEvent(event);
    setUpCloseButton();
}

void QVEStyledPopoverView::setUpCloseButton() {
    // Once, the first time the view joins a window.
    if (closeButton_->parentWidget()) return;
    if (auto image = list_images::named(QStringLiteral("Message Close"))) {
        image->setSize({kCloseSide, kCloseSide});
        closeButton_->setImage(image);
    }
    closeButton_->setBordered(false);
    closeButton_->setButtonType(QVEButton::MomentaryChange);
    closeButton_->setImagePosition(QVEButton::ImageOnly);
    closeButton_->setParent(this);
    placeCloseButton();
    closeButton_->show();
}

void QVEStyledPopoverView::placeCloseButton() {
    // Its top 10 below the view's top, its trailing edge 10 in from the view's.
    appkit::setFrame(closeButton_,
                     {width() - kMargin - kCloseSide, height() - kMargin - kCloseSide, kCloseSide, kCloseSide});
}

void QVEStyledPopoverView::setContentView(QWidget* content) {
    if (content_) {
        content_->removeEventFilter(this);
        content_->setParent(nullptr);
    }
    content_ = content;
    if (!content_) return;
    content_->setParent(this);
    content_->installEventFilter(this);
    content_->show();
    fitContent();
}

void QVEStyledPopoverView::fitContent() {
    if (!content_) return;
    const QSize inner = content_->size();
    const QSize outer(inner.width() + int(2 * kInset), inner.height() + int(2 * kInset));
    if (size() != outer) resize(outer);
    // Placed now: a hidden view hears of its new size only when it shows.
    if (closeButton_->parentWidget() == this) placeCloseButton();
    content_->move((width() - inner.width()) / 2, (height() - inner.height()) / 2);
    if (auto* popover = qobject_cast<appkit::Popover*>(parentWidget())) popover->setContentSize(outer);
}

bool QVEStyledPopoverView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) fitContent();
    return View::eventFilter(watched, event);
}

void QVEStyledPopoverView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (closeButton_->parentWidget() == this) placeCloseButton();
    if (content_) content_->move((width() - content_->width()) / 2, (height() - content_->height()) / 2);
}

void QVEStyledPopoverView::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    p.fillRect(p.bounds(), QVEStyle::tutorialMessageBackgroundColor());
    // The band overhangs a point on either side, so no edge shows at the corners.
    p.fillGradient(QRectF(-1, 0, width() + 2, kBand), QVEStyle::logoGradient(), 0);
}

QVEStyledPopover::QVEStyledPopover(QWidget* parent) : Popover(parent), styledView_(new QVEStyledPopoverView) {
    setBehavior(Behavior::Transient);
    Popover::setContentView(styledView_);
    styledView_->closeButton()->targetAction().set(this, &QVEStyledPopover::closeClicked);
}

void QVEStyledPopover::closeClicked(QObject*) {
    // At once, without asking anyone; will-close and did-close still go out.
    close();
}

void QVEStyledPopover::setContentView(QWidget* content) { styledView_->setContentView(content); }
