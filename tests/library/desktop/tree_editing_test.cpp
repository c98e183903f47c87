/*
 * Checks the editing of model trees: moving a model between parents, ordering siblings, linking
 * parents and upgrading old documents. A layer stores its location and scale relative to its
 * parent, so a move to another parent recalculates both to keep its place in the scene, while a
 * move within one parent leaves them alone. The helpers build layers in scene coordinates and
 * compare child order by name. The index tests show that out-of-range targets are clamped and that
 * the moving methods count their target differently. The last part covers scene properties that
 * depend on the device.
 */
#include "archives.h"

#include <library/model/QFNModelClasses.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNTypes.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The defaults, location (0, 0) and scale 1, suit the tests that look only at order or links.
QFNSceneLayerModelRef layer(const QString& name, QPointF at = {}, double scale = 1.0) {
    auto l = std::make_shared<QFNSceneLayerModel>();
    l->setName(name);
    l->setScaledLocation(at);
    l->setScaleWidth(scale);
    l->setScaleHeight(scale);
    return l;
}

QStringList names(const QFNModelRef& model) {
    QStringList out;
    for (const auto& m : model->submodels()) out << m->name();
    return out;
}

void expectFrame(const QFNSceneLayerModelRef& l, QPointF at, double w, double h) {
    EXPECT_DOUBLE_EQ(l->scaledLocationX(), at.x());
    EXPECT_DOUBLE_EQ(l->scaledLocationY(), at.y());
    EXPECT_DOUBLE_EQ(l->scaleWidth(), w);
    EXPECT_DOUBLE_EQ(l->scaleHeight(), h);
}

// A scene with layers "0".."n-1".
QFNSceneModelRef sceneWith(int n) {
    auto scene = std::make_shared<QFNSceneModel>();
    for (int i = 0; i < n; ++i) QFNModelEditing::addModel(scene, layer(QString::number(i)));
    return scene;
}

} // namespace

TEST(FrameConversion, ALayerKeepsItsPlaceOnThePageAcrossParents) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto parent = layer("parent", {100, 50}, 2.0);
    // A model without a parent is in scene coordinates.
    auto child = layer("child", {120, 70}, 2.0);
    QFNModelEditing::addModel(scene, parent);
    // The location becomes (120 - 100) / 2 = 10 and (70 - 50) / 2 = 10, and the scale 2 / 2 = 1.
    QFNModelEditing::addModel(parent, child);
    expectFrame(child, {10, 10}, 1, 1);
    EXPECT_EQ(child->parentModel(), parent);

    // The way back multiplies before it adds: 100 + 10 * 2 = 120 and 50 + 10 * 2 = 70. The child
    // also leaves its former parent's list.
    QFNModelEditing::addModel(scene, child);
    expectFrame(child, {120, 70}, 2, 2);
    EXPECT_EQ(child->parentModel(), scene);
    EXPECT_EQ(names(parent), QStringList());
    EXPECT_EQ(names(scene), (QStringList{"parent", "child"}));

    QFNModelEditing::addModel(parent, child);
    expectFrame(child, {10, 10}, 1, 1);
}

TEST(FrameConversion, TwoLevelsDivideByTheOutermostFirst) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto outer = layer("outer", {100, 100}, 2.0);
    auto inner = layer("inner", {120, 140}, 1.0); // (10, 20) at 0.5 inside outer
    auto moved = layer("moved", {130, 160}, 1.0);
    QFNModelEditing::addModel(scene, outer);
    QFNModelEditing::addModel(outer, inner);
    QFNModelEditing::addModel(scene, moved);
    // Through outer, (130, 160) becomes (15, 30) at scale 0.5. Inside inner, at (10, 20) and 0.5,
    // that gives (15 - 10) / 0.5 = 10 and (30 - 20) / 0.5 = 20, at scale 1. The other order would
    // give other numbers.
    QFNModelEditing::addModel(inner, moved);
    expectFrame(moved, {10, 20}, 1, 1);
    // And up again through both.
    QFNModelEditing::addModel(scene, moved);
    expectFrame(moved, {130, 160}, 1, 1);
}

