#pragma once

// Internal: a transaction's completion block waits for the runs added inside it.

#include <functional>
#include <memory>
#include <vector>

namespace animation::detail {

struct CompletionGroup {
    int pending = 0;
    bool sealed = false; // its transaction has been committed
    std::function<void()> block;
    void join();
    void leave();
    void fireIfDone();
};

// The groups of every open transaction, outermost first.
std::vector<std::shared_ptr<CompletionGroup>> openCompletionGroups();

} // namespace animation::detail
