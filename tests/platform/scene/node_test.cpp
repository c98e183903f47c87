// The node tree, placement and conversions, and nodes and materials as animation targets.

#include "scenetest.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/animation/animation.h>
#include <platform/animation/transaction.h>

#include <numbers>

using namespace scene;

namespace {

// Builds small node trees and reads them back as child names, positions and matrices, then runs
// animations over nodes and materials. The animation tests share a rhythm: add an animation,
// advance a manual clock, call sample() on the shared Animator, and read. Presentation getters
// then give the animated value, while the plain getters keep the model value that was set. Clock,
// animator and main queue are shared by the whole process, so the fixture has to leave them as the
// next test expects.
NodeRef named(const char* name) {
    auto n = Node::node();
    n->setName(QString::fromLatin1(name));
    return n;
}

// Gives the children in tree order, so one list comparison checks their order, their number and
// that none is left behind.
QStringList names(const NodeRef& parent) {
    QStringList out;
    for (const auto& c : parent->childNodes()) out << c->name();
    return out;
}

bool close(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

} // namespace

TEST(NodeTree, OrderedChildrenInsertReplaceAndRemove) {
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    root->addChildNode(a);
    root->addChildNode(b);
    root->insertChildNode(c, 1);
    // An index past the end appends instead of failing.
    root->insertChildNode(d, 99);
    EXPECT_EQ(names(root), (QStringList{"a", "c", "b", "d"}));
    EXPECT_EQ(c->parentNode(), root);

    auto e = named("e");
    root->replaceChildNode(c, e);
    EXPECT_EQ(names(root), (QStringList{"a", "e", "b", "d"}));
    EXPECT_EQ(c->parentNode(), nullptr);
    // Replacing with a sibling moves it into the replaced place.
    root->replaceChildNode(a, d);
    // The list gets shorter: a is gone, and d has left its old place at the end for a's place at
    // the front.
    EXPECT_EQ(names(root), (QStringList{"d", "e", "b"}));
    root->replaceChildNode(c, named("x")); // not a child: nothing
    EXPECT_EQ(names(root), (QStringList{"d", "e", "b"}));

    // A child added elsewhere leaves its former parent.
    auto other = named("other");
    other->addChildNode(b);
    EXPECT_EQ(names(root), (QStringList{"d", "e"}));
    EXPECT_EQ(b->parentNode(), other);
    e->removeFromParentNode();
    EXPECT_EQ(names(root), (QStringList{"d"}));
}

TEST(NodeTree, CyclesAreRefusedAndParentsAreWeak) {
    auto root = named("root");
    auto child = named("child");
    root->addChildNode(child);
    // Either call would close a loop, and a walk up or down the tree would never end. Both are
    // ignored without an error, and the existing link from root to child stays.
    child->addChildNode(root);
    root->addChildNode(root);
    EXPECT_EQ(root->parentNode(), nullptr);
    EXPECT_EQ(child->childNodes().size(), 0u);
    // The weak pointer watches the node without owning it, so it expires only if the test held the
    // last strong reference. A child owning its parent would keep both alive for good.
    std::weak_ptr<Node> weakRoot = root;
    root.reset();
    EXPECT_TRUE(weakRoot.expired()) << "children do not keep their parent alive";
    // The orphaned child answers null, not a dangling pointer.
    EXPECT_EQ(child->parentNode(), nullptr);
}

TEST(NodeTree, LookUpByNameDepthFirstAndUnload) {
    auto root = named("root");
    auto a = named("a"), deep = named("target"), b = named("target");
    root->addChildNode(a);
    a->addChildNode(deep);
    root->addChildNode(b);
    // Without recursion only direct children count, so the equally named node under a is not seen.
    EXPECT_EQ(root->childNodeWithName("target", false), b);
    // The recursive search goes into a before it looks at b, so the deeper node wins over the
    // direct child.
    EXPECT_EQ(root->childNodeWithName("target", true), deep) << "each node before its descendants, in order";
    EXPECT_EQ(root->childNodeWithName("missing", true), nullptr);
    // Unloading takes the node out of its parent and also lets its own children go. The "target"
    // that remains under root is b.
    a->unload();
    EXPECT_EQ(names(root), (QStringList{"target"}));
    EXPECT_EQ(deep->parentNode(), nullptr);
}

TEST(NodePlacement, TransformComposesAndDecomposes) {
    auto n = Node::node();
    n->setPosition({10, 20, 30});
    n->setRotation({0, 0, 1, float(std::numbers::pi / 2)});
    n->setScale({2, 3, 1});
    // A local point has the pivot taken off, then is scaled, turned and moved. For example (5, 1,
    // 0) becomes (0, 1), scales to (0, 3), turns to (-3, 0) and lands at (7, 20, 30).
    n->setPivot(translationTransform(5, 0, 0));
    // Local (5, 0, 0) is the pivot: it lands on the position.
    EXPECT_TRUE(close(toVector3(n->localMatrix().map(QVector3D(5, 0, 0))), {10, 20, 30}));
    // (6, 0, 0): one unit right of the pivot, scaled by 2 and turned to +y.
    EXPECT_TRUE(close(toVector3(n->localMatrix().map(QVector3D(6, 0, 0))), {10, 22, 30}));
    Transform3D t = n->transform();
    // The flat array keeps the translation of the row-vector form at index 12; the Qt matrix maps
    // column vectors and has it in its last column.
    EXPECT_NEAR(t.m[12], toQt(t).column(3).x(), 1e-6) << "translation in m41";
    auto copy = Node::node();
    // The pivot is set first, so that both nodes split the same transform under equal pivots.
    copy->setPivot(n->pivot());
    copy->setTransform(t);
    EXPECT_TRUE(close(copy->position(), n->position()));
    EXPECT_TRUE(close(copy->scale(), n->scale()));
    // The w of a rotation is its angle in radians, here recovered from the matrix.
    EXPECT_NEAR(copy->rotation().w, float(std::numbers::pi / 2), 1e-5);
}

TEST(NodePlacement, ConvertsPositionsBetweenNodes) {
    auto root = Node::node();
    auto a = Node::node(), b = Node::node();
    root->addChildNode(a);
    root->addChildNode(b);
    a->setPosition({100, 0, 0});
    a->setScale({2, 2, 2});
    b->setPosition({0, 50, 0});
    b->setRotation({0, 0, 1, float(std::numbers::pi)});
    // In a, 10 scales to 20 and moves to world x 120. Relative to b that is (120, -50), and
    // undoing the half turn gives (-120, 50).
    Vector3 inB = a->convertPosition({10, 0, 0}, b.get()); // world (120, 0) -> b: turned half round
    EXPECT_TRUE(close(inB, {-120, 50, 0})) << inB.x << "," << inB.y;
    // This reads inB as a point of a, though it is one of b: world (-140, 100), which is (140,
    // -50) in b. Swapping the two nodes is not the same as going back.
    EXPECT_TRUE(close(b->convertPositionFrom(inB, a.get()), {10, 0, 0}) == false);
    EXPECT_TRUE(close(a->convertPositionFrom(inB, b.get()), {10, 0, 0}));
    // A null node stands for world space.
    EXPECT_TRUE(close(a->convertPosition({10, 0, 0}, nullptr), {120, 0, 0}));
}

// Puts in a clock that moves only when a test advances it, so the animated values can be worked
// out exactly. It starts at 10, which keeps elapsed time distinct from the clock's reading.
class NodeAnimation : public ::testing::Test {
protected:
    void SetUp() override { clock = foundation::useManualClock(10.0); }
    void TearDown() override {
        // Work still queued runs now, while the manual clock is in place, and cannot spill into a
        // later test.
        foundation::MainQueue::main().drain();
        foundation::setClock(nullptr);
    }
    std::shared_ptr<foundation::ManualClock> clock;
};

TEST_F(NodeAnimation, PresentationFollowsAnimationsAndModelStays) {
    auto n = Node::node();
    n->setPosition({0, 5, 0});
    // The key path names one component, so y and z keep following the model.
    auto move = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("position.x"));
    move->setFromValue(0.0);
    move->setToValue(100.0);
    move->setDuration(1.0);
    n->addAnimation(move, QStringLiteral("move"));
    auto fade = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
    fade->setFromValue(1.0);
    fade->setToValue(0.0);
    fade->setDuration(1.0);
    n->addAnimation(fade, QStringLiteral("fade"));
    clock->advance(0.25);
    animation::Animator::shared().sample();
    // After 0.25 s of a linear 1 s run, x is a quarter of the way to 100 and the opacity has lost
    // a quarter.
    EXPECT_TRUE(close(n->presentationPosition(), {25, 5, 0}));
    EXPECT_TRUE(close(n->position(), {0, 5, 0}));
    EXPECT_NEAR(n->sceneOpacity(Presentation::Current), 0.75, 1e-6);
    // A model change of another component shows through the running animation.
    n->setPosition({0, 7, 0});
    // No sample() comes between the change and this read: the model's y and the animated x are
    // combined at once.
    EXPECT_TRUE(close(n->presentationPosition(), {25, 7, 0}));
    EXPECT_NEAR(n->worldMatrix(Presentation::Current).column(3).x(), 25, 1e-4);
    // At 1.25 s both animations are past their end. The next sample drops them, so x goes back to
    // the model's 0 and does not stay at 100.
    clock->advance(1.0);
    animation::Animator::shared().sample();
    EXPECT_TRUE(close(n->presentationPosition(), {0, 7, 0})) << "removed on completion";
    EXPECT_NEAR(n->sceneOpacity(Presentation::Current), 1.0, 1e-6);
}

