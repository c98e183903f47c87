// The Interactions section: rules grouped by trigger per model and smart object, the
// trigger order, default titles and deleting from a row.

#include "panel_fixture.h"

#include <library/model/QFNCondition.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/panel/QVEEventRuleTableCellView.h>
#include <editor/panel/QVEEventSection.h>
#include <editor/widgets/controls/QVEIconButton.h>

#include <gtest/gtest.h>

namespace {

using panel_fixture::layer;

// The trigger is set after construction, and just when one is given. Without it setTriggerID() is
// not called, which is how the tilt, shake and action-ended rules and the tap without a layer are
// made below.
QFNEventRuleRef rule(const QMetaObject& cls, const std::optional<QString>& trigger = std::nullopt) {
    auto made = std::make_shared<QFNEventRule>(&cls);
    if (trigger) QVEEventRuleEditing::setTriggerID(*made, trigger);
    return made;
}

// The fixture's source with smart objects added. Tests put models into smart before they reload,
// and both eventRules() and smartObjectRootModels() answer from that one list, so the two stay in
// step.
struct Source : panel_fixture::Source {
    QList<QFNModelRef> smart;
    // Put together from the models on each call, so rules that a test sets after SetUp() are in
    // the answer at the next reload. A smart object's rules go under its documentID, the root's
    // under the key that triggers() takes by default.
    QHash<QString, QFNEventRuleSet> eventRules() override {
        QHash<QString, QFNEventRuleSet> all{{QString(""), root->eventRules()}};
        for (const QFNModelRef& model : smart) all.insert(model->documentID(), model->eventRules());
        return all;
    }
    QList<QFNModelRef> smartObjectRootModels() override { return smart; }
    // Completes before it returns. Only type 1 is looked up, and only among the root's submodels;
    // another type or an unknown id completes with a null reference, which is the case of a
    // deleted trigger.
    void requestItemWithID(const QString& id, quint64 type, const ItemCompletion& completion) override {
        foundation::ObjectRef found;
        if (type == 1)
            for (const QFNModelRef& model : root->allSubmodels())
                if (model->documentID() == id) found = model;
        completion(found);
    }
};

// Notes what the section asks to have removed and leaves the model as it is, so a test sees the
// request itself and not its effect.
struct Formation : QVEEventRuleFormationDelegate {
    QList<QFNEventRuleRef> removed;
    void addNewEventRule(const QFNEventRuleRef&) override {}
    void removeEventRule(const QFNEventRuleRef& r) override { removed << r; }
};

class EventSection : public ::testing::Test {
protected:
    // Ends without a reload: each test first puts its rules on the models and then calls
    // reloadData() itself.
    void SetUp() override {
        QFNRegisterRuntimeClasses();
        source.root = panel_fixture::scene({sun, pip, nameless});
        section.setDataSource(&source);
        section.setEventRuleFormationDelegate(&formation);
    }
    QStringList triggers(const QString& key = QString("")) { return section.sortedTriggers(key); }

