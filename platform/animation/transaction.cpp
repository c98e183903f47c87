/*
 * Keeps one stack of open transactions for the whole program: setters write to the top frame, and
 * getters search from the top down for the first frame that set a value. Each frame shares
 * ownership of a completion group, whose block is queued once commit has sealed the group and
 * nothing that joined it is pending.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/animation/completion.h>
#include <platform/animation/transaction.h>

#include <vector>

namespace animation {

namespace {

struct Frame {
    std::optional<double> duration;
    // Kept apart from timing because an empty timing is itself a setting: an inner transaction can
    // choose no curve and hide the outer one's.
    bool timingSet = false;
    std::optional<TimingFunction> timing;
    std::optional<bool> disableActions;
    std::shared_ptr<detail::CompletionGroup> completion = std::make_shared<detail::CompletionGroup>();
};

std::vector<Frame>& frames() {
    static std::vector<Frame> stack;
    return stack;
}

} // namespace

namespace detail {

void CompletionGroup::join() { ++pending; }

void CompletionGroup::leave() {
    if (pending > 0) --pending;
    fireIfDone();
}

void CompletionGroup::fireIfDone() {
    // Commit and leave both end here, so the later one queues the block: after two joins and a
    // commit, the second leave does.
    if (!sealed || pending > 0 || !block) return;
    foundation::MainQueue::main().async(std::move(block));
    // A moved-from std::function is in an unspecified state; clearing it makes the test above stop
    // a second run.
    block = nullptr;
}

std::vector<std::shared_ptr<CompletionGroup>> openCompletionGroups() {
    std::vector<std::shared_ptr<CompletionGroup>> groups;
    for (const Frame& f : frames()) groups.push_back(f.completion);
    return groups;
}

} // namespace detail

void Transaction::begin() { frames().emplace_back(); }

void Transaction::commit() {
    auto& stack = frames();
    if (stack.empty()) return;
    // Keeps the group alive past pop_back, which destroys the frame's own reference.
    auto completion = stack.back().completion;
    stack.pop_back();
    completion->sealed = true;
    completion->fireIfDone();
}

int Transaction::depth() { return int(frames().size()); }

double Transaction::animationDuration() {
    const auto& stack = frames();
    // An inner duration of 0 counts as set and hides an outer 0.25.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->duration) return *it->duration;
    return 0.0;
}

void Transaction::setAnimationDuration(double seconds) {
    if (!frames().empty()) frames().back().duration = seconds;
}

std::optional<TimingFunction> Transaction::animationTimingFunction() {
    const auto& stack = frames();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->timingSet) return it->timing;
    return std::nullopt;
}

void Transaction::setAnimationTimingFunction(std::optional<TimingFunction> function) {
    if (frames().empty()) return;
    frames().back().timingSet = true;
    frames().back().timing = function;
}

bool Transaction::disableActions() {
    const auto& stack = frames();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->disableActions) return *it->disableActions;
    return false;
}

void Transaction::setDisableActions(bool disable) {
    if (!frames().empty()) frames().back().disableActions = disable;
}

void Transaction::setCompletionBlock(std::function<void()> block) {
    if (!frames().empty()) frames().back().completion->block = std::move(block);
}

} // namespace animation
