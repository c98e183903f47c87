// The rule inspector: the trigger caption and the sentence for the selection's common
// kind, and the rows each kind shows.

#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/interaction/views/QVEEventBackgroundView.h>
#include <editor/interaction/views/QVEEventEffectsTableView.h>
#include <editor/interaction/views/QVEEventStackView.h>
#include <editor/widgets/buttons/QVEUploadButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Makes a new rule for each class, so naming a class twice gives a selection of two separate rules
// of one kind.
QVEItemList rules(std::initializer_list<const QMetaObject*> classes) {
    QVEItemList items;
    for (const QMetaObject* cls : classes) items << std::make_shared<QFNEventRule>(cls);
    return items;
}

TEST(EventStack, SentenceAndRowsFollowTheCommonKind) {
    QFNRegisterRuntimeClasses();
    QVEEventStackView stack;
    struct Case {
        QVEItemList items;
        QString caption, preamble;
        // Whether the duration field, state selector, motion selector, direction selector and
        // effect list should show, in that order. The cases fill these by position, so a swapped
        // pair would still compile.
        bool duration, state, motion, direction, effects;
    };
    // Two taps keep the tap's caption and sentence but lose the effect list, which shows for a
    // single rule only. A tap with a press has no common kind, so it falls back to the plain
    // caption and an empty sentence. A drag's beginning has no sentence either but, being one
    // rule, keeps its effects.
    const QList<Case> cases{
        {rules({&QFNTapEvent::staticMetaObject}), "Trigger Layer :", "When tapped", false, false, false, false, true},
        {rules({&QFNPressEvent::staticMetaObject}), "Trigger Layer :", "When pressed for", true, false, false, false,
         true},
        {rules({&QFNActionEndedEvent::staticMetaObject}), "Trigger Action :", "When action", false, true, false, false,
         true},
        {rules({&QFNSwipeEvent::staticMetaObject}), "Trigger Layer :", "When swiped towards", false, false, false,
         false, true},
        {rules({&QFNTiltEvent::staticMetaObject}), "Trigger :", "When device is", false, false, true, true, true},
        {rules({&QFNShakeEvent::staticMetaObject}), "Trigger :", "When device is", false, false, true, false, true},
        {rules({&QFNTapEvent::staticMetaObject, &QFNTapEvent::staticMetaObject}), "Trigger Layer :", "When tapped",
         false, false, false, false, false},
        {rules({&QFNTapEvent::staticMetaObject, &QFNPressEvent::staticMetaObject}), "Trigger :", "", false, false,
         false, false, false},
        {rules({&QFNDragBeganEvent::staticMetaObject}), "Trigger Layer :", "", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " / " + c.preamble.toStdString());
        // One stack serves every case, so rows shown for one selection must be hidden again by the
        // next: the press's duration field has to go when the action's end follows.
        stack.selectionUpdated(c.items, nullptr);
        EXPECT_EQ(stack.sourceLabel()->text(), c.caption);
        EXPECT_EQ(stack.preambleLabel()->text(), c.preamble);
        // The stack itself is never shown, so plain visibility would be false for everything. This
        // asks whether the label would show if the stack did.
        EXPECT_EQ(stack.preambleLabel()->isVisibleTo(&stack), !c.preamble.isEmpty());
        EXPECT_EQ(stack.durationField()->isVisibleTo(&stack), c.duration);
        EXPECT_EQ(stack.stateSelector()->isVisibleTo(&stack), c.state);
        EXPECT_EQ(stack.deviceMotionSelector()->isVisibleTo(&stack), c.motion);
        EXPECT_EQ(stack.optionSelection()->isVisibleTo(&stack), c.direction);
        EXPECT_EQ(stack.effectList()->isVisibleTo(&stack), c.effects);
    }
    EXPECT_EQ(QVEEventStackView::preambleText(QVEEventType(QVEEventType::VideoBegan), ""), "When video");
    // The sentence panel reaches 54 points below its lowest row: a tilt's direction row
    // makes it taller than a tap's sentence alone.
    stack.selectionUpdated(rules({&QFNTapEvent::staticMetaObject}), nullptr);
    const int tap = stack.triggerBackground()->height();
    // A tap's sentence starts at 20, is 20 high and has 54 below it, 94 in all.
    EXPECT_EQ(tap, 20 + 20 + 54);
    stack.selectionUpdated(rules({&QFNTiltEvent::staticMetaObject}), nullptr);
    EXPECT_GT(stack.triggerBackground()->height(), tap);
}

