/*
 * Drives QVEPriorityQueue through its single sift steps on hand-set node lists, then through push
 * and pop as a whole.
 */
#include <editor/project/QVEPriorityQueue.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(PriorityQueue, SiftsKeepTheHighestFirstAndLeaveEqualsInPlace) {
    QVEPriorityQueue<std::string> queue;
    queue.siftUp(0);
    queue.siftDown(0); // empty: nothing
    queue.nodes() = {{"parent", 1}, {"left", 5}, {"right", 5}};
    queue.siftDown(0);
    EXPECT_EQ(queue.nodes()[0].element, "left"); // equal children: the left one
    EXPECT_EQ(queue.nodes()[1].element, "parent");
    queue.nodes() = {{"a", 3}, {"b", 3}};
    queue.siftUp(1);
    queue.siftDown(0);
    EXPECT_EQ(queue.nodes()[0].element, "a");
    queue.nodes() = {{"a", 3}, {"nan", std::nan("")}};
    // Comparisons with NaN are false, so a swap made only when the child is greater leaves "a"
    // first.
    queue.siftUp(1);
    EXPECT_EQ(queue.nodes()[0].element, "a");
    EXPECT_EQ(queue.parentIndex(0), 0u);
    EXPECT_FALSE(queue.rightChildIndex(0).has_value());
}

TEST(PriorityQueue, PopsInPriorityOrder) {
    QVEPriorityQueue<int> queue;
    // Each number is both element and priority, so popped values show the order directly.
    for (int p : {4, 9, 1, 7, 3, 8, 2}) queue.push(p, p);
    std::vector<int> out;
    while (auto top = queue.pop()) out.push_back(*top);
    EXPECT_EQ(out, (std::vector<int>{9, 8, 7, 4, 3, 2, 1}));
    EXPECT_FALSE(queue.pop().has_value());
}
