/*
 * Checks how a pop-up button turns a list of model values into menu items and leads a chosen item
 * back to its value. The tests configure the button through an ObserverRecorder or set its list
 * and value directly, and those about reports pick an item with `choose` and compare the recorded
 * value with the list entry. Repeated titles, rebuilt lists, empty lists and the multiple-values
 * state must not break that link. The last test opens the menu and samples its colours.
 */
#include <library/model/QFNElementMetaData.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>

#include <tests/editor/widgets/observer_recorder.h>

namespace {

QVariant element(const QString& id, const QString& name) {
    return foundation::boxObject(QFNElementMetaData::metaDataWithID(id, name));
}

// A named story object that is not an element reference.
class Named : public foundation::Object, public QFNNamed {
public:
    explicit Named(QString n) : name_(std::move(n)) {}
    QString name() const override { return name_; }
    void setName(const QString& n) override { name_ = n; }

private:
    QString name_;
};

// Each call makes an object of its own, so two calls with "Hero" give one title on two distinct
// objects.
QVariant named(const QString& name) { return foundation::boxObject(std::make_shared<Named>(name)); }

// Stands in for a user's choice: QComboBox does not emit activated from setCurrentIndex. The index
// is set first, so the report reads the new item.
void choose(QVEPopUpButton& popUp, int index) {
    popUp.setCurrentIndex(index);
    emit popUp.activated(index);
}

TEST(PopUpButton, ElementsWithTheSameDisplayNameShareOneItem) {
    QVEPopUpButton popUp;
    ObserverRecorder observer;
    const QVariantList values{element("A", "Cat"), element("B", "Cat"), element("C", "Dog")};
    observer.configureControl(popUp, QStringLiteral("target"), false, values, QVariant());
    EXPECT_EQ(popUp.itemTitles(), (QStringList{"Cat", "Dog"}));
    choose(popUp, 1);
    ASSERT_EQ(observer.calls.size(), 1u);
    // Both cats share item 0, so item 1 is the third value. An item's index is therefore not
    // always its index in the list.
    EXPECT_EQ(observer.calls[0].value, values[2]);
}

TEST(PopUpButton, RepeatedTitlesKeepOneItemPerValue) {
    QVEPopUpButton popUp;
    ObserverRecorder observer;
    const QVariantList values{named("Hero"), named("Hero"), named("Villain")};
    observer.configureControl(popUp, QStringLiteral("character"), false, values, QVariant());
    EXPECT_EQ(popUp.count(), 3);
    choose(popUp, 1);
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].value, values[1]) << "the chosen value, not another of the same title";

    // Shown from the model, the second is selected as itself, and stays so through a rebuild.
    popUp.setStandardizedValue(values[1]);
    // A lookup by title would stop at the first "Hero" and give 0.
    EXPECT_EQ(popUp.currentIndex(), 1);
    EXPECT_EQ(popUp.standardizedValue(), values[1]);
    popUp.setSelectableValues(values);
    EXPECT_EQ(popUp.currentIndex(), 1);
}

TEST(PopUpButton, AListOfAnythingElseKeepsTheItems) {
    QVEPopUpButton popUp;
    popUp.addItemsWithTitles({"linear", "ease in"});
    popUp.setStandardizedValue(QStringLiteral("ease in"));
    // Plain numbers supply no titles, so the items stay and the values line up behind them by
    // position. "ease in" is item 1 and now stands for 4.
    popUp.setSelectableValues({3, 4});
    EXPECT_EQ(popUp.itemTitles(), (QStringList{"linear", "ease in"}));
    EXPECT_EQ(popUp.standardizedValue(), 4) << "the value behind the selected item";
}

TEST(PopUpButton, WithoutAListItReportsTheTitle) {
    QVEPopUpButton popUp;
    popUp.addItemsWithTitles({"linear", "ease in"});
    ObserverRecorder observer;
    // With no list of values, the titles themselves serve as values, both for selecting and for
    // reporting.
    observer.configureControl(popUp, QStringLiteral("curve"), false, {}, QStringLiteral("ease in"));
    EXPECT_EQ(popUp.currentIndex(), 1);
    choose(popUp, 0);
    EXPECT_EQ(observer.calls.at(0).value, QStringLiteral("linear"));
    popUp.setStandardizedValue(QStringLiteral("bounce"));
    EXPECT_EQ(popUp.standardizedValue(), QVariant()) << "no item matches";
}