TEST(EventStack, EffectsGoOutAsTheWholeList) {
    QFNRegisterRuntimeClasses();
    auto tap = std::make_shared<QFNEventRule>(&QFNTapEvent::staticMetaObject);
    QVEEventRuleEditing::addAction(*tap);
    QVEEventRuleEditing::addAction(*tap);
    // Keeps the last value and key the table sends out. It is declared before the table and so
    // outlives it.
    struct Observer : QVEControlObserver {
        QVariant value;
        QString key;
        void updatedControl(QVEObservableControl*, const QVariant& v, const QString& k) override { value = v, key = k; }
        void controlActivated(QVEObservableControl*, const QString&) override {}
    } observer;
    QVEEventEffectsTableView table;
    // The table sends this key out with its value, which lets the pair be written back to the rule
    // as it stands.
    table.setKey("actions");
    table.setControlDelegate(&observer);
    table.setStandardizedValue(QVEEventRuleEditing::valueForKey(*tap, "actions"));
    ASSERT_EQ(table.descriptions().size(), 2);
    const int popUp = table.row(0)->effectSelection()->height();
    // The height depends on the pop-up's own height, which can differ between styles. With a
    // pop-up 20 high it would be 22 + 30 + 22 = 74.
    EXPECT_EQ(table.height(), (popUp + 2) + 30 + (popUp + 2)) << "two rows 30 apart";
    QVEPopUpButton* kind = table.row(1)->effectSelection();
    kind->setStandardizedValue(QString("Scene Change"));
    // Tells the row directly that its pop-up changed, in place of a user's choice from the menu.
    table.row(1)->updatedControl(kind, QString("Scene Change"), QString());
    EXPECT_EQ(observer.key, "actions");
    // Writes the caught value back, closing the round trip. Since the whole list travels, the
    // untouched first action must come back as it was, beside the changed second one.
    QVEEventRuleEditing::setValueForKey(*tap, observer.value, observer.key);
    const auto read = QVEEventRuleEditing::actions(*tap);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0]->type(), QVEActionType::unspecified);
    EXPECT_EQ(read[1]->type(), QVEActionType::sceneChange);
    // No target was picked: changing the kind alone fills in this one.
    EXPECT_EQ(read[1]->targetID(), "Next Scene");
    // A value of the wrong type empties the table, so no rows of the former value stay behind.
    table.setStandardizedValue(QString("not a list"));
    EXPECT_TRUE(table.descriptions().isEmpty());
}

} // namespace

namespace {

// A conversation change lists the scene's conversations by name.
TEST(EventStack, AConversationChangeListsTheScenesConversations) {
    // Builds two named conversations at each call, in a fixed order that the target menu must
    // keep.
    struct Source : QVEEditorChildViewDataSource {
        std::optional<QList<foundation::ObjectRef>> discourseBins() override {
            QList<foundation::ObjectRef> bins;
            for (const char* name : {"Morning", "Evening"}) {
                auto bin = std::make_shared<QFNDiscourseBin>();
                bin->setName(name);
                bins << bin;
            }
            return bins;
        }
    } source;
    auto change = std::make_shared<QVEEventActionDescription>();
    change->setType(QVEActionType::binChange);
    change->setTargetID("Evening");
    QVEEventEffectsTableView table;
    // The source goes in ahead of the value, so the row made for the value can already ask it for
    // names.
    table.setModelDataSource(&source);
    table.setStandardizedValue(QVariantList{foundation::boxObject(change)});
    EXPECT_EQ(table.row(0)->effectTarget()->completeItemList(), (QStringList{"Morning", "Evening"}));
    // The stored target stays chosen, although it is second in the list.
    EXPECT_EQ(table.row(0)->effectTarget()->objectValue(), QVariant("Evening"));
}

} // namespace

// The chosen state reads plainly: its title is light on the chosen segment's dark fill.
TEST(EventStack, TheChosenSegmentsTitleStandsOutFromItsFill) {
    QVEEventStackView stack;
    QVESegmentedControl* motion = stack.deviceMotionSelector();
    motion->setStandardizedValue(QStringLiteral("Tilted"));
    // The scan below reads the left half only, so it means something only if the chosen segment is
    // the first. Hence the hard stop here.
    ASSERT_EQ(motion->selectedSegment(), 0);
    // Renders the control into an image without showing it on screen.
    const QImage shot = motion->grab().toImage();
    // Relative luminance as the web accessibility guidelines define it: each sRGB channel is made
    // linear, then weighted, with green counting most. Black gives 0 and white gives 1.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The chosen segment is the left half; its fill is its darkest colour, its title the lightest.
    double darkest = 1, lightest = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 2; x < shot.width() / 2 - 2; ++x) {
            // The two columns at each side are left out, to keep the outer edge and the divider
            // from counting. In an image 200 wide this reads columns 2 to 97.
            const double l = luminance(shot.pixelColor(x, y));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    // The guidelines' contrast ratio, which runs from 1 for equal colours to 21 for white on
    // black. 4.5 is their minimum for ordinary text.
    EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 4.5);
}
