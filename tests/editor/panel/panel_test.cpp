/*
 * Checks how the panel shares out its height, switches between its four sections and passes
 * selections and edits to the editor. A recording delegate stands in for the editor, and a
 * three-layer scene answers the sections through a data source. The fixture connects both to a
 * panel 600 high and loads the Layers rows. Tests then switch or select and compare the recorded
 * calls, the heights and the selected rows. Switching can itself send a selection, so the records
 * are cleared just before the step under test.
 */
#include "panel_fixture.h"

#include <library/model/QFNAnimation.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <editor/panel/QVEAnimationsSection.h>
#include <editor/panel/QVEDiscourseSection.h>
#include <editor/panel/QVEEventSection.h>
#include <editor/widgets/sections/QVESectionButton.h>

#include <gtest/gtest.h>

using namespace panel_fixture;

namespace {

// The editor's side of the panel: what it was told, in order.
struct Editor : QVEPanelViewDelegate, QVEEditorChildViewDelegate {
    QVEPanelView* panel = nullptr;
    QStringList log;
    QList<QVEItemList> selections;
    QStringList edits;
    void panelWillHideSection(quint64 type) override { log << QStringLiteral("willHide %1").arg(type); }
    void panelDidShowSection(quint64 type) override {
        // One digit for each section, in panel order: "0100" means that the second header alone is
        // selected. The headers are read during the call, which proves that they were updated
        // before the editor was told.
        QString selected;
        for (QVEPanelSection* s : panel->sections()) selected += s->sectionHeader()->isSelected() ? '1' : '0';
        log << QStringLiteral("didShow %1 %2").arg(type).arg(selected);
    }
    void editorChildViewUpdatedValue(QVEEditorChildView*, const QVariant& value, const QString& key,
                                     const foundation::ObjectRef&) override {
        edits << key + "=" + value.toString();
    }
    void editorChildViewDidSelect(QVEEditorChildView*, const QVEItemList& items, bool) override { selections << items; }
    void editorChildViewDidFocus(QVEEditorChildView*, const QVEItemList&, bool) override {}
};

struct PanelTest : ::testing::Test {
    QFNSceneModelRef model = scene({layer("A"), layer("B"), layer("C")});
    Source source;
    Editor editor;
    // Being declared last, the panel is destroyed first, while the source and the editor it was
    // given still exist.
    QVEPanelView panel;
    PanelTest() {
        source.root = model;
        panel.resize(250, 600);
        panel.show();
        // The recorder reads the section headers through this pointer when a section is shown, so
        // it is set before the recorder becomes the delegate.
        editor.panel = &panel;
        panel.setPanelDelegate(&editor);
        panel.setEditorChildViewDelegate(&editor);
        panel.setEditorChildViewDataSource(&source);
        panel.layersList()->reloadData();
    }
    QList<int> heights() const {
        QList<int> out;
        for (QVEPanelSection* s : panel.sections()) out << s->height();
        return out;
    }
    QVariant item(int i) const { return QVESceneLayersSection::itemFor(model->submodels().at(i)); }
    foundation::ObjectRef layerAt(int i) const { return model->submodels().at(i); }
};

TEST_F(PanelTest, StartsWithLayersOpenAndAloneTallerThanItsHeader) {
    EXPECT_EQ(panel.currentIndex(), 0);
    // The three closed sections keep their 44 high headers and the open one gets the rest: 600 -
    // 132 = 468.
    EXPECT_EQ(heights(), (QList<int>{600 - 3 * 44, 44, 44, 44}));
    QStringList titles;
    for (QVEPanelSection* s : panel.sections()) titles << s->sectionHeader()->title();
    EXPECT_EQ(titles, (QStringList{"Layers", "Actions", "Interactions", "Dialogue"}));
    EXPECT_TRUE(panel.sections()[0]->sectionHeader()->isSelected());
    EXPECT_FALSE(panel.sections()[1]->sectionHeader()->isSelected());
}

// A logged type is the section's index plus one, so index 1 is logged as 2. With nothing open the
// index is -1, the type is 0 and no header is selected.
TEST_F(PanelTest, SwitchesTellTheEditorBeforeAndAfterWithTheHeadersUpdatedBetween) {
    struct Case {
        const char* name;
        std::function<void(QVEPanelView&)> act;
        qsizetype index;
        QStringList log;
        QList<int> heights;
    };
    const std::vector<Case> cases = {
        {"open header clicked closes it",
         [](QVEPanelView& p) { p.sections()[0]->headerDidClick(); },
         -1,
         {"willHide 1", "didShow 0 0000"},
         {44, 44, 44, 44}},
        {"another header opens that one",
         [](QVEPanelView& p) { p.sections()[1]->headerDidClick(); },
         1,
         {"willHide 1", "didShow 2 0100"},
         {44, 600 - 132, 44, 44}},
        {"the open index set again runs the switch",
         [](QVEPanelView& p) { p.setCurrentIndex(0); },
         0,
         {"willHide 1", "didShow 1 1000"},
         {600 - 132, 44, 44, 44}},
        {"toggling the open index closes",
         [](QVEPanelView& p) { p.setToContentAtIndex(0); },
         -1,
         {"willHide 1", "didShow 0 0000"},
         {44, 44, 44, 44}},
        {"dialogue opens",
         [](QVEPanelView& p) { p.setToContentAtIndex(3); },
         3,
         {"willHide 1", "didShow 4 0001"},
         {44, 44, 44, 600 - 132}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with Layers open. The switch that ensures this is logged too, so the
        // log is emptied before the case acts.
        panel.setCurrentIndex(0);
        editor.log.clear();
        c.act(panel);
        EXPECT_EQ(panel.currentIndex(), c.index);
        EXPECT_EQ(editor.log, c.log);
        EXPECT_EQ(heights(), c.heights);
    }
}

TEST_F(PanelTest, HidingDialogueGivesTheOpenSectionItsHeaderAtTheNextSwitch) {
    panel.discourseList()->hide();
    EXPECT_EQ(panel.visibleSectionsCount(), 3);
    // Heights are worked out during a switch, so the index already open is set again after hiding
    // and after showing. With three sections visible the open one gets 600 - 88 = 512, with four
    // 468.
    panel.setCurrentIndex(0);
    EXPECT_EQ(panel.layersList()->height(), 600 - 2 * 44);
    panel.discourseList()->show();
    panel.setCurrentIndex(0);
    EXPECT_EQ(panel.layersList()->height(), 600 - 3 * 44);
}

TEST_F(PanelTest, TheFirstItemPicksTheSectionAndTheSelectionIsNotEchoed) {
    editor.selections.clear();
    panel.setCurrentIndex(1); // Actions open: the Layers rows are selected all the same
    editor.selections.clear();
    // The layers are passed as C, A, and the selected rows come back in row order as 0, 2.
    // Selecting rows in Layers does not open it: Actions stays the current section.
    panel.selectItems({layerAt(2), layerAt(0)}, false);
    EXPECT_EQ(panel.layersList()->outlineView()->selectedRowIndexes(), (QList<int>{0, 2}));
    EXPECT_EQ(panel.currentIndex(), 1);
    EXPECT_TRUE(editor.selections.isEmpty());
    // Forwarding must be on again after the call, or the author's own selection further down would
    // not be reported.
    EXPECT_TRUE(panel.shouldForwardSelectionNotifications());

    // An action first: the Actions section gets them all, the Layers rows stay.
    auto action = std::make_shared<QFNAnimation>();
    // The first item decides for the whole list. B comes second, behind an action, so the Layers
    // section does not hear of it and keeps rows 0 and 2.
    panel.selectItems({action, layerAt(1)}, false);
    EXPECT_EQ(panel.layersList()->outlineView()->selectedRowIndexes(), (QList<int>{0, 2}));
    // Nothing, or something of no section, leaves every selection as it was.
    panel.selectItems({}, false);
    panel.selectItems({std::make_shared<QFNExpressionDescriptor>()}, false);
    EXPECT_EQ(panel.layersList()->outlineView()->selectedRowIndexes(), (QList<int>{0, 2}));

    // The author's own selection in a section reaches the editor once.
    panel.layersList()->outlineView()->selectRowIndexes({1}, false);
    ASSERT_EQ(editor.selections.size(), 1);
    EXPECT_EQ(editor.selections.first(), (QVEItemList{layerAt(1)}));
}

TEST_F(PanelTest, OpeningASectionWithoutSelectionProposesItsFirstRow) {
    // The proposal is made for a section with nothing selected, so the rows are cleared first.
    // Setting index 0 again runs the switch although Layers is already open.
    panel.layersList()->outlineView()->selectRowIndexes({}, false);
    editor.selections.clear();
    panel.setCurrentIndex(0);
    EXPECT_EQ(panel.layersList()->outlineView()->selectedRowIndexes(), (QList<int>{0}));
    ASSERT_FALSE(editor.selections.isEmpty());
    EXPECT_EQ(editor.selections.last(), (QVEItemList{layerAt(0)}));
}

TEST_F(PanelTest, ItemEditsReachTheEditorEvenWhileASelectionPasses) {
    // The flag holds back selections, not edits: this edit still has to arrive, as "name=New".
    panel.setShouldForwardSelectionNotifications(false);
    panel.panelSectionDidUpdateItem(panel.layersList(), item(0), QStringLiteral("New"), QStringLiteral("name"));
    EXPECT_EQ(editor.edits, QStringList{"name=New"});
}

TEST_F(PanelTest, SectionTypesAndShapes) {
    EXPECT_EQ(QVEPanelView::sectionTypeForSectionView(panel.layersList()), 1u);
    EXPECT_EQ(QVEPanelView::sectionTypeForSectionView(panel.animationsList()), 2u);
    EXPECT_EQ(QVEPanelView::sectionTypeForSectionView(panel.eventList()), 3u);
    EXPECT_EQ(QVEPanelView::sectionTypeForSectionView(panel.discourseList()), 4u);
    // No section gives 0, the type also logged when the panel closes.
    EXPECT_EQ(QVEPanelView::sectionTypeForSectionView(nullptr), 0u);
    // The Interactions outline starts right under its header.
    panel.setCurrentIndex(2);
    EXPECT_TRUE(panel.eventList()->outlineViewHeader()->isHidden());
    EXPECT_EQ(panel.eventList()->outlineView()->y(), 44);
    // The Layers outline has its own header of 30 below the section's 44, so it starts at 74. In
    // Interactions that second header is hidden and the outline starts at 44.
    EXPECT_EQ(panel.layersList()->outlineView()->y(), 44 + 30);
}

} // namespace