TEST_F(NodeAnimation, MaterialUniformsAnimateDirectlyAndThroughTheNode) {
    auto n = Node::node();
    auto plane = Plane::plane(10, 10);
    auto m = Material::material();
    m->setUniform(QStringLiteral("opacity"), 1.0f);
    m->setUniform(QStringLiteral("tileCoordinate"), QVector2D(0, 0));
    plane->insertMaterial(m, 0);
    n->setGeometry(plane);

    // The path leads from the node through its geometry to the material's uniform, so the
    // animation sits on the node but is read back from the material.
    auto fade = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("geometry.firstMaterial.opacity"));
    fade->setFromValue(1.0);
    fade->setToValue(0.0);
    fade->setDuration(2.0);
    n->addAnimation(fade, QStringLiteral("fade"));
    auto tile = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("tileCoordinate"));
    // Equal ends hold the uniform at (3, 1) for the whole run. The point type given here differs
    // from the uniform's QVector2D, and the value still arrives as one.
    tile->setFromValue(QPointF(3, 1));
    tile->setToValue(QPointF(3, 1));
    tile->setDuration(5.0);
    m->addAnimation(tile, QStringLiteral("tiles"));
    clock->advance(0.5);
    animation::Animator::shared().sample();
    // 0.5 s of 2 s is a quarter of the way from 1 to 0.
    EXPECT_NEAR(m->presentationUniform(QStringLiteral("opacity")).toFloat(), 0.75f, 1e-6);
    EXPECT_EQ(m->presentationUniform(QStringLiteral("tileCoordinate")).toVec2(), QVector2D(3, 1));
    EXPECT_EQ(m->uniform(QStringLiteral("tileCoordinate")).toVec2(), QVector2D(0, 0));
    m->removeAnimationForKey(QStringLiteral("tiles"));
    animation::Animator::shared().sample(); // the next frame shows the model value again
    EXPECT_EQ(m->presentationUniform(QStringLiteral("tileCoordinate")).toVec2(), QVector2D(0, 0));
}

