/*
 * Drives the autocomplete field with synthetic keys and mouse events and checks its matches, its
 * list and what it reports to its delegate. Each test works on a Field, which shows a window with
 * the field focused, three candidates set and a recorder as delegate. Typing through retype
 * updates the matches and shows or hides the list; later keys go to that same field. A candidate
 * is taken when the list shows and a row is current, so tests type first, then move to a row, then
 * confirm.
 */
#include <platform/appkit/popover.h>
#include <library/model/QFNElementMetaData.h>
#include <editor/widgets/controls/QVEModelValues.h>
#include <editor/widgets/popovers/QVEAutocompleteTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

namespace {

// The identifier is built from the name, so "Door" gets "id-Door" and different names never share
// an identifier.
QVariant candidate(const QString& name) {
    return foundation::boxObject(QFNElementMetaData::metaDataWithID(QStringLiteral("id-") + name, name));
}

// Reduces boxed candidates to their names, so expectations compare plain strings. Each value must
// hold a named object, because the result of the lookup is dereferenced at once.
QStringList names(const QVariantList& values) {
    QStringList out;
    for (const QVariant& v : values) out << QVEModelValues::named(v)->name();
    return out;
}

struct Field {
    // Outlives the window: the field still reports the focus it loses as the window goes.
    ObserverRecorder observer;
    QWidget window;
    // Owned by the window as its child, so it is not deleted here. The window has to be declared
    // above it, since members are initialised in declaration order.
    QVEAutocompleteTextField* field = new QVEAutocompleteTextField(&window);
    QVariantList doors{candidate(QStringLiteral("Door")), candidate(QStringLiteral("Indoor")),
                       candidate(QStringLiteral("Window"))};
    Field() {
        window.resize(300, 100);
        field->setGeometry(10, 10, 200, 22);
        (new QLineEdit(&window))->setGeometry(10, 50, 100, 22); // where Tab goes
        field->setControlDelegate(&observer);
        field->setSelectableValues(doors);
        // The window is presented before focus is requested, because Qt gives a widget the
        // keyboard focus only once its window is active.
        test_input::present(window);
        field->setFocus();
    }
    // Replaces the text through key events instead of setting it, so the field reacts as it would
    // to a user. An empty text leaves just the Backspace, which empties the field.
    void retype(const QString& text) {
        field->selectAll();
        test_input::key(field, Qt::Key_Backspace);
        test_input::type(field, text);
    }
    bool shown() const { return field->autocompletePopover()->isShown(); }
};

TEST(AutocompleteTextField, MatchesContainTheTextCaseSensitivelyInCandidateOrder) {
    Field f;
    struct Case {
        QString typed;
        QStringList matches;
    };
    // "oor" is inside both "Door" and "Indoor", but "door" is only inside "Indoor", because "Door"
    // has a capital D. Empty text matches nothing, although every name contains the empty string.
    for (const Case& c : {Case{"oor", {"Door", "Indoor"}}, Case{"door", {"Indoor"}}, Case{"W", {"Window"}},
                          Case{"x", {}}, Case{"", {}}}) {
        // One field serves all the cases in turn, so each also proves that the previous matches
        // and rows were replaced.
        f.retype(c.typed);
        EXPECT_EQ(names(f.field->matches()), c.matches) << c.typed.toStdString();
        EXPECT_EQ(f.shown(), !c.matches.isEmpty()) << c.typed.toStdString();
        EXPECT_EQ(f.field->autocompleteTableView()->count(), c.matches.size());
    }
}

TEST(AutocompleteTextField, TheListIsSizedForItsRowsUpToTen) {
    Field f;
    QVariantList many;
    for (int i = 0; i < 12; ++i) many << candidate(QStringLiteral("Door %1").arg(i));
    f.field->setSelectableValues(many);
    f.retype(QStringLiteral("Door"));
    // The width is that of the field, 200. Twelve candidates match, but the height stops at ten
    // rows of 19, which is 190.
    EXPECT_EQ(f.field->autocompletePopover()->contentSize(), QSize(200, 10 * 19));
    f.retype(QStringLiteral("Door 1"));
    // "Door 1" is also the start of "Door 10" and "Door 11", so three rows remain and the height
    // shrinks to 57.
    EXPECT_EQ(names(f.field->matches()), (QStringList{"Door 1", "Door 10", "Door 11"}));
    EXPECT_EQ(f.field->autocompletePopover()->contentSize().height(), 3 * 19);
}

TEST(AutocompleteTextField, ReturnAndTabTakeTheSelectedRowOnlyWhileTheListShows) {
    Field f;
    f.retype(QStringLiteral("oor"));
    // No row is current after typing, so Up lands on row 0. The first Down then moves to row 1,
    // the last of the two matches, and the second is held there.
    test_input::key(f.field, Qt::Key_Up); // stays in the list
    EXPECT_EQ(f.field->autocompleteTableView()->currentRow(), 0);
    test_input::key(f.field, Qt::Key_Down);
    test_input::key(f.field, Qt::Key_Down); // past the last row: stays on it
    EXPECT_EQ(f.field->autocompleteTableView()->currentRow(), 1);
    test_input::key(f.field, Qt::Key_Return);
    EXPECT_EQ(names({f.field->selectedItem()}), QStringList{"Indoor"});
    EXPECT_EQ(f.field->text(), QStringLiteral("Indoor"));
    EXPECT_FALSE(f.shown());

    test_input::key(f.field, Qt::Key_Return); // closed: nothing taken
    EXPECT_EQ(names({f.field->selectedItem()}), QStringList{"Indoor"});

    f.retype(QStringLiteral("Win"));
    test_input::key(f.field, Qt::Key_Down);
    // Drops the reports of the first half, so that the last entry checked below comes from the
    // Tab.
    f.observer.calls.clear();
    test_input::key(f.field, Qt::Key_Tab);
    EXPECT_EQ(names({f.field->selectedItem()}), QStringList{"Window"});
    // This must stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_FALSE(f.observer.calls.empty()) << "leaving the field reports the choice";
    EXPECT_EQ(names({f.observer.calls.back().value}), QStringList{"Window"});
}

TEST(AutocompleteTextField, ReturnTabAndAClickEachReportTheShownCandidateOnce) {
    enum class Take { Return, Tab, DoubleClick };
    for (Take take : {Take::Return, Take::Tab, Take::DoubleClick}) {
        // A new field for each way of taking starts the recorder empty, so the count of one below
        // belongs to that way alone.
        Field f;
        f.field->setSelectedItem(f.doors[0]); // the earlier choice, not to be reported
        f.retype(QStringLiteral("Win"));
        test_input::key(f.field, Qt::Key_Down);
        QListWidget* list = f.field->autocompleteTableView();
        if (take == Take::Return) test_input::key(f.field, Qt::Key_Return);
        if (take == Take::Tab) test_input::key(f.field, Qt::Key_Tab);
        if (take == Take::DoubleClick) {
            const QPointF row = list->visualItemRect(list->item(0)).center();
            // A real double click reaches a Qt widget as press, release, double click, release;
            // the click supplies the first pair and the two events after it the second.
            test_input::click(list->viewport(), row);
            test_input::mouse(list->viewport(), QEvent::MouseButtonDblClick, row, Qt::LeftButton);
            test_input::mouse(list->viewport(), QEvent::MouseButtonRelease, row, Qt::NoButton);
        }
        EXPECT_EQ(f.field->text(), QStringLiteral("Window")) << int(take);
        EXPECT_FALSE(f.shown()) << int(take);
        f.field->clearFocus(); // leaving the field afterwards adds nothing
        // A total of one also shows that setting the earlier choice, typing and moving through the
        // rows report nothing themselves.
        ASSERT_EQ(f.observer.calls.size(), 1u) << int(take);
        EXPECT_EQ(names({f.observer.calls[0].value}), QStringList{"Window"}) << int(take);
    }
}

TEST(AutocompleteTextField, TheListTakesTheDarkThemeAndItsSelectionColour) {
    Field f;
    f.retype(QStringLiteral("oor"));
    test_input::key(f.field, Qt::Key_Down);
    QListWidget* list = f.field->autocompleteTableView();
    ASSERT_EQ(list->currentRow(), 0);
    const QImage shot = list->viewport()->grab().toImage();
    const QRect chosen = list->visualItemRect(list->item(0)), other = list->visualItemRect(list->item(1));
    // The sample is taken near the right edge, clear of these short names, so it reads the
    // background of the row and not its text.
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, chosen.center().y()), QVEStyle::panelSelectionColor());
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, other.center().y()), QVEStyle::primaryTextBoxColor());
}