TEST(FrameConversion, NothingNonFiniteIsStoredAndOthersAreLeftAlone) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto flat = layer("flat", {5, 5}, 1.0);
    // A width scale of zero cannot be divided by, so the conversion into this parent has no finite
    // result and the moved layer keeps its old numbers.
    flat->setScaleWidth(0.0);
    auto moved = layer("moved", {30, 40}, 1.0);
    QFNModelEditing::addModel(scene, flat);
    QFNModelEditing::addModel(scene, moved);
    QFNModelEditing::addModel(flat, moved);
    EXPECT_EQ(moved->parentModel(), flat) << "the move itself happens";
    expectFrame(moved, {30, 40}, 1, 1);

    // A plain model is not a layer; a layer between two scenes stays in scene coordinates.
    auto plain = std::make_shared<QFNModel>();
    // No result is checked here; the call only has to cope with a parent that is not a layer.
    QFNModelEditing::convertModelPosition(layer("p", {1, 1}, 3), plain, flat);
    auto other = std::make_shared<QFNSceneModel>();
    auto travelling = layer("t", {7, 8}, 1.5);
    QFNModelEditing::addModel(scene, travelling);
    QFNModelEditing::addModel(other, travelling);
    expectFrame(travelling, {7, 8}, 1.5, 1.5);
    EXPECT_EQ(names(scene), (QStringList{"flat"}));
}

TEST(TreeIndexes, InsertMoveAddAndRemove) {
    struct Insert {
        qsizetype target;
        QStringList expected;
    };
    // The target counts positions in the list before the model is taken out. Moving "1" to 3 puts
    // it in front of "3", which leaves it at index 2 afterwards.
    for (const Insert& c : {Insert{3, {"0", "2", "1", "3", "4"}}, Insert{0, {"1", "0", "2", "3", "4"}}}) {
        SCOPED_TRACE(c.target);
        auto scene = sceneWith(5);
        auto parent = layer("p", {100, 100}, 2);
        QFNModelEditing::addModel(scene, parent);
        auto one = std::dynamic_pointer_cast<QFNSceneLayerModel>(scene->submodels().at(1));
        one->setScaledLocation({3, 4});
        QFNModelEditing::insertModel(scene, one, c.target);
        QStringList expected = c.expected;
        // The extra parent was added last and stays behind the five numbered layers.
        expected << "p";
        EXPECT_EQ(names(scene), expected);
        // The parent is the same before and after, so the location must not be converted.
        expectFrame(one, {3, 4}, 1, 1);
        // A model from elsewhere is converted.
        auto child = layer("c", {102, 102}, 2);
        // In parent the child becomes (1, 1) at scale 1, since (102 - 100) / 2 = 1; the insertion
        // into the scene has to undo exactly that.
        QFNModelEditing::addModel(parent, child);
        QFNModelEditing::insertModel(scene, child, 0);
        expectFrame(child, {102, 102}, 2, 2);
        EXPECT_EQ(names(scene).first(), "c");
        EXPECT_TRUE(parent->submodels().isEmpty());
    }

    auto scene = sceneWith(3);
    // Unlike an action added again to its group, a child added again keeps its index and does not
    // go to the end.
    QFNModelEditing::addModel(scene, scene->submodels().at(0));
    EXPECT_EQ(names(scene), (QStringList{"0", "1", "2"})) << "adding a child again changes nothing";

    auto stranger = layer("s");
    QFNModelEditing::addModel(sceneWith(1), stranger);
    QFNModelEditing::removeModel(scene, stranger);
    EXPECT_FALSE(stranger->parentModel()) << "removing a non-child still clears its parent";
    EXPECT_EQ(names(scene), (QStringList{"0", "1", "2"}));

    // A model never goes inside itself or below itself.
    auto top = layer("top");
    auto below = layer("below");
    QFNModelEditing::addModel(top, below);
    // Either of these two calls would close a loop in the parent chain, and a walk up or down the
    // tree would then not end.
    QFNModelEditing::addModel(below, top);
    QFNModelEditing::addModel(top, top);
    EXPECT_TRUE(below->submodels().isEmpty());
    EXPECT_EQ(names(top), QStringList{"below"});
}