TEST(PopUpButton, AnEmptyListChangesNothing) {
    QVEPopUpButton popUp;
    popUp.setSelectableValues({QStringLiteral("a"), QStringLiteral("b")});
    popUp.setStandardizedValue(QStringLiteral("b"));
    // An empty list is no request to clear: items, values and selection all stay.
    popUp.setSelectableValues({});
    EXPECT_EQ(popUp.itemTitles(), (QStringList{"a", "b"}));
    EXPECT_EQ(popUp.standardizedValue(), QStringLiteral("b"));
}

TEST(PopUpButton, SelectionSurvivesARebuild) {
    QVEPopUpButton popUp;
    popUp.setSelectableValues({QStringLiteral("a"), QStringLiteral("b")});
    popUp.setStandardizedValue(QStringLiteral("b"));
    popUp.setSelectableValues({QStringLiteral("c"), QStringLiteral("b")});
    EXPECT_EQ(popUp.currentIndex(), 1);

    // Nothing selected: the last model value picks the item again.
    popUp.setStandardizedValue(QStringLiteral("z"));
    popUp.setSelectableValues({QStringLiteral("z"), QStringLiteral("y")});
    EXPECT_EQ(popUp.currentText(), QStringLiteral("z"));
}

TEST(PopUpButton, MultipleValuesSelectNothingUntilChosen) {
    QVEPopUpButton popUp;
    ObserverRecorder observer;
    const QVariantList values{element("A", "One"), element("B", "Two")};
    // The first value is passed along with the flag, and the flag wins: index -1 means no item is
    // selected.
    observer.configureControl(popUp, QStringLiteral("target"), true, values, values[0]);
    EXPECT_EQ(popUp.currentIndex(), -1);
    popUp.setSelectableValues(values);
    EXPECT_EQ(popUp.currentIndex(), -1) << "the rebuild keeps the multiple-values look";
    choose(popUp, 1);
    EXPECT_EQ(observer.calls.at(0).value, values[1]);

    // Clearing the flag without a new value leaves nothing selected.
    QVEPopUpButton other;
    observer.configureControl(other, QStringLiteral("target"), true, values, values[0]);
    other.setHasMultipleValues(false);
    EXPECT_EQ(other.currentIndex(), -1);
    // Only a value set after the flag is cleared selects an item again.
    other.setStandardizedValue(values[0]);
    EXPECT_EQ(other.currentIndex(), 0);
}

} // namespace

namespace {

// The open menu belongs to the dark editor: the button's own dark fill and light text, the
// chosen row in the theme's selection colour, the button's face.
TEST(PopUpButton, OpenMenuWearsTheTheme) {
    QWidget window;
    window.resize(200, 200);
    auto* popUp = new QVEPopUpButton(&window);
    popUp->addItemsWithTitles({QStringLiteral("Ease in"), QStringLiteral("Ease out"), QStringLiteral("Linear")});
    popUp->setCurrentIndex(1);
    window.show();
    popUp->showPopup();
    // Lets the menu handle its pending show and paint events before it is grabbed.
    QApplication::processEvents();
    QAbstractItemView* list = popUp->view();
    ASSERT_TRUE(list->isVisible());
    const QImage shot = list->viewport()->grab().toImage();
    const QRect chosen = list->visualRect(list->model()->index(1, 0));
    const QRect other = list->visualRect(list->model()->index(2, 0));
    // Sampled three pixels from the right edge, beyond these short titles, so the row's fill is
    // read and not its text. Row 2 is an ordinary row and row 1 the chosen one.
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, other.center().y()), QVEStyle::primaryTextBoxColor());
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, chosen.center().y()), QVEStyle::panelSelectionColor());
    EXPECT_EQ(list->font(), popUp->font());
    popUp->hidePopup();
}

} // namespace
