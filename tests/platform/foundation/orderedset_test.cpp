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
    EXPECT_EQ(set.indexOf(b), 1);
    EXPECT_TRUE(set.append(a)) << "a removed member can be added again";
    EXPECT_EQ(set.last(), a);
    set.removeAt(-1);
    set.removeAt(10);
    EXPECT_EQ(set.size(), 4);
    set.clear();
    EXPECT_EQ(set.first(), nullptr) << "an empty set has no first or last member";
    EXPECT_EQ(set.last(), nullptr);
}

TEST(OrderedSet, CopiesAreIndependentAndConvert) {
    std::shared_ptr<KvcA> a = std::make_shared<KvcA>(), b = std::make_shared<KvcB>();
    OrderedSet<std::shared_ptr<KvcA>> set{a, b, a};
    EXPECT_EQ(set.size(), 2);
    auto copy = set;
    copy.remove(a);
    EXPECT_TRUE(set.contains(a));
    EXPECT_EQ(copy.size(), 1);

    const ObjectSet objects = set; // typed set to boxed form
    EXPECT_EQ(objects.at(1), b);
    EXPECT_EQ(typedSet<KvcB>(objects).size(), 1);

    const QVariant boxed = QVariant::fromValue(objects);
    const QVariantList list = boxed.toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(unboxObject(list[0]), a);
    QVariant back = QVariant(list);
    ASSERT_TRUE(back.convert(QMetaType::fromType<ObjectSet>()));
    EXPECT_EQ(back.value<ObjectSet>(), objects);
    EXPECT_EQ(&set.addAndReturnObject(a), &a);
}

} // namespace
