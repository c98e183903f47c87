// The filtering combo box and the element picker built on it.

#include <platform/foundation/object.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNModel.h>
#include <editor/inspector/QVEComboBox.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/widgets/controls/QVEDistinctTitles.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <tests/editor/inspector/recording_observer.h>

namespace {

// These tests drive a filtering combo box either through its list calls or through synthesized key
// events, and read the outcome from the box and from an observer set as its control delegate. The
// usual path is to load items, open the list or type, highlight an item and close; closing is what
// commits, and a commit shows up as a report in the observer. Values set by code produce no
// report. The later tests repeat this on a box whose items are elements with identifiers, where
// the shown title and the committed value differ.
void key(QWidget* widget, int code, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Qt's key codes for Latin letters equal their uppercase character codes, so the offset from Key_A
// lands on the right key: 'r' becomes 'R', 17 past 'A', which is Key_R. The text sent along keeps
// its lower case.
void typeKeys(QWidget* widget, const QString& text) {
    for (QChar c : text) key(widget, Qt::Key_A + (c.toUpper().unicode() - 'A'), QString(c));
}

struct ComboTest : ::testing::Test {
    ComboTest() {
        box.setControlDelegate(&observer);
        box.setKey(QStringLiteral("font"));
    }
    // The author types text into the box.
    void type(const QString& text) {
        // The text goes in before the notification, so that whoever handles the change finds the
        // new text in the box.
        box.setText(text);
        box.controlTextDidChange();
    }
    QVEComboBox box;
    RecordingObserver observer;
};

// Sorting goes by character code, so capitals come before small letters: B (66), C (67), a (97).
// The complete list keeps the order it was given; the filtered one is sorted.
TEST_F(ComboTest, ListsAreSortedCaseSensitivelyAndFilteredBySubstringIgnoringCase) {
    box.setCompleteItemList(QStringList{"Bravo", "alpha", "Charlie"});
    EXPECT_EQ(box.filteredItemList(), (QStringList{"Bravo", "Charlie", "alpha"}));
    EXPECT_EQ(*box.completeItemList(), (QStringList{"Bravo", "alpha", "Charlie"}));

    struct Case {
        QString typed;
        QStringList shown;
    };
    // "AR" also finds Charlie, since the match may sit anywhere in the word and ignores case. A
    // space is matched like any other character and not trimmed away, so it finds Comic Sans.
    const Case cases[] = {
        {"AR", {"Arial", "Charlie"}},
        {"", {"Arial", "Charlie", "Comic Sans", "Futura"}},
        {"ut", {"Futura"}},
        {" ", {"Comic Sans"}},
        {"zz", {}},
    };
    box.setCompleteItemList(QStringList{"Charlie", "Arial", "Futura", "Comic Sans"});
    // The rows share one box, so they also prove that filtering starts from the complete list and
    // not from the last result: after "ut" has left Futura alone, a space still finds Comic Sans.
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(box.filteredItemList(), c.shown) << c.typed.toStdString();
    }
    box.cancelList();
}

TEST_F(ComboTest, WithoutACompleteListTypingNeitherFiltersNorOffersItems) {
    box.setCompleteItemList(std::nullopt);
    type(QStringLiteral("Ar"));
    EXPECT_TRUE(box.filteredItemList().isEmpty());
    EXPECT_EQ(box.numberOfItems(), 0);
    box.cancelList();
}

// Indexes count in the sorted, filtered list: Arial is 0 and Futura 1, though Futura was given
// first. An index outside it gives an invalid variant. Looking up a title is case-sensitive,
// unlike filtering.
TEST_F(ComboTest, DataSourceAnswers) {
    box.setCompleteItemList(QStringList{"Futura", "Arial"});
    EXPECT_EQ(box.objectValueForItemAtIndex(0).toString(), QStringLiteral("Arial"));
    EXPECT_FALSE(box.objectValueForItemAtIndex(-1).isValid());
    EXPECT_FALSE(box.objectValueForItemAtIndex(2).isValid());
    EXPECT_EQ(box.indexOfItemWithStringValue(QStringLiteral("Futura")), 1);
    EXPECT_EQ(box.indexOfItemWithStringValue(QStringLiteral("futura")), QVEComboBox::notFound);
    EXPECT_EQ(box.completedString(QStringLiteral("Arial")), QStringLiteral("Arial"));
    // With two items left, the start of a title is not enough to complete it.
    EXPECT_FALSE(box.completedString(QStringLiteral("Ar")));
    type(QStringLiteral("tur"));
    EXPECT_EQ(box.completedString(QStringLiteral("xyz")), QStringLiteral("Futura")) << "the one item left";
    box.cancelList();
}

// If the value equals an item, opening empties the text so that it does not narrow the list; the
// highlight alone then marks the value.
TEST_F(ComboTest, OpeningOnAChosenItemShowsEveryItemAndClosingWithoutAChoiceKeepsTheValue) {
    box.setCompleteItemList(QStringList{"Arial", "Futura", "Helvetica"});
    for (bool acceptsEmpty : {true, false}) {
        box.setAcceptsEmptyValues(acceptsEmpty);
        box.setStandardizedValue(QStringLiteral("Futura"));
        box.openList();
        EXPECT_TRUE(box.text().isEmpty());
        EXPECT_EQ(box.filteredItemList().size(), 3);
        EXPECT_EQ(box.indexOfSelectedItem(), 1) << "the value stays highlighted";
        // Removing the highlight leaves nothing to pick. Closing must then bring back Futura even
        // where empty values are accepted, because the author typed nothing.
        box.deselectItemAtIndex(box.indexOfSelectedItem());
        box.closeList();
        EXPECT_EQ(box.standardizedValue().toString(), QStringLiteral("Futura"));
    }
    EXPECT_TRUE(observer.reports.isEmpty());

    box.setStandardizedValue(QStringLiteral("Hel"));
    box.openList();
    EXPECT_EQ(box.text(), QStringLiteral("Hel")) << "a partial word stays, with its narrowed list";
    EXPECT_EQ(box.filteredItemList(), QStringList{"Helvetica"});
    box.cancelList();
}

TEST_F(ComboTest, ClosingCommitsTheHighlightedItemOrRefusesAnEmptyOne) {
    box.setCompleteItemList(QStringList{"Arial", "Futura"});
    box.setStandardizedValue(QStringLiteral("Arial"));
    box.openList();
    // Highlighting alone reports nothing; the one report comes from closing.
    box.selectItem(QStringLiteral("Futura"));
    box.closeList();
    // ASSERT ends the test here if the count is wrong, since indexing an empty report list below
    // would be invalid.
    ASSERT_EQ(observer.reports.size(), 1);
    EXPECT_EQ(observer.reports[0].value.toString(), QStringLiteral("Futura"));
    EXPECT_EQ(observer.reports[0].key, QStringLiteral("font"));

    // Free text with nothing highlighted commits the empty string...
    type(QStringLiteral("Garamond"));
    box.closeList();
    ASSERT_EQ(observer.reports.size(), 2);
    EXPECT_EQ(observer.reports[1].value.toString(), QString());
    // ...which a box refusing empty values turns back into the value it opened with.
    box.setAcceptsEmptyValues(false);
    box.setStandardizedValue(QStringLiteral("Arial"));
    box.openList();
    type(QStringLiteral("Garamond"));
    box.closeList();
    EXPECT_EQ(box.standardizedValue().toString(), QStringLiteral("Arial"));
    // The count stays at 2: neither setting the value from code nor restoring it counts as an
    // edit.
    EXPECT_EQ(observer.reports.size(), 2);
}

TEST_F(ComboTest, AClearingBoxReportsThePickAndEmpties) {
    box.setClearsOnSelection(true);
    box.setCompleteItemList(QStringList{"Fox", "Owl"});
    box.openList();
    box.selectItem(QStringLiteral("Owl"));
    box.selectItem(QStringLiteral("Badger")); // not shown: the highlight stays
    box.closeList();
    ASSERT_EQ(observer.reports.size(), 1);
    EXPECT_EQ(observer.reports[0].value.toString(), QStringLiteral("Owl"));
    // The pick reaches the observer first, and the box ends up with no value at all, which is not
    // the same as an empty string.
    EXPECT_FALSE(box.standardizedValue().isValid());
}

TEST_F(ComboTest, NamedObjectsGiveTheItemsAndOtherValuesAreIgnored) {
    auto fox = std::make_shared<QFNModel>();
    fox->setName(QStringLiteral("Fox"));
    box.setSelectableValues({foundation::boxObject(fox)});
    EXPECT_EQ(box.filteredItemList(), QStringList{"Fox"});
    // A plain string next to a named object adds no item.
    box.setSelectableValues({foundation::boxObject(fox), QStringLiteral("Owl")});
    EXPECT_EQ(box.filteredItemList(), QStringList{"Fox"});
}

TEST_F(ComboTest, KeysTypedIntoTheBoxNarrowPickAndCommit) {
    box.setCompleteItemList(QStringList{"Arial", "Futura", "Helvetica"});
    box.resize(120, 24);
    box.show();
    box.setFocus();
    // All three names contain an "a", so the first key opens the list without narrowing it; "ari"
    // then fits Arial alone, and Return commits it without an arrow key.
    typeKeys(&box, QStringLiteral("a"));
    EXPECT_TRUE(box.isListShowing());
    EXPECT_EQ(box.filteredItemList(), (QStringList{"Arial", "Futura", "Helvetica"}));
    typeKeys(&box, QStringLiteral("ri"));
    EXPECT_EQ(box.filteredItemList(), QStringList{"Arial"});
    key(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isListShowing());
    ASSERT_EQ(observer.reports.size(), 1);
    EXPECT_EQ(observer.reports[0].value.toString(), QStringLiteral("Arial"));

    key(&box, Qt::Key_Down); // opens on the current value
    // The list opened with Arial highlighted at index 0, so this second press moves to Futura at
    // index 1.
    key(&box, Qt::Key_Down);
    key(&box, Qt::Key_Return);
    ASSERT_EQ(observer.reports.size(), 2);
    EXPECT_EQ(observer.reports[1].value.toString(), QStringLiteral("Futura"));
    key(&box, Qt::Key_Down);
    // Escape closes without a commit: the text emptied by opening comes back and no third report
    // is made.
    key(&box, Qt::Key_Escape);
    EXPECT_EQ(box.text(), QStringLiteral("Futura"));
    EXPECT_EQ(observer.reports.size(), 2);
}

struct MetaDataTest : ::testing::Test {
    MetaDataTest() {
        box.setControlDelegate(&observer);
        box.setKey(QStringLiteral("speakingMetaData"));
    }
    static QVariant element(const QString& id, const QString& name) {
        return foundation::boxObject(QFNElementMetaData::metaDataWithID(id, name));
    }
    QVEMetaDataComboBox box;
    RecordingObserver observer;
};

// The titles sort as Fox, Pip, "Pip (2)", with id-1 behind "Pip" and id-2 behind "Pip (2)".
// Committing has to go from title to identifier, since the name alone fits both.
TEST_F(MetaDataTest, SameNamedElementsEachReportTheirOwnIdentifier) {
    box.setSelectableValues({element("id-1", "Pip"), element("id-2", "Pip"), element("id-3", "Fox")});
    ASSERT_EQ(box.filteredItemList().size(), 3);
    EXPECT_EQ(box.filteredItemList(), (QStringList{"Fox", "Pip", "Pip (2)"})) << "the two Pips are told apart";
    for (const QString& id : {QStringLiteral("id-1"), QStringLiteral("id-2")}) {
        box.setStandardizedValue(id);
        EXPECT_TRUE(box.text().startsWith(QStringLiteral("Pip")));
        EXPECT_EQ(box.standardizedValue().toString(), id);
        box.openList();
        // Picks the other Pip: from id-1 index 2, from id-2 index 1. Opening has already restored
        // the full list, so both indexes exist.
        box.selectItem(box.filteredItemList()[id == QStringLiteral("id-1") ? 2 : 1]);
        box.closeList();
        ASSERT_FALSE(observer.reports.isEmpty());
        EXPECT_EQ(observer.reports.last().value.toString(), id == QStringLiteral("id-1") ? "id-2" : "id-1");
        // The element keeps its plain name; the number belongs to the title in the list.
        EXPECT_EQ(box.selectedMetaData()->name(), QStringLiteral("Pip"));
    }
    box.setStandardizedValue(QStringLiteral("id-3"));
    EXPECT_EQ(box.text(), QStringLiteral("Fox"));
}

TEST(DistinctTitles, SameNamesAreNumberedPastTitlesOthersAlreadyHave) {
    struct Case {
        QStringList names, keys, expected;
    };
    // In the second row "Hop (2)" is already someone's name, so the repeated Hop moves on to 3.
    // Equal keys mean the same element, so those names stay equal, and empty names get no number.
    const Case cases[] = {
        {{"Hop", "Hop", "Hop"}, {"a", "b", "c"}, {"Hop", "Hop (2)", "Hop (3)"}},
        {{"Hop", "Hop (2)", "Hop"}, {"a", "b", "c"}, {"Hop", "Hop (2)", "Hop (3)"}},
        {{"Hop", "Hop", "Spin"}, {"a", "a", "b"}, {"Hop", "Hop", "Spin"}},
        {{"", "", "Hop"}, {"a", "b", "c"}, {"", "", "Hop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(',').toStdString());
        EXPECT_EQ(QVEDistinctTitles::titles(c.names, c.keys), c.expected);
    }
}

TEST_F(MetaDataTest, UnknownIdentifiersAndTextPassThroughAndBadListsChangeNothing) {
    box.setSelectableValues({element("id-3", "Fox")});
    box.setStandardizedValue(QStringLiteral("id-9"));
    EXPECT_EQ(box.text(), QStringLiteral("id-9"));
    EXPECT_EQ(box.standardizedValue().toString(), QStringLiteral("id-9"));
    EXPECT_FALSE(box.selectedMetaData());
    // An identifier shown as text turns into its name once its element arrives.
    box.setSelectableValues({element("id-3", "Fox"), element("id-9", "Owl")});
    EXPECT_EQ(box.text(), QStringLiteral("Owl"));
    // One entry that is not an element makes the box refuse the whole list; Owl, missing from the
    // new list, is still there afterwards.
    box.setSelectableValues({element("id-3", "Fox"), QStringLiteral("Badger")});
    EXPECT_EQ(box.filteredItemList(), (QStringList{"Fox", "Owl"}));
    // This element is not in the list, so its name is shown as free text and reads back as the
    // name, not as id-7.
    box.setStandardizedValue(element("id-7", "Badger"));
    EXPECT_EQ(box.text(), QStringLiteral("Badger"));
    EXPECT_EQ(box.standardizedValue().toString(), QStringLiteral("Badger"));
    box.setMetaDataList(std::nullopt);
    EXPECT_TRUE(box.filteredItemList().isEmpty());
    // A number is neither text nor an element and leaves the box without a value.
    box.setStandardizedValue(42);
    EXPECT_FALSE(box.standardizedValue().isValid());
}

} // namespace
