/*
 * Checks what the Object base gives its subclasses: identity, class queries, shared references and
 * boxing in QVariant, using the Kvc classes as samples. It also checks the rule that an object
 * owned by shared_ptr must not be deleted by a QObject parent, at compile time and in a death
 * test. The remaining tests cover the exception text for methods that must be overridden, the "%@"
 * formatting and the states of Error.
 */
#include "kvc_test_classes.h"

#include <platform/foundation/error.h>
#include <platform/foundation/exceptions.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace foundation;

namespace {

TEST(Object, IdentityDescriptionAndClass) {
    auto a = std::make_shared<KvcA>();
    auto b = std::make_shared<KvcA>();
    EXPECT_TRUE(a->isEqual(a.get()));
    EXPECT_FALSE(a->isEqual(b.get())) << "equal contents are not the same object";
    EXPECT_FALSE(a->isEqual(nullptr));
    // The hash follows identity as isEqual does, so two live objects with the same contents differ
    // here too.
    EXPECT_NE(a->hash(), b->hash());

    EXPECT_TRUE(QRegularExpression("^<KvcA: 0x[0-9a-f]+>$").match(a->description()).hasMatch())
        << a->description().toStdString();
    EXPECT_EQ(a->className(), "KvcA");

    auto c = std::make_shared<KvcC>();
    EXPECT_TRUE(c->isKindOfClass(&KvcA::staticMetaObject));
    EXPECT_TRUE(c->isKindOf<Object>());
    EXPECT_FALSE(a->isKindOfClass(&KvcC::staticMetaObject));
    EXPECT_FALSE(a->isKindOfClass(nullptr));
}

TEST(Object, RefsAndBoxing) {
    KvcA onStack;
    // A stack object has no shared owner to hand out, and ref() answers null instead of throwing.
    EXPECT_EQ(onStack.ref(), nullptr) << "not owned by a shared_ptr";

    auto c = std::make_shared<KvcC>();
    EXPECT_EQ(c->ref(), c);
    EXPECT_EQ(c->refAs<KvcB>(), c);
    // A class the object doesn't belong to gives null, like a failed dynamic cast.
    EXPECT_EQ(c->refAs<KvcOther>(), nullptr);

    // Any boxed form of an object unboxes to the same reference.
    const std::shared_ptr<KvcA> typed = c;
    EXPECT_EQ(unboxObject(QVariant::fromValue(typed)), c);
    EXPECT_EQ(unboxObject(QVariant::fromValue(static_cast<KvcB*>(c.get()))), c);
    EXPECT_EQ(unboxObject(boxObject(c)), c);
    // A boxed null still counts as a boxed object. unboxObject gives null for a plain 5 as well,
    // so isBoxedObject is what tells the two apart.
    EXPECT_TRUE(isBoxedObject(boxObject(nullptr)));
    EXPECT_EQ(unboxObject(QVariant(5)), nullptr);
    EXPECT_FALSE(isBoxedObject(QVariant("x")));
    EXPECT_EQ(unboxObjectAs<KvcC>(QVariant::fromValue(typed)), c);
}

TEST(Object, DefaultsDoNothing) {
    auto a = std::make_shared<KvcA>();
    a->unload();
    EXPECT_FALSE(a->valueForUndefinedKey("x").isValid());
    // Passing means returning quietly; an exception here would fail the test.
    a->setValueForUndefinedKey(1, "x");
}

// Satisfied when setParent(parent) can be called on a T from outside, so it detects whether the
// class hides that call.
template <class T>
concept TakesAParent = requires(T& object, QObject* parent) {
    object.setParent(parent);
};
static_assert(!TakesAParent<KvcA>, "an object in a shared_ptr must not be given a QObject parent");

TEST(Object, AParentThatDeletesAnObjectStillHeldStopsTheProgram) {
    // A parent of an object its last owner lets go is harmless: the object leaves the parent.
    {
        QObject parent;
        auto held = std::make_shared<KvcA>();
        // The cast to QObject* reaches the setParent that KvcA itself doesn't offer.
        static_cast<QObject*>(held.get())->setParent(&parent);
        // The last reference goes, so the object is destroyed and QObject's destructor takes it
        // off the parent's child list. The parent then has nothing left to delete a second time.
        held.reset();
        EXPECT_TRUE(parent.children().isEmpty());
    }
    // The block runs in a child process, whose error output must match the text. Deleting the
    // parent deletes its child while `held` still owns it.
    EXPECT_DEATH(
        {
            auto held = std::make_shared<KvcA>();
            auto* parent = new QObject;
            static_cast<QObject*>(held.get())->setParent(parent);
            delete parent;
        },
        "deleted while shared_ptrs still hold it");
}

TEST(Exceptions, MustOverride) {
    try {
        raiseMustOverride("updateNodeProperties:withParameters:");
        FAIL() << "no exception";
    } catch (const InternalInconsistencyException& e) {
        EXPECT_EQ(e.reason(), "Error! You must override updateNodeProperties:withParameters: in a subclass.");
        EXPECT_STREQ(e.what(), "Error! You must override updateNodeProperties:withParameters: in a subclass.");
    }
    // Arguments fill "%@" in order and "%%" gives one percent sign. The third "%@" has no argument
    // and becomes empty, which leaves the trailing space.
    EXPECT_EQ(formatWithObjects("%@ and %@, 100%%, %@", {"a", "b"}), "a and b, 100%, ");
}

TEST(Error, NullAndSetStates) {
    const Error none;
    EXPECT_TRUE(none.isNull());
    // Error converts to true when an error is set, so a plain test of the object asks whether
    // something failed.
    EXPECT_FALSE(none);
    const Error err(FileErrorDomain, 4, "The file could not be read.");
    EXPECT_TRUE(err);
    EXPECT_EQ(err.code(), 4);
    EXPECT_EQ(err.localizedDescription(), "The file could not be read.");
    EXPECT_EQ(err.toString(), "foundation.file (4): The file could not be read.");
    EXPECT_FALSE(err == none);
}

} // namespace