TEST(AutocompleteTextField, UnmatchedTextIsEmptiedAtTheEndAndTheChoiceKept) {
    Field f;
    f.field->setStandardizedValue(f.doors[2]);
    EXPECT_EQ(f.field->text(), QStringLiteral("Window"));
    f.field->setStandardizedValue(QStringLiteral("Door")); // not a named object: ignored
    EXPECT_EQ(f.field->text(), QStringLiteral("Window"));

    f.retype(QStringLiteral("oo"));
    // "oo" is part of two names, but no candidate was taken, so ending the edit clears the text
    // while "Window" stays selected and is reported. The single call shows that neither
    // setStandardizedValue above was reported.
    f.field->endEditing();
    EXPECT_EQ(f.field->text(), QString());
    EXPECT_EQ(names({f.field->selectedItem()}), QStringList{"Window"});
    ASSERT_EQ(f.observer.calls.size(), 1u);
    EXPECT_EQ(names({f.observer.calls[0].value}), QStringList{"Window"});

    // Taking a candidate with no row selected leaves the choice alone.
    f.retype(QStringLiteral("oor"));
    test_input::key(f.field, Qt::Key_Return);
    EXPECT_EQ(names({f.field->selectedItem()}), QStringList{"Window"});
    // Return closes the list even when there is no row to take.
    EXPECT_FALSE(f.shown());
}

} // namespace
