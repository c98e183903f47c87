/*
 * Drives a corner close button from one value, deleteButtonAlpha_. Pointer events and
 * setShowDeleteButton change it through setDeleteButtonAlpha, which keeps the button's visibility
 * in step, and deletePressed tests it before sending the action. Construction has two stages: the
 * button is made first, and setup() then configures, attaches and constrains it and starts pointer
 * tracking.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/wells/QVEHoverDeleteView.h>

using appkit::LayoutAttribute;
using appkit::LayoutConstraint;
using appkit::LayoutRelation;

QVEHoverDeleteView::QVEHoverDeleteView(QWidget* parent) : QVEHoverDeleteView(parent, DeferSetup{}) { setup(); }

// The button has no parent, and so no owner, until setup() runs; a subclass using this constructor
// must call it.
QVEHoverDeleteView::QVEHoverDeleteView(QWidget* parent, DeferSetup) : View(parent), deleteButton_(new QVEButton) {}

void QVEHoverDeleteView::setup() {
    QVEButton* b = deleteButton_;
    appkit::setTranslatesAutoresizingMaskIntoConstraints(b, false);
    b->setBezelStyle(2);
    b->setTitle(QString());
    b->setImage(button_images::named(QStringLiteral("QVECloseButtonIcon")));
    b->setImagePosition(QVEButton::ImageOnly);
    b->setBordered(false);
    b->targetAction().set(this, &QVEHoverDeleteView::deletePressed);
    b->setParent(this);
    // An explicit hide keeps Qt from showing the button together with its parent.
    setDeleteButtonAlpha(0);
    LayoutConstraint::activate({
        LayoutConstraint::make(b, LayoutAttribute::Trailing, LayoutRelation::Equal, this, LayoutAttribute::Trailing, 1,
                               0),
        LayoutConstraint::make(b, LayoutAttribute::Top, LayoutRelation::Equal, this, LayoutAttribute::Top, 1, 0),
        LayoutConstraint::make(b, LayoutAttribute::Width, 20),
        LayoutConstraint::make(b, LayoutAttribute::Height, 20),
    });
    track();
}

void QVEHoverDeleteView::track() {
    setTrackingArea(appkit::TrackingArea{{},
                                         appkit::TrackingMouseEnteredAndExited | appkit::TrackingMouseMoved |
                                             appkit::TrackingActiveInActiveApp | appkit::TrackingInVisibleRect});
}

void QVEHoverDeleteView::setDeleteButtonAlpha(double alpha) {
    deleteButtonAlpha_ = alpha;
    deleteButton_->setVisible(alpha > 0);
    // Raised at each showing, so siblings added or raised since then do not cover it.
    if (alpha > 0) deleteButton_->raise();
}

void QVEHoverDeleteView::setShowDeleteButton(bool on) {
    showDeleteButton_ = on;
    if (!on && deleteButtonAlpha_ > 0) setDeleteButtonAlpha(0);
}

void QVEHoverDeleteView::deletePressed(QObject*) {
    // This method is public, so a call made while the button is hidden has to be dropped here.
    if (deleteButtonAlpha_ > 0) deleteAction_.send(this);
}

void QVEHoverDeleteView::viewDidMoveToWindow() {
    if (window()) track();
}

void QVEHoverDeleteView::mouseEntered(const appkit::MouseEvent&) { setDeleteButtonAlpha(showDeleteButton_ ? 1 : 0); }

void QVEHoverDeleteView::mouseMoved(const appkit::MouseEvent&) { setDeleteButtonAlpha(showDeleteButton_ ? 1 : 0); }

void QVEHoverDeleteView::mouseExited(const appkit::MouseEvent&) { setDeleteButtonAlpha(0); }

void QVEHoverDeleteView::paintEvent(QPaintEvent*) {
    if (!backgroundColor_) return;
    appkit::Painter p(this);
    const QRectF inset = p.bounds().adjusted(10, 10, -10, -10);
    // A 100 x 60 view fills 80 x 40 in the middle; one that is 20 or less on either side fills
    // nothing.
    if (inset.width() > 0 && inset.height() > 0) p.fillRect(inset, *backgroundColor_);
}
