#pragma once

// Layout constraints, the subset the editor uses: `first.attr = m * second.attr + c`
// (or <= / >=) over leading, trailing, left, right, top, bottom, centres, width and
// height, with priorities, activate / deactivate, intrinsic content size and an
// update-constraints pass.
//
// The solver is small and exact enough for this: the constraints of one window are
// split into groups of views that they connect; each group is one linear system over
// the views' window rectangles (x, y, width, height, Qt's y-down), solved tier by
// tier in priority order, each tier in the least-squares sense inside the solutions of
// the tiers above it (so a weaker tier never bends a stronger one). The tiers:
// required constraints; the frames of views that translate their autoresizing mask
// (they keep their frames unless a required constraint says otherwise); constraints by
// descending priority; intrinsic content sizes; the views' current frames, which only
// settle what nothing else decides. An inequality joins its tier as an equality when
// the solution without it breaks it. Frames are rounded to whole points.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace appkit {

enum class LayoutAttribute {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,
    Trailing = 6,
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
};

enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

constexpr double LayoutPriorityRequired = 1000;

class LayoutConstraint {
public:
    // first.a (relation) multiplier * second.b + constant; with no second item (or
    // NotAnAttribute) the right side is the constant alone.
    static std::shared_ptr<LayoutConstraint> make(QWidget* first, LayoutAttribute a, LayoutRelation relation,
                                                  QWidget* second, LayoutAttribute b, double multiplier,
                                                  double constant);
    // first.a = constant (a width or height).
    static std::shared_ptr<LayoutConstraint> make(QWidget* first, LayoutAttribute a, double constant);

    QWidget* firstItem() const { return first_; }
    QWidget* secondItem() const { return second_; }
    LayoutAttribute firstAttribute() const { return a_; }
    LayoutAttribute secondAttribute() const { return b_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double c);
    double priority() const { return priority_; }
    void setPriority(double p);

    bool isActive() const { return active_; }
    void setActive(bool on);
    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

private:
    LayoutConstraint() = default;
    QPointer<QWidget> first_, second_;
    LayoutAttribute a_ = LayoutAttribute::NotAnAttribute, b_ = LayoutAttribute::NotAnAttribute;
    LayoutRelation relation_ = LayoutRelation::Equal;
    double multiplier_ = 1, constant_ = 0, priority_ = LayoutPriorityRequired;
    bool active_ = false;
    std::weak_ptr<LayoutConstraint> self_;
};

// Whether the view's frame stays as set (true, the default) or comes from constraints.
bool translatesAutoresizingMaskIntoConstraints(const QWidget* view);
void setTranslatesAutoresizingMaskIntoConstraints(QWidget* view, bool on);

class LayoutEngine {
public:
    // Asks for a layout pass of the view's window on the next turn of the event loop.
    static void setNeedsLayout(QWidget* view);
    // Runs the update-constraints pass (views that asked for it) and lays out the
    // view's window now.
    static void layoutIfNeeded(QWidget* view);
    // The active constraints that name a view of that window.
    static std::vector<std::shared_ptr<LayoutConstraint>> activeConstraints(const QWidget* window);
};

} // namespace appkit
