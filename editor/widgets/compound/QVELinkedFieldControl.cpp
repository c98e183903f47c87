/*
 * Lays out two number fields with a lock between them and, while the lock is on, keeps their ratio
 * when either changes. User edits arrive in updatedControl and programmatic ones in setLeftValue
 * or setRightValue; both end in edit, which scales the partner and reports. The previous values
 * are the base for that scaling, so code that writes a field must keep them in step. The captions
 * are children of the superview, not of this control, so they are moved, aligned and deleted
 * separately.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/controls/NumberList.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEToggleButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFontMetricsF>
#include <QPointer>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace {

using Rule = QVEControlAlignmentRule;
// Puts a view's left edge at the reference's right edge with their middles level; callers pass the
// gap as the x offset.
constexpr Rule kBesideAndCentred = Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY;

std::shared_ptr<appkit::Image> lockImage(const QString& name) {
    auto image = button_images::named(name);
    if (!image) return nullptr;
    image->setSize({10, 10});
    return image;
}

} // namespace

// A caption that keeps itself centred 2 points under its field whenever its superview
// resizes it.
class QVELinkedFieldControl::Subtitle : public QVELabelTextField {
public:
    Subtitle(QWidget* alignmentView, const QString& text) : alignmentView_(alignmentView) {
        setThemeFont(QVEStyle::smallFont());
        setTextColor(QVEStyle::secondaryTextColor());
        setBackgroundColor(Qt::transparent);
        setCaption(text);
    }
    // Sizes the caption to its text; centring under the field happens separately, on a superview
    // resize or through constraints.
    void setCaption(const QString& text) {
        setText(text);
        sizeToFit();
    }
    void resizeWithOldSuperviewSize(const QSizeF& oldSize) override {
        // The base resize comes first because the alignment must have the last word on the
        // position.
        QVELabelTextField::resizeWithOldSuperviewSize(oldSize);
        if (alignmentView_) QVEControlAligner::alignSubtitle(this, alignmentView_, QPointF(0, 2));
    }

private:
    // The field belongs to the control and the caption to the superview, so the field can be
    // destroyed first; this pointer then becomes null.
    QPointer<QWidget> alignmentView_;
};

// Each Subtitle receives its field here, so the fields must be declared before the captions in the
// class: members are initialised in declaration order.
QVELinkedFieldControl::QVELinkedFieldControl(const QSizeF& fieldSize, double margin, const QString& leftSubtitle,
                                             const QString& rightSubtitle, int minimumFractionDigits, QWidget* parent)
    : View(nullptr), leftField_(new QVENumberTextField(this)), rightField_(new QVENumberTextField(this)),
      linkToggle_(new QVEToggleButton(this)), leftSubtitleLabel_(new Subtitle(leftField_, leftSubtitle)),
      rightSubtitleLabel_(new Subtitle(rightField_, rightSubtitle)), margin_(margin) {
    setMaintainFirstResponder(true);
    for (QVENumberTextField* field : {leftField_, rightField_}) {
        field->setThemeFont(QVEStyle::mediumFont());
        field->setTextColor(QVEStyle::secondaryTextColor());
        field->setBackgroundColor(QVEStyle::primaryTextBoxColor());
        field->setPreferredContentSize(fieldSize);
        field->setMinimumFractionDigits(minimumFractionDigits);
        // Registers the control as observer, so changes in either field arrive in updatedControl.
        field->setControlDelegate(static_cast<QVEControlObserver*>(this));
    }
    QWidget::setTabOrder(leftField_, rightField_);
    // The lock takes no focus, so Tab goes straight from the left field to the right one.
    linkToggle_->setFocusPolicy(Qt::NoFocus);
    appkit::setTranslatesAutoresizingMaskIntoConstraints(linkToggle_, false);
    linkToggle_->setPreferredContentSize({16, 16});
    layoutParts();
    // The lock only flips: it reports nothing.
    linkToggle_->setState(QVEButton::On);
    linkToggle_->setImage(lockImage(QStringLiteral("QVEUnlockedIcon")));
    linkToggle_->setAlternateImage(lockImage(QStringLiteral("QVELockedIcon")));
    appkit::setFrameSize(linkToggle_, {16, 16});
    // Repeated because the toggle's size was set after the first pass, and the right field's place
    // and the control's width depend on it.
    layoutParts();
    // Laid out before it joins its superview, so the subtitles follow it there.
    if (parent) setParent(parent);
    // Moves the captions to the superview. Running it again is harmless, since captions already
    // there are skipped.
    viewDidMoveToSuperview();
}

QVELinkedFieldControl::~QVELinkedFieldControl() {
    // The superview owns the captions and may have deleted them already; the pointer is then null,
    // and deleting null does nothing.
    delete leftSubtitleLabel_.data();
    delete rightSubtitleLabel_.data();
}

void QVELinkedFieldControl::layoutParts() {
    appkit::setFrameOrigin(leftField_, {0, 0});
    // Each part is placed against the one before, so the order matters. With fields 50 by 20, a
    // margin of 4 and a 16-point lock, the lock starts at 54, the right field at 74, and the
    // control is 124 wide.
    QVEControlAligner::alignView(linkToggle_, leftField_, kBesideAndCentred, margin_, 0);
    QVEControlAligner::alignView(rightField_, linkToggle_, kBesideAndCentred, margin_, 0);
    const QRectF left = appkit::frame(leftField_);
    const QRectF right = appkit::frame(rightField_);
    appkit::setFrameSize(this, QSizeF(right.right(), std::max(left.bottom(), right.bottom())));
}

void QVELinkedFieldControl::resizeSubviewsWithOldSize(const QSizeF& oldSize) {
    View::resizeSubviewsWithOldSize(oldSize);
    // Runs after the base version, so the parts and the control's own size are set by the fields
    // and margin, not by the resize.
    layoutParts();
}

void QVELinkedFieldControl::viewDidMoveToSuperview() {
    QWidget* superview = parentWidget();
    for (QVELabelTextField* label : {leftSubtitleLabel_.data(), rightSubtitleLabel_.data()}) {
        if (!label || label->parentWidget() == superview) continue;
        // Read before the change of parent and applied again after it, so the caption keeps the
        // same frame values.
        const QRectF f = appkit::frame(label);
        label->setParent(superview);
        if (superview) {
            appkit::setFrame(label, f);
            // Qt hides a widget when its parent changes.
            label->show();
        }
    }
    // Activates constraints that were made before there was a superview. The set exists whenever
    // usesAutoLayout_ is on, because setUsesAutoLayout fills it.
    if (usesAutoLayout_ && superview) appkit::LayoutConstraint::activate(*sizingConstraints_);
}

void QVELinkedFieldControl::setUsesAutoLayout(bool on) {
    using appkit::LayoutConstraint;
    using A = appkit::LayoutAttribute;
    // The old set must go first; otherwise switching on twice would leave two sets active.
    if (sizingConstraints_) LayoutConstraint::deactivate(*sizingConstraints_);
    usesAutoLayout_ = on;
    if (!on) return;
    for (QWidget* view :
         {static_cast<QWidget*>(leftField_), static_cast<QWidget*>(rightField_),
          static_cast<QWidget*>(leftSubtitleLabel_.data()), static_cast<QWidget*>(rightSubtitleLabel_.data())})
        if (view) appkit::setTranslatesAutoresizingMaskIntoConstraints(view, false);
    // Reads as a.aa = b.bb + c.
    const auto eq = [](QWidget* a, A aa, QWidget* b, A bb, double c = 0) {
        return LayoutConstraint::make(a, aa, appkit::LayoutRelation::Equal, b, bb, 1, c);
    };
    // The left field supplies the size for both, as the right one's width and height are tied to
    // it below.
    const QSizeF fieldSize = leftField_->preferredContentSize();
    QWidget* left = leftField_;
    QWidget* right = rightField_;
    QWidget* lock = linkToggle_;
    std::vector<std::shared_ptr<LayoutConstraint>> made{
        eq(left, A::Leading, this, A::Leading),
        eq(left, A::Top, this, A::Top),
        LayoutConstraint::make(left, A::Width, fieldSize.width()),
        LayoutConstraint::make(left, A::Height, fieldSize.height()),
        eq(lock, A::Leading, left, A::Trailing, margin_),
        eq(lock, A::CenterY, left, A::CenterY),
        LayoutConstraint::make(lock, A::Width, 16),
        LayoutConstraint::make(lock, A::Height, 16),
        eq(right, A::Leading, lock, A::Trailing, margin_),
        eq(right, A::CenterY, left, A::CenterY),
        eq(right, A::Width, left, A::Width),
        eq(right, A::Height, left, A::Height),
        eq(this, A::Trailing, right, A::Trailing),
        eq(this, A::Bottom, right, A::Bottom),
    };
    // Captions already gone with their superview make no constraints.
    if (leftSubtitleLabel_) {
        made.push_back(eq(leftSubtitleLabel_, A::CenterX, left, A::CenterX));
        // The same 2-point gap that Subtitle uses when it aligns itself.
        made.push_back(eq(leftSubtitleLabel_, A::Top, left, A::Bottom, 2));
    }
    if (rightSubtitleLabel_) {
        made.push_back(eq(rightSubtitleLabel_, A::CenterX, right, A::CenterX));
        made.push_back(eq(rightSubtitleLabel_, A::Top, right, A::Bottom, 2));
    }
    sizingConstraints_ = std::move(made);
    // Without a superview, activation waits for viewDidMoveToSuperview.
    if (parentWidget()) LayoutConstraint::activate(*sizingConstraints_);
}

QString QVELinkedFieldControl::unit() const { return rightField_->unit(); }

void QVELinkedFieldControl::setUnit(const QString& unit) {
    rightField_->setUnit(unit);
    leftField_->setUnit(unit);
}

// A state other than Off counts as linked.
bool QVELinkedFieldControl::isLinked() const { return linkToggle_->state() != QVEButton::Off; }
void QVELinkedFieldControl::setLinked(bool on) { linkToggle_->setState(on ? QVEButton::On : QVEButton::Off); }
QString QVELinkedFieldControl::leftSubtitle() const { return leftSubtitleLabel_->text(); }
void QVELinkedFieldControl::setLeftSubtitle(const QString& text) {
    if (leftSubtitleLabel_) static_cast<Subtitle*>(leftSubtitleLabel_.data())->setCaption(text);
}
QString QVELinkedFieldControl::rightSubtitle() const { return rightSubtitleLabel_->text(); }
void QVELinkedFieldControl::setRightSubtitle(const QString& text) {
    if (rightSubtitleLabel_) static_cast<Subtitle*>(rightSubtitleLabel_.data())->setCaption(text);
}
double QVELinkedFieldControl::leftValue() const { return leftField_->standardizedValue().toDouble(); }
// Goes through edit, so a linked partner is scaled and the change is reported, unlike in
// setStandardizedValue.
void QVELinkedFieldControl::setLeftValue(double value) { edit(true, value); }
double QVELinkedFieldControl::rightValue() const { return rightField_->standardizedValue().toDouble(); }
void QVELinkedFieldControl::setRightValue(double value) { edit(false, value); }
void QVELinkedFieldControl::setNextKeyView(QWidget* next) { QWidget::setTabOrder(rightField_, next); }
QWidget* QVELinkedFieldControl::firstKeyView() const { return leftField_; }

// Takes a size or a list of two numbers and ignores other values. Both fields are set as given,
// without link scaling or a report: a size of 1920 by 1080 gives left 1920 and right 1080.
void QVELinkedFieldControl::setStandardizedValue(const QVariant& value) {
    QList<double> numbers;
    if (value.typeId() == QMetaType::QSizeF || value.typeId() == QMetaType::QSize) {
        const QSizeF size = value.toSizeF();
        numbers = {size.width(), size.height()};
    } else if (const auto list = numberList(value)) {
        numbers = *list;
    }
    if (numbers.size() != 2) return;
    // The new pair becomes the base for the next linked edit; an old base would give a wrong
    // ratio.
    previousLeftValue_ = numbers[0];
    leftField_->setStandardizedValue(numbers[0]);
    previousRightValue_ = numbers[1];
    rightField_->setStandardizedValue(numbers[1]);
}

QVariant QVELinkedFieldControl::standardizedValue() const {
    return QVariantList{leftField_->standardizedValue(), rightField_->standardizedValue()};
}

void QVELinkedFieldControl::updatedControl(QVEObservableControl* control, const QVariant& value, const QString&) {
    if (control == leftField_)
        edit(true, value.toDouble());
    else if (control == rightField_)
        edit(false, value.toDouble());
}

// Here a is the edited side and b its partner; the references let one body serve both directions.
void QVELinkedFieldControl::edit(bool left, double value) {
    QVENumberTextField* a = left ? leftField_ : rightField_;
    QVENumberTextField* b = left ? rightField_ : leftField_;
    double& previousA = left ? previousLeftValue_ : previousRightValue_;
    double& previousB = left ? previousRightValue_ : previousLeftValue_;
    if (isLinked()) {
        if (previousA != 0) {
            // Going from 100 to 150 on one side scales 50 on the other by 1.5 to 75. The old value
            // comes from previousA because the field itself may already show the new one.
            b->setStandardizedValue(b->standardizedValue().toDouble() * (value / previousA));
            // Read back from the field, so that the base matches what the field holds.
            previousB = b->standardizedValue().toDouble();
        } else if (previousB == 0) {
            // Zero gives no ratio. From 0 and 0, entering 40 sets both to 40; from 0 and 30, the
            // 30 stays as it is.
            b->setStandardizedValue(value);
            previousB = b->standardizedValue().toDouble();
        }
    }
    a->setStandardizedValue(value);
    previousA = value;
    // Reported once, after both fields and their previous values are settled, so an observer that
    // reads the control gets the finished pair.
    reportUpdate();
}