TEST(TreeIndexes, SeveralModelsMoveInTheirOrder) {
    auto scene = sceneWith(7);
    const auto a = scene->submodels().at(1), b = scene->submodels().at(2);
    // The target counts the list before the removal: 5 stands for the place in front of "5". Both
    // moved models come from before it, so they land at indexes 3 and 4.
    QFNModelEditing::moveModels(scene, {a, b}, 5);
    EXPECT_EQ(names(scene), (QStringList{"0", "3", "4", "1", "2", "5", "6"}));
    QFNModelEditing::moveModels(scene, {a, b}, 0);
    EXPECT_EQ(names(scene), (QStringList{"1", "2", "0", "3", "4", "5", "6"}));
    // Models from elsewhere are adopted.
    auto outsider = layer("x");
    QFNModelEditing::moveModels(scene, {outsider}, 1);
    EXPECT_EQ(names(scene).at(1), "x");
    EXPECT_EQ(outsider->parentModel(), scene);

    // The list is now 1, x, 2, 0, 3, 4, 5, 6. Here the target counts the list after the removal,
    // unlike in moveModels: x, 0, 3 stay in front and the two models follow. They keep their order
    // in the list, "1" then "2", although the indexes were given as 2, 0.
    QFNModelEditing::moveModelsAtIndexes(scene, {2, 0}, 3);
    EXPECT_EQ(names(scene), (QStringList{"x", "0", "3", "1", "2", "4", "5", "6"}));
}

TEST(TreeIndexes, ParentLinksAfterReadingAndDuplication) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto group = layer("group");
    QFNModelEditing::addModel(scene, group);
    QFNModelEditing::addModel(group, layer("leaf"));

    // Compares each parent link with the new tree's own objects, so a copy whose links still led
    // to the source tree would fail.
    auto check = [](const QFNModelRef& root) {
        ASSERT_EQ(root->submodels().size(), 1);
        const auto g = root->submodels().at(0);
        EXPECT_EQ(g->parentModel(), root);
        ASSERT_EQ(g->submodels().size(), 1);
        EXPECT_EQ(g->submodels().at(0)->parentModel(), g);
    };
    const auto copy = scene->copy();
    check(copy);

    QFNRegisterModelClasses();
    foundation::Error error;
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::boxObject(scene), &error);
    const auto read = foundation::unboxObjectAs<QFNModel>(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &error));
    ASSERT_TRUE(read) << error.toString().toStdString();
    check(read);

    // Links set by hand on a tree made elsewhere.
    auto loose = std::make_shared<QFNModel>();
    auto inner = std::make_shared<QFNModel>();
    auto innermost = std::make_shared<QFNModel>();
    inner->setSubmodels({innermost});
    loose->setSubmodels({inner});
    // One call on the root links both levels, not just the direct children.
    QFNModelEditing::connectParentToModel(loose);
    EXPECT_EQ(inner->parentModel(), loose);
    EXPECT_EQ(innermost->parentModel(), inner);
}

TEST(LegacyReads, OldScenesAdoptTheirLayersInOrderAndPlainModelsBecomeLayers) {
    QFNRegisterModelClasses();
    const QVariantList layers{foundation::boxObject(layer("a")), foundation::boxObject(layer("b")),
                              foundation::boxObject(layer("c"))};
    // The two versions lie on either side of 2, where the reading of "layers" changes.
    for (double version : {1.5, 2.0001}) {
        SCOPED_TRACE(version);
        // The archive is put together from a class name and bare keys, because the old "layers"
        // list is what has to be read here.
        const QByteArray data = archiveAs(
            "QFNSceneModel", {{"documentVersion", version}, {"name", "old"}, {"documentID", "7"}, {"layers", layers}});
        foundation::Error error;
        const auto scene = foundation::unboxObjectAs<QFNSceneModel>(
            foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &error));
        ASSERT_TRUE(scene) << error.toString().toStdString();
        if (version < 2) {
            EXPECT_EQ(names(scene), (QStringList{"a", "b", "c"}));
            // Adopting the old layers includes setting their parent links, not just filling the
            // list.
            for (const auto& l : scene->submodels()) EXPECT_EQ(l->parentModel(), scene);
        } else {
            EXPECT_TRUE(scene->submodels().isEmpty()) << "version 2 and later ignore \"layers\"";
        }
        // A scene needs no change of class, so the same object comes back.
        EXPECT_EQ(QFNModelEditing::updateModel(scene), scene);
    }

    auto plain = std::make_shared<QFNModel>();
    plain->setName("linked");
    plain->setDocumentVersion(1.0);
    plain->setLinkedType(2);
    plain->setLinkedName("picture");
    // The plain model gets a child so that the empty list checked on the upgraded layer shows that
    // submodels are not carried over.
    plain->setSubmodels({std::make_shared<QFNModel>()});
    // A plain model cannot turn into a layer in place, so the result is a new object with its own
    // document ID; the caller has to use the returned one. The version stays at 1.0.
    const auto upgraded = std::dynamic_pointer_cast<QFNSceneLayerModel>(QFNModelEditing::updateModel(plain));
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(upgraded->name(), "linked");
    EXPECT_EQ(upgraded->documentVersion(), 1.0);
    EXPECT_EQ(upgraded->linkedType(), 2u);
    EXPECT_EQ(upgraded->linkedName(), "picture");
    EXPECT_TRUE(upgraded->submodels().isEmpty());
    EXPECT_NE(upgraded->documentID(), plain->documentID());
    const auto asScene = QFNModelEditing::convertToSceneModel(*plain);
    EXPECT_EQ(asScene->name(), "linked");
    EXPECT_EQ(asScene->documentVersion(), 1.0);
}

