/*
 * Measures an input's movement from its starting point and its speed since the last recorded time
 * stamp. It holds node and input weakly, so either may go away first.
 */
#include <player/page/QFNInputRecognizer.h>

QFNInputRecognizer::QFNInputRecognizer(const std::shared_ptr<QFNScreenInputting>& input,
                                       const std::shared_ptr<QFNNode>& node)
    : node_(node), input_(input) {
    if (input) initial_ = input->locationInView(nullptr);
}

void QFNInputRecognizer::touchDidUpdate() {
    auto in = input();
    previousTime_ = in ? in->timestamp() : 0.0;
}

QPointF QFNInputRecognizer::locationInView(const ui::View* view) const {
    auto in = input();
    return in ? in->locationInView(view) : QPointF();
}

QPointF QFNInputRecognizer::translationInView(const ui::View* view) const {
    // Converted on each call, so the start follows a view that has moved since.
    const QPointF start = view ? view->convertPointFromView(initial_, nullptr) : initial_;
    return locationInView(view) - start;
}

QPointF QFNInputRecognizer::velocityInView(const ui::View* view) const {
    auto in = input();
    const QPointF now = in ? in->locationInView(view) : QPointF();
    const QPointF before = in ? in->previousLocationInView(view) : QPointF();
    // Read the velocity before touchDidUpdate records the same time stamp, or the interval is
    // zero. Moving 10 points in 0.02 s gives 500.
    const double interval = (in ? in->timestamp() : 0.0) - previousTime_;
    if (interval == 0) return {};
    return (now - before) / interval;
}