    QFNSceneLayerModelRef sun = layer("sun"), pip = layer("Pip"), nameless = layer("");
    Source source;
    Formation formation;
    // Declared after source and formation, so it is destroyed before them and the raw pointers it
    // was given in SetUp() stay valid for its whole life.
    QVEEventSection section;
};

TEST_F(EventSection, GroupsRulesByTriggerInOrder) {
    const auto tapPip = rule(QFNTapEvent::staticMetaObject, pip->documentID());
    const auto tapPip2 = rule(QFNTapEvent::staticMetaObject, pip->documentID());
    const auto drag = rule(QFNDragEndedEvent::staticMetaObject, pip->documentID());
    const auto tilt = rule(QFNTiltEvent::staticMetaObject);
    const auto ended = rule(QFNActionEndedEvent::staticMetaObject);
    const auto lostTap = rule(QFNTapEvent::staticMetaObject);
    const auto sunPress = rule(QFNPressEvent::staticMetaObject, sun->documentID());
    // The rules are mixed on purpose: those of Pip stand apart, and Device and Unassigned rules
    // come before layer rules, so neither the grouping nor the trigger order can come from the
    // set's own order.
    source.root->setEventRules(QFNEventRuleSet{ended, tapPip, tilt, drag, lostTap, sunPress, tapPip2,
                                               rule(QFNShakeEvent::staticMetaObject),
                                               rule(QFNTapEvent::staticMetaObject, nameless->documentID())});
    section.reloadData();
    // Capitals first in plain order; a nameless layer by its identifier; then Device, Unassigned.
    QStringList expected{pip->documentID(), sun->documentID()};
    // The nameless layer sorts by its documentID, which the test does not choose, so its place is
    // worked out with the same plain comparison. An id beginning with a digit goes to 0, one
    // beginning with Q to 1, and one that sorts after "sun" to 2.
    expected.insert(nameless->documentID() < "Pip"   ? 0
                    : nameless->documentID() < "sun" ? 1
                                                     : 2,
                    nameless->documentID());
    EXPECT_EQ(triggers(), expected + QStringList({"Device", "Unassigned"}));
    // Within a trigger the rules keep the order of the set, whatever their event: tap, drag, tap.
    EXPECT_EQ(section.rulesOf("", pip->documentID()), (QList<QFNEventRuleRef>{tapPip, drag, tapPip2}));
    EXPECT_EQ(section.rulesOf("", "Device").size(), 2);
    EXPECT_EQ(section.rulesOf("", "Unassigned"), (QList<QFNEventRuleRef>{ended}));
    // A tap without a trigger is not listed.
    int listed = 0;
    for (const QString& trigger : triggers()) listed += int(section.rulesOf("", trigger).size());
    // Nine rules went in: three for Pip, one for sun, one for the nameless layer, two for Device
    // and one Unassigned make 8, and lostTap is the ninth.
    EXPECT_EQ(listed, 8);

    // The number counts rules of the same event within the trigger. The drag between the two taps
    // is therefore Drag Ended 1 and does not push the second tap to 3.
    EXPECT_EQ(section.defaultTitle(tapPip, ""), "Tap 1");
    EXPECT_EQ(section.defaultTitle(tapPip2, ""), "Tap 2");
    EXPECT_EQ(section.defaultTitle(drag, ""), "Drag Ended 1");
    tapPip->setName("Hello");
    // A rule with a name of its own still counts, so naming the first tap does not renumber the
    // second.
    EXPECT_EQ(section.defaultTitle(tapPip2, ""), "Tap 2");
    // A rule that is not listed has no place to count from, so its title goes without a number.
    EXPECT_EQ(section.defaultTitle(lostTap, ""), "Tap");
}

TEST_F(EventSection, SmartObjectsWithRulesHaveRowsOfTheirOwn) {
    auto smart = panel_fixture::layer("Basket", {layer("Handle")});
    auto empty = panel_fixture::layer("Empty");
    smart->setEventRules(QFNEventRuleSet{rule(QFNTapEvent::staticMetaObject, "handle-id")});
    source.smart = {empty, smart};
    section.reloadData();
    ASSERT_EQ(section.smartObjectLayers(), (QList<QFNModelRef>{smart}));
    // The root has no rules here and the model "Empty" has none either, so the one top row is the
    // smart object.
    EXPECT_EQ(section.numberOfChildrenOfItem(nullptr, QVariant()), 1);
    const QVariant row = section.child(nullptr, 0, QVariant());
    EXPECT_EQ(foundation::unboxObjectAs<QFNModel>(row), smart);
    ASSERT_EQ(section.numberOfChildrenOfItem(nullptr, row), 1);
    const QVariant trigger = section.child(nullptr, 0, row);
    // The trigger item carries the smart object's id beside the trigger's, which tells it from a
    // trigger with the same id in the root or in another smart object.
    EXPECT_EQ(trigger, QVEEventSection::triggerItem(smart->documentID(), "handle-id"));
    EXPECT_EQ(section.numberOfChildrenOfItem(nullptr, trigger), 1);
}

TEST_F(EventSection, RowsShowTheirTriggerAndDeleteTheirRule) {
    const auto tap = rule(QFNTapEvent::staticMetaObject, pip->documentID());
    // No layer of the scene has this id, so the source completes with null and the row shows the
    // deleted text instead of a name.
    const auto gone = rule(QFNTapEvent::staticMetaObject, "deleted-layer");
    source.root->setEventRules(QFNEventRuleSet{tap, gone, rule(QFNTiltEvent::staticMetaObject)});
    section.reloadData();
    const auto cellFor = [&](const QVariant& item) {
        return qobject_cast<QVEEventRuleTableCellView*>(section.viewForItem(section.outlineView(), item));
    };
    EXPECT_EQ(cellFor(QVEEventSection::triggerItem("", pip->documentID()))->title(), "Pip");
    EXPECT_EQ(cellFor(QVEEventSection::triggerItem("", "deleted-layer"))->title(), "<trigger deleted>");
    EXPECT_EQ(cellFor(QVEEventSection::triggerItem("", "Device"))->title(), "Device");
    QVEEventRuleTableCellView* cell = cellFor(foundation::boxObject(tap));
    EXPECT_EQ(cell->title(), "Tap 1");
    // The delete button starts hidden, yet pressDelete() works without it being shown first.
    EXPECT_TRUE(cell->deleteButton()->isHidden());
    cell->pressDelete();
    EXPECT_EQ(formation.removed, (QList<QFNEventRuleRef>{tap}));
}

} // namespace

namespace {

TEST_F(EventSection, ClickingATriggerOpensItAndSelectsItsFirstRule) {
    const auto first = rule(QFNTapEvent::staticMetaObject, pip->documentID());
    const auto second = rule(QFNDragEndedEvent::staticMetaObject, pip->documentID());
    source.root->setEventRules(QFNEventRuleSet{first, second, rule(QFNTiltEvent::staticMetaObject)});
    section.reloadData();
    QVEOutlineView* outline = section.outlineView();
    // Makes sure that there is another trigger row, so that opening and selecting within Pip is a
    // choice and not the sole possibility.
    const int device = outline->rowForItem(QVEEventSection::triggerItem("", "Device"));
    ASSERT_GE(device, 0);
    // Row 0 is Pip, as layer triggers come before Device. Selecting that row has to open it and
    // then move the selection on to its first rule; the trigger row itself does not stay selected.
    outline->selectRowIndexes({0}, false);
    EXPECT_TRUE(outline->isItemExpanded(QVEEventSection::triggerItem("", pip->documentID())));
    EXPECT_EQ(section.selectedItems(), (QVariantList{foundation::boxObject(first)}));
}

} // namespace
