#pragma once

#include <platform/ui/view.h>

#include <QPointF>

#include <memory>

class QFNNode;

using QFNScreenInputting = ui::ScreenInput;

// Follows one input (a touch, the cursor) on a layer node.
class QFNInputRecognizer {
public:
    QFNInputRecognizer() = default;
    QFNInputRecognizer(const std::shared_ptr<QFNScreenInputting>& input, const std::shared_ptr<QFNNode>& node);

    std::shared_ptr<QFNNode> node() const { return node_.lock(); }
    std::shared_ptr<QFNScreenInputting> input() const { return input_.lock(); }
    double previousTime() const { return previousTime_; }
    void setPreviousTime(double t) { previousTime_ = t; }
    QPointF initialTouchLocation() const { return initial_; }

    // Remembers the input's time stamp for the next velocity.
    void touchDidUpdate();
    QPointF locationInView(const ui::View* view) const;
    // From where the input was when the recognizer was made, in view's coordinates now.
    QPointF translationInView(const ui::View* view) const;
    // Points per second since the last touchDidUpdate; zero for a zero interval.
    QPointF velocityInView(const ui::View* view) const;

private:
    std::weak_ptr<QFNNode> node_;
    std::weak_ptr<QFNScreenInputting> input_;
    double previousTime_ = 0;
    QPointF initial_;
};
