/*
 * Checks that active layout constraints place views as expected, by comparing whole-pixel geometry
 * after a layout pass. A test builds views under a superview, turns off mask translation for those
 * the constraints should place, activates the constraints and calls layoutIfNeeded on the
 * superview. Changes to a frame or to the active set show up at the next pass. The cases cover a
 * linked set across two parents, inequalities against intrinsic sizes, the posted update pass and
 * constants that cannot be used.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/view.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>

using namespace appkit;
using A = LayoutAttribute;
using R = LayoutRelation;

namespace {

// A view with a chosen intrinsic size. It is flipped, so its subviews' frames are measured from
// the top left and agree with Qt geometry, which lets the tests compare the two directly.
class Box : public View<QWidget> {
public:
    explicit Box(QWidget* parent, QSizeF intrinsic = {-1, -1}) : View(parent), intrinsic_(intrinsic) {}
    QSizeF intrinsicContentSize() const override { return intrinsic_; }
    bool isFlipped() const override { return true; }

private:
    QSizeF intrinsic_;
};

// Ties a's attribute to b's with multiplier 1: a.aa = b.bb + c. The constraint comes back
// inactive.
std::shared_ptr<LayoutConstraint> eq(QWidget* a, A aa, QWidget* b, A bb, double c = 0) {
    return LayoutConstraint::make(a, aa, R::Equal, b, bb, 1, c);
}

// A pair of fields with a lock between them and a caption under each, inside a
// control whose captions live in the control's superview.
struct LinkedFields {
    // Declared before the constraints, so it is destroyed after them. The other views are its Qt
    // descendants and are deleted with it.
    Box superview{nullptr};
    Box* control;
    Box *left, *right, *lock, *leftCaption, *rightCaption;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints;

    // Builds the views and the constraints but activates nothing; that is left to the test.
    LinkedFields() {
        superview.resize(300, 200);
        control = new Box(&superview);
        // The control is not in the list below, so it keeps the frame set here. Its width matches
        // the chain inside it, 50 + 5 + 16 + 5 + 50 = 126, so the trailing constraint agrees with
        // the frame.
        setFrame(control, QRectF(20, 30, 126, 22));
        left = new Box(control);
        right = new Box(control);
        lock = new Box(control);
        leftCaption = new Box(&superview, QSizeF(30, 10));
        rightCaption = new Box(&superview, QSizeF(40, 10));
        // With the translation left on, these views' own frames would count as well; turned off,
        // the constraints decide where they go.
        for (QWidget* w : {static_cast<QWidget*>(left), static_cast<QWidget*>(right), static_cast<QWidget*>(lock),
                           static_cast<QWidget*>(leftCaption), static_cast<QWidget*>(rightCaption)})
            setTranslatesAutoresizingMaskIntoConstraints(w, false);
        const double margin = 5;
        constraints = {
            eq(left, A::Leading, control, A::Leading),
            eq(left, A::Top, control, A::Top),
            LayoutConstraint::make(left, A::Width, 50),
            LayoutConstraint::make(left, A::Height, 22),
            eq(lock, A::Leading, left, A::Trailing, margin),
            eq(lock, A::CenterY, left, A::CenterY),
            LayoutConstraint::make(lock, A::Width, 16),
            LayoutConstraint::make(lock, A::Height, 16),
            eq(right, A::Leading, lock, A::Trailing, margin),
            eq(right, A::CenterY, left, A::CenterY),
            eq(right, A::Width, left, A::Width),
            eq(right, A::Height, left, A::Height),
            eq(control, A::Trailing, right, A::Trailing),
            eq(control, A::Bottom, right, A::Bottom),
            eq(leftCaption, A::CenterX, left, A::CenterX),
            eq(leftCaption, A::Top, left, A::Bottom, 2),
            eq(rightCaption, A::CenterX, right, A::CenterX),
            eq(rightCaption, A::Top, right, A::Bottom, 2),
        };
    }
};

} // namespace

TEST(Constraints, TheLinkedFieldSetGivesItsFrameLayout) {
    LinkedFields f;
    LayoutConstraint::activate(f.constraints);
    LayoutEngine::layoutIfNeeded(&f.superview);
    // Fields and lock are in the control's coordinates. The lock starts at 50 + 5 = 55 and is
    // centred at (22 - 16) / 2 = 3; the right field starts at 55 + 16 + 5 = 76.
    EXPECT_EQ(f.left->geometry(), QRect(0, 0, 50, 22));
    EXPECT_EQ(f.lock->geometry(), QRect(55, 3, 16, 16));
    EXPECT_EQ(f.right->geometry(), QRect(76, 0, 50, 22));
    EXPECT_EQ(f.control->geometry(), QRect(20, 30, 126, 22)); // its own frame stays
    // Captions centred under their fields, 2 points below, at their intrinsic sizes.
    EXPECT_EQ(f.leftCaption->geometry(), QRect(30, 54, 30, 10));
    // Captions are in the superview's coordinates, so the control's origin comes in: the right
    // field's centre is 20 + 76 + 25 = 121, less half of 40 gives 101, and the top is 30 + 22 + 2
    // = 54.
    EXPECT_EQ(f.rightCaption->geometry(), QRect(101, 54, 40, 10));

    // Moving the control moves everything with it on the next pass.
    setFrame(f.control, QRectF(40, 30, 126, 22));
    LayoutEngine::layoutIfNeeded(&f.superview);
    EXPECT_EQ(f.leftCaption->geometry(), QRect(50, 54, 30, 10));

    // Deactivated constraints stop placing their views.
    LayoutConstraint::deactivate(f.constraints);
    for (const auto& c : f.constraints) EXPECT_FALSE(c->isActive());
    // The control moves again, but the caption stays at 50, where the last pass with active
    // constraints put it.
    setFrame(f.control, QRectF(100, 100, 126, 22));
    LayoutEngine::layoutIfNeeded(&f.superview);
    EXPECT_EQ(f.leftCaption->geometry(), QRect(50, 54, 30, 10));
}

TEST(Constraints, ALessOrEqualIsHonouredOverWeakerWishes) {
    Box superview(nullptr);
    superview.resize(300, 100);
    auto* view = new Box(&superview, QSizeF(120, 20));
    setTranslatesAutoresizingMaskIntoConstraints(view, false);
    auto leading = eq(view, A::Leading, &superview, A::Leading, 10);
    auto top = eq(view, A::Top, &superview, A::Top, 10);
    // A bound on the view alone: there is no second view or attribute, and the constant 80 is the
    // limit.
    auto atMost = LayoutConstraint::make(view, A::Width, R::LessThanOrEqual, nullptr, A::NotAnAttribute, 0, 80);
    LayoutConstraint::activate({leading, top, atMost});
    LayoutEngine::layoutIfNeeded(&superview);
    EXPECT_EQ(view->geometry(), QRect(10, 10, 80, 20)); // intrinsic 120, held to 80
    // Without the bound the intrinsic width wins; a bound that is not broken changes nothing.
    atMost->setActive(false);
    LayoutEngine::layoutIfNeeded(&superview);
    EXPECT_EQ(view->geometry(), QRect(10, 10, 120, 20));
    // The intrinsic 120 already meets the minimum of 60, so the width must not shrink towards it.
    auto atLeast = LayoutConstraint::make(view, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 0, 60);
    atLeast->setActive(true);
    LayoutEngine::layoutIfNeeded(&superview);
    EXPECT_EQ(view->width(), 120);
    // A multiplier: half the superview's width.
    auto half = LayoutConstraint::make(view, A::Width, R::Equal, &superview, A::Width, 0.5, 0);
    // An equality outranks the intrinsic width too: 0.5 * 300 = 150 replaces 120, and the minimum
    // of 60 still holds.
    half->setActive(true);
    LayoutEngine::layoutIfNeeded(&superview);
    EXPECT_EQ(view->width(), 150);
    // The upper bound is absent from this list because it was switched off earlier.
    LayoutConstraint::deactivate({leading, top, atLeast, half});
}

TEST(Constraints, UpdateConstraintsPassRunsForViewsThatAskedAndLayoutIsPosted) {
    // Counts the update calls and adds its width constraint from inside the first one, so the test
    // sees both that the pass ran and that its result reached the layout.
    struct Asking : Box {
        using Box::Box;
        int updates = 0;
        std::shared_ptr<LayoutConstraint> widthConstraint;
        void updateConstraints() override {
            ++updates;
            // Later calls must not add a second width constraint, so it is made only while the
            // pointer is empty.
            if (!widthConstraint) {
                widthConstraint = LayoutConstraint::make(this, A::Width, 33);
                widthConstraint->setActive(true);
            }
        }
    };
    Box superview(nullptr);
    superview.resize(100, 100);
    auto* view = new Asking(&superview, QSizeF(10, 10));
    setTranslatesAutoresizingMaskIntoConstraints(view, false);
    view->setNeedsUpdateConstraints(true);
    // The pass is posted to the event loop.
    QCoreApplication::processEvents();
    // The view asked once and is called once. The explicit layout that follows must not call it
    // again, since the request has been met.
    EXPECT_EQ(view->updates, 1);
    LayoutEngine::layoutIfNeeded(&superview);
    EXPECT_EQ(view->updates, 1);
    // The constraint made during the update pass wins over the intrinsic width of 10.
    EXPECT_EQ(view->width(), 33);
    // The view holds this constraint, and the constraint is about the view, so it is switched off
    // before the superview deletes the view.
    view->widthConstraint->setActive(false);
}

TEST(Constraints, ANonNumberConstantLeavesTheViewsInPlace) {
    Box superview(nullptr);
    superview.resize(100, 100);
    auto* view = new Box(&superview);
    // This is the frame the test expects to find untouched after the pass.
    setFrame(view, QRectF(5, 6, 20, 10));
    setTranslatesAutoresizingMaskIntoConstraints(view, false);
    auto broken = LayoutConstraint::make(view, A::Width, std::nan(""));
    // A finite number, unlike the one above, but far beyond what an integer pixel position can
    // hold, so a check for NaN alone would let it through.
    auto huge = LayoutConstraint::make(view, A::Leading, R::Equal, &superview, A::Leading, 1, 1e300);
    LayoutConstraint::activate({broken, huge});
    LayoutEngine::layoutIfNeeded(&superview);
    // Position and size both stay: neither constant may reach the geometry, even in part.
    EXPECT_EQ(view->geometry(), QRect(5, 6, 20, 10));
    LayoutConstraint::deactivate({broken, huge});
}
