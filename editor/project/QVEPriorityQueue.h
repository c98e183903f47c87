/*
 * Hands elements back by priority: push appends a node and lifts it towards the front, pop takes
 * the front node and lets the last one sink from there. Both walks find their way through the
 * virtual index methods, so an override changes push and pop alike. Code that edits the array
 * through nodes() has to restore the order itself with siftUp or siftDown.
 */
#pragma once

// A priority queue kept as a binary heap in an array, highest priority at the front.
// Comparisons are plain greater-than: equal priorities never move, and a priority
// that is not a number never causes a swap.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

template <class Element> class QVEPriorityQueue {
public:
    struct Node {
        Element element;
        double priority = 0;
    };

    virtual ~QVEPriorityQueue() = default;

    std::vector<Node>& nodes() { return nodes_; }
    const std::vector<Node>& nodes() const { return nodes_; }
    virtual std::size_t count() const { return nodes_.size(); }

    // At the front parentIndex gives 0 again, so the node is compared with itself and the loop
    // ends. An index past the end does nothing.
    virtual void siftUp(std::size_t index) {
        while (index < nodes_.size() && nodes_[index].priority > nodes_[parentIndex(index)].priority) {
            const std::size_t parent = parentIndex(index);
            std::swap(nodes_[index], nodes_[parent]);
            index = parent;
        }
    }

    virtual void siftDown(std::size_t index) {
        while (true) {
            const auto left = leftChildIndex(index);
            if (!left) return;
            std::size_t candidate = *left;
            const auto right = rightChildIndex(index);
            // The larger child has to rise: with 5 above 7 and 9, lifting 7 would leave it above
            // 9.
            if (right && nodes_[*right].priority > nodes_[*left].priority) candidate = *right;
            if (!(nodes_[candidate].priority > nodes_[index].priority)) return;
            std::swap(nodes_[candidate], nodes_[index]);
            index = candidate;
        }
    }

    virtual std::size_t parentIndex(std::size_t index) const { return index == 0 ? 0 : (index - 1) / 2; }
    virtual std::optional<std::size_t> leftChildIndex(std::size_t index) const {
        const std::size_t child = 2 * index + 1;
        return child < count() ? std::optional(child) : std::nullopt;
    }
    virtual std::optional<std::size_t> rightChildIndex(std::size_t index) const {
        const std::size_t child = 2 * index + 2;
        return child < count() ? std::optional(child) : std::nullopt;
    }

    void push(Element element, double priority) {
        nodes_.push_back({std::move(element), priority});
        siftUp(nodes_.size() - 1);
    }
    // The element of highest priority, taken out; none when empty.
    std::optional<Element> pop() {
        if (nodes_.empty()) return std::nullopt;
        Element top = std::move(nodes_.front().element);
        // The last node fills the gap, so the array shrinks at its end.
        nodes_.front() = std::move(nodes_.back());
        nodes_.pop_back();
        if (!nodes_.empty()) siftDown(0);
        return top;
    }
    // The pointer is good only until the next push or pop.
    const Node* peek() const { return nodes_.empty() ? nullptr : &nodes_.front(); }
    bool isEmpty() const { return nodes_.empty(); }

private:
    std::vector<Node> nodes_;
};
