/*
 * Checks OrderedSet, a list that keeps insertion order and holds a given object once, compared by
 * pointer and not by contents. Adding and removing report by their bool result whether the set
 * changed, and the tests lean on that at every size from empty to 40 members. The last test covers
 * copies and the conversions between typed sets, ObjectSet and QVariantList.
 */
#include "kvc_test_classes.h"

#include <platform/foundation/orderedset.h>

#include <gtest/gtest.h>

using namespace foundation;

namespace {

TEST(OrderedSet, MembersOnceByIdentity) {
    auto a = std::make_shared<KvcA>(), b = std::make_shared<KvcA>(), c = std::make_shared<KvcA>();
    OrderedSet<std::shared_ptr<KvcA>> set;
    EXPECT_TRUE(set.append(a));
    EXPECT_FALSE(set.append(a));
    EXPECT_TRUE(set.append(b)) << "an object with equal contents is still another member";
    EXPECT_TRUE(set.insert(0, c));
    // A refused insert doesn't move the member either: b keeps index 2 below, in the order c, a,
    // b.
    EXPECT_FALSE(set.insert(1, b));
    EXPECT_TRUE(set.insert(99, std::make_shared<KvcA>())) << "the index is clamped";
    ASSERT_EQ(set.size(), 4);
    EXPECT_EQ(set.at(0), c);
    EXPECT_EQ(set.at(1), a);
    EXPECT_EQ(set.at(2), b);
    EXPECT_EQ(set.indexOf(b), 2);
    EXPECT_EQ(set.indexOf(std::make_shared<KvcA>()), -1);

    EXPECT_TRUE(set.remove(a));
    EXPECT_FALSE(set.remove(a));
    EXPECT_FALSE(set.contains(a));
    // Removing a shifts b from 2 to 1, so index lookups must follow removals.
    EXPECT_EQ(set.indexOf(b), 1);
    EXPECT_TRUE(set.append(a)) << "a removed member can be added again";
    EXPECT_EQ(set.last(), a);
    // An index outside the set removes nothing, and -1 does not mean the last member.
    set.removeAt(-1);
    set.removeAt(10);
    EXPECT_EQ(set.size(), 4);
    set.clear();
    EXPECT_EQ(set.first(), nullptr) << "an empty set has no first or last member";
    EXPECT_EQ(set.last(), nullptr);
}

// Small sets are scanned and larger ones hashed: membership holds across both, growing
// and shrinking over the size where one gives way to the other.
TEST(OrderedSet, MembershipHoldsAsTheSetGrowsAndShrinks) {
    std::vector<std::shared_ptr<KvcA>> made;
    // The vector keeps the objects alive throughout, so no address is reused and pointer identity
    // stays unique.
    for (int i = 0; i < 40; ++i) made.push_back(std::make_shared<KvcA>());
    OrderedSet<std::shared_ptr<KvcA>> set;
    for (size_t n = 0; n < made.size(); ++n) {
        ASSERT_TRUE(set.append(made[n])) << n;
        // Tries every member so far again after each growth, 1 + 2 + ... + 40 = 820 refused
        // appends in total.
        for (size_t i = 0; i <= n; ++i) ASSERT_FALSE(set.append(made[i])) << n << " " << i;
        if (n + 1 < made.size()) {
            ASSERT_FALSE(set.contains(made[n + 1])) << n;
        }
    }
    // Down through the same sizes from the front, then up again with the removed ones.
    for (size_t n = 0; n < made.size(); ++n) {
        // The earlier members are gone by now, so the front one is made[n]. Putting it back and
        // removing it again crosses each size in both directions.
        set.removeAt(0);
        ASSERT_FALSE(set.contains(made[n])) << n;
        if (n + 1 < made.size()) {
            ASSERT_TRUE(set.contains(made[n + 1])) << n;
        }
        ASSERT_TRUE(set.insert(0, made[n])) << "a removed member comes back, " << n;
        // For the last rounds 5 lies past the end; a duplicate is refused whatever the index.
        ASSERT_FALSE(set.insert(5, made[n])) << n;
        set.removeAt(0);
    }
    EXPECT_TRUE(set.isEmpty());
    // The second round refills a set that has been emptied member by member, which would show
    // leftovers of the first.
    for (int round = 0; round < 2; ++round) {
        for (const auto& m : made) ASSERT_TRUE(set.append(m));
        // Counts an unsigned index from 39 down to 0: the test comes before the decrement, so it
        // stops without wrapping.
        for (size_t i = made.size(); i-- > 0;) {
            ASSERT_TRUE(set.remove(made[i])) << i;
            ASSERT_EQ(set.indexOf(made[i]), -1) << i;
            if (i > 0) {
                // Removing from the back leaves the earlier indexes as they were.
                ASSERT_EQ(set.indexOf(made[i - 1]), qsizetype(i - 1)) << i;
            }
        }
    }
    auto copy = set;
    for (const auto& m : made) copy.append(m);
    EXPECT_TRUE(set.isEmpty()) << "a copy grows apart";
    EXPECT_EQ(copy.size(), 40);
}

TEST(OrderedSet, CopiesAreIndependentAndConvert) {
    std::shared_ptr<KvcA> a = std::make_shared<KvcA>(), b = std::make_shared<KvcB>();
    // The repeated a is dropped, leaving a and b.
    OrderedSet<std::shared_ptr<KvcA>> set{a, b, a};
    EXPECT_EQ(set.size(), 2);
    auto copy = set;
    copy.remove(a);
    EXPECT_TRUE(set.contains(a));
    EXPECT_EQ(copy.size(), 1);

    const ObjectSet objects = set; // typed set to boxed form
    EXPECT_EQ(objects.at(1), b);
    // Members that are not a KvcB are left out, so a goes and b stays.
    EXPECT_EQ(typedSet<KvcB>(objects).size(), 1);

    const QVariant boxed = QVariant::fromValue(objects);
    const QVariantList list = boxed.toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(unboxObject(list[0]), a);
    QVariant back = QVariant(list);
    // Works in the other direction too: convert() returns false if no conversion from a list is
    // known. The comparison below also covers the order.
    ASSERT_TRUE(back.convert(QMetaType::fromType<ObjectSet>()));
    EXPECT_EQ(back.value<ObjectSet>(), objects);
    // Returns a reference to the argument itself, even though a is already a member.
    EXPECT_EQ(&set.addAndReturnObject(a), &a);
}

} // namespace
