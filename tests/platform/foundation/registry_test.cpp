/*
 * Registers classes under names, then looks them up, makes objects from them and asks about their
 * ancestry, all through free functions that share one registry. The fixture fills that registry
 * before each test, and names or aliases added by a test are not taken out again. An alias leads
 * by way of other aliases to a registered class, and an unknown name gives a null result instead
 * of a failure. The last test registers, aliases and makes objects from several threads at once.
 */
#include "kvc_test_classes.h"

#include <platform/foundation/registry.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace foundation;

namespace {

// The pure virtual method means no instance can be built, while Q_OBJECT still gives the class its
// own meta-object to register. Q_OBJECT in a .cpp file is also why the .moc file is included at
// the end.
class RegAbstract : public Object {
    Q_OBJECT
public:
    virtual void mustDo() = 0;
};

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        registerClass<KvcA>();
        registerClass<KvcB>();
        registerClass<KvcC>();
        registerClass<RegAbstract>();
        registerClass<KvcOther>("RegRenamedOther");
    }
};

TEST_F(Registry, MakesObjectsByName) {
    const ObjectRef b = makeObject("KvcB");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->className(), "KvcB");
    EXPECT_TRUE(makeObjectAs<KvcA>("KvcC"));
    EXPECT_NE(makeObject("KvcB"), b) << "each call makes a new object";
    EXPECT_TRUE(b->ref()) << "made objects are shared-owned";

    EXPECT_FALSE(makeObject("NoSuchClass"));
    EXPECT_FALSE(makeObject(""));
    EXPECT_FALSE(classNamed("NoSuchClass"));

    EXPECT_EQ(classNamed("RegAbstract"), &RegAbstract::staticMetaObject);
    EXPECT_FALSE(makeObject("RegAbstract")) << "abstract classes are known but never made";

    EXPECT_EQ(classNamed("RegRenamedOther"), &KvcOther::staticMetaObject);
    EXPECT_FALSE(classNamed("KvcOther")) << "registered under its given name only";
    EXPECT_EQ(nameOfClass(&KvcOther::staticMetaObject), "RegRenamedOther");
    EXPECT_EQ(classHierarchyNames(&KvcC::staticMetaObject),
              (QStringList{"KvcC", "KvcB", "KvcA", "foundation::Object"}));
}

TEST_F(Registry, Aliases) {
    setClassAlias("OldKvcB", "KvcB");
    // An alias of an alias is followed to the end: OlderKvcB gives OldKvcB, which gives KvcB.
    setClassAlias("OlderKvcB", "OldKvcB");
    setClassAlias("KvcA", "KvcB"); // would shadow a registered class
    // These two aliases name each other, so resolving has to notice the circle and return a null
    // name instead of running forever.
    setClassAlias("LoopOne", "LoopTwo");
    setClassAlias("LoopTwo", "LoopOne");

    EXPECT_EQ(resolveClassName("OldKvcB"), "KvcB");
    EXPECT_EQ(resolveClassName("OlderKvcB"), "KvcB");
    EXPECT_EQ(makeObject("OldKvcB")->className(), "KvcB");
    EXPECT_EQ(classNamed("KvcA"), &KvcA::staticMetaObject);
    EXPECT_TRUE(resolveClassName("LoopOne").isNull());
    EXPECT_FALSE(makeObject("LoopOne"));
    EXPECT_TRUE(resolveClassName("Unknown").isNull());
}

TEST_F(Registry, SubclassTests) {
    EXPECT_TRUE(classIsSubclassOf("KvcC", "KvcA"));
    EXPECT_TRUE(classIsSubclassOf("KvcA", "KvcA"));
    EXPECT_FALSE(classIsSubclassOf("KvcA", "KvcC"));
    EXPECT_FALSE(classIsSubclassOf("KvcA", "Unknown"));
    EXPECT_FALSE(classIsSubclassOf("Unknown", "KvcA"));
}

TEST_F(Registry, ConcurrentRegistrationAndLookup) {
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing it. Names built
        // from t and i never collide, so all 4 * 200 = 800 lookups must succeed, whatever the
        // interleaving.
        threads.emplace_back([t, &made] {
            for (int i = 0; i < 200; ++i) {
                registerClass<KvcB>(QStringLiteral("Concurrent%1_%2").arg(t).arg(i));
                setClassAlias(QStringLiteral("ConcurrentAlias%1_%2").arg(t).arg(i), "KvcA");
                if (makeObject(QStringLiteral("ConcurrentAlias%1_%2").arg(t).arg(i))) ++made;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(made.load(), 800);
    EXPECT_TRUE(makeObject("Concurrent3_199"));
}

} // namespace

#include "registry_test.moc"