namespace {
// A minimal page that stores what it is given. An alignment of 0 counts as not set, and the offset
// starts as unspecified, so a value written by updateSceneProperties can be recognised.
struct Page : QFNScenePage {
    quint64 h = 0, v = 0;
    foundation::Point at = QFNDeviceOffsetUnspecified;
    quint64 horizontalAlignment() const override { return h; }
    void setHorizontalAlignment(quint64 a) override { h = a; }
    quint64 verticalAlignment() const override { return v; }
    void setVerticalAlignment(quint64 a) override { v = a; }
    foundation::Point offset() const override { return at; }
    void setOffset(const foundation::Point& o) override { at = o; }
};
} // namespace

TEST(SceneProperties, TheDeviceComesFromTheParameters) {
    QFNSceneModel scene;
    scene.setHorizontalAlignmentName("Right");
    scene.setCustomOffset({1, 2});
    scene.setCustomOffsetPhone({50, 60});
    scene.setCustomOffsetPhoneXActive(true);
    struct Case {
        QVariantMap parameters;
        QPointF offset;
    };
    // Device 1 takes x 50 from the phone and y 2 from the general offset, because only the phone's
    // x is switched on. Without a device in the parameters the general offset (1, 2) is used
    // whole.
    for (const Case& c : {Case{{{QFNNodeFactoryDevice, 1}}, {50, 2}}, Case{{}, {1, 2}}}) {
        Page page;
        // The page comes with a vertical alignment of its own but no horizontal one, so only the
        // latter may be filled in, from "Right" to 3.
        page.v = 1;
        QFNModelEditing::updateSceneProperties(scene, &page, c.parameters);
        EXPECT_EQ(page.at, c.offset);
        EXPECT_EQ(page.h, 3u);
        EXPECT_EQ(page.v, 1u) << "an alignment already set stays";
    }
}

TEST(FrameConversion, AGroupScaledUnevenlyKeepsItsLayerInPlace) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto group = layer("group", {100, 50});
    group->setScaleWidth(2);
    group->setScaleHeight(4);
    auto child = layer("child");
    QFNModelEditing::addModel(scene, group);
    QFNModelEditing::addModel(group, child);
    // The frame is set after the child has joined the group, so these numbers are already relative
    // to the group and replace the converted ones.
    child->setScaledLocation({10, 10});
    child->setScaleWidth(1);
    child->setScaleHeight(1);
    // The axes use their own scales: 100 + 10 * 2 = 120 and 50 + 10 * 4 = 90. The child's scale
    // becomes 2 by 4.
    QFNModelEditing::addModel(scene, child);
    expectFrame(child, {120, 90}, 2, 4);
    QFNModelEditing::addModel(group, child);
    expectFrame(child, {10, 10}, 1, 1);
}

TEST(TreeIndexes, IndexesOutsideTheListMoveNothingPastIt) {
    auto scene = sceneWith(3);
    // Indexes 7 and -1 name no model and are skipped; "1" is moved, and the target 99 is cut down
    // to the end of the list.
    QFNModelEditing::moveModelsAtIndexes(scene, {7, -1, 1}, 99);
    EXPECT_EQ(names(scene), (QStringList{"0", "2", "1"}));
    // With no valid index there is nothing to move, and the negative target does no harm.
    QFNModelEditing::moveModelsAtIndexes(scene, {5}, -3);
    EXPECT_EQ(names(scene), (QStringList{"0", "2", "1"}));
    QFNModelEditing::moveModels(scene, {scene->submodels().at(0)}, 99);
    EXPECT_EQ(names(scene), (QStringList{"2", "1", "0"}));
    // A negative target is raised to 0, so the new layer goes to the front.
    QFNModelEditing::insertModel(scene, layer("3"), -5);
    EXPECT_EQ(names(scene), (QStringList{"3", "2", "1", "0"}));
}
