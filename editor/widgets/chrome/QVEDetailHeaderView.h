#pragma once

// The 20-point strip over the detail section: one centred title in the secondary text
// colour on the side-panel colour, a highlight line along its top edge and a soft
// shadow. With usesConstraints it pins itself to its superview's leading, trailing and
// top edges at height 20, or by the constraints its owner gives it instead.

#include <platform/appkit/constraints.h>
#include <platform/appkit/view.h>

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVELabelTextField;

class QVEDetailHeaderView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    using Constraints = std::vector<std::shared_ptr<appkit::LayoutConstraint>>;

    explicit QVEDetailHeaderView(QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);

    const std::optional<Constraints>& defaultConstraints() const { return defaultConstraints_; }
    // Deactivates the previous array, then pins by the new one (none: the built-in four).
    void setDefaultConstraints(std::optional<Constraints> constraints);
    bool usesConstraints() const { return usesConstraints_; }
    // Turning it off leaves active constraints in place.
    void setUsesConstraints(bool on);

    QVELabelTextField* titleField() const { return titleField_; }

    void viewDidMoveToSuperview() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyDefaultConstraints();

    QVELabelTextField* titleField_;
    std::optional<Constraints> defaultConstraints_;
    bool usesConstraints_ = false;
};