TEST_F(NodeAnimation, ChangesInsideATransactionWithDurationAnimateImplicitly) {
    auto n = Node::node();
    animation::Transaction::begin();
    // The duration applies to changes made after it and before the commit, so it has to be set
    // ahead of the position.
    animation::Transaction::setAnimationDuration(0.5);
    n->setPosition({50, 0, 0});
    animation::Transaction::commit();
    // The model takes the new value at once; only the presentation travels from 0 to 50.
    EXPECT_TRUE(close(n->position(), {50, 0, 0}));
    clock->advance(0.25);
    animation::Animator::shared().sample();
    EXPECT_NEAR(n->presentationPosition().x, 25, 1e-3);
    clock->advance(0.5);
    animation::Animator::shared().sample();
    EXPECT_NEAR(n->presentationPosition().x, 50, 1e-6);
}

namespace {

// A repeating group of curved keyframe animations, one per key path, each from its list of values.
animation::AnimationRef keyframeGroup(const std::vector<std::pair<QString, QVariantList>>& channels) {
    std::vector<animation::AnimationRef> children;
    for (const auto& [keyPath, values] : channels) {
        auto k = animation::KeyframeAnimation::animationWithKeyPath(keyPath);
        k->setValues(values);
        // One curve for each gap between neighbouring values: three values need two curves. An
        // empty list would ask for -1 curves, so each channel must have at least one value.
        QVector<animation::TimingFunction> curves(values.size() - 1, animation::TimingFunction(0.3f, 0.1f, 0.6f, 1.f));
        k->setTimingFunctions(curves);
        k->setDuration(2.0);
        children.push_back(k);
    }
    auto group = animation::AnimationGroup::animation();
    group->setAnimations(children);
    group->setDuration(2.0);
    // The group never ends by itself; whoever adds it has to remove it by its key.
    group->setRepeatCount(animation::kRepeatForever);
    return group;
}

// A rotation about the z axis, with the angle in radians in w.
QVariant turned(double angle) { return QVariant::fromValue(Vector4{0, 0, 1, float(angle)}); }
QVariant at(float x, float y) { return QVariant::fromValue(Vector3{x, y, 0}); }
QVariant shifted(double x) {
    Transform3D t;
    t.m[12] = x;
    return QVariant::fromValue(t);
}

} // namespace

