/*
 * Paints a header strip around a centred label and manages the constraints that pin the strip to
 * its superview. Setting the constraints, switching their use on or off and moving to a superview
 * all end in the same apply step, so these may happen in any order. That step does nothing until
 * use is switched on and a superview exists.
 */
#include <platform/appkit/painter.h>
#include <editor/widgets/chrome/QVEDetailHeaderView.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

using appkit::LayoutAttribute;
using appkit::LayoutConstraint;
using appkit::LayoutRelation;

QVEDetailHeaderView::QVEDetailHeaderView(QWidget* parent)
    : appkit::View<QWidget>(parent), titleField_(new QVELabelTextField(this)) {
    appkit::setTranslatesAutoresizingMaskIntoConstraints(titleField_, false);
    titleField_->setThemeFont(QVEStyle::mediumFont());
    titleField_->setTextColor(QVEStyle::secondaryTextColor());
    titleField_->setAlignment(Qt::AlignCenter);
    titleField_->setText(QString());
    LayoutConstraint::activate({
        LayoutConstraint::make(titleField_, LayoutAttribute::CenterX, LayoutRelation::Equal, this,
                               LayoutAttribute::CenterX, 1, 0),
        LayoutConstraint::make(titleField_, LayoutAttribute::CenterY, LayoutRelation::Equal, this,
                               LayoutAttribute::CenterY, 1, 0),
    });
    // It never changes, so it is set once rather than at every draw.
    setShadow(appkit::Shadow{QPointF(0, -1.0), 1.0, QColor(0, 0, 0, 128)});
}

QString QVEDetailHeaderView::title() const { return titleField_->text(); }

void QVEDetailHeaderView::setTitle(const QString& title) {
    // Font and colour are written again with each title, so a change made to them through
    // titleField() lasts only until the next call.
    titleField_->setThemeFont(QVEStyle::mediumFont());
    titleField_->setTextColor(QVEStyle::secondaryTextColor());
    titleField_->setText(title);
    appkit::LayoutEngine::setNeedsLayout(this);
}

void QVEDetailHeaderView::setDefaultConstraints(std::optional<Constraints> constraints) {
    // The old array must be released before it is overwritten, or its constraints would stay
    // active beside the new ones.
    if (defaultConstraints_) LayoutConstraint::deactivate(*defaultConstraints_);
    defaultConstraints_ = std::move(constraints);
    applyDefaultConstraints();
}

void QVEDetailHeaderView::setUsesConstraints(bool on) {
    usesConstraints_ = on;
    applyDefaultConstraints();
}

void QVEDetailHeaderView::viewDidMoveToSuperview() { applyDefaultConstraints(); }

// Without an array this builds the default four and hands them to the setter, which calls back
// here; the second pass finds the array and activates it. The nesting therefore ends after one
// extra call.
void QVEDetailHeaderView::applyDefaultConstraints() {
    QWidget* superview = parentWidget();
    // An array given too early is kept, and takes effect once both conditions hold.
    if (!usesConstraints_ || !superview) return;
    if (!defaultConstraints_) {
        setDefaultConstraints(Constraints{
            LayoutConstraint::make(this, LayoutAttribute::Leading, LayoutRelation::Equal, superview,
                                   LayoutAttribute::Leading, 1, 0),
            LayoutConstraint::make(this, LayoutAttribute::Trailing, LayoutRelation::Equal, superview,
                                   LayoutAttribute::Trailing, 1, 0),
            LayoutConstraint::make(this, LayoutAttribute::Top, LayoutRelation::Equal, superview, LayoutAttribute::Top,
                                   1, 0),
            LayoutConstraint::make(this, LayoutAttribute::Height, 20),
        });
        return; // the setter ran this again with the array present
    }
    // The strip's own frame must not be turned into constraints as well, since those could
    // conflict with the array.
    appkit::setTranslatesAutoresizingMaskIntoConstraints(this, false);
    LayoutConstraint::activate(*defaultConstraints_);
}

void QVEDetailHeaderView::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF b = p.bounds();
    p.fillRect(b, QVEStyle::sidePanelColor());
    // Here y grows upwards, so height - 1 is the top row: 19 to 20 in a strip 20 high. It is
    // painted after the background, which would otherwise cover it.
    p.fillRect(QRectF(0, b.height() - 1, b.width(), 1), QVEStyle::embossHighlightColor());
}