// Frames after the first write a node's values in place; what it shows stays what the
// typed path computes, bit for bit, and an earlier channel handed over by call (a
// transform) still comes before a later one (its position), as on the first frame.
TEST_F(NodeAnimation, ValuesWrittenInPlaceShowWhatTheTypedPathComputes) {
    // The cases are whole values, single components beside a whole rotation, and two channels that
    // both set the position.
    const std::vector<std::pair<QString, QVariantList>> cases[] = {
        {{"position", {at(0, 0), at(30, -4), at(10, 8)}}, {"opacity", {1.0, 0.3, 0.9}}},
        {{"position.y", {0.0, 12.5}}, {"scale.x", {1.0, 2.0, 0.5}}, {"rotation", {turned(0), turned(1.5)}}},
        {{"transform", {shifted(0), shifted(100)}}, {"position", {at(1, 1), at(3, 2)}}},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        auto n = Node::node();
        n->setPosition({5, 6, 7});
        n->addAnimation(keyframeGroup(cases[c]), QStringLiteral("walk"));
        // Five steps of 0.23 s reach 1.15 s of the 2 s run, so the group does not get to its first
        // repeat.
        for (int frame = 0; frame < 5; ++frame) {
            clock->advance(0.23);
            animation::Animator::shared().sample();
            for (const auto& [keyPath, values] : cases[c]) {
                const animation::Value v = n->typedPresentationValue(keyPath);
                const Vector3 p = n->presentationPosition();
                // What the node shows for keyPath, and what the typed path computes.
                const std::pair<QVariant, QVariant> shown =
                    keyPath == "position"     ? std::pair{QVariant::fromValue(p), QVariant::fromValue(v.toVector3())}
                    : keyPath == "position.y" ? std::pair{QVariant(p.y), QVariant(float(v.toScalar()))}
                    : keyPath == "scale.x"
                        ? std::pair{QVariant(n->presentationScale().x), QVariant(float(v.toScalar()))}
                    : keyPath == "rotation"
                        ? std::pair{QVariant::fromValue(n->presentationRotation()), QVariant::fromValue(v.toVector4())}
                    : keyPath == "opacity" ? std::pair{QVariant(n->presentationOpacity()), QVariant(v.toScalar())}
                                           : std::pair{QVariant(), QVariant()};
                // The comparison is exact, hence the casts to float where the getter gives a
                // float. For "transform" both sides are empty and equal; its effect is checked
                // through the position below.
                EXPECT_EQ(shown.first, shown.second) << c << " " << keyPath.toStdString() << " frame " << frame;
            }
            if (c == 2) {
                // The position channel runs from x 1 to x 3 while the transform heads for 100, so
                // a wrong order would soon show.
                EXPECT_LT(n->presentationPosition().x, 3.0f) << "the position wins over the transform";
            }
        }
        n->removeAnimationForKey(QStringLiteral("walk"));
        // Removal shows only after another sample, which puts the model values back.
        animation::Animator::shared().sample();
        EXPECT_EQ(n->presentationPosition(), (Vector3{5, 6, 7})) << c;
        EXPECT_EQ(n->presentationOpacity(), 1.0) << c;
    }
}
